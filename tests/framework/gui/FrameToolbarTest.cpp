/*
 * Checks how the toolbar counts its rows, places its children, paints itself, and opens and closes
 * the settings page with its gear button. The layout tests build a bare toolbar on a fixture's
 * frame, while the painting and gear tests open a whole editor, since the page lies on the
 * editor's modal backdrop. The open page is known to the frame and not only to the editor, so it
 * can appear again in a second editor on the same frame. The expected sizes rest on squares of 28
 * pixels and on a width of 384 as the first that fits everything in one row.
 */
#include "FrameEditorTestSupport.h"
#include "ToolbarSlider.h"
#include "LayoutTestSupport.h"

using namespace frame_editor_test;

namespace
{
    /** A frame that asks for no undo/redo strip. */
    struct NoStripFrame : MorvStudioFrame
    {
        bool hasHistoryStrip() override                    { return false; }
    };
}

TEST (FrameToolbar, RowsAndHeightsFollowTheWidthOnlyWithAPresetBar)
{
    Fixture fx;
    FrameToolbar toolbar (*fx.frame);

    // The widths on both sides of the limit, 383 and 384, give the same answer here, because
    // without a preset bar there is nothing to move to a second row. The 0 is measured from the
    // toolbar, which has no size yet.
    for (int width : { 0, 100, 383, 384, 1000 })
    {
        EXPECT_EQ (toolbar.getToolbarRows (width), 1) << width;
        EXPECT_EQ (toolbar.getToolbarHeight (width), 28) << width;
    }

    toolbar.setPresetBar (new juce::Component());

    // Two rows are 57 pixels high and not 56: the first takes 28 and the preset bar's row 29. The
    // limit itself, 384, still counts as one row.
    const struct { int width, rows, height; } table[] = { { 383, 2, 57 }, { 384, 1, 28 }, { 200, 2, 57 }, { 900, 1, 28 } };

    for (auto row : table)
    {
        EXPECT_EQ (toolbar.getToolbarRows (row.width), row.rows) << row.width;
        EXPECT_EQ (toolbar.getToolbarHeight (row.width), row.height) << row.width;
    }

    // Width 0 measures the parent, or the toolbar itself without one; still 0 means one row.
    EXPECT_EQ (toolbar.getToolbarRows (0), 1);
    // The toolbar has no parent at this point, so its own 383 pixels are measured, one short of a
    // single row.
    toolbar.setSize (383, 57);
    EXPECT_EQ (toolbar.getToolbarRows (0), 2);

    juce::Component parent;
    // The toolbar keeps its own width of 383, which would give two rows, so the answer of one row
    // shows that the parent's 500 pixels come first.
    parent.setSize (500, 100);
    parent.addAndMakeVisible (toolbar);
    EXPECT_EQ (toolbar.getToolbarRows (0), 1);
    // Takes the toolbar out while both objects still exist; both are locals, and the parent was
    // declared last, so it is destroyed first.
    parent.removeChildComponent (&toolbar);
}

TEST (FrameToolbar, OneRowPlacesSwitchesGearStripAndLeavesTheLastSquareFree)
{
    Fixture fx;
    FrameToolbar toolbar (*fx.frame);
    toolbar.setBounds (0, 0, 384, 28);

    EXPECT_EQ (toolbar.getPowerSlider().getBounds(), juce::Rectangle<int> (0, 0, 28, 28));
    EXPECT_EQ (toolbar.getSettingsButton().getBounds(), juce::Rectangle<int> (28, 0, 28, 28));
    // The strip fills what the squares leave: it starts at 56, after the power switch and the
    // gear, and is 384 - 56 - 56 = 272 wide. It ends at 328, where the help switch starts, and the
    // square from 356 to 384 stays empty.
    EXPECT_EQ (toolbar.getHistoryBar().getBounds(), juce::Rectangle<int> (56, 0, 384 - 56 - 56, 28));
    EXPECT_EQ (toolbar.getHelpSlider().getBounds(), juce::Rectangle<int> (384 - 56, 0, 28, 28));
    EXPECT_TRUE (toolbar.getHistoryBar().isVisible());
    EXPECT_EQ (toolbar.getSettingsButton().getComponentID(), "GlobalSettings");
    EXPECT_EQ (toolbar.getPowerSlider().getParameter(), &fx.frame->getPower());
    EXPECT_EQ (toolbar.getHelpSlider().getParameter(), &fx.frame->getShowHelp());

    // With a preset bar: 240 pixels after the gear, the strip after it.
    auto* presets = new juce::Component();
    toolbar.setPresetBar (presets);
    // The new width makes JUCE call resized again, now with the preset bar in place; 600 is wide
    // enough to keep one row.
    toolbar.setBounds (0, 0, 600, 28);
    EXPECT_EQ (presets->getBounds(), juce::Rectangle<int> (56, 0, 240, 28));
    // The preset bar ends at 56 + 240 = 296, so the strip gets 600 - 56 - 296 = 248 pixels and
    // again ends where the help switch starts.
    EXPECT_EQ (toolbar.getHistoryBar().getBounds(), juce::Rectangle<int> (296, 0, 600 - 56 - 296, 28));

    // Two rows: the preset bar takes the whole second row.
    toolbar.setBounds (0, 0, 300, 57);
    EXPECT_EQ (toolbar.getPowerSlider().getBounds(), juce::Rectangle<int> (0, 0, 28, 28));
    EXPECT_EQ (toolbar.getSettingsButton().getBounds(), juce::Rectangle<int> (28, 0, 28, 28));
    EXPECT_EQ (presets->getBounds(), juce::Rectangle<int> (0, 28, 300, 29));
    EXPECT_EQ (toolbar.getHelpSlider().getBounds(), juce::Rectangle<int> (300 - 56, 0, 28, 28));
    // With the preset bar on its own row the strip moves back to 56, right after the gear, and is
    // 188 pixels wide.
    EXPECT_EQ (toolbar.getHistoryBar().getBounds(), juce::Rectangle<int> (56, 0, 300 - 56 - 56, 28));

    const auto image = snapshot (toolbar);
    savePng (image, "frame-toolbar-two-rows.png");
}

TEST (FrameToolbar, AFrameWithoutHistoryStripGetsNone)
{
    auto frame = std::make_unique<NoStripFrame>();
    new frame_test::TestProduct (*frame);
    FrameToolbar toolbar (*frame);
    toolbar.setBounds (0, 0, 384, 28);
    EXPECT_FALSE (toolbar.getHistoryBar().isVisible());
    // Being invisible is not enough, as a JUCE component starts that way; the strip must not be a
    // child of the toolbar at all.
    EXPECT_EQ (toolbar.getHistoryBar().getParentComponent(), nullptr);
}

TEST (FrameToolbar, PaintsTheSwitchesGearAndStripOnTheBase)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (384, 864);
    auto* toolbar = dynamic_cast<FrameToolbar*> (editor.getToolbar());
    // The cast gives null when the editor has no toolbar or one of another type, so the test must
    // stop here before the pointer is used.
    ASSERT_NE (toolbar, nullptr);

    const auto image = snapshot (*toolbar);
    savePng (image, "frame-toolbar.png");

    // The free last square is the toolbar's base colour; the gear draws white on it.
    EXPECT_EQ (image.getPixelAt (384 - 14, 14), TarrowLook::getInstance()->baseColour);

    int whiteInGear = 0;

    // Goes over the gear's square, x from 28 to 55. Only pixels brighter than 0.9 count, so the
    // blended edges of the icon add little, and the test needs no exact shape.
    for (int y = 0; y < 28; ++y)
        for (int x = 28; x < 56; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                ++whiteInGear;

    EXPECT_GT (whiteInGear, 20) << "the gear icon is drawn";
}

TEST (FrameToolbar, TheGearOpensTheSettingsPageInTheProductSlotAndAFreshOneEachTime)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (384, 864);
    auto* toolbar = dynamic_cast<FrameToolbar*> (editor.getToolbar());
    ASSERT_NE (toolbar, nullptr);
    auto& gear = toolbar->getSettingsButton();

    // The handler is called directly, without a mouse click, so the toggle state checked next does
    // not come from JUCE's own click handling.
    toolbar->buttonClicked (&gear);
    EXPECT_TRUE (gear.getToggleState());
    auto* page = toolbar->getSettingsPage();
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getComponentID(), "AdvancedSettings");
    EXPECT_EQ (fx.frame->getModalComponent(), page);
    EXPECT_EQ (fx.frame->getModalOwner(), static_cast<const void*> (fx.product));
    EXPECT_EQ (fx.frame->getModalSlotName(), "product");

    // The page lies on the backdrop over the content, 10 pixels inside it.
    auto& backdrop = editor.getModalBackdrop();
    EXPECT_EQ (backdrop.getBounds(), editor.getContent()->getBounds());
    EXPECT_EQ (page->getParentComponent(), &backdrop);
    EXPECT_EQ (page->getBounds(), backdrop.getLocalBounds().reduced (10));
    EXPECT_FALSE (page->isOpaque());
    EXPECT_GT (page->getTotalContentHeight(), 0) << "the product's global settings are on it";

    for (auto* child : page->getChildren())
        EXPECT_FALSE (child->isOpaque());

    EXPECT_TRUE (layout_test::waitForBackdrop (backdrop, true));
    savePng (snapshot (editor), "frame-settings-page.png");

    toolbar->buttonClicked (&gear);
    EXPECT_FALSE (gear.getToggleState());
    // From here on the old page pointer must not be used, as the page it points to is gone.
    EXPECT_EQ (toolbar->getSettingsPage(), nullptr) << "the store deleted the closed page";
    EXPECT_EQ (fx.frame->getModalComponent(), nullptr);

    toolbar->buttonClicked (&gear);
    auto* second = toolbar->getSettingsPage();
    ASSERT_NE (second, nullptr);
    // The second page is compared with the frame's modal component and not with the first page's
    // address, which a new object may get again.
    EXPECT_EQ (fx.frame->getModalComponent(), second);

    // A new editor's toolbar shows the gear on while the page is open.
    fx.editor.reset();
    // The old toolbar, gear and backdrop went with the first editor, so everything below is
    // fetched again from the new one.
    auto& reopened = fx.open();
    reopened.setSize (384, 864);
    auto* toolbar2 = dynamic_cast<FrameToolbar*> (reopened.getToolbar());
    EXPECT_TRUE (toolbar2->getSettingsButton().getToggleState());
    EXPECT_EQ (fx.frame->getModalComponent()->getParentComponent(), &reopened.getModalBackdrop());

    toolbar2->buttonClicked (&toolbar2->getSettingsButton());
    EXPECT_EQ (fx.frame->getModalComponent(), nullptr);
    EXPECT_FALSE (toolbar2->getSettingsButton().getToggleState());

    // A page closed by something else (another modal taking the slot): the next press opens
    // it again, not "closes" what is no longer there.
    toolbar2->buttonClicked (&toolbar2->getSettingsButton());
    ASSERT_NE (fx.frame->getModalComponent(), nullptr);
    reopened.closeModal();
    ASSERT_EQ (fx.frame->getModalComponent(), nullptr);
    // The press has to go by whether a page is open. If it only flipped the last known toggle
    // state, it could try to close a page that no longer exists.
    toolbar2->buttonClicked (&toolbar2->getSettingsButton());
    EXPECT_NE (toolbar2->getSettingsPage(), nullptr);
    EXPECT_EQ (fx.frame->getModalComponent(), toolbar2->getSettingsPage());
    EXPECT_TRUE (toolbar2->getSettingsButton().getToggleState());
}
