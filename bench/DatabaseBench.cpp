// The database layer, each figure printed beside its baseline:
//
// - 10,000 tag assignments written through one SQLBatchStatement (one transaction on a
//   connection of its own), against the baseline of one SQLLiteDB::query per assignment
//   (each its own transaction);
// - the tag-count and tag-search queries on a library of 50,000 files with 30 tags, on the
//   library as it is made now (with the index tags_files_by_tag) against the baseline of the
//   same library without that index (as older files are). Both must give the same rows
//   ("DIFFERENT" in the label otherwise). Medians of the runs.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>
#include "LibrarySchema.h"
#include "SQLBatchStatement.h"
#include "SQLLiteDB.h"
#include "SQLiteConnection.h"
#include "SearchQuery.h"
#include "BenchLibrary.h"
#include "BenchTiming.h"

namespace
{
    constexpr int numAssignments = 10000;
    constexpr int numLibraryFiles = 50000;

    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    using bench::median;

    juce::File getBenchFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kestrelo-database-bench");
        folder.createDirectory();
        return folder;
    }

    bool exec (sqlite3* db, const char* sql)
    {
        return sqlite3_exec (db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool hasTagIndex (const juce::File& file)
    {
        SQLiteConnection connection (file.getFullPathName());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2 (connection.get(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='tags_files_by_tag'",
                            -1, &statement, nullptr);
        const bool found = statement != nullptr && sqlite3_step (statement) == SQLITE_ROW && sqlite3_column_int (statement, 0) == 1;
        sqlite3_finalize (statement);
        return found;
    }

    /** A library of numFiles files and 30 tags, 0 to 5 tags per file when withTags is set;
        made with the schema check (which adds the tag index). */
    juce::File makeLibrary (const juce::File& file, int numFiles, bool withTags)
    {
        file.deleteFile();

        bench::LibraryRecipe recipe;
        recipe.numFiles = numFiles;
        recipe.seed = 7;
        recipe.withTags = withTags;
        recipe.nameOf = [] (int id, juce::Random&)  { return "sample " + juce::String (id) + ".wav"; };
        recipe.bindQuality = [] (sqlite3_stmt* statement, int parameter, juce::Random& random)
        {
            sqlite3_bind_double (statement, parameter, random.nextInt (11) / 10.0);
        };

        bench::writeLibrary (file, recipe);
        return file;
    }

    //==============================================================================
    /** The 10,000 assignments: file 1 + i / 3, tag 1 + i % 3 * 7 (no pair twice). */
    int fileOf (int i)  { return 1 + i / 3; }
    int tagOf (int i)   { return 1 + (i % 3) * 7; }

    int countAssignments (SQLLiteDB& database)
    {
        return database.queryInt ("SELECT count(*) FROM tags_files");
    }

    /** Writes the 10,000 assignments into the emptied table; the time in ms, or -1 when a
        write failed or the table does not hold them all afterwards. */
    double writeAssignments (SQLLiteDB& database, bool batch)
    {
        database.query ("DELETE FROM tags_files");
        bool stored = true;
        const auto start = nowMs();

        if (batch)
        {
            SQLBatchStatement statement ("INSERT OR IGNORE INTO tags_files (file,tag) VALUES (?,?)", &database);

            for (int i = 0; i < numAssignments; ++i)
                stored = statement.addRow ({ fileOf (i), tagOf (i) }) && stored;

            stored = statement.commit() && stored;
        }
        else
        {
            for (int i = 0; i < numAssignments; ++i)
                stored = database.query ("INSERT OR IGNORE INTO tags_files (file,tag) VALUES ("
                                          + juce::String (fileOf (i)) + "," + juce::String (tagOf (i)) + ")") && stored;
        }

        const auto ms = nowMs() - start;
        return stored && countAssignments (database) == numAssignments ? ms : -1.0;
    }

    void tagAssignments (benchmark::State& state)
    {
        const auto file = makeLibrary (getBenchFolder().getChildFile ("assign.db"), numAssignments / 3 + 1, false);
        auto database = std::make_unique<SQLLiteDB>();
        const bool opened = database->setFile (file);

        std::vector<double> times;
        bool stored = opened;

        for (auto _ : state)
        {
            const auto ms = writeAssignments (*database, true);
            stored = stored && ms >= 0.0;
            times.push_back (ms);
            state.SetIterationTime (juce::jmax (0.0, ms) / 1000.0);
        }

        // The baseline once: every query is a transaction of its own, with its own sync.
        const auto perRowMs = writeAssignments (*database, false);
        stored = stored && perRowMs >= 0.0;
        database.reset();
        file.deleteFile();

        const auto batchMs = median (times);
        state.counters["rows"] = numAssignments;
        state.counters["batch_ms"] = batchMs;
        state.counters["per_row_ms"] = perRowMs;
        state.SetLabel ((juce::String ("batch / baseline one query per row ") + juce::String (batchMs / perRowMs, 4)
                          + " (" + juce::String (perRowMs / batchMs, 1) + " x faster) "
                          + (stored ? "stored" : "FAILED")).toStdString());
    }

    //==============================================================================
    /** The library with the tag index and a copy of it without, made once per run and
        deleted at the end of it. */
    struct Libraries : public juce::DeletedAtShutdown
    {
        Libraries()
        {
            const auto folder = getBenchFolder();
            indexed = makeLibrary (folder.getChildFile ("tags-indexed.db"), numLibraryFiles, true);
            plain = folder.getChildFile ("tags-plain.db");
            plain.deleteFile();
            indexed.copyFileTo (plain);

            SQLiteConnection connection (plain.getFullPathName());
            exec (connection.get(), "DROP INDEX IF EXISTS tags_files_by_tag");
            exec (connection.get(), "ANALYZE");
            ready = hasTagIndex (indexed) && ! hasTagIndex (plain);
        }

        ~Libraries() override
        {
            indexed.deleteFile();
            plain.deleteFile();
            getBenchFolder().deleteRecursively();
        }

        juce::File indexed, plain;
        bool ready = false;
    };

    Libraries& getLibraries()
    {
        static Libraries* libraries = new Libraries();
        return *libraries;
    }

    struct Run
    {
        double ms = 0.0;
        int rows = 0;
        juce::uint64 checksum = 0;   // the same whatever order the rows come in
    };

    Run runQuery (const juce::File& file, const SearchQuery& query)
    {
        Run run;
        const auto start = nowMs();
        auto* db = openOwnConnection (file.getFullPathName());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2 (db, query.text.toRawUTF8(), (int) query.text.getNumBytesAsUTF8(), &statement, nullptr);
        query.bindTo (statement);

        while (statement != nullptr && sqlite3_step (statement) == SQLITE_ROW)
        {
            juce::uint64 row = 1469598103934665603ull;

            for (int c = 0; c < sqlite3_column_count (statement); ++c)
            {
                const auto* text = sqlite3_column_text (statement, c);
                row = (row ^ (juce::uint64) juce::String::fromUTF8 ((const char*) text).hashCode64()) * 1099511628211ull;
            }

            run.checksum += row;
            ++run.rows;
        }

        if (statement == nullptr)
            run.rows = -1;

        sqlite3_finalize (statement);
        sqlite3_close (db);
        run.ms = nowMs() - start;
        return run;
    }

    enum class Query { countAll, countOneTag, countTwoTags, searchOneTag, searchTwoTags, searchThreeTags };

    SearchQuery makeQuery (Query which)
    {
        SearchClause clause;
        clause.conditions = " AND deleted = 0 ";

        juce::Array<int> ids;
        const int numIds = which == Query::countOneTag || which == Query::searchOneTag ? 1
                         : which == Query::countTwoTags || which == Query::searchTwoTags ? 2
                         : which == Query::searchThreeTags ? 3 : 0;

        for (int i = 0; i < numIds; ++i)
            ids.add (1 + i * 5);

        const bool count = which == Query::countAll || which == Query::countOneTag || which == Query::countTwoTags;
        return count ? buildTagCountQuery (ids, clause) : buildTagFilterQuery (ids, clause);
    }

    void tagQueries (benchmark::State& state, Query which)
    {
        auto& libraries = getLibraries();
        const auto query = makeQuery (which);
        std::vector<double> withIndex, withoutIndex;
        bool same = libraries.ready;
        int rows = 0;

        for (auto _ : state)
        {
            const auto a = runQuery (libraries.indexed, query);
            const auto b = runQuery (libraries.plain, query);
            same = same && a.rows >= 0 && a.rows == b.rows && a.checksum == b.checksum;
            rows = a.rows;
            withIndex.push_back (a.ms);
            withoutIndex.push_back (b.ms);
            state.SetIterationTime (a.ms / 1000.0);
        }

        const auto indexMs = median (withIndex), plainMs = median (withoutIndex);
        state.counters["files"] = numLibraryFiles;
        state.counters["rows"] = rows;
        state.counters["index_ms"] = indexMs;
        state.counters["no_index_ms"] = plainMs;
        state.SetLabel ((juce::String ("with index / baseline without ") + juce::String (indexMs / plainMs, 3)
                          + " (medians) " + (! libraries.ready ? "NO FIXTURE" : ! same ? "DIFFERENT" : "same rows")).toStdString());
    }
}

BENCHMARK (tagAssignments)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);

#define KESTRELO_TAG_QUERY_BENCH(name) \
    BENCHMARK_CAPTURE (tagQueries, name, Query::name)->UseManualTime()->Iterations (7)->Unit (benchmark::kMillisecond);

KESTRELO_TAG_QUERY_BENCH (countAll)
KESTRELO_TAG_QUERY_BENCH (countOneTag)
KESTRELO_TAG_QUERY_BENCH (countTwoTags)
KESTRELO_TAG_QUERY_BENCH (searchOneTag)
KESTRELO_TAG_QUERY_BENCH (searchTwoTags)
KESTRELO_TAG_QUERY_BENCH (searchThreeTags)
