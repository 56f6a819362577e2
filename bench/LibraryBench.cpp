// The library at scale: libraries of 1,000, 10,000 and 100,000 files (30 tags, 0 to 5 tags
// per file) generated into a temporary folder. Each search of the result set (worker thread,
// items and their tags) and each tag count of the grid is timed beside SQLite alone running
// the same statement with the same values on a connection of its own, reading the same
// columns; the ratio is the figure over that baseline.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <map>
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLiteConnection.h"
#include "TaggedItemTypeDescriptor.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    constexpr int numTags = 30;

    double nowMs()                                  { return juce::Time::getMillisecondCounterHiRes(); }

    /** The folder of the generated libraries, deleted when the program ends. */
    struct LibraryFolder
    {
        LibraryFolder()  { folder.createDirectory(); }
        ~LibraryFolder() { folder.deleteRecursively(); }

        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("kestrelo-bench-library-" + juce::Uuid().toString()) };
    };

    /** Runs a statement on the connection; false on failure. */
    bool exec (sqlite3* db, const char* sql)
    {
        return sqlite3_exec (db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    /** A library of numFiles files: names "take<i> <word>.<ext>", the five file types in
        turn, ratings in tenths (some unrated), 0 to 5 of the 30 tags each. Made on first use. */
    juce::File getLibrary (int numFiles)
    {
        static LibraryFolder libraries;
        static std::map<int, juce::File> made;

        if (auto found = made.find (numFiles); found != made.end())
            return found->second;

        const auto file = libraries.folder.getChildFile ("library" + juce::String (numFiles) + ".db");
        LibrarySchema::TagSeed seed;
        seed.columns = 0;
        seed.rows = 0;

        // A failure returns an empty File and leaves the map of made libraries unchanged;
        // librarySearch then skips the benchmark with an error.
        if (! LibrarySchema::check (file, seed).usable)
            return {};

        juce::StringArray types;

        // The same index picks from this list and from the extensions below, so the file types
        // have to come in the order of that array for a row's type to match its name.
        for (auto& type : TaggedItemTypeDescriptor::createFileTypes())
            types.add (type->getFormatName());

        const char* const extensions[] = { ".flac", ".wav", ".aif", ".ogg", ".mp3" };
        const char* const words[] = { "kick", "snare", "hat", "bass", "pad", "lead", "vox", "fx" };

        SQLiteConnection db (file.getFullPathName());
        sqlite3_stmt* addTag = nullptr;
        sqlite3_stmt* addFile = nullptr;
        sqlite3_stmt* tagFile = nullptr;
        // Seeded with the size, so a library of a given size gets the same words, ratings and tags
        // in every run and results can be compared.
        juce::Random random (numFiles);
        // All rows go into one transaction; a commit per row would make the large libraries very
        // slow to build. The first failure in this chain leaves the later statements null and ok
        // false, which skips both loops.
        bool ok = db.beginWrite()
                   && sqlite3_prepare_v2 (db.get(), "INSERT INTO tags (id,name,col,sort,deleted) VALUES (?,?,?,?,0)", -1, &addTag, nullptr) == SQLITE_OK
                   && sqlite3_prepare_v2 (db.get(), "INSERT INTO data (id,name,path,type,quality,deleted,date) VALUES (?,?,?,?,?,0,current_timestamp)", -1, &addFile, nullptr) == SQLITE_OK
                   && sqlite3_prepare_v2 (db.get(), "INSERT INTO tags_files (file,tag) VALUES (?,?)", -1, &tagFile, nullptr) == SQLITE_OK;

        for (int t = 1; ok && t <= numTags; ++t)
        {
            // Tag 3 becomes "bass3" and tag 17 becomes "snare17". These are the two ids that
            // openModel selects.
            const auto name = juce::String (words[t % 8]) + juce::String (t);
            sqlite3_bind_int (addTag, 1, t);
            sqlite3_bind_text (addTag, 2, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
            // The 30 tags fill two columns of 15: tag 17 gets column 1 and position 1, both
            // counted from 0.
            sqlite3_bind_int (addTag, 3, (t - 1) / 15);
            sqlite3_bind_int (addTag, 4, (t - 1) % 15);
            ok = sqlite3_step (addTag) == SQLITE_DONE;
            // A stepped statement has to be reset before new values can be bound to it.
            sqlite3_reset (addTag);
        }

        for (int id = 1; ok && id <= numFiles; ++id)
        {
            const int type = id % 5;
            // Id 1234 gives a name such as "take1234 vox.mp3" in /library/folder2, as 1234 % 5 is
            // 4 and 1234 / 500 is 2. The paths are only text in the rows; no audio files are made.
            const auto name = "take" + juce::String (id) + " " + words[random.nextInt (8)] + extensions[type];
            const auto path = "/library/folder" + juce::String (id / 500) + "/" + name;
            sqlite3_bind_int (addFile, 1, id);
            sqlite3_bind_text (addFile, 2, name.toRawUTF8(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text (addFile, 3, path.toRawUTF8(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text (addFile, 4, types[type].toRawUTF8(), -1, SQLITE_TRANSIENT);

            // Every seventh file is unrated, stored as -1. The others get 0.0 to 1.0, as nextInt
            // (11) returns 0 to 10.
            if (id % 7 == 0)
                sqlite3_bind_double (addFile, 5, -1.0);
            else
                sqlite3_bind_double (addFile, 5, random.nextInt (11) / 10.0);

            ok = sqlite3_step (addFile) == SQLITE_DONE;
            sqlite3_reset (addFile);

            int chosen[5];
            // At most 5, the size of the array above; a larger bound here needs a larger array.
            const int numFileTags = random.nextInt (6);

            for (int k = 0; ok && k < numFileTags; ++k)
            {
                int tag;
                // Draws again until the tag is not among the first k chosen, so a file never gets
                // the same tag twice. It ends because there are far more tags than the five a file
                // can have.
                do { tag = 1 + random.nextInt (numTags); } while (std::find (chosen, chosen + k, tag) != chosen + k);
                chosen[k] = tag;
                sqlite3_bind_int (tagFile, 1, id);
                sqlite3_bind_int (tagFile, 2, tag);
                ok = sqlite3_step (tagFile) == SQLITE_DONE;
                sqlite3_reset (tagFile);
            }
        }

        // Finalizing a null statement does nothing, so this also holds when one of the prepares
        // failed.
        sqlite3_finalize (addTag);
        sqlite3_finalize (addFile);
        sqlite3_finalize (tagFile);

        if (! ok || ! db.commit())
            return {};

        // Gathers the statistics SQLite's planner uses to choose indexes. It runs after the
        // commit, on the full tables, and serves the model and the baseline alike as both read
        // this file. Its result is ignored, since the library works without it.
        exec (db.get(), "ANALYZE");
        made[numFiles] = file;
        return file;
    }

    /** Delivers the messages waiting on the message thread. */
    void deliverMessages()
    {
        // The true makes the call return when the queue is empty, which ends the loop instead of
        // blocking it.
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

    /** SQLite alone: the statement with its values, every row stepped and its columns read. */
    double runAlone (const juce::File& file, const SearchQuery& query, int& rows)
    {
        // The clock starts before the connection is opened, so opening and preparing are part of
        // the baseline. If either fails, rows stays 0, and that shows in the label.
        const auto start = nowMs();
        SQLiteConnection db (file.getFullPathName());
        sqlite3_stmt* statement = nullptr;
        rows = 0;

        if (db.beginRead() && sqlite3_prepare_v2 (db.get(), query.text.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK)
        {
            query.bindTo (statement);

            while (sqlite3_step (statement) == SQLITE_ROW)
            {
                // Asking for each column as text makes SQLite fetch and convert the value;
                // stepping alone could leave that work undone and flatter the baseline.
                for (int c = 0; c < sqlite3_column_count (statement); ++c)
                    benchmark::DoNotOptimize (sqlite3_column_text (statement, c));

                ++rows;
            }
        }

        sqlite3_finalize (statement);
        db.commit();
        return nowMs() - start;
    }

    // The case decides which filters openModel sets. The cases all and counts set none, and counts
    // also takes a branch of its own in librarySearch.
    enum class Search { all, oneTag, twoTags, text, random, counts };

    const char* describe (Search s)
    {
        switch (s)
        {
            case Search::all:      return "search, all files";
            case Search::oneTag:   return "search, one tag";
            case Search::twoTags:  return "search, two tags";
            case Search::text:     return "search, name text";
            case Search::random:   return "search, random order";
            case Search::counts:   return "tag counts of the library";
        }

        return "";
    }

    /** A model on the library with the filters of the case set (its first search done). */
    std::unique_ptr<Kestrelo> openModel (const juce::File& file, Search s)
    {
        auto model = std::make_unique<Kestrelo>();
        model->registerFileTypes();

        if (! model->openDatabase (file))
            return {};

        auto& selection = model->getTagGrit().getTagSelection();

        if (s == Search::oneTag || s == Search::twoTags)
            selection.addToSelection (3);

        if (s == Search::twoTags)
            selection.addToSelection (17);

        if (s == Search::text)
            model->getSearchText().setName ("snare");

        if (s == Search::random)
            model->getRandom().setValue (1.0, nullptr);

        // The filter changes are delivered first, as they may start a search of their own. That
        // search is then stopped and its messages delivered, so that the timed loop does not begin
        // with work left over from the set-up.
        deliverMessages();
        model->getResults().stopSearch();
        deliverMessages();
        return model;
    }

    void librarySearch (benchmark::State& state, Search s)
    {
        const int numFiles = (int) state.range (0);
        const auto file = getLibrary (numFiles);

        if (file == juce::File())
        {
            state.SkipWithError ("cannot write the library");
            return;
        }

        auto model = openModel (file, s);

        if (model == nullptr)
        {
            state.SkipWithError ("the library does not open");
            return;
        }

        auto& results = model->getResults();
        double figureTotal = 0.0, baselineTotal = 0.0;
        int rows = 0, baselineRows = 0;

        // Each iteration times the model and then SQLite alone, so both meet much the same state
        // of the machine and of the file cache. Only the model's time is reported as the iteration
        // time.
        for (auto _ : state)
        {
            double ms = 0.0;

            if (s == Search::counts)
            {
                // The clause is built before the clock starts and handed to both sides, so the
                // model and the baseline count under the same condition.
                const auto clause = model->buildSearchClause (false);
                TagGrit::TagCounts counts;
                const auto start = nowMs();
                model->getTagGrit().countTags (counts, {}, clause);
                ms = nowMs() - start;
                rows = counts.size();
                baselineTotal += runAlone (file, buildTagCountQuery ({}, clause), baselineRows);
            }
            else
            {
                const auto start = nowMs();
                results.startSearch();

                // Waits for the worker by yielding rather than sleeping, since the length of a
                // sleep would blur short searches.
                while (results.isThreadRunning())
                    juce::Thread::yield();

                ms = nowMs() - start;
                rows = results.getNumRows();
                // The query is taken from the results after the search, so the baseline runs the
                // statement with the values of that search. Messages are delivered after both
                // timings and so count in neither.
                baselineTotal += runAlone (file, results.getQuery(), baselineRows);
                deliverMessages();
            }

            figureTotal += ms;
            state.SetIterationTime (ms / 1000.0);
        }

        // The totals are sums, so the counters divide by the iterations. The ratio needs no
        // division: totals of 60 ms and 50 ms give 1.2. The tiny lower bound prevents a division
        // by zero.
        const auto n = (double) state.iterations();
        state.counters["figure_ms"] = figureTotal / n;
        state.counters["baseline_ms"] = baselineTotal / n;
        state.counters["ratio"] = figureTotal / juce::jmax (1.0e-9, baselineTotal);
        state.counters["rows"] = rows;
        state.SetLabel ((juce::String (describe (s)) + ", " + juce::String (numFiles) + " files, "
                          + juce::String (rows) + " rows/tags; baseline: SQLite alone on the same SQL ("
                          + juce::String (baselineRows) + " rows)").toStdString());

        // The search is stopped before the model goes, and results must not be used after the
        // reset because it refers into the model. The last delivery clears messages that could
        // otherwise reach the next benchmark.
        results.stopSearch();
        model.reset();
        deliverMessages();
    }
}

// Registers one case at three library sizes. The macro ends with its own semicolon, so the uses
// below have none.
#define KESTRELO_LIBRARY_BENCH(name, which) \
    BENCHMARK_CAPTURE (librarySearch, name, which)->Arg (1000)->Arg (10000)->Arg (100000) \
        ->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);

// Six cases at three sizes make 18 benchmarks, but only three libraries are built: the first case
// to need a size makes it, outside the timed part.
KESTRELO_LIBRARY_BENCH (all, Search::all)
KESTRELO_LIBRARY_BENCH (one_tag, Search::oneTag)
KESTRELO_LIBRARY_BENCH (two_tags, Search::twoTags)
KESTRELO_LIBRARY_BENCH (name_text, Search::text)
KESTRELO_LIBRARY_BENCH (random_order, Search::random)
KESTRELO_LIBRARY_BENCH (tag_counts, Search::counts)
