// The missing-file dialog in a real window while it searches a large tree: the window keeps
// painting what the search has walked, and "cancel" ends the search and closes the dialog,
// all through the X server's pointer. It runs on a display of its own (see
// tests/CMakeLists.txt).

#include "BrowserTestSupport.h"
#include "../../framework/gui/LayoutTestSupport.h"
#include "PelsoFileDialog.h"
#include "PelsoFileList.h"
#include "X11EventQueueWake.h"
#include "WindowClicks.h"
#include "XServerInput.h"
#include <cstdlib>
#include <unistd.h>

namespace
{
    struct Receiver : FileReciever
    {
        bool canReceiveFile (const juce::File&) override  { return true; }
        void receiveFile (const juce::File& f) override   { received.add (f); }
        juce::File getFile() override                     { return {}; }
        juce::Array<juce::File> received;
    };

    void click (testing_support::XServerInput& x, juce::Component& c)
    {
        testing_support::clickThroughServer (x, c.getScreenBounds().getCentre());
    }

    /** How many sampled pixels of an area are bright (text on the dark ground). */
    int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

        return n;
    }
}

TEST (PelsoSearchWindow, ASearchOfTenThousandFoldersLeavesTheWindowAnsweringAndCancelEndsIt)
{
    if (std::getenv ("KESTRELO_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as PelsoSearchWindow.ownDisplay, on a display of its own";

    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;
    testing_support::XServerInput x;
    ASSERT_TRUE (x.isOpen());

    // 100 folders of 100 folders, and a link back to the top inside one of them.
    testing_support::TempFolder folder;
    const auto root = folder / "tree";

    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            ASSERT_TRUE (root.getChildFile ("d" + juce::String (i)).getChildFile ("e" + juce::String (j)).createDirectory());

    const auto loop = root.getChildFile ("d7/loop");
    ASSERT_EQ (symlink (root.getFullPathName().toRawUTF8(), loop.getFullPathName().toRawUTF8()), 0);

    TarrowLook::getInstance();
    delete PelsoFileList::getInstanceWithoutCreating();
    PelsoFileList::getFolderFile().deleteFile();
    auto* list = PelsoFileList::getInstance();
    Receiver receiver;
    auto* entry = new PelsoFile (&receiver);
    entry->receiveFile (juce::File ("/nowhere/kick.wav"));
    list->add (entry);

    LayoutStore store;
    layout_test::Editor editor (store, 420, 660);
    editor.setTopLeftPosition (20, 20);
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.toFront (true);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return editor.isShowing() && editor.getPeer() != nullptr; }));

    auto* dialog = new PelsoFileDialog (list, &list->getFolders());
    juce::Component::SafePointer<PelsoFileDialog> watch (dialog);
    editor.setModalComponent (dialog, &layout_test::dialogOwner, {}, {});
    dialog->fitIntoParent();
    dialog->setListedFolders ({ root.getFullPathName() });
    ASSERT_TRUE (layout_test::waitForBackdrop (editor.getModalBackdrop(), true));

    // The walk is held half way, until the search is ended.
    auto& search = dialog->getSearch();
    juce::WaitableEvent halfWay;
    std::atomic<int> mostWalked { 0 };
    search.setWalkObserver ([&] (int walked)
    {
        mostWalked = walked;

        if (walked == 5000)
        {
            halfWay.signal();

            for (int waited = 0; search.isSearching() && waited < 30000; waited += 5)
                juce::Thread::sleep (5);
        }
    });

    auto statusArea = [&] { return watch->getStatusLine().getScreenBounds(); };
    const auto before = x.captureScreen();
    click (x, dialog->getSubfolderSwitch());
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return dialog->getSubfolderSwitch().getToggleState(); }, 5000));
    click (x, dialog->getSearchButton());

    ASSERT_TRUE (testing_support::pumpUntil ([&] { return halfWay.wait (0); }, 20000)) << "the search did not start";
    EXPECT_TRUE (dialog->isSearching());

    // While the walk is under way, the window paints how far it got.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return watch->getStatusLine().getText().startsWith ("searching"); }, 5000))
        << watch->getStatusLine().getText();
    testing_support::pumpMessages (200);
    const auto during = x.captureScreen();
    EXPECT_GT (brightPixels (during, statusArea()), brightPixels (before, statusArea()) + 20)
        << "the search's line is not painted while the search runs";
    EXPECT_EQ (dialog->getSearchButton().getButtonText(), "stop");
    browser_test::savePng (during.getClippedImage (editor.getScreenBounds()), "missing-file-search-running.png");

    // "cancel" is taken at once: the search ends, nothing is relocated, the dialog closes.
    click (x, dialog->getCancelButton());
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return watch == nullptr; }, 5000)) << "cancel did not close the dialog";
    EXPECT_LE (mostWalked.load(), 5001) << "the walk went on after cancel";
    EXPECT_EQ (list->getNumRows(), 0);
    EXPECT_TRUE (receiver.received.isEmpty());

    editor.removeFromDesktop();
    unlink (loop.getFullPathName().toRawUTF8());
    delete PelsoFileList::getInstanceWithoutCreating();
    PelsoFileList::getFolderFile().deleteFile();
}
