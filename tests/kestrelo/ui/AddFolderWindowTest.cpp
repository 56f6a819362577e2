// "add files" in a real window: a whole folder is chosen and added, whichever chooser program
// the desktop has. It runs as three entries on displays of their own (see tests/CMakeLists.txt):
// with no chooser program, and with a stand-in "zenity" or "kdialog" first on PATH that, like
// the real ones, offers only files when asked for files and folders.

#include "BrowserTestSupport.h"
#include "ResultArea.h"
#include "X11EventQueueWake.h"
#include "WindowClicks.h"
#include "XServerInput.h"
#include <cstdlib>

namespace
{
    // Searches depth first and tests the root itself before its children, so the first match in
    // child order wins. Without a filter any component of the type will do; nullptr means that
    // nothing in the tree matched.
    template <typename Type>
    Type* findInside (juce::Component& root, std::function<bool (Type&)> wanted = nullptr)
    {
        if (auto* c = dynamic_cast<Type*> (&root); c != nullptr && (wanted == nullptr || wanted (*c)))
            return c;

        for (auto* child : root.getChildren())
            if (auto* found = findInside<Type> (*child, wanted))
                return found;

        return nullptr;
    }

    // Walks the desktop's top-level windows and takes a chooser only while it is showing. The test
    // uses it twice: as the condition to wait on, then to fetch the box.
    juce::FileChooserDialogBox* openChooser()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)); box != nullptr && box->isShowing())
                return box;

        return nullptr;
    }
}

TEST (AddFolderWindow, AWholeFolderIsChosenAndAddedWhicheverChooserTheDesktopHas)
{
    if (std::getenv ("KESTRELO_CHOOSER_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as AddFolderWindow.<chooser>, on a display of its own";

    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;
    testing_support::XServerInput x;
    ASSERT_TRUE (x.isOpen());

    // The user's home holds one folder of sound files; the chooser opens there.
    testing_support::TempFolder home;
    // One file lies at the top and one a level deeper, so a count that grows by two shows that
    // subfolders are read too.
    const auto samples = home / "Samples";
    ASSERT_TRUE (samples.getChildFile ("inner").createDirectory());
    database_test::writeWavFile (samples.getChildFile ("one.wav"));
    database_test::writeWavFile (samples.getChildFile ("inner/two.wav"));
    // Has to be set before the click on the add button, since the chooser starts from the home
    // folder. The last argument replaces a value that is already there.
    setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
    const auto standinLog = home / "chooser-calls.txt";
    setenv ("KESTRELO_STANDIN_LOG", standinLog.getFullPathName().toRawUTF8(), 1);

    browser_test::Browser b;
    const auto before = b.dbRows ("SELECT count(*) FROM data")[0].getIntValue();
    ResultArea area (b.model.get());
    b.host.setSize (400, 300);
    b.host.addAndMakeVisible (area);
    area.setBounds (b.host.getLocalBounds());
    b.host.setTopLeftPosition (20, 20);
    b.host.addToDesktop (0);
    b.host.setVisible (true);
    // The clicks travel through the X server, so the host needs a native window on the screen
    // before the first one is sent.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return b.host.isShowing() && b.host.getPeer() != nullptr; }));
    testing_support::pumpMessages (50);

    testing_support::clickThroughServer (x, area.getAddButton().getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::pumpUntil ([] { return openChooser() != nullptr; }, 10000))
        << "no chooser that can pick a folder opened; the chooser programs asked: "
        << standinLog.loadFileAsString();
    auto* box = openChooser();
    EXPECT_EQ (box->getName(), "add files");

    // The folder's row is picked and opened, as a user does.
    auto* files = findInside<juce::ListBox> (*box);
    ASSERT_NE (files, nullptr);
    // The chooser lists the folder in the background, so its rows can arrive after the window
    // does.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return files->getModel() != nullptr
                                                          && files->getModel()->getNumRows() > 0; }, 10000));
    // With a single row, row 0 in the click below can only be "Samples".
    ASSERT_EQ (files->getModel()->getNumRows(), 1) << "the home folder shows its one folder";
    // The row position is relative to the list's top left corner; adding the list's screen
    // position gives the point the server needs.
    testing_support::clickThroughServer (x, files->getScreenBounds().getTopLeft() + files->getRowPosition (0, true).getCentre());
    // The box holds other text buttons as well, so the caption decides.
    auto* open = findInside<juce::TextButton> (*box, [] (juce::TextButton& button) { return button.getButtonText() == "Open"; });
    ASSERT_NE (open, nullptr);
    // The button is enabled once a valid choice is made, which shows that the click on the row has
    // arrived.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return open->isEnabled(); }, 5000));
    browser_test::savePng (x.captureScreen().getClippedImage (box->getScreenBounds()), "add-folder-chooser.png");
    testing_support::clickThroughServer (x, open->getScreenBounds().getCentre());

    // Counted from the number of rows before the click: 0 becomes 2, 5 becomes 7.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return b.dbRows ("SELECT count(*) FROM data")[0].getIntValue() == before + 2; }, 10000))
        << "the folder's two files are not in the library: " << b.dbRows ("SELECT path FROM data").joinIntoString (", ");
    // The leading % stands for the scratch folder's path, which differs from run to run.
    EXPECT_EQ (b.dbRows ("SELECT count(*) FROM data WHERE path LIKE '%/Samples/inner/two.wav'")[0], "1");
    EXPECT_FALSE (standinLog.existsAsFile()) << "a chooser program was asked: " << standinLog.loadFileAsString();

    // Takes the window off the screen while the result area inside it still exists; the area,
    // declared after the browser, is destroyed first.
    b.host.removeFromDesktop();
}
