/*
 * Keeps a stack of clean-up actions and fills SQLite libraries with generated rows. writeLibrary
 * lets the schema check create the tables, then inserts tags, files and their links through
 * prepared statements on a connection of its own. One random generator feeds the whole file loop,
 * so the recipe's seed and the order of the draws decide the content.
 */
#include "BenchLibrary.h"
#include "LibrarySchema.h"
#include "SQLiteConnection.h"
#include <vector>

namespace bench
{
    static std::vector<std::function<void()>>& getEndActions()
    {
        static std::vector<std::function<void()>> actions;
        return actions;
    }

    void atEnd (std::function<void()> action)
    {
        getEndActions().push_back (std::move (action));
    }

    void runEndActions()
    {
        auto& actions = getEndActions();

        while (! actions.empty())
        {
            // Taken off the list before it runs, so an action may itself call atEnd; the loop then
            // runs the new one next.
            auto action = std::move (actions.back());
            actions.pop_back();
            action();
        }
    }

    void writeLibrary (const juce::File& file, const LibraryRecipe& recipe)
    {
        // Both callbacks are called for each file, and calling an empty std::function throws.
        jassert (recipe.nameOf != nullptr && recipe.bindQuality != nullptr);

        LibrarySchema::TagSeed seed;
        seed.columns = 0;
        seed.rows = 0;
        LibrarySchema::check (file, seed);

        SQLiteConnection connection (file.getFullPathName());
        auto* db = connection.get();
        // Without the surrounding transaction, each insert would commit on its own, which is far
        // slower.
        sqlite3_exec (db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);

        sqlite3_stmt* tag = nullptr;
        sqlite3_prepare_v2 (db, "INSERT INTO tags (id,name,col,sort,deleted) VALUES (?,?,?,?,0)", -1, &tag, nullptr);

        for (int t = 1; t <= numLibraryTags; ++t)
        {
            const auto name = "tag " + juce::String (t);
            sqlite3_bind_int (tag, 1, t);
            sqlite3_bind_text (tag, 2, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
            // Tag 15 lands in column 0 at position 14, tag 16 in column 1 at position 0.
            sqlite3_bind_int (tag, 3, (t - 1) / 15);
            sqlite3_bind_int (tag, 4, (t - 1) % 15);
            sqlite3_step (tag);
            sqlite3_reset (tag);
        }

        sqlite3_finalize (tag);

        sqlite3_stmt* data = nullptr;
        sqlite3_stmt* link = nullptr;
        sqlite3_prepare_v2 (db, "INSERT INTO data (id,name,path,type,quality,deleted,date) VALUES (?,?,?,?,?,0,current_timestamp)", -1, &data, nullptr);
        sqlite3_prepare_v2 (db, "INSERT OR IGNORE INTO tags_files (file,tag) VALUES (?,?)", -1, &link, nullptr);

        const char* types[] = { "WAV file", "AIFF file", "FLAC file", "Ogg-Vorbis file" };
        juce::Random random (recipe.seed);

        for (int id = 1; id <= recipe.numFiles; ++id)
        {
            // Draws run in the order name, type, rating, tag count, tags. Adding or moving one
            // changes the later rows for the same seed.
            const auto name = recipe.nameOf (id, random);
            // Spreads the files over at most 97 folders: id 100 goes to folder 3.
            const auto path = "/library/samples/" + juce::String (id % 97) + "/" + name;
            sqlite3_bind_int (data, 1, id);
            // SQLite copies this text because the string dies with the loop pass; the type names
            // outlive the statement and are bound without a copy.
            sqlite3_bind_text (data, 2, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text (data, 3, path.toRawUTF8(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text (data, 4, types[random.nextInt (4)], -1, SQLITE_STATIC);
            recipe.bindQuality (data, 5, random);
            sqlite3_step (data);
            sqlite3_reset (data);

            // The draw gives 0 to 5. The same tag can come up twice for a file, so it may end up
            // with fewer links than drawn.
            for (int n = recipe.withTags ? random.nextInt (6) : 0; --n >= 0;)
            {
                sqlite3_bind_int (link, 1, id);
                sqlite3_bind_int (link, 2, 1 + random.nextInt (numLibraryTags));
                sqlite3_step (link);
                sqlite3_reset (link);
            }
        }

        sqlite3_finalize (data);
        sqlite3_finalize (link);
        sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
        // Runs after the rows are in, so the query planner's statistics describe the full tables.
        sqlite3_exec (db, "ANALYZE", nullptr, nullptr, nullptr);
    }
}
