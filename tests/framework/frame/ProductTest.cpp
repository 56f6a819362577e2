/*
 * Drives a product inside a test frame through its base answers, its settings rows and the life of
 * its default state file, using real files in the product folders. A config file written before
 * the frame is built decides the openGL value and whether its row is shown. Saving goes from
 * saveDefaultState, which asks before it overwrites, to a preset document on disk, and
 * loadDefaultState brings that document into another product. Scripted dialogs stand in for menus
 * and messages, so tests can queue an answer and count what was shown.
 */
#include "FrameTestSupport.h"
#include "TestSupport.h"
#include "ParameterPropertyComp.h"

using namespace frame_test;

namespace
{
    // Clears the product folders on both sides of each test, so a default state or config left by
    // one test can't change the next. TearDown runs after the locals of the test body are
    // destroyed, so the frame is already gone when its files are removed.
    class ProductFiles : public ::testing::Test
    {
    protected:
        void SetUp() override    { clearProductFolders(); }
        void TearDown() override { clearProductFolders(); }

        // Call this before building a TestFrame whose product should see the settings. The folder
        // is created first because the clearing may have removed it.
        static void writeConfig (const juce::String& text)
        {
            getCommonDataFolder().createDirectory();
            getCommonDataFolder().getChildFile ("config.xml").replaceWithText (text);
        }

        // Gives each row's component ID, or its name where the ID is empty. The rows come as raw
        // pointers owned by the caller, so each is deleted once its name is copied.
        static juce::StringArray rowNames (Product& product)
        {
            juce::StringArray names;

            for (auto* row : product.getPropertyComponents())
            {
                names.add (row->getComponentID().isNotEmpty() ? row->getComponentID() : row->getName());
                delete row;
            }

            return names;
        }
    };
}

TEST_F (ProductFiles, BaseAnswers)
{
    TestFrame t;
    auto& p = *t.product;

    EXPECT_EQ (p.getName(), "Kestrelo");
    // The version is compared as a float here and as a double below. The two are not equal: 1.9f
    // widened to double is about 1.899999976, which is also what the saved preset shows.
    EXPECT_EQ (p.getVersion(), 1.9f);
    EXPECT_EQ (Product::getVersionNumber(), 1.9);
    EXPECT_EQ (p.getPreferredEditorSize().getHeight(), 556.2305908203125f);
    EXPECT_EQ (p.getPreferredEditorSize().getWidth(), 900.0f);
    EXPECT_FALSE (p.hasFixedEditorSize());
    EXPECT_EQ (p.getPresetList(), nullptr);
    EXPECT_EQ (p.getFrame(), t.frame.get());
    EXPECT_EQ (p.getNumParameters(), 0);
    // With no parameters, index 0 is already out of range and gives null.
    EXPECT_EQ (p.getParameter (0), nullptr);
    EXPECT_EQ (p.getUIState().getTagName(), "uistate");
    EXPECT_EQ (p.getDataFolder(), getCommonDataFolder().getChildFile ("Kestrelo"));
    EXPECT_EQ (p.getDefaultStateFile(), getUserDataFolder().getChildFile ("Kestrelo").getChildFile ("default.xml"));
    EXPECT_EQ (p.getPropertySectionName(), "global settings");

    EXPECT_DOUBLE_EQ (p.getHelpDelay().getValue(), 0.2);
    EXPECT_EQ (p.getHelpDelay().getMinimum(), 0.0);
    EXPECT_EQ (p.getHelpDelay().getMaximum(), 2.0);
    EXPECT_EQ (p.getHelpDelay().getDisplayName(), "help delay");
    EXPECT_EQ (p.getOpenGL().getValue(), 0.0);
    EXPECT_EQ (p.getOpenGL().getDisplayName(), "openGL");
}

TEST_F (ProductFiles, SettingsFileDecidesOpenGLAndItsRow)
{
    struct Case { const char* config; double openGL; bool rowShown; };

    // The row disappears only when a readable config sets openGL to 0. A missing file and a broken
    // one act alike: value 0, row shown.
    for (auto c : { Case { "<config openGL=\"1\"/>", 1.0, true },
                    Case { "<config openGL=\"0\"/>", 0.0, false },
                    Case { nullptr, 0.0, true },
                    Case { "this is not xml <", 0.0, true } })
    {
        // SetUp runs once per test, not per case, so without this the case with no file would find
        // the config of the case before it.
        clearProductFolders();

        if (c.config != nullptr)
            writeConfig (c.config);

        TestFrame t;
        EXPECT_EQ (t.product->getOpenGL().getValue(), c.openGL) << (c.config ? c.config : "no file");
        // Settings exist only if the text parsed: the fourth case has a file, but it doesn't start
        // with "<config", so null is expected.
        EXPECT_EQ (t.product->getSettings() != nullptr, c.config != nullptr && juce::String (c.config).startsWith ("<config"));

        const auto rows = rowNames (*t.product);
        EXPECT_EQ (rows.contains ("OpenGL"), c.rowShown) << rows.joinIntoString (",");
        EXPECT_EQ (rows.size(), c.rowShown ? 5 : 4);
        EXPECT_EQ (rows[1], "SaveDefault");
    }
}

TEST_F (ProductFiles, SettingsRowsInOrder)
{
    TestFrame t;
    auto rows = t.product->getPropertyComponents();
    // Stops here on another count, since the indices 0 to 4 are read below.
    ASSERT_EQ (rows.size(), 5);

    EXPECT_EQ (rows[0]->getName(), t.frame->getPower().getTitle());
    EXPECT_EQ (rows[1]->getComponentID(), "SaveDefault");
    EXPECT_EQ (rows[1]->getName(), "save current state as default");
    EXPECT_EQ (rows[2]->getName(), t.frame->getShowHelp().getTitle());
    EXPECT_EQ (rows[3]->getName(), "help delay");
    EXPECT_EQ (rows[4]->getName(), "openGL");

    for (auto* r : rows)
        delete r;
}

TEST_F (ProductFiles, FirstSaveWritesWithoutAskingAsUtf8)
{
    testing_support::ScriptedDialogs dialogs;
    TestFrame t;
    t.product->getOpenGL().setValue (1.0, nullptr);
    t.product->getUIState().createNewChildElement ("state")->setAttribute ("id", "Panel");
    t.product->mine = 9;

    t.product->saveDefaultState();
    EXPECT_TRUE (dialogs.asked.isEmpty());

    const auto file = t.product->getDefaultStateFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "preset");
    EXPECT_EQ (saved->getStringAttribute ("type"), "Kestrelo");
    // The float 1.9f written with double precision, not the text "1.9".
    EXPECT_EQ (saved->getStringAttribute ("version"), "1.8999999761581420898");
    EXPECT_NE (saved->getChildByName ("parameters"), nullptr);
    EXPECT_NE (saved->getChildByName ("uistate"), nullptr);
    EXPECT_NE (saved->getChildByName ("testproduct"), nullptr);   // the product's own element, last
    EXPECT_EQ (saved->getChildElement (saved->getNumChildElements() - 1)->getTagName(), "testproduct");
    EXPECT_EQ (saved->getChildByName ("testproduct")->getStringAttribute ("mine"), "9");

    // No temporary file is left beside it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (ProductFiles, SecondSaveAsksAndWritesOnlyWhenTheItemIsPicked)
{
    // Declared before the frame, so it outlives it and is still there for any dialog shown during
    // the frame's destruction.
    testing_support::ScriptedDialogs dialogs;
    TestFrame t;
    t.product->saveDefaultState();
    const auto file = t.product->getDefaultStateFile();
    const auto first = file.loadFileAsString();

    // Makes the next document differ from the first; otherwise an overwrite would leave equal text
    // and the comparisons below would show nothing.
    t.product->getOpenGL().setValue (1.0, nullptr);

    t.product->saveDefaultState();           // no answer queued: dismissed
    EXPECT_EQ (dialogs.asked, juce::StringArray ({ "menu" }));
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    EXPECT_EQ (dialogs.menusShown[0].getNumItems(), 1);

    juce::PopupMenu::MenuItemIterator items (dialogs.menusShown.getReference (0));
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "overwrite current settings?");
    // The ID that the queued answer further down picks.
    EXPECT_EQ (items.getItem().itemID, 1);
    EXPECT_TRUE (items.getItem().isEnabled);
    EXPECT_EQ (file.loadFileAsString(), first);

    // Queued before the call, as the answer is needed while saveDefaultState runs.
    dialogs.menuAnswers.push_back (1);
    t.product->saveDefaultState();
    EXPECT_NE (file.loadFileAsString(), first);
    EXPECT_TRUE (dialogs.messages.isEmpty());
}

TEST_F (ProductFiles, SaveIsRefusedAndReportedWhenTheFolderCannotBeWritten)
{
    testing_support::ScriptedDialogs dialogs;
    TestFrame t;

    // The product's user folder is a plain file, so nothing can be created below it.
    auto folder = t.product->getDefaultStateFile().getParentDirectory();
    // The parent must exist before a plain file can take the folder's place.
    folder.getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    const auto result = t.product->writeDefaultState();
    EXPECT_TRUE (result.failed());
    // The message comes from writeDefaultState itself, in addition to the failed result.
    EXPECT_EQ (dialogs.messages.size(), 1);
    EXPECT_FALSE (t.product->getDefaultStateFile().exists());
    EXPECT_EQ (folder.loadFileAsString(), "in the way");

    // The settings button reports the same way.
    t.product->saveDefaultState();
    // The count adds up over both calls: one from writeDefaultState and one from the button's
    // path.
    EXPECT_EQ (dialogs.messages.size(), 2);
}

TEST_F (ProductFiles, FailedReplaceLeavesTheTargetAndNoTemporaryFile)
{
    testing_support::ScriptedDialogs dialogs;
    TestFrame t;
    const auto file = t.product->getDefaultStateFile();

    // The target is a folder with content: the complete temporary file cannot replace it.
    ASSERT_TRUE (file.createDirectory());
    // The child also shows afterwards that the folder's content was left alone.
    ASSERT_TRUE (file.getChildFile ("inside").replaceWithText ("x"));

    EXPECT_TRUE (t.product->writeDefaultState().failed());
    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (file.getChildFile ("inside").loadFileAsString(), "x");
    EXPECT_EQ (dialogs.messages.size(), 1);

    int filesBeside = 0;
    // Looks at plain files only and doesn't descend, so neither the target folder nor the file in
    // it counts. Anything found would be a leftover temporary file.
    for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*", juce::File::findFiles))
        filesBeside += entry.getFile().exists() ? 1 : 0;

    EXPECT_EQ (filesBeside, 0);
}

TEST_F (ProductFiles, DefaultStateLoadsIntoANewProduct)
{
    testing_support::ScriptedDialogs dialogs;

    {
        // This frame ends with the block, so the file is all that carries the state to the next
        // one.
        TestFrame t;
        t.product->getOpenGL().setValue (1.0, nullptr);
        t.product->getUIState().createNewChildElement ("state")->setAttribute ("id", "Panel");
        t.product->mine = 11;
        ASSERT_TRUE (t.product->writeDefaultState().wasOk());
    }

    TestFrame fresh;
    EXPECT_EQ (fresh.product->getOpenGL().getValue(), 0.0);   // the base does not load by itself
    fresh.product->loadDefaultState();

    EXPECT_EQ (fresh.product->getOpenGL().getValue(), 1.0);
    EXPECT_NE (fresh.product->getUIState().getChildByName ("state"), nullptr);
    // The product's own reader ran exactly once, for the explicit load.
    EXPECT_EQ (fresh.product->reads, 1);
}

TEST_F (ProductFiles, LoadingWithoutUIStateKeepsTheCurrentOne)
{
    TestFrame t;
    t.product->getUIState().createNewChildElement ("state")->setAttribute ("id", "Keep");

    auto file = t.product->getDefaultStateFile();
    file.getParentDirectory().createDirectory();
    // Has a parameter but no uistate element, so nothing in it can replace the element added
    // above.
    file.replaceWithText ("<preset type=\"Kestrelo\"><parameter name=\"openGL\" value=\"1\"/></preset>");
    t.product->loadDefaultState();

    EXPECT_EQ (t.product->getUIState().getChildByName ("state")->getStringAttribute ("id"), "Keep");
}

TEST_F (ProductFiles, MissingOrBrokenDefaultStateChangesNothing)
{
    TestFrame t;
    t.product->loadDefaultState();
    EXPECT_EQ (t.product->reads, 0);

    auto file = t.product->getDefaultStateFile();
    file.getParentDirectory().createDirectory();

    // Empty text, malformed markup and bytes that aren't valid UTF-8. The reads counter is never
    // reset, so 0 after each pass means none so far reached the product's reader.
    for (auto text : { "", "<<<", "\xff\xfe garbage" })
    {
        file.replaceWithText (text);
        t.product->loadDefaultState();
        EXPECT_EQ (t.product->reads, 0);
        EXPECT_EQ (t.product->getOpenGL().getValue(), 0.0);
    }
}

TEST_F (ProductFiles, SaveButtonSavesThroughItsProduct)
{
    testing_support::ScriptedDialogs dialogs;
    TestFrame t;
    Product::SafeDefaultButton button (t.product);

    EXPECT_EQ (button.getButtonText(), "save");
    button.buttonClicked();
    EXPECT_TRUE (t.product->getDefaultStateFile().existsAsFile());

    // Destroys the product along with the frame, so t.product must not be used from here on. The
    // button outlives both and has to notice that.
    t.frame.reset();
    button.buttonClicked();   // the product is gone: nothing happens
}
