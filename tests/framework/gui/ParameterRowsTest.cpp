/*
 * Tests the components that present parameters in rows: a stacked editor for a whole source, a
 * toolbar slider, a help row and a settings row. Most checks compare exact bounds or texts after a
 * setSize call, because layout and the fitting of the description happen there. The help row takes
 * its title, and its description when the parameter has none, from entries in the shared DocTool,
 * so the test that adds an entry clears it again. Sources and parameters that are empty, gone or
 * null are covered as well.
 */
#include "SliderTestSupport.h"
#include "ParameterSourceGUI.h"
#include "ParameterAnalyzer.h"
#include "ParameterPropertyComp.h"
#include "ToolbarSlider.h"
#include "ParameterList.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "OnOffParameter.h"
#include "DocTool.h"
#include "TarrowLook.h"
#include "SVGIcon.h"

using namespace slider_testing;

namespace
{
    struct ThreeParameters : ParameterSource
    {
        int getNumParameters() override                   { return 3; }
        // Any index outside 0 to 2 gives null instead of reading past the table.
        Parameter* getParameter (int i) override          { return juce::isPositiveAndBelow (i, 3) ? params[i] : nullptr; }

        SimpleParameter a { "a", 0.0, 1.0, 0.0 }, b { "b", 0.0, 1.0, 0.0 }, c { "c", 0.0, 1.0, 0.0 };
        // The table points at the members of this very object, so a copy would still refer to the
        // parameters of the original.
        Parameter* params[3] { &a, &b, &c };
    };

    struct NoParameters : ParameterSource
    {
        int getNumParameters() override                   { return 0; }
        Parameter* getParameter (int) override            { return nullptr; }
    };
}

TEST (ParameterSourceEditor, StacksTheParametersLastFirstInRowsOfEqualHeight)
{
    ThreeParameters source;
    ParameterSourceGUI editor (&source);
    editor.setSize (300, 90);

    const auto& rows = editor.getSliders();
    ASSERT_EQ (rows.size(), 3);

    struct Row { Parameter* p; int y; };
    // The last parameter is on top. Three rows share 90 pixels, so each is 30 high and they start
    // at 0, 30 and 60.
    const Row expected[] { { &source.c, 0 }, { &source.b, 30 }, { &source.a, 60 } };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (rows[i]->getParameter(), expected[i].p) << i;
        EXPECT_EQ (rows[i]->getBounds(), juce::Rectangle<int> (0, expected[i].y, 300, 30)) << i;
        EXPECT_EQ (rows[i]->getParentComponent(), &editor);
        EXPECT_FALSE (rows[i]->isTextMode());
    }

    editor.setSize (300, 100);                                // 100 / 3: rows of 33
    // Row heights are whole pixels: 100 / 3 gives 33, the third row starts at 2 * 33 = 66, and the
    // pixel below 99 stays unused.
    EXPECT_EQ (rows[2]->getBounds(), juce::Rectangle<int> (0, 66, 300, 33));

    editor.rebuildSliders();
    EXPECT_EQ (editor.getSliders().size(), 3);
    // Counting the children as well shows that a rebuild removes the old rows from the editor and
    // does not add new ones beside them.
    EXPECT_EQ (editor.getNumChildComponents(), 3);
}

TEST (ParameterSourceEditor, NoParametersOrAGoneSourceGiveNoRows)
{
    NoParameters none;
    ParameterSourceGUI empty (&none);
    empty.setSize (300, 90);
    EXPECT_EQ (empty.getSliders().size(), 0);

    auto source = std::make_unique<ThreeParameters>();
    ParameterSourceGUI editor (source.get());
    EXPECT_EQ (editor.getSliders().size(), 3);
    // Rows made earlier still exist at this point. The rebuild has to notice that the source is
    // gone and remove them.
    source.reset();
    editor.rebuildSliders();
    EXPECT_EQ (editor.getSliders().size(), 0);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

TEST (ToolbarSliderDrops, ADropWithoutModulationSourcesOpensAnEmptyTransactionAndChangesNothing)
{
    Host host;
    SimpleParameter level ("level", 0.0, 1.0, 0.5);
    ToolbarSlider slider (&level, {});
    host.addAndMakeVisible (slider);
    EXPECT_FALSE (slider.isTextMode());

    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    EXPECT_FALSE (slider.isInterestedInPayload (payload));

    // A transaction under another name comes first, so the name found after the drop can only come
    // from the drop.
    host.history.beginNewTransaction ("before");
    // The slider has just declined this payload, and the drop is called all the same. The drop
    // code itself therefore has to cope with a payload that brings no sources.
    slider.payloadDropped (3, 4, payload);
    EXPECT_EQ (host.history.getCurrentTransactionName(), "add modulation");
    EXPECT_EQ (level.getValue(), 0.5);
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (level.hasConnections());
}

TEST (ParameterHelpRow, LaysOutWideWhenLowAndWithoutDescriptionWhenTall)
{
    SimpleParameter level ("level", 0.0, 1.0, 0.5);
    level.setDescription ("x");
    ParameterAnalyzer row (&level);
    ASSERT_NE (row.getSlider(), nullptr);
    EXPECT_TRUE (row.getSlider()->isTextMode());
    EXPECT_EQ (row.getSlider()->getParentComponent(), &row);

    struct Case { int w, h; juce::Rectangle<int> title, description; };

    // At height 48 the icon takes 48 pixels and the slider the last 90 of 600. The title gets 48
    // to 138, which leaves 138 to 510, or 372 pixels, for the description. At height 72 the title
    // takes all of 72 to 510, which is 438 pixels, and the description is left with no height.
    for (auto c : { Case { 600, 48, { 48, 0, 90, 48 }, { 138, 0, 372, 48 } },
                    Case { 600, 72, { 72, 0, 438, 72 }, { 72, 72, 528, 0 } } })
    {
        row.setSize (c.w, c.h);
        EXPECT_EQ (row.getIconButton().getBounds(), juce::Rectangle<int> (0, 0, c.h, c.h));
        EXPECT_EQ (row.getSlider()->getBounds(), juce::Rectangle<int> (c.w - 90, 0, 90, c.h));
        EXPECT_EQ (row.getTitleLabel().getBounds(), c.title) << c.h;
        EXPECT_EQ (row.getDescriptionLabel().getBounds(), c.description) << c.h;
    }

    // Both start as true, so the check passes only if the button reports false for itself and for
    // its children.
    bool clicks = true, childClicks = true;
    row.getIconButton().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

TEST (ParameterHelpRow, TitleIconAndAFittedDescription)
{
    // The entry "Level" serves the parameter "level". Its short text becomes the row's title and
    // its long text the description of a parameter that has none.
    DocTool::getInstance()->addEntry ("Level", "output level", "The level of the output.\n");
    const juce::String longText = "a description far too long to fit into the little room a narrow help row has";
    const juce::String helpText = "The level of the output.";

    // Without a description of its own the row shows the parameter's help text; without
    // either it shows nothing (not "...").
    struct Case { juce::String name, description; int width; juce::String shown, full; };

    for (auto& c : { Case { "level", longText, 2000, longText, longText },
                     Case { "level", longText, 300, "...", longText },
                     Case { "level", "", 2000, helpText, helpText },
                     Case { "level", "", 300, helpText, helpText },      // two lines, a smaller font
                     Case { "undocumented", "", 300, "", "" } })
    {
        SimpleParameter level (c.name, 0.0, 1.0, 0.5);
        level.setDescription (c.description);
        ParameterAnalyzer row (&level);
        row.setSize (c.width, 24);
        EXPECT_EQ (row.getDescriptionLabel().getText(), c.shown) << c.name << " " << c.description << " " << c.width;
        // The title comes from the entry and not from the parameter's name, so a parameter without
        // an entry has an empty title.
        EXPECT_EQ (row.getTitleLabel().getText(), c.name == "level" ? "output level" : "");
        EXPECT_EQ (row.getIconName(), "start");               // no icon of its own: the sheet's "start"
        EXPECT_FALSE (getSpritePath (SVGIcon::getInstance(), "start").isEmpty());

        row.setSize (2000, 24);                               // fitted again on every layout
        // The label may have held only "..." a moment ago. Getting the full text back means that
        // the row fits from the full description each time and not from what the label last
        // showed.
        EXPECT_EQ (row.getDescriptionLabel().getText(), c.full) << c.name << " " << c.description;
    }

    // A description too wide for one line takes two, a smaller font where needed; too long
    // for that, its first sentence.
    {
        SimpleParameter level ("level", 0.0, 1.0, 0.5);
        const juce::String twoSentences = "Sets the level. Everything after the first sentence is for a wider row.";
        level.setDescription (twoSentences);
        ParameterAnalyzer row (&level);
        auto& label = row.getDescriptionLabel();
        auto* look = TarrowLook::getInstance();

        row.setSize (1000, 28);
        EXPECT_EQ (label.getText(), twoSentences) << "one line";
        row.setSize (400, 28);
        EXPECT_EQ (label.getText(), twoSentences) << "two lines in " << label.getWidth() << " pixels";
        EXPECT_TRUE (look->fitsWhole (label.getText(), label.getLocalBounds().toFloat(), label.getFont().getHeight()));
        // Two lines in a height of 28 leave at most 14 pixels for each, so the font has to be
        // small enough for both to fit.
        EXPECT_LE (label.getFont().getHeight(), 12.0f);
        row.setSize (300, 28);
        EXPECT_EQ (label.getText(), "Sets the level.") << label.getWidth() << " pixels";
        EXPECT_TRUE (look->fitsWhole (label.getText(), label.getLocalBounds().toFloat(), label.getFont().getHeight()));
    }

    // The tool is shared by the whole program, so the entry would otherwise reach the rows built
    // below and the tests that run later.
    DocTool::getInstance()->clear();

    OnOffParameter power ("power", true);
    power.setIconName ("power");
    ParameterAnalyzer powerRow (&power);
    EXPECT_EQ (powerRow.getIconName(), "power");
    EXPECT_EQ (powerRow.getTitleLabel().getText(), "");

    // A row without a parameter is allowed: it has no slider, can still be laid out, and falls
    // back to the icon "star" instead of "start".
    ParameterAnalyzer none (nullptr);
    EXPECT_EQ (none.getSlider(), nullptr);
    none.setSize (300, 24);
    EXPECT_EQ (none.getIconName(), "star");

    // The icon is the framework's icon button: a box in the look's base colour behind it.
    powerRow.setSize (300, 24);
    juce::Image image (juce::Image::ARGB, 300, 24, true);
    {
        juce::Graphics g (image);
        powerRow.paintEntireComponent (g, false);
    }
    // The icon button is a 24 x 24 square at the left, so (3, 12) is near its left edge, halfway
    // down, where the box shows and the icon does not. The colours have to match exactly.
    EXPECT_EQ (image.getPixelAt (3, 12).getARGB(), TarrowLook::getInstance()->baseColour.getARGB());
}

TEST (ParameterSettingsRow, TheRowCarriesTheHelpKeyAndTheSliderNone)
{
    SimpleParameter delay ("helpDelay", 0.0, 2.0, 0.2);
    ParameterPropertyComp row (&delay);
    EXPECT_EQ (row.getName(), "helpDelay");
    EXPECT_EQ (row.getPreferredHeight(), 20);
    // The key is the parameter's name with its first letter in upper case. Only the row carries
    // it; the slider inside keeps an empty ID.
    EXPECT_EQ (row.getComponentID(), "HelpDelay");
    EXPECT_EQ (row.getSlider().getComponentID(), "");
    EXPECT_EQ (row.getSlider().getDisplayName(), "helpDelay");
    EXPECT_TRUE (row.getSlider().isTextMode());
    EXPECT_EQ (row.getSlider().getParentComponent(), &row);
}
