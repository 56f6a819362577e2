/*
 * Checks a class that runs SQL texts on a database file, and the clients that follow it from file
 * to file. A query runs its statements in turn and collects their results in a table addressed by
 * statement, row and column. Choosing a file first tests whether it is acceptable, then asks the
 * clients to prepare it, and switches only after they agree, so a refusal leaves the current file
 * in place. Helpers on separate connections set up the file, hold locks on it and read back what
 * was really stored.
 */
#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "SQLLiteDB.h"

using testing_support::TempFolder;

namespace
{
    // The members depend on each other in the order written: folder, file, then db. The table is
    // created in the constructor body, when the path is known, and on a connection apart from db.
    struct DatabaseInFolder
    {
        DatabaseInFolder()
        {
            // UNIQUE on name gives the tests a statement that compiles but fails when run. Ids
            // given by SQLite start at 1 and rise by one, so the tests can name them in advance.
            database_test::exec (file, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, amount NUMERIC)");
        }

        TempFolder folder;
        juce::File file { folder / "library.db" };
        SQLLiteDB db { file.getFullPathName() };
    };

    /** Records what the database tells its clients, into a shared log. */
    struct RecordingClient : SQLLiteDBClient
    {
        // The log is shared by reference, so it shows the order of calls between clients and must
        // outlive them. With accepts set to false the client refuses whatever file it is asked to
        // prepare.
        RecordingClient (juce::StringArray& sharedLog, juce::String clientName, bool accepts = true)
            : log (sharedLog), name (std::move (clientName)), acceptsFiles (accepts) {}

        bool prepareDatabaseFile (const juce::File& f) override
        {
            // Logged before the answer is given, so a refusal leaves its trace in the log too.
            log.add (name + " prepare " + f.getFileName());
            return acceptsFiles;
        }

        void databaseChanged (SQLLiteDB* changed) override
        {
            // By the time of this call getFile must already name the new file, which the tests see
            // in the logged text.
            log.add (name + " changed " + changed->getFile().getFileName());
        }

        juce::StringArray& log;
        juce::String name;
        bool acceptsFiles;
    };
}

//==============================================================================
TEST (SQLLiteDBQuery, EveryStatementOfTheTextGivesOneEntryInOrder)
{
    DatabaseInFolder d;

    // The first index is the statement, the second the row and the third the column. UNION ALL
    // makes the second statement return two rows, so its texts are at (1, 0, 0) and (1, 1, 0). The
    // number 1 is read as text like the rest.
    EXPECT_TRUE (d.db.query ("SELECT 1, 'one'; SELECT 'two' UNION ALL SELECT 'three'"));
    ASSERT_EQ (d.db.getNumResults(), 2);
    ASSERT_EQ (d.db.getNumRows (0), 1);
    EXPECT_EQ (d.db.getText (0, 0, 0), "1");
    EXPECT_EQ (d.db.getText (0, 0, 1), "one");
    ASSERT_EQ (d.db.getNumRows (1), 2);
    EXPECT_EQ (d.db.getText (1, 0, 0), "two");
    EXPECT_EQ (d.db.getText (1, 1, 0), "three");

    // What a row does not have reads as the empty text.
    EXPECT_EQ (d.db.getText (0, 0, 5), "");
    EXPECT_EQ (d.db.getText (3, 0, 0), "");
    EXPECT_EQ (d.db.getNumRows (7), 0);
}

TEST (SQLLiteDBQuery, AFailingSecondStatementKeepsTheFirstAndReportsFailure)
{
    DatabaseInFolder d;

    // The misspelt word keeps the second statement from compiling, and that ends the whole text:
    // the third statement is not run and one result remains. The code read afterwards is that of
    // the failure.
    EXPECT_FALSE (d.db.query ("SELECT 'kept'; SELEKT 2; SELECT 3"));
    ASSERT_EQ (d.db.getNumResults(), 1);
    EXPECT_EQ (d.db.getText (0, 0, 0), "kept");
    EXPECT_EQ (d.db.getResultCode(), SQLITE_ERROR);

    // The next query starts from an empty result table.
    EXPECT_TRUE (d.db.query ("SELECT 4"));
    ASSERT_EQ (d.db.getNumResults(), 1);
    EXPECT_EQ (d.db.getText (0, 0, 0), "4");
}

TEST (SQLLiteDBQuery, AFailingStepEndsOnlyItsStatementButTheQueryReportsIt)
{
    DatabaseInFolder d;

    // Here the second insert compiles and fails when run, because the name is taken. Unlike a
    // statement that does not compile, it does not stop the text: 'b' is still inserted and the
    // SELECT runs. The failed statement keeps its place in the results, so the SELECT is at index
    // 3 and finds two rows.
    EXPECT_FALSE (d.db.query ("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES ('a'); "
                              "INSERT INTO t (name) VALUES ('b'); SELECT name FROM t ORDER BY id"));
    ASSERT_EQ (d.db.getNumResults(), 4);
    ASSERT_EQ (d.db.getNumRows (3), 2);
    EXPECT_EQ (d.db.getText (3, 0, 0), "a");
    EXPECT_EQ (d.db.getText (3, 1, 0), "b");
}

TEST (SQLLiteDBQuery, ValuesReadAsTextsAndSurviveWhole)
{
    DatabaseInFolder d;
    // Holds UTF-8 sequences of two, three and four bytes. The literal is split before "ber"
    // because b and e are hex digits and would otherwise be read as part of the escape in front of
    // them.
    const auto name = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\x9c" "ber \xe2\x80\x94 \xf0\x9f\x8e\xb5.wav"));

    EXPECT_TRUE (d.db.query ("INSERT INTO t (name, amount) VALUES ('" + name + "', 2.5)"));
    EXPECT_TRUE (d.db.query ("INSERT INTO t (name) VALUES ('no amount')"));
    EXPECT_TRUE (d.db.query ("SELECT name, amount FROM t ORDER BY id"));

    ASSERT_EQ (d.db.getNumRows (0), 2);
    EXPECT_EQ (d.db.getText (0, 0, 0), name);
    EXPECT_EQ (d.db.getText (0, 0, 1), "2.5");
    EXPECT_EQ (d.db.getText (0, 1, 1), "");      // NULL
    // Reads the name through another connection, since matching errors in writing and reading
    // would cancel out within db.
    EXPECT_EQ (database_test::value (d.file, "SELECT name FROM t WHERE id = 1"), name);
}

TEST (SQLLiteDBQuery, LastInsertRowIdNamesOnlyRowsTheLastQueryInserted)
{
    DatabaseInFolder d;

    struct Case { const char* sql; bool succeeds; int rowId; };
    // The cases share one table, so their order matters and the ids build on each other. The
    // failed insert of 'first' uses up no id, which is why 'fourth' gets 4. A text that leaves its
    // transaction open counts as failed although its statements ran; as 'sixth' was rolled back,
    // the last case can insert the same name and gets 6.
    const Case cases[] =
    {
        { "INSERT INTO t (name) VALUES ('first')",        true,  1 },
        { "INSERT INTO t (name) VALUES ('second')",       true,  2 },
        { "SELECT name FROM t",                           true,  0 },   // inserts nothing
        { "INSERT INTO t (name) VALUES ('third')",        true,  3 },
        { "INSERT INTO t (name) VALUES ('first')",        false, 0 },   // UNIQUE fails: not row 3
        { "INSERT INTO t (name) VALUES ('fourth')",       true,  4 },
        { "INSERT INTO t (nonsense) VALUES ('x')",        false, 0 },   // does not compile: not row 4
        { "INSERT INTO t (name) VALUES ('fifth'); SELECT 1", true, 5 },  // the row of the text's insert
        { "BEGIN; INSERT INTO t (name) VALUES ('sixth')", false, 0 },   // never committed: rolled back
        { "BEGIN; INSERT INTO t (name) VALUES ('sixth'); COMMIT", true, 6 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.sql);
        EXPECT_EQ (d.db.query (c.sql), c.succeeds);
        EXPECT_EQ (d.db.getLastInsertRowId(), c.rowId);
    }

    EXPECT_EQ (database_test::rows (d.file, "SELECT id, name FROM t ORDER BY id"),
               juce::StringArray ({ "1|first", "2|second", "3|third", "4|fourth", "5|fifth", "6|sixth" }));
}

TEST (SQLLiteDBQuery, QueryIntAndProbe)
{
    DatabaseInFolder d;
    // The id 7 is given explicitly, so a result of 7 cannot be a row count or a first id. The
    // amount is NULL for the second check below.
    database_test::exec (d.file, "INSERT INTO t (id, name, amount) VALUES (7, 'x', NULL)");

    EXPECT_EQ (d.db.queryInt ("SELECT id FROM t WHERE name = 'x'"), 7);
    // A NULL reads as 0, while a missing row and a text that does not compile both give -1. A
    // caller therefore cannot tell those two apart, nor either of them from a stored -1.
    EXPECT_EQ (d.db.queryInt ("SELECT amount FROM t WHERE name = 'x'"), 0);
    EXPECT_EQ (d.db.queryInt ("SELECT id FROM t WHERE name = 'nobody'"), -1);
    EXPECT_EQ (d.db.queryInt ("SELECT nonsense FROM t"), -1);

    // The probe tells whether a text can be run against the tables of this file: an unknown column
    // is enough for false, as is an unknown table.
    EXPECT_TRUE (d.db.probe ("SELECT id, name, amount FROM t"));
    EXPECT_FALSE (d.db.probe ("SELECT id, quality FROM t"));
    EXPECT_FALSE (d.db.probe ("SELECT id FROM missing"));
}

TEST (SQLLiteDBQuery, AWriteThatMeetsAnotherConnectionsReadWaitsAndIsStored)
{
    DatabaseInFolder d;
    database_test::exec (d.file, "INSERT INTO t (name) VALUES ('present')");

    database_test::ReadLockHolder reader (d.file, "t");
    ASSERT_TRUE (reader.isHolding());

    std::atomic<bool> writeReturned { false };
    // Arranged before the query, since the query blocks this thread until the reader lets go. The
    // condition is evaluated at the moment of release and gives false if the write has already
    // returned, so a write that did not wait would be noticed.
    reader.releaseAfter (300, [&] { return ! writeReturned.load(); });

    const bool stored = d.db.query ("INSERT INTO t (name) VALUES ('while reading')");
    writeReturned = true;

    EXPECT_TRUE (reader.conditionHeldAtRelease());   // the write really had to wait
    EXPECT_TRUE (stored);
    EXPECT_EQ (database_test::value (d.file, "SELECT count(*) FROM t WHERE name = 'while reading'"), "1");
}

TEST (SQLLiteDBQuery, AWriteThatCannotGetTheLockReportsFailureAndStoresNothing)
{
    using database_test::HeldLock;

    // A connection that writes and one that merely reads both keep the insert from being
    // committed, so the same result is expected of both.
    for (auto kind : { HeldLock::writing, HeldLock::reading })
    {
        SCOPED_TRACE (kind == HeldLock::writing ? "writing" : "reading");
        DatabaseInFolder d;
        database_test::exec (d.file, "INSERT INTO t (name) VALUES ('present')");
        // The lock is held for the whole query, so the wait is bound to run out; shortening it
        // keeps the test quick.
        database_test::ShortBusyTimeout shortWait;

        {
            HeldLock other (d.file, kind, "t");
            ASSERT_TRUE (other.isHeld());

            EXPECT_FALSE (d.db.query ("INSERT INTO t (name) VALUES ('lost')"));
            // The mask keeps the primary result code and drops the detail that SQLite's extended
            // codes carry in higher bits.
            EXPECT_EQ (d.db.getResultCode() & 0xff, SQLITE_BUSY);
            EXPECT_EQ (d.db.getLastInsertRowId(), 0);
        }

        EXPECT_EQ (database_test::rows (d.file, "SELECT name FROM t"), juce::StringArray ({ "present" }));
        // The other lock has ended with its scope. This insert shows that the failed one left db
        // usable and no lock of its own behind, and 'present' and 'stored' make 2.
        EXPECT_TRUE (d.db.query ("INSERT INTO t (name) VALUES ('stored')"));
        EXPECT_EQ (database_test::value (d.file, "SELECT count(*) FROM t"), "2");
    }
}

//==============================================================================
TEST (SQLLiteDBFiles, OnlyEmptyNewOrSQLiteFilesAreAccepted)
{
    TempFolder folder;
    SQLLiteDB db;

    auto wav = folder / "loop.wav";
    database_test::writeWavFile (wav);
    auto text = folder / "notes.txt";
    // Nearly the opening of a real database, which reads "SQLite format 3". The digit differs, so
    // a check that compared just the first word would let this file through.
    text.replaceWithText ("SQLite format 2 and more text that is long enough");
    auto shortFile = folder / "short.db";
    // Begins correctly but ends before the 16 bytes of an SQLite header, so the check must cope
    // with a file that is too short to compare.
    shortFile.replaceWithText ("SQLite");
    auto empty = folder / "empty.db";
    // An empty file is a valid SQLite database without tables, which is why it is accepted.
    empty.create();
    auto real = folder / "real.db";
    database_test::exec (real, "CREATE TABLE x (a)");
    auto subFolder = folder / "sub";
    subFolder.createDirectory();

    struct Case { juce::File file; bool accepted; const char* problem; };
    // Two of the paths name no file yet and differ in their folder: "missing" does not exist, so
    // new.db cannot be made there, while the one directly in the test folder can.
    const Case cases[] =
    {
        { wav,                                   false, "is not a database file" },
        { text,                                  false, "is not a database file" },
        { shortFile,                             false, "is not a database file" },
        { subFolder,                             false, "is a folder" },
        { (folder / "missing").getChildFile ("new.db"), false, "does not exist" },
        { juce::File(),                          false, "No database file" },
        { empty,                                 true,  "" },
        { real,                                  true,  "" },
        { folder / "new.db",                     true,  "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        // Taken before db sees the file, so the comparison below covers both the question and the
        // attempt to set it.
        const auto before = database_test::bytes (c.file);
        EXPECT_EQ (db.canReceiveFile (c.file), c.accepted);

        if (c.accepted)
        {
            // The refused cases come first in the table, so this also shows that accepting a file
            // clears the problem noted for an earlier one.
            EXPECT_EQ (db.getFileProblem(), "");
        }
        else
        {
            EXPECT_TRUE (db.getFileProblem().contains (c.problem)) << db.getFileProblem();
            EXPECT_FALSE (db.setFile (c.file));
            // Remains empty through the whole loop, because the accepted files are only asked
            // about and not set.
            EXPECT_EQ (db.getFilePath(), "");
            EXPECT_TRUE (db.getFileProblem().contains (c.problem)) << db.getFileProblem();
            EXPECT_TRUE (database_test::bytes (c.file) == before);
        }
    }

    // A path that named no file now names an empty one.
    EXPECT_TRUE ((folder / "new.db").existsAsFile());
    // The loop calls nothing but canReceiveFile for this path, so the question itself creates the
    // file. Callers must expect that effect on the disk.
    EXPECT_EQ ((folder / "new.db").getSize(), 0);
}

TEST (SQLLiteDBFiles, SwitchingTellsEveryClientFromTheLastToTheFirst)
{
    TempFolder folder;
    SQLLiteDB db;
    juce::StringArray log;
    RecordingClient first (log, "first"), second (log, "second");
    db.addClient (&first);
    db.addClient (&second);
    // A repeated addition is ignored: the log below has this client once in each pass.
    db.addClient (&first);

    EXPECT_EQ (first.getDatabase(), &db);
    EXPECT_TRUE (db.setFile (folder / "a.db"));
    EXPECT_EQ (db.getFile(), folder / "a.db");
    // There are two passes, both from the last client to the first. The preparing pass is complete
    // before the first client hears of a change, so no client is told of a file that another one
    // then refuses.
    EXPECT_EQ (log, juce::StringArray ({ "second prepare a.db", "first prepare a.db",
                                         "second changed a.db", "first changed a.db" }));

    // A refused file leaves everything as it was and tells nobody of a change.
    log.clear();
    auto wav = folder / "b.wav";
    database_test::writeWavFile (wav);
    EXPECT_FALSE (db.setFile (wav));
    // This way in has no return value, but it applies the same check and refuses the folder.
    db.receiveFile (folder.get());
    EXPECT_EQ (db.getFile(), folder / "a.db");
    // Not even a prepare entry was made, so the file is checked before the clients are asked.
    EXPECT_TRUE (log.isEmpty());
}

TEST (SQLLiteDBFiles, AClientThatCannotUseTheFileKeepsTheCurrentOne)
{
    TempFolder folder;
    SQLLiteDB db;
    juce::StringArray log;
    RecordingClient picky (log, "picky", false), easy (log, "easy");
    db.addClient (&picky);
    // Added last and therefore asked first, so this client has agreed by the time the other one
    // refuses.
    db.addClient (&easy);

    EXPECT_FALSE (db.setFile (folder / "c.db"));
    EXPECT_EQ (db.getFilePath(), "");
    // No change is reported to either client, although "easy" had already prepared the file. A
    // client must therefore not take its own preparation as a sign that the switch will follow.
    EXPECT_EQ (log, juce::StringArray ({ "easy prepare c.db", "picky prepare c.db" }));
    EXPECT_TRUE (db.getFileProblem().contains ("cannot be used as a library")) << db.getFileProblem();
}

TEST (SQLLiteDBFiles, ClientsQueryThroughTheirDatabaseAndLoseItSafely)
{
    juce::StringArray log;
    RecordingClient client (log, "client");
    // Without a database a client's query simply returns false.
    EXPECT_FALSE (client.query ("SELECT 1"));

    {
        // The inner scope destroys the database while the client lives on. Its destruction must
        // clear the client's pointer, or the query after the scope would go through a dangling
        // one.
        DatabaseInFolder d;
        d.db.addClient (&client);
        EXPECT_TRUE (client.query ("INSERT INTO t (name) VALUES ('via client')"));
        EXPECT_EQ (database_test::value (d.file, "SELECT name FROM t"), "via client");
    }

    EXPECT_EQ (client.getDatabase(), nullptr);
    EXPECT_FALSE (client.query ("SELECT 1"));
}

TEST (SQLLiteDBFiles, EveryConnectionWaitsForLocks)
{
    DatabaseInFolder d;
    const auto timeout = juce::String (SQLiteConnection::busyTimeoutMs);

    EXPECT_TRUE (d.db.query ("PRAGMA busy_timeout"));
    EXPECT_EQ (d.db.getText (0, 0, 0), timeout);
    // A separate check, because queryInt is another way into the database and has to set the
    // timeout on its connection as well.
    EXPECT_EQ (d.db.queryInt ("PRAGMA busy_timeout"), SQLiteConnection::busyTimeoutMs);

    // The queries above left no connection open, so there is nothing to close and the answer is
    // false.
    EXPECT_FALSE (d.db.close());
    // Opens a connection that callers use with SQLite's own functions. The statements below go
    // around db to show that this connection has the timeout too.
    ASSERT_TRUE (d.db.open());
    ASSERT_NE (d.db.getConnection(), nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ (sqlite3_prepare_v2 (d.db.getConnection(), "PRAGMA busy_timeout", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ (sqlite3_step (st), SQLITE_ROW);
    EXPECT_EQ (sqlite3_column_int (st, 0), SQLiteConnection::busyTimeoutMs);
    // Has to come before the query below, which closes this connection: SQLite cannot fully close
    // one while a statement on it is unfinalized.
    sqlite3_finalize (st);

    // A query closes a borrowed connection before it runs on a fresh one.
    EXPECT_TRUE (d.db.query ("SELECT 1"));
    // A pointer fetched from getConnection earlier is no longer valid after a query. The close
    // that follows finds nothing open and returns false.
    EXPECT_EQ (d.db.getConnection(), nullptr);
    EXPECT_FALSE (d.db.close());
}
