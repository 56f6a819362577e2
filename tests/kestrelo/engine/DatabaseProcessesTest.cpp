// Two processes writing one library file at the same time, as the standalone program and the
// plug-ins in several tracks of a host do. The second process is this test program again,
// started with a filter that runs only DatabaseProcesses.SecondWriter and with the path of
// the shared file in an environment variable.

#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"
#include "SQLBatchStatement.h"
#include <cstdlib>

using testing_support::TempFolder;

namespace
{
    constexpr const char* sharedFileVariable = "KESTRELO_TEST_SHARED_DATABASE";
    constexpr int rounds = 150;

    /** Every kind of write the program makes, each round in transactions of its own, with
        a reader in between that holds its read transaction for a whole scan. */
    void writeRounds (const juce::File& file, const juce::String& label, int tag)
    {
        SQLLiteDB db (file.getFullPathName());

        for (int i = 0; i < rounds; ++i)
        {
            const auto path = "/" + label + "/" + juce::String (i) + ".wav";
            ASSERT_TRUE (db.query ("INSERT INTO data (name, path, type, date) VALUES ('" + label + "', '" + path
                                   + "', 'WAV file', current_timestamp)")) << "round " << i;
            const int id = db.getLastInsertRowId();
            ASSERT_GT (id, 0);

            {
                SQLBatchStatement batch ("INSERT INTO tags_files (file,tag) VALUES (?,?)", &db);
                ASSERT_TRUE (batch.addRow ({ id, tag }));
                ASSERT_TRUE (batch.addRow ({ -id, tag }));
                ASSERT_TRUE (batch.commit()) << "round " << i;
            }

            {
                SQLBatchStatement rating ("UPDATE data SET quality=0.5 WHERE id=?", &db);
                ASSERT_TRUE (rating.addRow ({ id }));
                ASSERT_TRUE (rating.commit()) << "round " << i;
            }

            SQLiteConnection reader (file.getFullPathName());
            ASSERT_TRUE (reader.beginRead());
            sqlite3_stmt* scan = nullptr;
            ASSERT_EQ (sqlite3_prepare_v2 (reader.get(), "SELECT id, path FROM data", -1, &scan, nullptr), SQLITE_OK);
            int rc;
            while ((rc = sqlite3_step (scan)) == SQLITE_ROW) {}
            EXPECT_EQ (rc, SQLITE_DONE);
            sqlite3_finalize (scan);
            ASSERT_TRUE (reader.commit());
        }
    }
}

TEST (DatabaseProcesses, TwoProcessesWritingOneFileLoseNoWrite)
{
    TempFolder folder;
    const auto file = folder / "shared.db";
    ASSERT_TRUE (LibrarySchema::check (file, {}).usable);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess second;

    setenv (sharedFileVariable, file.getFullPathName().toRawUTF8(), 1);
    const bool started = second.start (juce::StringArray { self.getFullPathName(),
                                                           "--gtest_filter=DatabaseProcesses.SecondWriter" });
    unsetenv (sharedFileVariable);
    ASSERT_TRUE (started);

    // Both processes start writing at the same moment.
    const bool secondReady = database_test::waitForFile (folder / "second.ready");
    (folder / "first.ready").create();

    if (secondReady)
        writeRounds (file, "first", 1);

    const auto output = second.readAllProcessOutput();
    ASSERT_TRUE (second.waitForProcessToFinish (120000));
    ASSERT_TRUE (secondReady) << output;
    EXPECT_EQ (second.getExitCode(), 0u) << output;
    EXPECT_FALSE (output.contains ("[  SKIPPED ]")) << output;

    for (auto [label, tag] : { std::pair<const char*, int> { "first", 1 }, { "second", 2 } })
    {
        SCOPED_TRACE (label);
        EXPECT_EQ (database_test::value (file, juce::String ("SELECT count(*) FROM data WHERE name = '") + label + "' AND quality = 0.5"),
                   juce::String (rounds));
        EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags_files WHERE tag = " + juce::String (tag)),
                   juce::String (2 * rounds));
    }

    EXPECT_EQ (database_test::value (file, "PRAGMA integrity_check"), "ok");
}

TEST (DatabaseProcesses, SecondWriter)
{
    const char* sharedPath = std::getenv (sharedFileVariable);

    if (sharedPath == nullptr)
        GTEST_SKIP() << "runs only as the second process of TwoProcessesWritingOneFileLoseNoWrite";

    const juce::File file (sharedPath);
    file.getSiblingFile ("second.ready").create();
    ASSERT_TRUE (database_test::waitForFile (file.getSiblingFile ("first.ready")));

    writeRounds (file, "second", 2);
}
