// Two processes on one library file: each rates, tags (through the library's edits) and
// deletes its own files on a writer thread while its model searches the whole library again and again. Every write that
// reported success is logged; at the end every logged write must be in the file.
// The second process is this test program again, started with a filter that runs only
// DatabaseProcessesDrill.SecondProcess and with the shared file in an environment variable.

#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"
#include "LibraryEdits.h"
#include <atomic>
#include <set>
#include <cstdlib>
#include <thread>

using testing_support::TempFolder;

namespace
{
    constexpr const char* sharedFileVariable = "KESTRELO_DRILL_SHARED_LIBRARY";
    constexpr int filesPerProcess = 150;
    constexpr int numTags = 30;
    constexpr int writes = 240;

    /** The k-th tag that the fixture gives a file. */
    int fixtureTag (int file, int k)
    {
        return 1 + (file * 7 + k * 5) % numTags;
    }

    /** A library of 2 × filesPerProcess files and numTags tags, each file with 0 to 5 tags. */
    void makeLibrary (const juce::File& file)
    {
        LibrarySchema::TagSeed seed;
        seed.columns = 0;
        seed.rows = 0;
        ASSERT_TRUE (LibrarySchema::check (file, seed).usable);

        juce::String sql ("BEGIN;");

        for (int t = 1; t <= numTags; ++t)
            sql << "INSERT INTO tags (id,name,col,sort,deleted) VALUES (" << t << ",'tag" << t << "'," << (t - 1) / 15
                << "," << (t - 1) % 15 << ",0);";

        for (int id = 1; id <= 2 * filesPerProcess; ++id)
        {
            sql << "INSERT INTO data (id,name,path,type,quality,deleted) VALUES (" << id << ",'f" << id << ".wav','/lib/f"
                << id << ".wav','WAV file',0,0);";

            for (int k = 0; k < id % 6; ++k)
                sql << "INSERT INTO tags_files (file,tag) VALUES (" << id << "," << fixtureTag (id, k) << ");";
        }

        sql << "COMMIT;";
        ASSERT_TRUE (database_test::exec (file, sql));
    }

    /** Rates, tags and deletes the files firstId .. firstId + filesPerProcess - 1 (each write a
        transaction of its own) and logs each write that reported success. */
    void writeAndLog (const juce::File& file, int firstId, const juce::File& log, int seed)
    {
        SQLLiteDB db (file.getFullPathName());
        juce::FileOutputStream out (log);
        juce::Random random (seed);
        std::set<std::pair<int, int>> pairs;   // the fixture's assignments and those made here

        for (int file = firstId; file < firstId + filesPerProcess; ++file)
            for (int k = 0; k < file % 6; ++k)
                pairs.insert ({ file, fixtureTag (file, k) });

        for (int n = 0; n < writes; ++n)
        {
            int id = firstId + random.nextInt (filesPerProcess);
            juce::String entry;
            bool ok = false;

            switch (n % 3)
            {
                case 0:
                {
                    const double quality = (1 + random.nextInt (10)) / 10.0;
                    ok = LibraryEdits::setQuality (db, { id }, quality);
                    entry << "rate " << id << " " << quality;
                    break;
                }

                case 1:
                {
                    // A pair of file and tag that is not in the library yet.
                    int file = id, tag = 0;

                    do
                    {
                        file = firstId + random.nextInt (filesPerProcess);
                        tag = 1 + random.nextInt (numTags);
                    }
                    while (! pairs.insert ({ file, tag }).second);

                    id = file;
                    ok = LibraryEdits::assignTag (db, { id }, tag);
                    entry << "tag " << id << " " << tag;
                    break;
                }

                default:
                {
                    ok = db.query ("UPDATE data SET deleted=1 WHERE id=" + juce::String (id));
                    entry << "delete " << id;
                    break;
                }
            }

            if (ok)
            {
                out << entry << "\n";
                out.flush();
            }
        }
    }

    /** Runs the writer on a thread while the model searches on this (the message) thread. */
    void writeWhileSearching (const juce::File& file, int firstId, const juce::File& log, int seed, int& searches)
    {
        Kestrelo model;
        model.registerFileTypes();
        ASSERT_TRUE (model.openDatabase (file));

        std::atomic<bool> writing { true };
        std::thread writer ([&] { writeAndLog (file, firstId, log, seed); writing = false; });

        while (writing)
        {
            model.getResults().startSearch();
            testing_support::pumpUntil ([&] { return ! model.getResults().isThreadRunning(); }, 20000);
            testing_support::pumpMessages (1);
            ++searches;
        }

        writer.join();
        model.getResults().stopSearch();
        testing_support::pumpMessages (10);
    }

    /** Checks every logged write against the file: the last logged rating of each file is its
        rating, every logged tag is there, every logged deletion is there. */
    int expectLoggedWritesInFile (const juce::File& file, const juce::File& log)
    {
        juce::HashMap<int, juce::String> lastRating;
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();

        for (auto& line : lines)
        {
            auto parts = juce::StringArray::fromTokens (line, " ", "");
            const int id = parts[1].getIntValue();

            if (parts[0] == "rate")
                lastRating.set (id, parts[2]);
            else if (parts[0] == "tag")
                EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags_files WHERE file=" + parts[1] + " AND tag=" + parts[2]),
                           "1") << line;
            else
                EXPECT_EQ (database_test::value (file, "SELECT deleted FROM data WHERE id=" + parts[1]), "1") << line;
        }

        for (juce::HashMap<int, juce::String>::Iterator i (lastRating); i.next();)
            EXPECT_DOUBLE_EQ (database_test::value (file, "SELECT quality FROM data WHERE id=" + juce::String (i.getKey())).getDoubleValue(),
                              i.getValue().getDoubleValue()) << "file " << i.getKey();

        return lines.size();
    }
}

TEST (DatabaseProcessesDrill, WritesOfBothProcessesWhileBothSearchAreAllInTheFile)
{
    TempFolder folder;
    const auto file = folder / "shared.db";
    makeLibrary (file);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess second;
    setenv (sharedFileVariable, file.getFullPathName().toRawUTF8(), 1);
    const bool started = second.start (juce::StringArray { self.getFullPathName(),
                                                           "--gtest_filter=DatabaseProcessesDrill.SecondProcess" });
    unsetenv (sharedFileVariable);
    ASSERT_TRUE (started);

    const bool secondReady = database_test::waitForFile (folder / "second.ready");
    (folder / "first.ready").create();

    int searches = 0;

    if (secondReady)
        writeWhileSearching (file, 1, folder / "first.log", 1, searches);

    const auto output = second.readAllProcessOutput();
    ASSERT_TRUE (second.waitForProcessToFinish (120000));
    ASSERT_TRUE (secondReady) << output;
    EXPECT_EQ (second.getExitCode(), 0u) << output;
    EXPECT_FALSE (output.contains ("[  SKIPPED ]")) << output;
    EXPECT_GT (searches, 0);

    // Every write reported success here (the busy timeout outlasts the other's transactions).
    EXPECT_EQ (expectLoggedWritesInFile (file, folder / "first.log"), writes);
    EXPECT_EQ (expectLoggedWritesInFile (file, folder / "second.log"), writes);
    EXPECT_EQ (database_test::value (file, "PRAGMA integrity_check"), "ok");
}

TEST (DatabaseProcessesDrill, SecondProcess)
{
    const char* sharedPath = std::getenv (sharedFileVariable);

    if (sharedPath == nullptr)
        GTEST_SKIP() << "runs only as the second process of WritesOfBothProcessesWhileBothSearchAreAllInTheFile";

    const juce::File file (sharedPath);
    file.getSiblingFile ("second.ready").create();
    ASSERT_TRUE (database_test::waitForFile (file.getSiblingFile ("first.ready")));

    int searches = 0;
    writeWhileSearching (file, 1 + filesPerProcess, file.getSiblingFile ("second.log"), 2, searches);
    EXPECT_GT (searches, 0);
}
