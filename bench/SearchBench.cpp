// Searches, tag counts, row selection and search restarts on generated libraries of 1,000,
// 10,000 and 100,000 files with 30 tags and 0 to 5 tags per file.
//
// - time to the last row of a search, against SQLite alone preparing and stepping every row
//   of the same statement with the same values in the same run (limit 1.5 x, medians of nine);
// - both tag-count passes at 100,000 files (limit 50 ms each);
// - selecting all rows and a Shift-click over all rows at 100,000 files (limit 100 ms);
// - the time a restart holds the message thread while a search runs (limit 10 ms).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <vector>
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLiteConnection.h"
#include "TagCounter.h"
#include "BenchLibrary.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{

    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    double median (std::vector<double> values)
    {
        if (values.empty())
            return 0.0;

        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    void pump (int ms)
    {
        const auto end = nowMs() + ms;

        while (nowMs() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::File getBenchFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kestrelo-search-bench");
        folder.createDirectory();
        return folder;
    }

    void exec (sqlite3* db, const char* sql)
    {
        sqlite3_exec (db, sql, nullptr, nullptr, nullptr);
    }

    /** A library of numFiles files, made once per size and kept in the temporary folder. */
    juce::File getLibrary (int numFiles)
    {
        const auto file = getBenchFolder().getChildFile ("library-" + juce::String (numFiles) + ".db");

        if (file.existsAsFile())
            return file;

        bench::LibraryRecipe recipe;
        recipe.numFiles = numFiles;
        recipe.seed = 42;
        recipe.nameOf = [] (int id, juce::Random& random)
        {
            const char* words[] = { "kick", "snare", "hat", "pad", "bass", "lead", "vox", "fx", "loop", "hit" };
            const auto first = juce::String (words[random.nextInt (10)]);
            return first + " " + juce::String (words[random.nextInt (10)]) + " " + juce::String (id) + ".wav";
        };
        recipe.bindQuality = [] (sqlite3_stmt* statement, int parameter, juce::Random& random)
        {
            const int rating = random.nextInt (13);     // never rated, unrated, or 0.1 to 1

            if (rating == 0)
                sqlite3_bind_null (statement, parameter);
            else if (rating == 1)
                sqlite3_bind_int (statement, parameter, -1);
            else
                sqlite3_bind_double (statement, parameter, (rating - 2) / 10.0);
        };

        bench::writeLibrary (file, recipe);
        return file;
    }

    /** One model per library size, kept for the whole run and deleted while JUCE still runs. */
    struct Models : public juce::DeletedAtShutdown
    {
        std::map<int, std::unique_ptr<Kestrelo>> bySize;
    };

    Kestrelo& getModel (int numFiles)
    {
        static Models* models = new Models();
        auto& model = models->bySize[numFiles];

        if (model == nullptr)
        {
            model = std::make_unique<Kestrelo> (getLibrary (numFiles));
            model->registerFileTypes();
            model->getResults().waitForSearch();
            pump (20);
        }

        return *model;
    }

    enum class Filter { none, name, quality, random, oneTag, twoTags, threeTags };

    void setFilter (Kestrelo& model, Filter filter)
    {
        auto& grid = model.getTagGrit();
        model.getSearchText().setName (filter == Filter::name ? "kick" : "");
        grid.getQuality().setValue (filter == Filter::quality ? 0.5 : 0.0, nullptr);
        grid.getUnrated().setValue (filter == Filter::quality ? 1.0 : 0.0, nullptr);
        model.getRandom().setValue (filter == Filter::random ? 1.0 : 0.0, nullptr);

        auto& selection = grid.getTagSelection();
        selection.deselectAll();
        const int n = filter == Filter::oneTag ? 1 : filter == Filter::twoTags ? 2 : filter == Filter::threeTags ? 3 : 0;

        // The tags carried most often, so the tag searches find as many files as they can.
        for (int t = 0; t < n; ++t)
            selection.addToSelection (t + 1);

        pump (10);      // the change messages restart the search; let that one end
        model.getResults().waitForSearch();
        pump (10);
    }

    /** Prepares and steps every row of the statement, reading the four columns. */
    double sqliteAlone (const juce::String& path, const SearchQuery& query, int& rows)
    {
        const auto start = nowMs();
        sqlite3* db = nullptr;
        SQLiteConnection::openHandle (path, db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2 (db, query.text.toRawUTF8(), (int) query.text.getNumBytesAsUTF8(), &statement, nullptr);
        query.bindTo (statement);
        rows = 0;

        while (sqlite3_step (statement) == SQLITE_ROW)
        {
            benchmark::DoNotOptimize (sqlite3_column_int (statement, 0));
            benchmark::DoNotOptimize (sqlite3_column_int (statement, 1));
            benchmark::DoNotOptimize (sqlite3_column_double (statement, 2));
            benchmark::DoNotOptimize (sqlite3_column_text (statement, 3));
            ++rows;
        }

        sqlite3_finalize (statement);
        sqlite3_close (db);
        return nowMs() - start;
    }

    void searchAgainstSqlite (benchmark::State& state, Filter filter)
    {
        const int numFiles = (int) state.range (0);
        auto& model = getModel (numFiles);
        setFilter (model, filter);
        auto& results = model.getResults();
        const auto path = model.getDatabase()->getFilePath();

        std::vector<double> searchTimes, sqliteTimes;
        int rows = 0;
        bool complete = true;

        for (auto _ : state)
        {
            const int before = results.getNumCompletedSearches();
            const auto start = nowMs();
            results.startSearch();
            results.waitForSearch();
            const auto searchMs = results.getLastRowTime() - start;
            complete = complete && results.getNumCompletedSearches() == before + 1;

            sqliteTimes.push_back (sqliteAlone (path, results.getQuery(), rows));
            searchTimes.push_back (searchMs);
            state.SetIterationTime (searchMs / 1000.0);
            pump (5);   // deletes the items of the previous search
        }

        // Medians, so that one scheduling delay of a loaded machine does not decide the figure.
        const auto searchMs = median (searchTimes), sqliteMs = median (sqliteTimes);
        const auto ratio = searchMs / sqliteMs;
        state.counters["search_ms"] = searchMs;
        state.counters["sqlite_ms"] = sqliteMs;
        state.counters["files"] = results.getNumRows();
        state.counters["rows"] = rows;
        state.SetLabel ((juce::String ("search/sqlite ") + juce::String (ratio, 3) + " (limit 1.500, medians) "
                          + (! complete ? "INCOMPLETE" : ratio <= 1.5 ? "ok" : "OVER")).toStdString());
    }

    void tagCounts (benchmark::State& state, bool libraryPass)
    {
        auto& model = getModel (100000);
        setFilter (model, Filter::none);
        auto& grid = model.getTagGrit();
        const auto path = model.getDatabase()->getFilePath();
        double worst = 0.0, queryTotal = 0.0, countTotal = 0.0;
        bool counted = true, same = true;

        for (auto _ : state)
        {
            const auto clause = model.buildSearchClause (! libraryPass);
            const auto ids = libraryPass ? juce::Array<int>() : grid.getSelectedTagIds();
            auto& counts = libraryPass ? grid.getAllCounts() : grid.getSelectionCounts();

            const auto start = nowMs();
            counted = grid.countTags (counts, ids, clause) && counted;
            const auto ms = nowMs() - start;

            // The count query itself on the same library, for comparison.
            const auto queryStart = nowMs();
            auto* db = TagCounter::openConnection (path);
            juce::HashMap<int, int> reference;
            counted = TagCounter::countWithQuery (db, ids, clause, reference) && counted;
            sqlite3_close (db);
            queryTotal += nowMs() - queryStart;

            same = same && reference.size() == counts.size();
            for (juce::HashMap<int, int>::Iterator i (reference); i.next();)
                same = same && counts.getCount (i.getKey()) == i.getValue();

            countTotal += ms;
            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        state.counters["count_ms"] = countTotal / (double) state.iterations();
        state.counters["query_ms"] = queryTotal / (double) state.iterations();
        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 3) + " ms (limit 50 ms) "
                          + (! counted ? "FAILED" : ! same ? "DIFFERENT" : worst < 50.0 ? "ok" : "OVER")).toStdString());
    }

    void selection (benchmark::State& state, bool shiftClick)
    {
        auto& model = getModel (100000);
        setFilter (model, Filter::none);
        auto& results = model.getResults();
        const int n = results.getNumRows();
        double worst = 0.0;
        bool all = true;

        for (auto _ : state)
        {
            results.handleRowClick (0, {});
            const auto start = nowMs();

            if (shiftClick)
                results.handleRowClick (n - 1, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
            else
                results.selectAll();

            const auto ms = nowMs() - start;
            all = all && results.getSelectedItemSet().getNumSelected() == n;
            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        state.counters["rows"] = n;
        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 3) + " ms (limit 100 ms) "
                          + (! all ? "NOT ALL" : worst < 100.0 ? "ok" : "OVER")).toStdString());
    }

    void restartWhileSearching (benchmark::State& state)
    {
        auto& model = getModel (100000);
        setFilter (model, Filter::none);
        auto& results = model.getResults();
        double worst = 0.0;

        for (auto _ : state)
        {
            results.startSearch();

            // Let the worker get well into its rows before it is restarted.
            while (results.getNumRows() < 20000 && results.isThreadRunning())
                juce::Thread::yield();

            const auto start = nowMs();
            results.startSearch();
            const auto ms = nowMs() - start;

            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
            results.waitForSearch();
            pump (5);
        }

        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 3) + " ms (limit 10 ms) "
                          + (worst < 10.0 ? "ok" : "OVER")).toStdString());
    }
}

#define KESTRELO_SEARCH_BENCH(name, filter) \
    BENCHMARK_CAPTURE (searchAgainstSqlite, name, filter)->Arg (1000)->Arg (10000)->Arg (100000) \
        ->UseManualTime()->Iterations (9)->Unit (benchmark::kMillisecond);

KESTRELO_SEARCH_BENCH (noFilter, Filter::none)
KESTRELO_SEARCH_BENCH (nameFilter, Filter::name)
KESTRELO_SEARCH_BENCH (qualityFilter, Filter::quality)
KESTRELO_SEARCH_BENCH (random, Filter::random)
KESTRELO_SEARCH_BENCH (oneTag, Filter::oneTag)
KESTRELO_SEARCH_BENCH (twoTags, Filter::twoTags)
KESTRELO_SEARCH_BENCH (threeTags, Filter::threeTags)

BENCHMARK_CAPTURE (tagCounts, libraryPass, true)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (tagCounts, searchPass, false)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (selection, selectAll, false)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (selection, shiftClickOverAll, true)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (restartWhileSearching)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
