#include "TestSupport.h"
#include "MissingFileSearch.h"
#include <unistd.h>

using testing_support::TempFolder;

namespace
{
    juce::File touch (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText ("x"));
        return file;
    }

    /** Symbolic links made by a test, removed again before its temporary folder is (whose
        clean-up would follow a link into the folder it is in). */
    struct Links
    {
        ~Links()
        {
            for (auto& path : made)
                unlink (path.toRawUTF8());
        }

        void make (const juce::File& target, const juce::File& linkFile)
        {
            linkFile.getParentDirectory().createDirectory();
            ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), linkFile.getFullPathName().toRawUTF8()), 0)
                << linkFile.getFullPathName();
            made.add (linkFile.getFullPathName());
        }

        juce::StringArray made;
    };

    MissingFileSearch::Hits findIn (const juce::File& folder, const juce::String& name, bool subfolders, int& walked)
    {
        MissingFileSearch::Request request;
        request.folders.add (folder.getFullPathName());
        request.names.add (name);
        request.includeSubfolders = subfolders;
        return MissingFileSearch::find (request, [] { return false; }, nullptr, walked);
    }
}

TEST (MissingFileSearch, EachFolderOnceAndEachFileOnceHoweverManyLinksLeadThere)
{
    TempFolder folder;
    Links links;
    const auto root = folder / "root";
    const auto kick = touch (root.getChildFile ("a/kick.wav"));
    touch (root.getChildFile ("a/sub/other.wav"));
    links.make (root.getChildFile ("a"), root.getChildFile ("a/self"));              // a link to the folder it is in
    links.make (root, root.getChildFile ("a/sub/up"));                  // a link to a folder above
    links.make (root.getChildFile ("a"), root.getChildFile ("a/sub/again"));         // a second one to the same folder
    links.make (kick, root.getChildFile ("b/kick.wav"));                // a link to the file itself
    ASSERT_TRUE (root.getChildFile ("c").createDirectory());
    ASSERT_EQ (::link (kick.getFullPathName().toRawUTF8(), root.getChildFile ("c/kick.wav").getFullPathName().toRawUTF8()), 0)
        << "a second name of the same file";
    links.make (root.getChildFile ("nowhere.wav"), root.getChildFile ("d/kick.wav"));  // a broken link of that name

    int walked = 0;
    auto hits = findIn (root, "kick.wav", true, walked);
    ASSERT_EQ (hits["kick.wav"].size(), 1) << "a file reached through links and a second name counts once";
    EXPECT_EQ (walked, 6) << "root, a, a/sub, b, c, d: each folder once";

    // The file is the only one of its name: a search finds it and ends.
    hits = findIn (root, "other.wav", true, walked);
    ASSERT_EQ (hits["other.wav"].size(), 1);
    EXPECT_EQ (hits["other.wav"][0], root.getChildFile ("a/sub/other.wav"));

    // Two files of the name are two hits; without subfolders only the listed folder counts.
    touch (root.getChildFile ("e/kick.wav"));
    EXPECT_EQ (findIn (root, "kick.wav", true, walked)["kick.wav"].size(), 2);
    EXPECT_EQ (findIn (root, "kick.wav", false, walked)["kick.wav"].size(), 0);
    EXPECT_EQ (walked, 1);
    EXPECT_EQ (findIn (root.getChildFile ("a"), "kick.wav", false, walked)["kick.wav"].size(), 1);

    // A folder listed twice, or once through a link, is walked once.
    MissingFileSearch::Request request;
    request.folders = { (root.getChildFile ("a")).getFullPathName(), (root.getChildFile ("a")).getFullPathName(), (root.getChildFile ("a/self")).getFullPathName() };
    request.names = { "kick.wav" };
    hits = MissingFileSearch::find (request, [] { return false; }, nullptr, walked);
    EXPECT_EQ (hits["kick.wav"].size(), 1);
    EXPECT_EQ (walked, 1);
}

TEST (MissingFileSearch, RunsOnItsOwnThreadAndACancelledSearchSaysNothing)
{
    TempFolder folder;
    Links links;
    const auto root = folder / "tree";

    for (int i = 0; i < 200; ++i)
        root.getChildFile ("f" + juce::String (i)).getChildFile ("inner").createDirectory();

    touch (root.getChildFile ("f150/inner/kick.wav"));
    links.make (root, root.getChildFile ("f10/loop"));

    MissingFileSearch search;
    MissingFileSearch::Request request;
    request.folders = { root.getFullPathName() };
    request.names = { "kick.wav" };
    request.includeSubfolders = true;

    int doneCalls = 0, lastWalked = 0;
    MissingFileSearch::Hits found;
    auto onDone = [&] (const MissingFileSearch::Hits& hits, int walked) { ++doneCalls; found = hits; lastWalked = walked; };

    search.start (request, nullptr, onDone);
    EXPECT_TRUE (search.isSearching());
    search.cancel();
    EXPECT_FALSE (search.isSearching());
    testing_support::pumpMessages (100);
    EXPECT_EQ (doneCalls, 0) << "a cancelled search calls nothing";

    search.start (request, nullptr, onDone);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return doneCalls == 1; }, 20000));
    EXPECT_FALSE (search.isSearching());
    ASSERT_EQ (found["kick.wav"].size(), 1);
    EXPECT_EQ (found["kick.wav"][0], root.getChildFile ("f150/inner/kick.wav"));
    EXPECT_EQ (lastWalked, 401) << "the tree, its 200 folders and their 200 inner folders";

    // A search deleted while it runs calls nothing either.
    {
        MissingFileSearch gone;
        gone.start (request, nullptr, [&] (const MissingFileSearch::Hits&, int) { ++doneCalls; });
    }
    testing_support::pumpMessages (100);
    EXPECT_EQ (doneCalls, 1);
}
