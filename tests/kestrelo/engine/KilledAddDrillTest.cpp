// A process killed (SIGKILL) while it adds a batch of 10,000 files to the library: the file
// opens again as a library, passes integrity_check, and holds all of the batch or none of it.
// The adding process is this test program again, started with a filter that runs only
// KilledAddDrill.AddingProcess; the environment tells it the file and where to stop.

#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"
#include "SQLBatchStatement.h"
#include <cstdlib>

using testing_support::TempFolder;

namespace
{
    // The process that starts a drill sets these variables and the started one reads them. In an
    // ordinary run they are unset, which makes AddingProcess and ModelAddingProcess skip.
    constexpr const char* libraryVariable = "KESTRELO_DRILL_KILLED_LIBRARY";
    constexpr const char* stopVariable = "KESTRELO_DRILL_STOP_AFTER_ROW";
    constexpr const char* folderVariable = "KESTRELO_DRILL_FOLDER_TO_ADD";
    constexpr int batchSize = 10000;
    // 40 batches of 10,000 make 400,000 rows, which has to take longer than the longest wait
    // before a kill, 419 ms; the last check of KilledAtAnyMomentLeavesEachBatchWholeOrAbsent fails
    // when it does not.
    constexpr int freeRunningBatches = 40;

    /** Adds one batch of files named batch/0.wav ... in one transaction. When stopAfterRow is
        reached, the marker file is made and the process waits to be killed. */
    bool addBatch (SQLLiteDB& db, const juce::String& batch, int stopAfterRow, const juce::File& marker)
    {
        SQLBatchStatement add ("INSERT INTO data (name,path,type,date) VALUES (?,?,?,current_timestamp)", &db);

        for (int i = 0; i < batchSize; ++i)
        {
            const auto name = juce::String (i) + ".wav";

            if (! add.addRow ({ name, "/" + batch + "/" + name, "WAV file" }))
                return false;

            // Rows count from 1 here: 1 stops after i = 0, and 10000 stops after the last row but
            // still ahead of commit(). 0 never matches, so the batch runs through.
            if (i + 1 == stopAfterRow)
            {
                marker.create();

                // This loop never ends, so the transaction stays open until the kill; leaving it
                // would reach commit() and store the batch.
                for (;;)
                    juce::Thread::sleep (100);
            }
        }

        return add.commit();
    }

    // The slash after the batch name keeps batch1 from also counting the rows of batch10 to
    // batch19.
    int countOf (const juce::File& file, const juce::String& batch)
    {
        return database_test::value (file, "SELECT count(*) FROM data WHERE path LIKE '/" + batch + "/%'").getIntValue();
    }

    /** Starts the adding process on the library; stopAfterRow 0 runs batches freely. */
    bool startAdder (juce::ChildProcess& adder, const juce::File& library, int stopAfterRow)
    {
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        // The child inherits the environment as it is at start(), so the variables are set before
        // it and removed after it. Left set, they would make AddingProcess do its adding in this
        // process too when its turn comes, and with a stop row it would wait there for ever.
        setenv (libraryVariable, library.getFullPathName().toRawUTF8(), 1);
        setenv (stopVariable, juce::String (stopAfterRow).toRawUTF8(), 1);
        const bool started = adder.start (juce::StringArray { self.getFullPathName(), "--gtest_filter=KilledAddDrill.AddingProcess" },
                                          0);   // no pipes: the killed process never blocks on its output
        unsetenv (libraryVariable);
        unsetenv (stopVariable);
        return started;
    }

    /** integrity_check on a connection that may write: the first connection after the kill
        rolls the killed transaction back from its journal, which a read-only one cannot. */
    juce::String integrityOf (const juce::File& library)
    {
        SQLiteConnection db (library.getFullPathName());
        sqlite3_stmt* statement = nullptr;
        juce::String result ("no result");

        // A file that does not open gives "no result" and a failed prepare or step gives SQLite's
        // message, so neither can pass for "ok".
        if (db.isOpen() && sqlite3_prepare_v2 (db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
             && sqlite3_step (statement) == SQLITE_ROW)
            result = SQLiteConnection::columnText (statement, 0);
        else if (db.isOpen())
            result = sqlite3_errmsg (db.get());

        // The text is in result by now, as SQLite frees a row's column text with its statement.
        // Finalizing the null pointer left by a failed prepare does nothing.
        sqlite3_finalize (statement);
        return result;
    }

    /** The library is intact, opens in a model and still takes writes. */
    void expectUsableLibrary (const juce::File& library)
    {
        // This check comes before the model and before the callers' counts, so that the connection
        // that can roll the journal back is the first to touch the file.
        EXPECT_EQ (integrityOf (library), "ok");

        Kestrelo model;
        model.registerFileTypes();
        EXPECT_TRUE (model.openDatabase (library)) << model.getDatabase()->getFileProblem();
        // The path lies outside the batches and the folder tree, and the row is deleted again, so
        // the counts made afterwards do not change.
        EXPECT_TRUE (model.getDatabase()->query ("INSERT INTO data (name,path,type) VALUES ('after','/after/x.wav','WAV file')"));
        EXPECT_TRUE (model.getDatabase()->query ("DELETE FROM data WHERE path = '/after/x.wav'"));
        model.getResults().stopSearch();
        testing_support::pumpMessages (10);
    }
}

TEST (KilledAddDrill, KilledInsideTheBatchLeavesNoneOfIt)
{
    // The first row, the middle and the last one: with 10,000 rows added and only the commit left,
    // the count must still be 0.
    for (int stopAfter : { 1, 5000, batchSize })
    {
        SCOPED_TRACE ("killed after row " + juce::String (stopAfter));
        TempFolder folder;
        const auto library = folder / "library.db";
        ASSERT_TRUE (LibrarySchema::check (library, {}).usable);

        juce::ChildProcess adder;
        ASSERT_TRUE (startAdder (adder, library, stopAfter));
        // The result is asserted only after the kill: returning here on a timeout would leave
        // behind a child that may sit in its endless wait.
        const bool reached = database_test::waitForFile (folder / "batch0.stopped");
        adder.kill();
        ASSERT_TRUE (adder.waitForProcessToFinish (20000));
        ASSERT_TRUE (reached);

        expectUsableLibrary (library);
        EXPECT_EQ (countOf (library, "batch0"), 0);
    }
}

TEST (KilledAddDrill, KilledAtAnyMomentLeavesEachBatchWholeOrAbsent)
{
    // The fixed seed repeats the same six waits in each run; where in a batch a kill lands still
    // depends on the speed of the machine.
    juce::Random random (42);

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        TempFolder folder;
        const auto library = folder / "library.db";
        ASSERT_TRUE (LibrarySchema::check (library, {}).usable);

        juce::ChildProcess adder;
        ASSERT_TRUE (startAdder (adder, library, 0));
        ASSERT_TRUE (database_test::waitForFile (folder / "adding.started"));
        // 20 to 419 ms, counted from adding.started, which the child makes once its database
        // object exists.
        juce::Thread::sleep (20 + random.nextInt (400));
        adder.kill();
        ASSERT_TRUE (adder.waitForProcessToFinish (20000));

        expectUsableLibrary (library);
        int whole = 0;

        for (int b = 0; b < freeRunningBatches; ++b)
        {
            const int n = countOf (library, "batch" + juce::String (b));
            // Batches the child had not reached count 0 and committed ones 10,000; a number
            // between means a transaction was stored in part.
            EXPECT_TRUE (n == 0 || n == batchSize) << "batch " << b << " has " << n << " rows";
            whole += n == batchSize ? 1 : 0;
        }

        EXPECT_LT (whole, freeRunningBatches) << "the process ended before it was killed";
    }
}

TEST (KilledAddDrill, AddingProcess)
{
    const char* path = std::getenv (libraryVariable);

    if (path == nullptr)
        GTEST_SKIP() << "runs only as the process that the other KilledAddDrill tests kill";

    const juce::File library (path);
    const int stopAfter = juce::String (std::getenv (stopVariable)).getIntValue();
    SQLLiteDB db (library.getFullPathName());
    library.getSiblingFile ("adding.started").create();

    for (int b = 0; b < (stopAfter > 0 ? 1 : freeRunningBatches); ++b)
    {
        const auto batch = "batch" + juce::String (b);
        ASSERT_TRUE (addBatch (db, batch, stopAfter, library.getSiblingFile (batch + ".stopped")));
    }
}

//==============================================================================
namespace
{
    /** 10,000 small files in 100 folders below the folder (the adding collects them by name). */
    void makeTree (const juce::File& root)
    {
        for (int f = 0; f < 100; ++f)
        {
            const auto folder = root.getChildFile ("set" + juce::String (f));
            ASSERT_TRUE (folder.createDirectory());

            // 10,000 / 100 = 100 files in each folder. A failed assertion returns from makeTree
            // only, so the caller asks HasFatalFailure before going on.
            for (int i = 0; i < batchSize / 100; ++i)
                ASSERT_TRUE (folder.getChildFile ("take" + juce::String (i) + ".wav").replaceWithText ("RIFF"));
        }
    }

    bool startModelAdder (juce::ChildProcess& adder, const juce::File& library, const juce::File& tree)
    {
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        setenv (libraryVariable, library.getFullPathName().toRawUTF8(), 1);
        setenv (folderVariable, tree.getFullPathName().toRawUTF8(), 1);
        const bool started = adder.start (juce::StringArray { self.getFullPathName(), "--gtest_filter=KilledAddDrill.ModelAddingProcess" }, 0);
        unsetenv (libraryVariable);
        unsetenv (folderVariable);
        return started;
    }

    int countUnder (const juce::File& library, const juce::File& tree)
    {
        // A quote in the path is doubled, or it would end the SQL text early.
        return database_test::value (library, "SELECT count(*) FROM data WHERE path LIKE '"
                                                  + tree.getFullPathName().replace ("'", "''") + "/%'").getIntValue();
    }
}

TEST (KilledAddDrill, ModelKilledWhileAddingAFolderOf10000Files)
{
    TempFolder folder;
    const auto tree = folder / "tree";
    makeTree (tree);
    ASSERT_FALSE (testing::Test::HasFatalFailure());

    // One add that is not killed, to learn how long adding takes here.
    double addMs = 0.0;
    {
        const auto library = folder / "whole.db";
        juce::ChildProcess adder;
        ASSERT_TRUE (startModelAdder (adder, library, tree));
        ASSERT_TRUE (database_test::waitForFile (folder / "whole.db.adding"));
        // The clock runs from the .adding marker to the .added one, so starting the process and
        // opening the model are left out.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (database_test::waitForFile (folder / "whole.db.added", 120000));
        addMs = juce::Time::getMillisecondCounterHiRes() - start;
        ASSERT_TRUE (adder.waitForProcessToFinish (60000));
        EXPECT_EQ (adder.getExitCode(), 0u);
        expectUsableLibrary (library);
        ASSERT_EQ (countUnder (library, tree), batchSize);
    }

    // Killed at moments spread over the add.
    juce::Random random (99);
    int killedInside = 0;

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        const auto library = folder / ("killed" + juce::String (round) + ".db");
        juce::ChildProcess adder;
        ASSERT_TRUE (startModelAdder (adder, library, tree));
        ASSERT_TRUE (database_test::waitForFile (library.getSiblingFile (library.getFileName() + ".adding")));
        // Each round waits for a random point in its own sixth of the add: with addMs 600, round 2
        // and a random 0.5 the wait is 600 * 2.5 / 6 = 250 ms.
        juce::Thread::sleep ((int) (addMs * (round + random.nextDouble()) / 6.0));
        adder.kill();
        ASSERT_TRUE (adder.waitForProcessToFinish (20000));

        // Looked at only after the child has ended, so the marker can no longer appear. When it is
        // missing, the kill came before the child had written it after addFiles.
        killedInside += library.getSiblingFile (library.getFileName() + ".added").exists() ? 0 : 1;

        expectUsableLibrary (library);
        const int n = countUnder (library, tree);
        EXPECT_TRUE (n == 0 || n == batchSize) << n << " of the " << batchSize << " files are in the library";
    }

    EXPECT_GT (killedInside, 0) << "no kill landed inside the add";
}

TEST (KilledAddDrill, ModelAddingProcess)
{
    const char* path = std::getenv (libraryVariable);
    const char* tree = std::getenv (folderVariable);

    if (path == nullptr || tree == nullptr)
        GTEST_SKIP() << "runs only as the process that ModelKilledWhileAddingAFolderOf10000Files kills";

    const juce::File library (path);
    Kestrelo model (library);
    model.registerFileTypes();
    ASSERT_TRUE (model.getDatabase()->isUsable());

    // Made after the model has opened the library, because the parent times its kill from this
    // file.
    library.getSiblingFile (library.getFileName() + ".adding").create();
    const int added = model.addFiles ({ juce::String (tree) }, {});
    library.getSiblingFile (library.getFileName() + ".added").replaceWithText (juce::String (added));
    EXPECT_EQ (added, batchSize);
}
