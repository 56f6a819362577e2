// Searches, tag counts, row selection and search restarts on generated libraries of 1,000,
// 10,000, 100,000 and 250,000 files with 30 tags and 0 to 5 tags per file.
//
// - time to the last row of a search, against SQLite alone stepping every row of the same
//   statement with the same values in the same run, on a connection and a prepared statement
//   it keeps as the result set does, on the same kind of thread (the calling thread where the
//   result set searches a small library there, else a thread started for the turn)
//   (limit 1.2 x at 100,000 files and more, 1.5 x below;
//   32 turns, each first in every other turn: each figure is the mean of its median
//   when first and its median when second, as the one that goes first meets a core that
//   has idled; the label says how many searches the result set ran on the calling thread,
//   as it does for a small library);
// - the tag counts at 100,000 files, without and with tags selected, against SQLite's best
//   form of the same count: the count query they replace, or one plain GROUP BY over the
//   tag index (limit 50 ms each, and never slower than the faster of the two);
// - selecting all rows and a Shift-click over all rows at 100,000 files (limit 100 ms);
// - the time a restart holds the message thread while a search runs (limit 10 ms);
// - at 250,000 files, the longest single drain of the message queue while a search runs,
//   after a change of search text, tag filter and type filter, and for a change made while
//   the freeing thread frees the rows of an earlier search (limit 8 ms), and the time from
//   the first key of a search text to its first row on the message thread.
//
// The libraries are made in the temporary folder and deleted when the benchmarks end.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>
#include <vector>
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLiteConnection.h"
#include "TagCounter.h"
#include "BenchLibrary.h"
#include "BenchTiming.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{

    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    using bench::median;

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

    /** A library of numFiles files, made once per size and kept in the temporary folder
        for the run. */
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

    /** One model per library size, kept for the whole run; the models and then the libraries
        are deleted when the benchmarks end. */
    Kestrelo& getModel (int numFiles)
    {
        static std::map<int, std::unique_ptr<Kestrelo>> models;

        if (models.empty())
            bench::atEnd ([]
            {
                models.clear();
                pump (20);
                juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kestrelo-search-bench").deleteRecursively();
            });

        auto& model = models[numFiles];

        if (model == nullptr)
        {
            model = std::make_unique<Kestrelo> (getLibrary (numFiles));
            model->registerFileTypes();
            model->getResults().waitForSearch();
            model->getTagGrit().waitForCounts();
            pump (20);
        }

        return *model;
    }

    enum class Filter { none, name, quality, random, oneTag, twoTags, threeTags, nameAndTag };

    void setFilter (Kestrelo& model, Filter filter)
    {
        auto& grid = model.getTagGrit();
        model.getSearchText().setName (filter == Filter::name || filter == Filter::nameAndTag ? "kick" : "");
        grid.getQuality().setValue (filter == Filter::quality ? 0.5 : 0.0, nullptr);
        grid.getUnrated().setValue (filter == Filter::quality ? 1.0 : 0.0, nullptr);
        model.getRandom().setValue (filter == Filter::random ? 1.0 : 0.0, nullptr);

        auto& selection = grid.getTagSelection();
        selection.deselectAll();
        const int n = filter == Filter::oneTag || filter == Filter::nameAndTag ? 1
                        : filter == Filter::twoTags ? 2 : filter == Filter::threeTags ? 3 : 0;

        // The tags carried most often, so the tag searches find as many files as they can.
        for (int t = 0; t < n; ++t)
            selection.addToSelection (t + 1);

        pump (10);      // the change messages restart the search; let that one end
        model.getResults().waitForSearch();
        model.getTagGrit().waitForCounts();
        pump (10);
    }

    /** SQLite alone, as the result set uses it: one connection kept open on the library and
        the last statement kept prepared, bound afresh and stepped through every row. */
    struct KeptStatement
    {
        ~KeptStatement()
        {
            sqlite3_finalize (statement);
            sqlite3_close (db);
        }

        /** Steps every row of the query, reading the four columns; the time in ms. Counts
            the distinct files into numFiles when given (after the timing). */
        double run (const juce::String& databasePath, const SearchQuery& query, int& rows, int* numFiles = nullptr)
        {
            const auto start = nowMs();

            if (db == nullptr || path != databasePath)
            {
                sqlite3_finalize (statement);
                statement = nullptr;
                sqlite3_close (db);
                db = openOwnConnection (databasePath);
                path = databasePath;
                text.clear();
            }

            if (statement == nullptr || text != query.text)
            {
                sqlite3_finalize (statement);
                statement = nullptr;
                sqlite3_prepare_v2 (db, query.text.toRawUTF8(), (int) query.text.getNumBytesAsUTF8(), &statement, nullptr);
                text = query.text;
            }

            sqlite3_clear_bindings (statement);
            query.bindTo (statement);
            exec (db, "BEGIN TRANSACTION");
            rows = 0;

            if (numFiles != nullptr)
                fileIds.clear();

            while (sqlite3_step (statement) == SQLITE_ROW)
            {
                benchmark::DoNotOptimize (sqlite3_column_int (statement, 0));
                benchmark::DoNotOptimize (sqlite3_column_int (statement, 1));
                benchmark::DoNotOptimize (sqlite3_column_double (statement, 2));
                benchmark::DoNotOptimize (sqlite3_column_text (statement, 3));
                ++rows;

                if (numFiles != nullptr)
                    fileIds.push_back (sqlite3_column_int (statement, 0));
            }

            sqlite3_reset (statement);
            exec (db, "COMMIT");
            const auto ms = nowMs() - start;

            if (numFiles != nullptr)
            {
                std::sort (fileIds.begin(), fileIds.end());
                *numFiles = (int) (std::unique (fileIds.begin(), fileIds.end()) - fileIds.begin());
            }

            return ms;
        }

        std::vector<int> fileIds;

        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        juce::String path, text;
    };

    double threadCpuMs();

    void searchAgainstSqlite (benchmark::State& state, Filter filter)
    {
        const int numFiles = (int) state.range (0);
        auto& model = getModel (numFiles);
        setFilter (model, filter);
        auto& results = model.getResults();
        const auto path = model.getDatabase()->getFilePath();

        // The times of each, kept apart by their place in the turn (0 first, 1 second).
        std::vector<double> searchTimes[2], sqliteTimes[2], searchCpuTimes[2], sqliteCpuTimes[2];
        int rows = 0;
        bool complete = true, sameFiles = true;
        KeptStatement sqlite;

        // Once untimed: both have their statement prepared and the library in the file cache.
        // The files found are those SQLite alone finds.
        int filesFound = 0;
        results.startSearch();
        results.waitForSearch();
        sqlite.run (path, results.getQuery(), rows, &filesFound);
        sameFiles = filesFound == results.getNumRows();
        pump (5);

        // SQLite alone runs where the search runs: on the calling thread when the result set
        // searches there (a small library), otherwise on a thread started for the turn, as
        // the worker is. (Which core a new thread gets, and how warm its caches are for the
        // library, moved one thread's time against the other's by up to a fifth.)
        const int onCallerBefore = results.getNumSearchesOnCaller();
        results.startSearch();
        results.waitForSearch();
        const bool sqliteOnThread = results.getNumSearchesOnCaller() == onCallerBefore;
        pump (5);

        int turn = 0;

        for (auto _ : state)
        {
            // Each goes first in every other turn, so that neither always meets the caches
            // the other has just warmed.
            const bool sqliteFirst = (turn++ & 1) != 0;
            const int sqlitePlace = sqliteFirst ? 0 : 1, searchPlace = 1 - sqlitePlace;

            auto runSqlite = [&]
            {
                auto timed = [&]
                {
                    const auto cpuStart = threadCpuMs();
                    sqliteTimes[sqlitePlace].push_back (sqlite.run (path, results.getQuery(), rows));
                    sqliteCpuTimes[sqlitePlace].push_back (threadCpuMs() - cpuStart);
                };

                if (sqliteOnThread)
                    std::thread (timed).join();
                else
                    timed();
            };

            if (sqliteFirst)
                runSqlite();

            const int before = results.getNumCompletedSearches();
            const auto start = nowMs();
            results.startSearch();
            results.waitForSearch();
            const auto searchMs = results.getLastRowTime() - start;
            complete = complete && results.getNumCompletedSearches() == before + 1;
            searchCpuTimes[searchPlace].push_back (results.getLastSearchCpuMs());

            if (! sqliteFirst)
                runSqlite();

            searchTimes[searchPlace].push_back (searchMs);
            state.SetIterationTime (searchMs / 1000.0);
            pump (5);   // frees the rows of the previous search
        }

        // Medians, so that one scheduling delay of a loaded machine does not decide the figure;
        // the one that goes first meets a core that has idled while the rows were freed and
        // often takes twice as long at 1,000 files, so each figure weighs its two kinds of turn
        // alike (a median over all turns would take the slow kind for one and the fast kind for
        // the other whenever their numbers differ).
        auto figure = [] (const std::vector<double> (&times)[2]) { return (median (times[0]) + median (times[1])) / 2.0; };
        const auto searchMs = figure (searchTimes), sqliteMs = figure (sqliteTimes);
        const auto searchCpuMs = figure (searchCpuTimes), sqliteCpuMs = figure (sqliteCpuTimes);
        const auto ratio = searchMs / sqliteMs;
        const double limit = numFiles >= 100000 ? 1.2 : 1.5;
        state.counters["search_ms"] = searchMs;
        state.counters["sqlite_ms"] = sqliteMs;
        state.counters["search_first_ms"] = median (searchTimes[0]);
        state.counters["sqlite_first_ms"] = median (sqliteTimes[0]);
        state.counters["search_cpu_ms"] = searchCpuMs;
        state.counters["sqlite_cpu_ms"] = sqliteCpuMs;
        state.counters["limit"] = limit;
        state.counters["files"] = results.getNumRows();
        state.counters["rows"] = rows;
        const int onCaller = results.getNumSearchesOnCaller() - onCallerBefore - (sqliteOnThread ? 0 : 1);
        state.counters["on_caller"] = onCaller;
        state.SetLabel ((juce::String ("search/sqlite ") + juce::String (ratio, 3) + " (limit " + juce::String (limit, 1)
                          + ", medians; on the CPU " + juce::String (searchCpuMs / juce::jmax (1.0e-6, sqliteCpuMs), 3)
                          + "; first in the turn " + juce::String (median (searchTimes[0]), 3) + " against " + juce::String (median (sqliteTimes[0]), 3)
                          + " ms; SQLite " + (sqliteOnThread ? "on a thread of its own" : "on the calling thread")
                          + "; " + juce::String (onCaller) + " of " + juce::String ((int) (searchTimes[0].size() + searchTimes[1].size())) + " on the calling thread) " + (! complete ? "INCOMPLETE" : ! sameFiles ? "DIFFERENT FILES"
                                              : ratio <= limit ? "ok" : "OVER")).toStdString());
    }

    /** SQLite's plain form of a count: one GROUP BY over the tag index, the files found
        from the first tag id and checked for the others, with the files without tags counted
        by a second statement when no tag id is given. */
    bool countWithGroupBy (sqlite3* db, const juce::Array<int>& ids, const SearchClause& clause, juce::HashMap<int, int>& counts)
    {
        juce::String text;

        if (ids.isEmpty())
        {
            text = "SELECT tf.tag,count(*) FROM tags_files AS tf JOIN data ON data.id = tf.file WHERE 1=1 "
                     + clause.conditions + " GROUP BY tf.tag";
        }
        else
        {
            text = "SELECT tf.tag,count(*) FROM tags_files AS first JOIN data ON data.id = first.file"
                   " JOIN tags_files AS tf ON tf.file = first.file WHERE first.tag = " + juce::String (ids.getFirst());

            for (int i = 1; i < ids.size(); ++i)
                text << " AND EXISTS (SELECT 1 FROM tags_files WHERE file = first.file AND tag = " << ids[i] << ")";

            text << clause.conditions << " GROUP BY tf.tag";
        }

        auto run = [&] (const juce::String& sql, auto&& onRow)
        {
            sqlite3_stmt* statement = nullptr;

            if (sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &statement, nullptr) != SQLITE_OK)
                return false;

            SearchQuery { {}, clause.values }.bindTo (statement);
            int rc;

            while ((rc = sqlite3_step (statement)) == SQLITE_ROW)
                onRow (statement);

            sqlite3_finalize (statement);
            return rc == SQLITE_DONE;
        };

        counts.clear();
        bool ok = run (text, [&] (sqlite3_stmt* st) { counts.set (sqlite3_column_int (st, 0), sqlite3_column_int (st, 1)); });

        if (ok && ids.isEmpty())
            ok = run ("SELECT count(*) FROM data WHERE NOT EXISTS (SELECT 1 FROM tags_files WHERE file = data.id) " + clause.conditions,
                      [&] (sqlite3_stmt* st) { if (const int n = sqlite3_column_int (st, 0); n > 0) counts.set (0, n); });

        return ok;
    }

    void tagCounts (benchmark::State& state, bool libraryPass, Filter filter)
    {
        auto& model = getModel (100000);
        setFilter (model, filter);
        auto& grid = model.getTagGrit();
        const auto path = model.getDatabase()->getFilePath();
        std::vector<double> countTimes, queryTimes, groupByTimes;
        double worst = 0.0;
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
            queryTimes.push_back (nowMs() - queryStart);

            same = same && reference.size() == counts.size();
            for (juce::HashMap<int, int>::Iterator i (reference); i.next();)
                same = same && counts.getCount (i.getKey()) == i.getValue();

            // The plain GROUP BY over the tag index.
            const auto groupByStart = nowMs();
            auto* own = TagCounter::openConnection (path);
            juce::HashMap<int, int> grouped;
            counted = countWithGroupBy (own, ids, clause, grouped) && counted;
            sqlite3_close (own);
            groupByTimes.push_back (nowMs() - groupByStart);

            same = same && grouped.size() == reference.size();
            for (juce::HashMap<int, int>::Iterator i (reference); i.next();)
                same = same && grouped[i.getKey()] == i.getValue();

            countTimes.push_back (ms);
            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        const auto countMs = median (countTimes), queryMs = median (queryTimes), groupByMs = median (groupByTimes);
        const auto bestMs = juce::jmin (queryMs, groupByMs);
        state.counters["count_ms"] = countMs;
        state.counters["query_ms"] = queryMs;
        state.counters["group_by_ms"] = groupByMs;
        state.counters["best_ms"] = bestMs;
        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 3) + " ms; count query " + juce::String (queryMs, 2)
                          + " ms, GROUP BY " + juce::String (groupByMs, 2) + " ms (limit 50 ms, and the median not over the faster of the two) "
                          + (! counted ? "FAILED" : ! same ? "DIFFERENT" : worst < 50.0 && countMs <= bestMs ? "ok" : "OVER")).toStdString());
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

    /** Delivers messages until done holds and then for settleMs more, timing each drain of
        the message queue; the longest drain in ms. */
    /** The CPU time the calling thread has used, in ms. */
    double threadCpuMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    /** What the scheduler has counted for the calling thread (Linux): the time it waited
        for a CPU while it could run, and the number of times it was given one. */
    struct SchedulerCounts
    {
        double waitingMs = 0.0;
        unsigned long long timesRun = 0;
    };

    SchedulerCounts threadSchedulerCounts()
    {
        unsigned long long onCpu = 0, waiting = 0, timesRun = 0;

        if (auto* f = std::fopen ("/proc/thread-self/schedstat", "r"))
        {
            if (std::fscanf (f, "%llu %llu %llu", &onCpu, &waiting, &timesRun) != 3)
                onCpu = waiting = timesRun = 0;

            std::fclose (f);
        }

        return { (double) waiting / 1.0e6, timesRun };
    }

    /** The CPU time the message thread spent in the longest drain of the last longestDrain,
        the time it waited for a CPU meanwhile (a machine with more runnable threads than
        cores puts it aside), and the time taken from it while it kept its CPU: a drain the
        thread was never switched out of, whose CPU time falls short of its length, lost the
        rest to the virtual machine's host (or to interrupts), not to a lock or a wait. */
    double longestDrainCpuMs = 0.0, longestDrainQueuedMs = 0.0, longestDrainTakenMs = 0.0;

    double longestDrain (std::function<bool()> done, int settleMs = 30, int timeoutMs = 20000)
    {
        double longest = 0.0;
        longestDrainCpuMs = longestDrainQueuedMs = longestDrainTakenMs = 0.0;
        double settleUntil = 0.0;
        const auto end = nowMs() + timeoutMs;

        while (nowMs() < end)
        {
            const auto countsBefore = threadSchedulerCounts();
            const auto cpuStart = threadCpuMs();
            const auto start = nowMs();
            const bool dispatched = juce::dispatchNextMessageOnSystemQueue (true);
            const auto after = nowMs();

            if (dispatched && after - start > longest)
            {
                longest = after - start;
                longestDrainCpuMs = threadCpuMs() - cpuStart;
                const auto countsAfter = threadSchedulerCounts();
                longestDrainQueuedMs = countsAfter.waitingMs - countsBefore.waitingMs;
                longestDrainTakenMs = countsAfter.timesRun == countsBefore.timesRun
                                        ? juce::jmax (0.0, longest - longestDrainCpuMs) : 0.0;
            }

            if (done())
            {
                if (settleUntil == 0.0)
                    settleUntil = after + settleMs;
                else if (after >= settleUntil)
                    break;
            }

            if (! dispatched)
                juce::Thread::sleep (1);
        }

        return longest;
    }

    enum class Change { whileSearching, searchText, tagFilter, typeFilter, whileFreeing };

    /** The longest message-queue drain, at 250,000 files, while a search runs or after a
        change of a filter, until the search, its counts and the freeing of the old rows have
        ended. The search text case also times the first key to the first row. */
    void messageThreadDrains (benchmark::State& state, Change change)
    {
        auto& model = getModel (250000);
        setFilter (model, Filter::none);
        auto& results = model.getResults();
        auto& grid = model.getTagGrit();
        auto* wav = model.findTypeFilter ("WAV file");
        std::vector<double> drains, changes, later, firstRows;
        double worstLaterCpuMs = 0.0, worstLaterQueuedMs = 0.0, worstLaterTakenMs = 0.0;
        bool flip = false;
        int collisions = 0;

        // The collision: the freeing thread, about to free the rows of an earlier search,
        // waits until the change has been made, so that it frees them while the message
        // thread handles the change (and hands the set it retires to that thread).
        auto& retired = results.getRetiredItems();
        std::atomic<bool> armed { false }, freeing { false };
        juce::WaitableEvent changed;

        if (change == Change::whileFreeing)
            retired.whileFreeingRows = [&]
            {
                if (armed.exchange (false))
                {
                    freeing = true;
                    changed.wait (500);
                }
            };

        for (auto _ : state)
        {
            flip = ! flip;

            if (change == Change::whileFreeing)
            {
                // A search whose end lets the thread free the whole library's rows.
                changed.reset();
                freeing = false;
                armed = true;
                model.getSearchText().setName (flip ? "k" : "");
                const auto waitEnd = nowMs() + 20000;

                while (! freeing && nowMs() < waitEnd)
                    if (! juce::dispatchNextMessageOnSystemQueue (true))
                        juce::Thread::sleep (1);

                collisions += freeing ? 1 : 0;
                flip = ! flip;
            }

            const int recounts = grid.getNumRecounts();
            const int searches = results.getNumCompletedSearches();
            const auto start = nowMs();

            // The change itself is handled inside one drain in the program (a key press, a
            // click): it counts as one.
            switch (change)
            {
                case Change::whileSearching: results.startSearch(); break;
                case Change::searchText:     model.getSearchText().setName (flip ? "k" : ""); break;
                case Change::tagFilter:      if (flip) grid.getTagSelection().selectOnly (2); else grid.getTagSelection().deselectAll(); break;
                case Change::typeFilter:     wav->setValue (flip ? 1.0 : 0.0, nullptr); break;
                case Change::whileFreeing:   model.getSearchText().setName (flip ? "k" : ""); changed.signal(); break;
            }

            const double changeMs = nowMs() - start;
            double firstRow = 0.0;

            auto finished = [&]
            {
                if (firstRow == 0.0 && results.getNumRows() > 0)
                    firstRow = nowMs();

                return ! results.isThreadRunning() && results.getNumCompletedSearches() > searches
                         && (change == Change::whileSearching || grid.getNumRecounts() > recounts)
                         && results.getNumRetiredWaiting() == 0;
            };

            const double drainMs = longestDrain (finished);
            const double longest = juce::jmax (changeMs, drainMs);

            if (later.empty() || drainMs > *std::max_element (later.begin(), later.end()))
            {
                worstLaterCpuMs = longestDrainCpuMs;
                worstLaterQueuedMs = longestDrainQueuedMs;
                worstLaterTakenMs = longestDrainTakenMs;
            }

            changes.push_back (changeMs);
            later.push_back (drainMs);
            drains.push_back (longest);

            if (firstRow > 0.0)
                firstRows.push_back (firstRow - start);

            state.SetIterationTime (longest / 1000.0);
        }

        retired.whileFreeingRows = nullptr;
        setFilter (model, Filter::none);
        wav->setValue (0.0, nullptr);
        pump (20);

        if (change == Change::whileFreeing)
            state.counters["collisions"] = collisions;

        const auto worst = *std::max_element (drains.begin(), drains.end());
        state.counters["worst_ms"] = worst;
        state.counters["change_ms"] = *std::max_element (changes.begin(), changes.end());
        state.counters["later_ms"] = *std::max_element (later.begin(), later.end());
        state.counters["later_taken_ms"] = worstLaterTakenMs;

        if (change == Change::searchText && ! firstRows.empty())
            state.counters["first_row_ms"] = median (firstRows);

        state.SetLabel ((juce::String ("longest drain ") + juce::String (worst, 3) + " ms (limit 8 ms; the change itself "
                          + juce::String (state.counters["change_ms"].value, 1) + " ms, later drains "
                          + juce::String (state.counters["later_ms"].value, 1) + " ms, of it on the CPU "
                          + juce::String (worstLaterCpuMs, 1) + " ms, waiting for a CPU "
                          + juce::String (worstLaterQueuedMs, 1) + " ms, taken by the host while on its CPU "
                          + juce::String (worstLaterTakenMs, 1) + " ms) "
                          + (change == Change::searchText && ! firstRows.empty()
                               ? "first key to first row " + juce::String (median (firstRows), 1) + " ms (median) " : juce::String())
                          + (worst < 8.0 ? "ok" : "OVER")).toStdString());
    }
}

#define KESTRELO_SEARCH_BENCH(name, filter) \
    BENCHMARK_CAPTURE (searchAgainstSqlite, name, filter)->Arg (1000)->Arg (10000)->Arg (100000)->Arg (250000) \
        ->UseManualTime()->Iterations (32)->Unit (benchmark::kMillisecond);

KESTRELO_SEARCH_BENCH (noFilter, Filter::none)
KESTRELO_SEARCH_BENCH (nameFilter, Filter::name)
KESTRELO_SEARCH_BENCH (qualityFilter, Filter::quality)
KESTRELO_SEARCH_BENCH (random, Filter::random)
KESTRELO_SEARCH_BENCH (oneTag, Filter::oneTag)
KESTRELO_SEARCH_BENCH (twoTags, Filter::twoTags)
KESTRELO_SEARCH_BENCH (threeTags, Filter::threeTags)

#define KESTRELO_COUNT_BENCH(name, libraryPass, filter) \
    BENCHMARK_CAPTURE (tagCounts, name, libraryPass, filter)->UseManualTime()->Iterations (9)->Unit (benchmark::kMillisecond);

KESTRELO_COUNT_BENCH (libraryPass, true, Filter::none)
KESTRELO_COUNT_BENCH (searchPass, false, Filter::none)
KESTRELO_COUNT_BENCH (searchPassNameFilter, false, Filter::name)
KESTRELO_COUNT_BENCH (searchPassOneTag, false, Filter::oneTag)
KESTRELO_COUNT_BENCH (searchPassTwoTags, false, Filter::twoTags)
KESTRELO_COUNT_BENCH (searchPassThreeTags, false, Filter::threeTags)
KESTRELO_COUNT_BENCH (searchPassNameAndTag, false, Filter::nameAndTag)
BENCHMARK_CAPTURE (selection, selectAll, false)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (selection, shiftClickOverAll, true)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (restartWhileSearching)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);

#define KESTRELO_DRAIN_BENCH(name, change) \
    BENCHMARK_CAPTURE (messageThreadDrains, name, change)->UseManualTime()->Iterations (6)->Unit (benchmark::kMillisecond);

KESTRELO_DRAIN_BENCH (whileSearching250k, Change::whileSearching)
KESTRELO_DRAIN_BENCH (searchText250k, Change::searchText)
KESTRELO_DRAIN_BENCH (tagFilter250k, Change::tagFilter)
KESTRELO_DRAIN_BENCH (typeFilter250k, Change::typeFilter)
KESTRELO_DRAIN_BENCH (changeWhileFreeing250k, Change::whileFreeing)
