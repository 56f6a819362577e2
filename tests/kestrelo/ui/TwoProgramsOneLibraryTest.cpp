// Two programs on one library file, as the standalone program and a plug-in in a host share
// the user's library: what one changes, the other shows after "Refresh", and no count of the
// other ever shows more files in the results than in the library. The other program is this
// test program again, started with a filter that runs only TwoProgramsOneLibrary.OtherProgram
// and with the path of the shared file in an environment variable.

#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "kestrelo/engine/SearchTestSupport.h"
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "SearchArea.h"
#include <cstdlib>

namespace
{
    constexpr const char* sharedFileVariable = "KESTRELO_TEST_SHARED_LIBRARY";

    Tag* tagNamed (Kestrelo& model, const juce::String& name)
    {
        for (auto* t : model.getTagCollection())
            if (t->getName() == name)
                return t;

        return nullptr;
    }

    /** Every tag's counts: "results/library". */
    juce::String countsOf (Kestrelo& model, int tagId)
    {
        auto& grid = model.getTagGrit();
        return juce::String (grid.getSelectionCounts().getCount (tagId)) + "/" + juce::String (grid.getAllCounts().getCount (tagId));
    }

    /** Waits for the counts now asked for, and for the ones these may ask for in turn. */
    void settleCounts (Kestrelo& model)
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE (search_test::settle (model));
            EXPECT_TRUE (model.getTagGrit().waitForCounts());
            testing_support::pumpMessages (10);
        }
    }

    /** No tag counts more files in the results than in the library. */
    void expectNoCountAboveTheLibrary (Kestrelo& model, const char* when)
    {
        auto& grid = model.getTagGrit();

        for (auto* t : model.getTagCollection())
            EXPECT_LE (grid.getSelectionCounts().getCount (t->getId()), grid.getAllCounts().getCount (t->getId()))
                << t->getName() << " " << countsOf (model, t->getId()) << " " << when;
    }
}

TEST (TwoProgramsOneLibrary, RefreshShowsWhatTheOtherProgramChangedAndNoCountExceedsTheLibrary)
{
    testing_support::TempFolder folder;
    const auto file = folder / "shared.db";
    ASSERT_TRUE (LibrarySchema::check (file, {}).usable);
    const auto first = folder / "first.wav";
    database_test::writeWavFile (first);
    ASSERT_TRUE (database_test::exec (file,
        "INSERT INTO tags (id,col,sort,name) VALUES (1,0,0,'Kick');"
        "INSERT INTO data (id,name,path,type) VALUES (1,'first.wav','" + first.getFullPathName() + "','WAV file');"
        "INSERT INTO tags_files (file,tag) VALUES (1,1);"));

    Kestrelo model (file);
    model.registerFileTypes();
    SearchArea area (&model);
    settleCounts (model);
    ASSERT_NE (tagNamed (model, "Kick"), nullptr);
    EXPECT_EQ (countsOf (model, 1), "1/1");

    // The other program renames the tag and adds a file with it.
    juce::ChildProcess other;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    setenv (sharedFileVariable, file.getFullPathName().toRawUTF8(), 1);
    const bool started = other.start (juce::StringArray { self.getFullPathName(),
                                                          "--gtest_filter=TwoProgramsOneLibrary.OtherProgram" });
    unsetenv (sharedFileVariable);
    ASSERT_TRUE (started);
    const auto output = other.readAllProcessOutput();
    ASSERT_TRUE (other.waitForProcessToFinish (120000));
    ASSERT_EQ (other.getExitCode(), 0u) << output;
    ASSERT_FALSE (output.contains ("[  SKIPPED ]")) << output;
    ASSERT_EQ (database_test::value (file, "SELECT name FROM tags WHERE id=1"), "Bass drum");

    // A search started here finds the other program's file before anything is refreshed: the
    // counts it shows never claim more results than library files.
    model.getSearchText().setName ("wav");
    settleCounts (model);
    EXPECT_EQ (model.getResults().getNumRows(), 2);
    expectNoCountAboveTheLibrary (model, "after a search");

    // "Refresh" reads the tags and both counts again.
    area.getRefreshButton().triggerClick();
    testing_support::pumpUntil ([&] { return tagNamed (model, "Bass drum") != nullptr; }, 5000);
    settleCounts (model);
    EXPECT_NE (tagNamed (model, "Bass drum"), nullptr) << "the other program's name";
    EXPECT_EQ (tagNamed (model, "Kick"), nullptr);
    EXPECT_EQ (countsOf (model, 1), "2/2");
    expectNoCountAboveTheLibrary (model, "after refresh");
}

TEST (TwoProgramsOneLibrary, OtherProgram)
{
    const char* sharedPath = std::getenv (sharedFileVariable);

    if (sharedPath == nullptr)
        GTEST_SKIP() << "runs only as the other program of RefreshShowsWhatTheOtherProgramChanged...";

    const juce::File file (sharedPath);
    Kestrelo model (file);
    model.registerFileTypes();
    ASSERT_TRUE (search_test::settle (model));

    auto* kick = tagNamed (model, "Kick");
    ASSERT_NE (kick, nullptr);
    Tag renamed (*kick);
    renamed.setName ("Bass drum");
    Tag::UndoableChange rename (*kick, renamed);
    ASSERT_TRUE (rename.perform());

    const auto second = file.getSiblingFile ("second.wav");
    database_test::writeWavFile (second);
    ASSERT_EQ (model.addFiles ({ second.getFullPathName() }, { 1 }), 1);
    ASSERT_TRUE (search_test::settle (model));
}
