/*
 * Checks a batch that compiles one SQL statement, runs it once per row with new values and stores
 * the rows together in one transaction. The batch ends with commit or, failing that call, with its
 * destruction. A row that fails costs just itself, while a lock that blocks the start or the
 * commit costs the whole batch. Results are read back through helpers on another connection, which
 * see committed rows only.
 */
#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "SQLLiteDB.h"
#include "SQLBatchStatement.h"

using testing_support::TempFolder;

namespace
{
    // The order of the members matters: file is built from folder, and db from file. They are
    // destroyed in reverse, so db goes before the folder it works in.
    struct BatchFixture
    {
        BatchFixture()
        {
            // The column named value has no declared type, so SQLite keeps what is bound without
            // converting it. UNIQUE on key gives the tests an insert that compiles but fails when
            // run.
            database_test::exec (file, "CREATE TABLE t (id INTEGER PRIMARY KEY, key TEXT UNIQUE, value)");
        }

        TempFolder folder;
        juce::File file { folder / "library.db" };
        SQLLiteDB db { file.getFullPathName() };
    };
}

TEST (SQLBatchStatement, BindsEveryKindOfValueAnewForEachRow)
{
    BatchFixture f;
    juce::MemoryBlock blob ("\x01\x02\x03", 3);

    {
        SQLBatchStatement batch ("INSERT INTO t (key, value) VALUES (?, ?)", &f.db);
        ASSERT_TRUE (batch.isReady());

        struct Row { const char* key; juce::var value; };
        // The number 5000000000 is above 2147483647, the largest signed 32-bit value, so it comes
        // back whole only if it is bound as a 64-bit integer.
        const Row rows[] =
        {
            { "int",    42 },
            { "null",   juce::var() },             // must not keep 42
            { "double", 0.25 },
            { "text",   "it's \"quoted\"" },
            { "null2",  juce::var() },             // must not keep the text
            { "int64",  (juce::int64) 5000000000 },
            { "bool",   true },
            { "blob",   blob },
        };

        for (auto& r : rows)
            EXPECT_TRUE (batch.addRow ({ juce::var (r.key), r.value })) << r.key;

        EXPECT_TRUE (batch.commit());
    }

    // Here typeof shows the storage class and quote gives an exact literal, so NULL cannot be
    // mistaken for an empty text and the blob reads as hex. The bool comes back as integer 1,
    // since SQLite has no boolean class. Sorting by id gives the order of insertion.
    EXPECT_EQ (database_test::rows (f.file, "SELECT key, typeof(value), quote(value) FROM t ORDER BY id"),
               juce::StringArray ({ "int|integer|42",
                                    "null|null|NULL",
                                    "double|real|0.25",
                                    "text|text|'it''s \"quoted\"'",
                                    "null2|null|NULL",
                                    "int64|integer|5000000000",
                                    "bool|integer|1",
                                    "blob|blob|X'010203'" }));
}

TEST (SQLBatchStatement, AFailedInsertReportsItselfAndNamesNoEarlierRow)
{
    BatchFixture f;
    SQLBatchStatement batch ("INSERT INTO t (key, value) VALUES (?, ?)", &f.db);

    EXPECT_TRUE (batch.addRow ({ "a", 1 }));
    EXPECT_EQ (batch.getLastInsertRowId(), 1);
    EXPECT_TRUE (batch.addRow ({ "b", 2 }));
    EXPECT_EQ (batch.getLastInsertRowId(), 2);

    EXPECT_FALSE (batch.addRow ({ "a", 3 }));          // UNIQUE
    // Must read 0 and not the 2 of the row before, or a caller would link its data to the wrong
    // row.
    EXPECT_EQ (batch.getLastInsertRowId(), 0);
    EXPECT_EQ (batch.getNumFailedRows(), 1);

    EXPECT_FALSE (batch.addRow ({ juce::var ("c"), juce::var (new juce::DynamicObject()) }));   // nothing to store
    EXPECT_EQ (batch.getNumFailedRows(), 2);

    // The failures cost only their own rows.
    EXPECT_TRUE (batch.addRow ({ "d", 4 }));
    // The id is 3 although this is the fifth attempt. Such a key takes the largest id in the table
    // plus one, so the two failed rows used none up.
    EXPECT_EQ (batch.getLastInsertRowId(), 3);
    EXPECT_TRUE (batch.commit());
    EXPECT_EQ (database_test::rows (f.file, "SELECT key, value FROM t ORDER BY id"),
               juce::StringArray ({ "a|1", "b|2", "d|4" }));
}

TEST (SQLBatchStatement, AnUpdateNamesNoInsertedRow)
{
    BatchFixture f;
    database_test::exec (f.file, "INSERT INTO t (key, value) VALUES ('a', 1), ('b', 2)");

    SQLBatchStatement batch ("UPDATE t SET value = ? WHERE key = ?", &f.db);
    // Values fill the placeholders from left to right, so the new value comes before the key that
    // selects the row.
    EXPECT_TRUE (batch.addRow ({ 10, "a" }));
    EXPECT_EQ (batch.getLastInsertRowId(), 0);
    EXPECT_TRUE (batch.commit());
    EXPECT_EQ (database_test::value (f.file, "SELECT value FROM t WHERE key = 'a'"), "10");
}

TEST (SQLBatchStatement, RowsAreWrittenTogetherWhenTheBatchEnds)
{
    BatchFixture f;

    {
        // Held by pointer and ended by the scope without a call to commit: destroying the batch is
        // what stores the two rows.
        auto batch = std::make_unique<SQLBatchStatement> ("INSERT INTO t (key) VALUES (?)", &f.db);
        EXPECT_TRUE (batch->addRow ({ "x" }));
        EXPECT_TRUE (batch->addRow ({ "y" }));

        // Nothing is visible to other connections before the end of the transaction.
        EXPECT_EQ (database_test::value (f.file, "SELECT count(*) FROM t"), "0");
    }

    EXPECT_EQ (database_test::value (f.file, "SELECT count(*) FROM t"), "2");
}

TEST (SQLBatchStatement, ABatchThatMeetsAnOpenReadCommitsAfterItEnds)
{
    BatchFixture f;
    database_test::exec (f.file, "INSERT INTO t (key) VALUES ('present')");

    // The read lock of the other connection lets the batch start and take rows; it holds back the
    // commit.
    database_test::ReadLockHolder reader (f.file, "t");
    ASSERT_TRUE (reader.isHolding());

    SQLBatchStatement batch ("INSERT INTO t (key) VALUES (?)", &f.db);
    ASSERT_TRUE (batch.isReady());

    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE (batch.addRow ({ "row " + juce::String (i) }));

    std::atomic<bool> commitReturned { false };
    // Has to be arranged before the commit, which blocks this thread until the reader lets go. The
    // condition is evaluated at the release: had the commit returned by then, it would give false
    // and the check below would fail. The flag is atomic because it is read while this thread
    // waits.
    reader.releaseAfter (300, [&] { return ! commitReturned.load(); });

    const bool committed = batch.commit();
    commitReturned = true;

    EXPECT_TRUE (reader.conditionHeldAtRelease());   // the commit really had to wait
    EXPECT_TRUE (committed);
    // The 50 rows of the batch and the one present before make 51.
    EXPECT_EQ (database_test::value (f.file, "SELECT count(*) FROM t"), "51");
}

TEST (SQLBatchStatement, ABatchThatCannotWriteOrCommitSaysSoAndStoresNothing)
{
    using database_test::HeldLock;

    struct Case { const char* what; HeldLock::Kind lock; bool ready; };
    // A writer on the other connection stops the batch at its start, so it is not ready and
    // refuses rows. A reader lets it start and take rows, and stops it at the commit. Both cases
    // end with the same answer and code.
    const Case cases[] =
    {
        { "another connection is writing",      HeldLock::writing, false },
        { "another connection keeps reading",   HeldLock::reading, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BatchFixture f;
        database_test::exec (f.file, "INSERT INTO t (key) VALUES ('present')");
        // The other lock lasts as long as the batch does, so waiting cannot succeed; a short wait
        // keeps the test quick.
        database_test::ShortBusyTimeout shortWait;

        {
            // Declared before the batch and so released after it: the batch is destroyed while the
            // lock is still held.
            HeldLock other (f.file, c.lock, "t");
            ASSERT_TRUE (other.isHeld());

            SQLBatchStatement batch ("INSERT INTO t (key) VALUES (?)", &f.db);
            EXPECT_EQ (batch.isReady(), c.ready);
            EXPECT_EQ (batch.addRow ({ "lost" }), c.ready);
            EXPECT_FALSE (batch.commit());
            // The low byte is the primary result code. SQLite's extended codes carry more detail
            // in the higher bits, which the mask removes.
            EXPECT_EQ (batch.getResultCode() & 0xff, SQLITE_BUSY);
            EXPECT_FALSE (batch.commit());      // asked again, the answer stays
        }

        EXPECT_EQ (database_test::rows (f.file, "SELECT key FROM t"), juce::StringArray ({ "present" }));

        // The failed batch left no lock behind.
        SQLBatchStatement next ("INSERT INTO t (key) VALUES (?)", &f.db);
        EXPECT_TRUE (next.addRow ({ "stored" }));
        EXPECT_TRUE (next.commit());
        EXPECT_EQ (database_test::value (f.file, "SELECT count(*) FROM t"), "2");
    }
}

TEST (SQLBatchStatement, ABatchThatCannotStartTakesNoRowsAndTouchesNothing)
{
    TempFolder folder;
    auto wav = folder / "drum.wav";
    database_test::writeWavFile (wav);
    const auto wavBytes = database_test::bytes (wav);

    BatchFixture f;
    SQLLiteDB onWav (wav.getFullPathName());
    SQLLiteDB withoutFile;

    struct Case { const char* what; SQLLiteDB* db; const char* sql; };
    // The first three have no database that can be used. The last has one, but its text names a
    // table that does not exist, so it fails to compile. In each case the batch must still take
    // calls and answer false.
    const Case cases[] =
    {
        { "no database",           nullptr,      "INSERT INTO t (key) VALUES (?)" },
        { "no file",               &withoutFile, "INSERT INTO t (key) VALUES (?)" },
        { "a WAV file",            &onWav,       "INSERT INTO t (key) VALUES (?)" },
        { "text does not compile", &f.db,        "INSERT INTO nowhere (key) VALUES (?)" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SQLBatchStatement batch (c.sql, c.db);
        EXPECT_FALSE (batch.isReady());
        EXPECT_FALSE (batch.addRow ({ "k" }));
        EXPECT_FALSE (batch.commit());
    }

    // Compared with the bytes read before a database was pointed at the file, so even an attempt
    // to write to it would show.
    EXPECT_TRUE (database_test::bytes (wav) == wavBytes);
    EXPECT_EQ (database_test::value (f.file, "SELECT count(*) FROM t"), "0");
}
