// The help texts that ship with the program: every component id and parameter help key that
// the editor uses has an entry, every entry is reached by one of them, and a one-line text
// fits the help bar of the default editor.

#include "TestSupport.h"
#include "framework/frame/FrameTestSupport.h"
#include "kestrelo/engine/SearchTestSupport.h"
#include "DocTool.h"
#include "ParameterAnalyzer.h"
#include "RichTextComp.h"
#include "SliderTestSupport.h"
#include "TarrowLook.h"
#include "MorvStudioFrame.h"

namespace
{
    enum class Shown
    {
        inBar,   // a control: one line, shown in the help bar under the mouse
        asPage   // a panel or the whole window: a help page, may have several lines and headings
    };

    struct HelpId { const char* id; Shown shown; };

    /** The ids the editor explains: component ids and the parameters' help keys (a parameter's
        name with its first letter in upper case). Editors that add ids add them here. */
    const HelpId editorIds[] = {
        // The frame editor, its toolbar, the undo/redo bar and the settings page.
        { "UI", Shown::asPage },
        { "InlineHelpBar", Shown::inBar },
        { "GlobalSettings", Shown::inBar },
        { "AdvancedSettings", Shown::asPage },
        { "UndoButton", Shown::inBar },
        { "RedoButton", Shown::inBar },
        { "SaveDefault", Shown::inBar },
        { "Power", Shown::inBar },
        { "ShowHelp", Shown::inBar },
        { "HelpDelay", Shown::inBar },
        { "OpenGL", Shown::inBar },

        // The tag browser: search area, type filter, tag grid.
        { "Refresh", Shown::inBar },
        { "SearchBox", Shown::inBar },
        { "ClearSearch", Shown::inBar },
        { "QualityFilter", Shown::inBar },
        { "Unrated", Shown::inBar },
        { "Random", Shown::inBar },
        { "ItemTypeFLAC", Shown::inBar },
        { "ItemTypeWAV", Shown::inBar },
        { "ItemTypeAIFF", Shown::inBar },
        { "ItemTypeOGG", Shown::inBar },
        { "ItemTypeWIN", Shown::inBar },
        { "Enabled", Shown::inBar },
        { "Tag", Shown::inBar },
        { "TagCount", Shown::inBar },
        { "TagAssign", Shown::inBar },
        { "TagColumn", Shown::inBar },
        { "Cols", Shown::inBar },
        { "Rows", Shown::inBar },

        // Result area and result rows.
        { "Quality", Shown::inBar },
        { "AddItems", Shown::inBar },
        { "AutoListen", Shown::inBar },
        { "Listen", Shown::inBar },
        { "Results", Shown::asPage },
        { "ResultItem", Shown::inBar },
        { "ResultIcon", Shown::inBar },
        { "RemoveResult", Shown::inBar },

        // Preview panel and the database row of the settings page.
        { "KestreloPreview", Shown::inBar },
        { "PreviewSwitch", Shown::inBar },
        { "WaveView", Shown::inBar },
        { "Volume", Shown::inBar },
        { "Vol", Shown::inBar },
        { "Tune", Shown::inBar },
        { "Tun", Shown::inBar },
        { "Play", Shown::inBar },
        { "ResetDB", Shown::inBar },

        // The preset bar of the toolbar, for products with a preset list.
        { "PresetListGUI", Shown::asPage },
        { "PresetLoad", Shown::inBar },
        { "PresetPrev", Shown::inBar },
        { "PresetNext", Shown::inBar },
        { "PresetBrowser", Shown::inBar },
        { "PresetSave", Shown::inBar },
        { "SnapShotButton", Shown::inBar },
        { "SnapShotLoadButton", Shown::inBar },
    };

    /** The help bar of an editor at its default width (20 % of a 1920-pixel display). */
    constexpr float helpBarWidth = 384.0f;

    const juce::File shippedData()     { return juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common"); }

    bool isEditorId (const juce::String& key)
    {
        for (auto& id : editorIds)
            if (key == id.id)
                return true;

        return false;
    }

    /** Installs the shipped data as the common data folder while it lives. */
    struct InstalledData
    {
        InstalledData()
        {
            previous = juce::SystemStats::getEnvironmentVariable ("MORV_COMMON_DATA_DIR", {});
            shippedData().copyDirectoryTo (temp.get().getChildFile ("Morv"));
            setenv ("MORV_COMMON_DATA_DIR", temp.get().getFullPathName().toRawUTF8(), 1);
        }

        ~InstalledData()
        {
            setenv ("MORV_COMMON_DATA_DIR", previous.toRawUTF8(), 1);
            DocTool::getInstance()->clear();
        }

        testing_support::TempFolder temp;
        juce::String previous;
    };
}

TEST (ShippedHelp, TheProductLoadsTheMakersAndItsOwnHelp)
{
    InstalledData data;
    DocTool::getInstance()->clear();

    frame_test::TestFrame frame;   // its product is named "Kestrelo"
    auto& docs = *DocTool::getInstance();
    ASSERT_GT (juce::Font (12.0f).getStringWidthFloat ("Help"), 10.0f) << "no font to measure with";

    for (auto& id : editorIds)
    {
        SCOPED_TRACE (id.id);
        ASSERT_NE (docs.getEntry (id.id), nullptr) << "no help for this id";
        EXPECT_TRUE (docs.getTitle (id.id).isNotEmpty());

        const auto text = docs.getHelpText (id.id);
        EXPECT_TRUE (text.isNotEmpty());

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p == '#')
                ADD_FAILURE() << "a reference to no entry: " << text;

        if (id.shown == Shown::inBar)
        {
            const auto line = text.trimEnd();
            EXPECT_FALSE (line.containsAnyOf ("\r\n")) << "one line in the help bar";
            EXPECT_LE (juce::Font (12.0f).getStringWidthFloat (line), helpBarWidth) << "shown as \"...\": " << line;
        }
    }

    // The product's own page of the whole window replaces the frame's.
    EXPECT_EQ (docs.getTitle ("UI"), "Kestrelo");
    juce::Component editor;
    editor.setComponentID ("UI");
    EXPECT_TRUE (docs.renderHelpPage (&editor).getText().startsWith ("Kestrelo\n"));
    EXPECT_TRUE (docs.renderHelpPage (&editor).getText().contains ("\n\nFinding files\n"));
}

TEST (ShippedHelp, EveryShippedEntryIsReachedByAnId)
{
    const juce::File files[] = { shippedData().getChildFile ("help.txt"),
                                 shippedData().getChildFile ("Kestrelo/help.txt"),
                                 shippedData().getChildFile (standaloneHelpFileName) };

    for (auto& file : files)
    {
        SCOPED_TRACE (file.getFullPathName().toStdString());
        ASSERT_TRUE (file.existsAsFile());

        DocTool alone;
        alone.loadHelpFile (file);
        EXPECT_GT (alone.getKeys().size(), file.getFileName() == standaloneHelpFileName ? 0 : 5);

        for (auto& key : alone.getKeys())
            EXPECT_TRUE (isEditorId (key)) << "no component or parameter has the id \"" << key
                                           << "\" (a text line starting with \"#\" opens an entry)";
    }
}

TEST (ShippedHelp, EveryParameterOfTheEditorIsExplainedUnderItsHelpKey)
{
    InstalledData data;
    DocTool::getInstance()->clear();

    frame_test::TestFrame frame;
    search_test::Library library;
    auto& model = *library.model;
    auto& grid = model.getTagGrit();
    auto& player = model.getPlayer();

    juce::Array<Parameter*> shown { &frame.frame->getPower(), &frame.frame->getShowHelp(),
                                    &frame.product->getHelpDelay(), &frame.product->getOpenGL(),
                                    &model.getRating(), &model.getListen(), &model.getRandom(),
                                    &grid.getQuality(), &grid.getUnrated(), &grid.getCols(), &grid.getRows(),
                                    &player.getVolume(), &player.getTuning() };

    ASSERT_FALSE (model.getTypeFilters().isEmpty());

    for (auto* filter : model.getTypeFilters())
        shown.add (filter);

    for (auto* parameter : shown)
    {
        const auto key = parameter->getHelpKey();
        SCOPED_TRACE (key.toStdString());
        EXPECT_TRUE (isEditorId (key)) << "a parameter help key the id list lacks";
        ASSERT_NE (DocTool::getInstance()->getEntry (key), nullptr) << "no help for this parameter";
        EXPECT_EQ (parameter->getTitle(), DocTool::getInstance()->getTitle (key)) << "the title comes from the help";
    }

    EXPECT_EQ (player.getVolume().getTitle(), "Preview volume");
    EXPECT_EQ (player.getTuning().getTitle(), "Preview tuning");

    // The help row of each, in the help bar of the default editor: the description can be
    // read, on two lines where one is too short.
    for (auto* parameter : shown)
    {
        SCOPED_TRACE (parameter->getHelpKey().toStdString());
        ParameterAnalyzer row (parameter);
        row.setSize ((int) helpBarWidth, 28);
        auto& description = row.getDescriptionLabel();
        EXPECT_NE (description.getText(), "...") << parameter->getDescription();
        EXPECT_TRUE (TarrowLook::getInstance()->fitsWhole (description.getText(), description.getLocalBounds().toFloat(),
                                                           description.getFont().getHeight()))
            << description.getText();
        // The parameter's own description, or its help text when it has none.
        const auto full = parameter->getDescription().isNotEmpty()
                              ? parameter->getDescription()
                              : DocTool::getInstance()->getHelpText (parameter->getHelpKey()).trim();
        EXPECT_TRUE (full.startsWith (description.getText().trimCharactersAtEnd (".")))
            << description.getText() << " is no part of " << full;
    }
}

TEST (ShippedHelp, TheWindowsHelpPageAsThePopupShowsIt)
{
    InstalledData data;
    frame_test::TestFrame frame;

    juce::Component editor;
    editor.setComponentID ("UI");
    juce::Component button;
    editor.addChildComponent (button);   // no id of its own: the window's page explains it

    RichTextComp page (DocTool::getInstance()->renderHelpPage (&button), 400);
    ASSERT_GT (page.getHeight(), 200) << "a long page makes a tall component";
    EXPECT_LE (page.getWidth(), 400);

    juce::Image image (juce::Image::ARGB, page.getWidth() + 20, page.getHeight() + 20, true);
    {
        juce::Graphics g (image);
        g.fillAll (TarrowLook::getInstance()->darkColour);
        g.setOrigin (10, 10);
        page.paintEntireComponent (g, false);
    }

    slider_testing::savePng (image, "help-page.png");

    // White text on the dark ground, with the title's bold line on top.
    const auto rowHasText = [&image] (int y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                return true;

        return false;
    };

    int textRows = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        textRows += rowHasText (y) ? 1 : 0;

    EXPECT_GT (textRows, 60);
    EXPECT_FALSE (rowHasText (2)) << "the margin stays dark";
}

TEST (ShippedHelp, ThePowerSwitchTellsWhatItDoesInTheFormThatRuns)
{
    InstalledData data;

    struct Form { juce::AudioProcessor::WrapperType type; bool standalone; };

    for (auto form : { Form { juce::AudioProcessor::wrapperType_Standalone, true },
                       Form { juce::AudioProcessor::wrapperType_VST3, false } })
    {
        SCOPED_TRACE (form.standalone ? "standalone" : "VST3");
        juce::AudioProcessor::setTypeOfNextNewPlugin (form.type);
        frame_test::TestFrame frame;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        const auto description = frame.frame->getPower().getDescription();
        const auto help = DocTool::getInstance()->getHelpText ("Power");

        for (auto& text : { description, help })
        {
            // Around the standalone program there is no host audio to pass through.
            EXPECT_EQ (text.contains ("passes through"), ! form.standalone) << text;
            EXPECT_EQ (text.contains ("plug-in"), ! form.standalone) << text;
        }

        EXPECT_EQ (DocTool::getInstance()->getTitle ("Power"), "Power");
    }
}
