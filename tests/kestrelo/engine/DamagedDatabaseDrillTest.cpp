// Damaged database files offered to a model that has a library open: chosen by the user
// (openDatabase) or handed over as a file (receiveFile). Each must be refused with a reason,
// leave the file and its folder exactly as they were, and leave the model on its library.

#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "kestrelo/engine/SearchTestSupport.h"
#include "kestrelo/engine/DrillSupport.h"
#include "kestrelo/engine/AudioFileFixtures.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"

using testing_support::TempFolder;

namespace
{
    /** A complete library of several pages: enough rows that cutting it loses pages. */
    std::string makeLargeLibraryBytes (const juce::File& folder)
    {
        const auto file = folder.getChildFile ("large-source.db");
        // The file does not exist yet at this point, so the check also has to lay out the schema;
        // the inserts below need its data table.
        EXPECT_TRUE (LibrarySchema::check (file, {}).usable);

        // One transaction around all 2000 inserts: SQLite would otherwise commit each row by
        // itself, which is far slower.
        juce::String sql ("BEGIN;");

        // The quality cycles through ten values from 0 to 0.9: row 27 gives 27 % 10 = 7, then 7 /
        // 10.0 = 0.7.
        for (int i = 0; i < 2000; ++i)
            sql << "INSERT INTO data (name,path,type,quality) VALUES ('f" << i << ".wav','/some/long/folder/name/f"
                << i << ".wav','WAV file'," << (i % 10) / 10.0 << ");";

        sql << "COMMIT;";
        EXPECT_TRUE (database_test::exec (file, sql));
        auto bytes = drill::readBytes (file);
        file.deleteFile();
        // With more than 64 KiB, the copy cut to half still keeps over 32 KiB, so it loses later
        // pages while its start stays whole.
        EXPECT_GT (bytes.size(), 64u * 1024u);
        return bytes;
    }

    struct Damage
    {
        const char* what;
        // Writes the damaged item into the given folder and returns the path to offer, which may
        // be a directory instead of a file.
        std::function<juce::File (const juce::File& folder)> make;
    };

    // The makers run after this function has returned, so they capture the library bytes and the
    // two helper lambdas by value. Capturing by reference would leave them pointing at dead
    // locals.
    std::vector<Damage> damagedDatabases (const std::string& library)
    {
        auto writeBytes = [] (const juce::File& folder, const char* name, const std::string& bytes)
        {
            auto f = folder.getChildFile (name);
            EXPECT_TRUE (drill::writeBytes (f, bytes));
            return f;
        };

        // Replaces everything from the offset up to byte 4096 and leaves the rest alone. SQLite's
        // file header takes the first 100 bytes, so offset 100 keeps it whole and garbles the 3996
        // bytes behind it. The offset is also the random seed, so each run damages the file
        // identically.
        auto withPageOneDamaged = [library] (size_t offset)
        {
            std::string m (library);
            juce::Random random ((juce::int64) offset);

            for (size_t i = offset; i < juce::jmin ((size_t) 4096, m.size()); ++i)
                m[i] = (char) random.nextInt (256);

            return m;
        };

        return {
            { "truncated inside the header", [=] (auto& d) { return writeBytes (d, "t50.db", drill::prefix (library, 50)); } },
            { "truncated after the header", [=] (auto& d) { return writeBytes (d, "t100.db", drill::prefix (library, 100)); } },
            { "truncated inside the first page", [=] (auto& d) { return writeBytes (d, "t1000.db", drill::prefix (library, 1000)); } },
            { "truncated to half", [=] (auto& d) { return writeBytes (d, "half.db", drill::prefix (library, library.size() / 2)); } },
            { "last byte missing", [=] (auto& d) { return writeBytes (d, "minus1.db", drill::prefix (library, library.size() - 1)); } },
            { "random bytes", [=] (auto& d) { juce::Random r (7); return writeBytes (d, "random.db", drill::randomBytes (r, 64 * 1024)); } },
            { "random bytes behind the header", [=] (auto& d) { return writeBytes (d, "garbled.db", withPageOneDamaged (100)); } },
            { "random bytes in the schema", [=] (auto& d) { return writeBytes (d, "schema.db", withPageOneDamaged (200)); } },
            { "a WAV file", [] (auto& d)
                {
                    auto f = d.getChildFile ("sound.db");
                    EXPECT_TRUE (audio_fixtures::writeAudioFile (f.withFileExtension ("wav"), 2, 4410, audio_fixtures::sine (0.5f, 100.0)));
                    // Renamed after writing, so that audio content sits behind a database
                    // extension; the next case keeps the .wav name.
                    EXPECT_TRUE (f.withFileExtension ("wav").moveFileTo (f));
                    return f;
                } },
            { "a WAV file named .wav", [] (auto& d)
                {
                    auto f = d.getChildFile ("sound.wav");
                    EXPECT_TRUE (audio_fixtures::writeAudioFile (f, 2, 4410, audio_fixtures::sine (0.5f, 100.0)));
                    return f;
                } },
            { "a folder", [] (auto& d) { auto f = d.getChildFile ("folder.db"); EXPECT_TRUE (f.createDirectory()); return f; } },
            { "a folder holding files", [] (auto& d)
                {
                    auto f = d.getChildFile ("full.db");
                    EXPECT_TRUE (f.createDirectory());
                    EXPECT_TRUE (f.getChildFile ("inside.txt").replaceWithText ("keep me"));
                    return f;
                } },
        };
    }

    /** Offers the file both ways and checks the model stays on its library. */
    void expectRefused (search_test::Library& lib, const juce::File& damaged, const juce::Array<int>& idsBefore)
    {
        auto* db = lib.model->getDatabase();
        const auto folder = damaged.getParentDirectory();
        // Taken after the damage is made and before the first offer. It covers the parent folder,
        // so a file created beside the damaged one shows up as well.
        const auto before = drill::snapshot (folder);

        EXPECT_FALSE (lib.model->openDatabase (damaged));
        EXPECT_TRUE (db->getFileProblem().isNotEmpty());
        EXPECT_EQ (db->getFilePath(), lib.file.getFullPathName());

        // No result is checked here, so the outcome is read from the problem text and the
        // unchanged path.
        db->receiveFile (damaged);
        EXPECT_TRUE (db->getFileProblem().isNotEmpty());
        EXPECT_EQ (db->getFilePath(), lib.file.getFullPathName());

        // Restored from a saved state that names it.
        juce::XmlElement state ("state");
        state.setAttribute ("database", damaged.getFullPathName());
        lib.model->readXml (state, 0, nullptr);
        EXPECT_TRUE (lib.model->getDatabaseNote().isNotEmpty()) << "a refused restore is not told";
        EXPECT_EQ (db->getFilePath(), lib.file.getFullPathName());

        // Nothing below the damaged file's folder was written, removed or added (no journal).
        const auto after = drill::snapshot (folder);
        // Equal counts alone would miss one file removed and another added; together with the
        // lookup by name below they rule out both.
        EXPECT_EQ (after.size(), before.size());

        for (auto& [name, bytes] : before)
        {
            auto found = after.find (name);
            // A failed assertion returns from this helper only: the library checks below are
            // skipped, but the calling test goes on with its next case.
            ASSERT_TRUE (found != after.end()) << name;
            EXPECT_TRUE (found->second == bytes) << name << " was changed";
        }

        // The library in use still answers, with the same rows.
        lib.search();
        EXPECT_TRUE (lib.ids() == idsBefore) << "the library in use changed";
        // Writing a column's own value back needs a working, writable connection, yet leaves the
        // rows as they were.
        EXPECT_TRUE (db->query ("UPDATE data SET quality = quality WHERE id = 1"));
    }
}

TEST (DamagedDatabaseDrill, EveryDamagedFileIsRefusedAndTheLibraryStays)
{
    TempFolder scratch;
    const auto library = makeLargeLibraryBytes (scratch.get());

    for (auto& damage : damagedDatabases (library))
    {
        SCOPED_TRACE (damage.what);
        // A new library and a new folder for each case keep one refusal from affecting the next,
        // and keep other cases' files out of the snapshot.
        search_test::Library lib;
        const auto idsBefore = lib.ids();
        // With no rows to begin with, comparing the ids before and after would pass even if the
        // search found nothing.
        ASSERT_FALSE (idsBefore.isEmpty());
        TempFolder folder;
        const auto damaged = damage.make (folder.get());
        expectRefused (lib, damaged, idsBefore);
    }
}

TEST (DamagedDatabaseDrill, ReadOnlyFilesAreRefusedAndTheLibraryStays)
{
    TempFolder scratch;
    const auto library = makeLargeLibraryBytes (scratch.get());

    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        { "a complete library", library },
        { "an empty file", {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        search_test::Library lib;
        const auto idsBefore = lib.ids();
        TempFolder folder;
        const auto file = folder / "readonly.db";
        ASSERT_TRUE (drill::writeBytes (file, c.bytes));

        // Has to follow the write above, which needs a writable file. Being declared after the
        // folder, it is destroyed first, while the file still exists.
        drill::ReadOnlyFile readOnly (file);

        // Some users, such as root on Unix, can write regardless of the file's permissions. The
        // skip leaves the whole test, not just this round of the loop.
        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "this file system cannot make a file read-only for this user";

        expectRefused (lib, file, idsBefore);
    }
}

TEST (DamagedDatabaseDrill, AModelMadeOnADamagedFileStaysWithoutLibrary)
{
    TempFolder folder;
    const auto damaged = folder / "random.db";
    juce::Random random (11);
    const auto bytes = drill::randomBytes (random, 8192);
    ASSERT_TRUE (drill::writeBytes (damaged, bytes));

    // A model made on the damaged file (as when the saved library path names it).
    testing_support::ScriptedDialogs dialogs;
    // Declared after the scripted dialogs, so the model is destroyed before them and can still
    // report messages until its end.
    Kestrelo model (damaged);
    model.registerFileTypes();
    EXPECT_FALSE (model.getDatabase()->isUsable());
    EXPECT_FALSE (model.openDatabase (damaged));
    EXPECT_FALSE (model.getDatabase()->isUsable());
    EXPECT_TRUE (model.getDatabase()->getFileProblem().isNotEmpty());
    EXPECT_TRUE (drill::readBytes (damaged) == bytes);

    // Searching and tagging without a library fail quietly.
    model.getResults().startSearch();
    // The search runs on its own thread, so the row count below means something only once that
    // thread has ended.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! model.getResults().isThreadRunning(); }, 10000));
    EXPECT_EQ (model.getResults().getNumRows(), 0);
    // Opening the damaged file may already have raised messages, so only an increase over this
    // count shows that the tagging itself was reported.
    const auto messagesBefore = dialogs.messages.size();
    model.assignTag ({ 1, 2 }, 1);
    EXPECT_GT (dialogs.messages.size(), messagesBefore) << "a write without a library is not reported";
    // Compared a second time because the search and the attempted write came after the first
    // comparison.
    EXPECT_TRUE (drill::readBytes (damaged) == bytes);
    testing_support::pumpMessages (20);
}
