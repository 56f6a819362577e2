/*
 * Opens the frame's editor through a Fixture and checks its rows, its size, the veil, both kinds
 * of help, what it provides to the components inside it, and the limit set by the displays.
 * Product settings and saved sizes are put in place before open(), which builds the editor from
 * them. Size then runs both ways: the frame gives the first one, and later resizes are written
 * back. Inline help goes from a mouse event to a pending component, which a timer callback turns
 * into text in the help bar. DocTool and the display list are shared by the process, so tests that
 * change them tidy up.
 */
#include "FrameEditorTestSupport.h"
#include "StatusBar.h"

using namespace frame_editor_test;

TEST (FrameEditor, RowsAreLaidOutTopToBottomWithAndWithoutToolbarAndHelpBar)
{
    {
        Fixture fx;
        auto& editor = fx.open();
        editor.setSize (400, 900);

        ASSERT_NE (editor.getToolbar(), nullptr);
        ASSERT_NE (editor.getHelpBar(), nullptr);
        EXPECT_EQ (editor.getComponentID(), "UI");
        EXPECT_EQ (editor.getHelpBar()->getComponentID(), "InlineHelpBar");
        EXPECT_NE (dynamic_cast<FrameToolbar*> (editor.getToolbar()), nullptr);
        // With both bars the rows add up to 28 + 844 + 28 = 900: the content gets what the bars
        // leave.
        EXPECT_EQ (editor.getToolbar()->getBounds(), juce::Rectangle<int> (0, 0, 400, 28));
        EXPECT_EQ (editor.getHelpBar()->getBounds(), juce::Rectangle<int> (0, 872, 400, 28));
        EXPECT_EQ (editor.getContent()->getBounds(), juce::Rectangle<int> (0, 28, 400, 844));
        EXPECT_EQ (editor.getResizeBorder().getBounds(), editor.getLocalBounds());
        EXPECT_EQ (editor.getSlotComponent ("product"), editor.getContent());

        editor.setSize (250, 900);
        // At 250 wide the help bar needs 48, which comes off the content: 900 - 28 - 48 = 824.
        EXPECT_EQ (editor.getHelpBar()->getBounds(), juce::Rectangle<int> (0, 852, 250, 48));
        EXPECT_EQ (editor.getContent()->getBounds(), juce::Rectangle<int> (0, 28, 250, 824));
    }
    {
        Fixture fx;
        // Set before open(), as the editor makes its rows while it is opened.
        fx.product->withToolbar = false;
        fx.product->withHelpBar = false;
        auto& editor = fx.open();
        editor.setSize (400, 900);

        EXPECT_EQ (editor.getToolbar(), nullptr);
        EXPECT_EQ (editor.getHelpBar(), nullptr);
        EXPECT_EQ (editor.getContent()->getBounds(), juce::Rectangle<int> (0, 0, 400, 900));
    }
    {
        Fixture fx;
        fx.product->withContent = false;
        auto& editor = fx.open();
        editor.setSize (400, 900);
        // The row stays empty, but it is still the slot the settings page opens over.
        ASSERT_NE (editor.getContent(), nullptr);
        EXPECT_EQ (editor.getContent()->getNumChildComponents(), 0);
        EXPECT_EQ (editor.getContent()->getBounds(), juce::Rectangle<int> (0, 28, 400, 844));
        EXPECT_EQ (editor.getSlotComponent ("product"), editor.getContent());
        EXPECT_EQ (editor.getHelpBar()->getBounds(), juce::Rectangle<int> (0, 872, 400, 28));
    }
}

TEST (FrameEditor, HelpBarHeightFollowsTheContentWidthAndNeverDividesByZero)
{
    // Some widths sit on both sides of a step: 301 gives 28 and 300 gives 48, 201 gives 48 and 200
    // gives 72. A width of zero or less falls back to 28.
    const struct { int width, height; } table[] =
    {
        { 700, 28 }, { 601, 28 }, { 600, 28 }, { 301, 28 }, { 300, 48 }, { 250, 48 },
        { 201, 48 }, { 200, 72 }, { 151, 72 }, { 0, 28 }, { -5, 28 }
    };

    for (auto row : table)
        EXPECT_EQ (MorvFrameGUI::getHelpBarHeightFor (row.width), row.height) << "width " << row.width;

    // Before its first layout the content has no width: the editor's width is the one it gets.
    Fixture fx;
    auto& editor = fx.open();
    editor.getContent()->setBounds ({});
    editor.setBounds (0, 0, 250, 900);
    // A height of 28 would mean that the content's empty width had been used; 48 is what 250
    // gives.
    EXPECT_EQ (editor.getHelpBar()->getHeight(), 48);
}

TEST (FrameEditor, StartsAtTheFrameSizeAndWritesEveryNewSizeBack)
{
    Fixture fx;
    fx.frame->setGuiW (384);
    fx.frame->setGuiH (864);

    auto& editor = fx.open();
    // 384 is below the product's minimum width of 900, yet it is taken as it is: the minimum binds
    // resizing through the constrainer, not the size the editor opens with.
    EXPECT_EQ (editor.getWidth(), 384);
    EXPECT_EQ (editor.getHeight(), 864);

    editor.setSize (520, 910);
    EXPECT_EQ (fx.frame->getGuiW(), 520);
    EXPECT_EQ (fx.frame->getGuiH(), 910);

    // The state carries the size, and a new editor starts from it.
    auto state = fx.frame->createStateXml();
    EXPECT_EQ (state->getIntAttribute ("guiw"), 520);
    EXPECT_EQ (state->getIntAttribute ("guih"), 910);

    fx.editor.reset();
    auto& second = fx.open();
    EXPECT_EQ (second.getBounds().getWidth(), 520);
    EXPECT_EQ (second.getBounds().getHeight(), 910);
}

TEST (FrameEditor, HostsResizeItThroughItsConstrainerWithTheProductsMinimum)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (900, 900);

    EXPECT_TRUE (editor.isResizable());
    ASSERT_NE (editor.getConstrainer(), nullptr);
    EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 900);
    EXPECT_EQ (editor.getConstrainer()->getMinimumHeight(), 556);

    auto bounds = juce::Rectangle<int> (0, 0, 300, 300);
    // The last two flags stand for the bottom and right edges being dragged, so the top left
    // corner stays and 300 x 300 grows to 900 x 556.
    editor.getConstrainer()->checkBounds (bounds, editor.getBounds(), {}, false, false, true, true);
    EXPECT_EQ (bounds.getWidth(), 900) << "the product's preferred size is the smallest";
    EXPECT_EQ (bounds.getHeight(), 556);

    editor.setBoundsConstrained ({ 0, 0, 1000, 700 });
    EXPECT_EQ (editor.getWidth(), 1000);
    EXPECT_EQ (fx.frame->getGuiW(), 1000);
    EXPECT_EQ (fx.frame->getGuiH(), 700);
}

TEST (FrameEditor, TheVeilDarkensEverythingWhilePowerIsOff)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (400, 900);

    const auto on = snapshot (editor).getPixelAt (200, 400);
    EXPECT_EQ (on, juce::Colours::orange) << "the content shows";

    fx.frame->setBypassed (true);
    testing_support::pumpMessages (20);
    const auto off = snapshot (editor);
    // The expected colour is blended from the look's own shade, so the check follows a change of
    // it; 2 per channel leaves room for rounding when painting.
    const auto expected = juce::Colours::orange.overlaidWith (TarrowLook::getInstance()->shadeColour);
    const auto veiled = off.getPixelAt (200, 400);
    EXPECT_NEAR (veiled.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (veiled.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (veiled.getBlue(), expected.getBlue(), 2);
    savePng (off, "frame-editor-veiled.png");

    fx.frame->setBypassed (false);
    testing_support::pumpMessages (20);
    EXPECT_EQ (snapshot (editor).getPixelAt (200, 400), juce::Colours::orange);
}

TEST (FrameEditor, InlineHelpShowsTheHelpOfWhatTheMouseRestsOnAndEmptiesWithoutAny)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (400, 900);
    auto* content = dynamic_cast<Content*> (editor.getContent());
    ASSERT_NE (content, nullptr);
    auto* helpBar = editor.getHelpBar();

    // The product's 0.3 comes back from the editor as 300, a factor of 1000.
    fx.product->getHelpDelay().setValue (0.3, nullptr);
    EXPECT_EQ (editor.getHelpDelay(), 300);

    // Looks up the label anew at each call, because a new text may replace the child. With an
    // empty bar getChildComponent (0) is null, the cast stays null and "<nothing>" comes back.
    auto shownText = [helpBar]
    {
        auto* label = dynamic_cast<juce::Label*> (helpBar->getChildComponent (0));
        return label != nullptr ? label->getText() : juce::String ("<nothing>");
    };

    content->setTooltip ("the tooltip");
    editor.mouseEnter (mouseAt (*content));
    // Entering only makes the help pending; the text comes with the timer callback, which the test
    // calls itself instead of waiting out the delay.
    EXPECT_TRUE (editor.isHelpPending());
    EXPECT_EQ (editor.getPendingComponent(), content);
    static_cast<HelpRenderer&> (editor).timerCallback();

    auto* label = dynamic_cast<juce::Label*> (helpBar->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "the tooltip");
    EXPECT_EQ (label->getBounds(), helpBar->getLocalBounds());
    EXPECT_EQ (helpBar->getNumChildComponents(), 1);

    // A help entry under the component's id wins over the tooltip.
    DocTool::getInstance()->addEntry ("TestContent", "Content", "what the content does");
    editor.showHelpForComponent (content);
    EXPECT_EQ (shownText(), "what the content does");
    EXPECT_EQ (helpBar->getNumChildComponents(), 1) << "the earlier text is gone";

    // A part without help of its own shows the help of the nearest part around it that has
    // some; a component without a tooltip is pended too.
    juce::Component part, inner;
    content->addAndMakeVisible (part);
    part.addAndMakeVisible (inner);
    part.setBounds (10, 10, 50, 50);
    inner.setBounds (0, 0, 20, 20);
    editor.setHelpComponent (nullptr);
    editor.mouseEnter (mouseAt (inner));
    // The innermost part is what is pended. The search for help goes up from it, inner to part to
    // content, when the text is made.
    EXPECT_EQ (editor.getPendingComponent(), &inner);
    static_cast<HelpRenderer&> (editor).timerCallback();
    EXPECT_EQ (shownText(), "what the content does");

    // With no help anywhere around it, the bar empties: it never keeps telling about the part
    // the mouse has left.
    DocTool::getInstance()->clear();
    // Both sources of help have to go, the entry cleared above and the tooltip, or content would
    // still answer for inner.
    content->setTooltip ({});
    editor.mouseEnter (mouseAt (inner));
    static_cast<HelpRenderer&> (editor).timerCallback();
    EXPECT_EQ (helpBar->getNumChildComponents(), 0);
    EXPECT_EQ (editor.getInlineHelpText (&inner), "");

    // A text of several lines shows its first line, whole; a line wider than the bar its
    // first sentence, which the bar cuts off only when that is still too wide.
    DocTool::getInstance()->addEntry ("TestContent", "Content", "What the content does.\nA little more.\n");
    editor.showHelpForComponent (content);
    EXPECT_EQ (shownText(), "What the content does. A little more.") << "lines that fit run together";

    const auto font = TarrowLook::getInstance()->getScaledFont ((float) TarrowLook::getInstance()->unitSize);
    juce::String wide ("A first sentence.");

    // Grows the text past three bar widths. Only the opening sentence ends with a full stop, so it
    // is the one piece that can be cut out and still fit.
    while (font.getStringWidthFloat (wide) <= 3.0f * (float) helpBar->getWidth())
        wide << " wide words";

    DocTool::getInstance()->addEntry ("TestContent", "Content", "What the content does.\n" + wide);
    editor.showHelpForComponent (content);
    // Both lines run together would be too wide, so the first line alone is shown.
    EXPECT_EQ (shownText(), "What the content does.");

    DocTool::getInstance()->addEntry ("TestContent", "Content", wide);
    editor.showHelpForComponent (content);
    EXPECT_EQ (shownText(), "A first sentence.");
    EXPECT_TRUE (TarrowLook::getInstance()->fitsWhole (shownText(), helpBar->getLocalBounds().toFloat(), font.getHeight()));

    // Components in the help bar and the editor itself are ignored.
    editor.setHelpComponent (nullptr);
    editor.mouseEnter (mouseAt (*helpBar));
    editor.mouseEnter (mouseAt (editor));
    EXPECT_FALSE (editor.isHelpPending());

    content->removeAllChildren();
    // The entries live in a shared instance and would otherwise show up in later tests.
    DocTool::getInstance()->clear();
}

TEST (FrameEditor, TheHelpPopupOpensForDocumentedComponentsAndIsNotRebuiltForTheSameTarget)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (600, 900);
    auto* content = dynamic_cast<Content*> (editor.getContent());
    DocTool::getInstance()->addEntry ("TestContent", "Content", "what the content does");

    // Help switched off: no popup, unless Ctrl and Alt are held.
    editor.mouseMove (mouseAt (*content));
    EXPECT_EQ (editor.getHelpPopup(), nullptr);

    const juce::ModifierKeys ctrlAlt (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    editor.mouseMove (mouseAt (*content, ctrlAlt));
    ASSERT_NE (editor.getHelpPopup(), nullptr);
    EXPECT_EQ (editor.getHelpPopupTarget(), content);
    EXPECT_EQ (editor.getHelpPopup()->getParentComponent(), &editor);

    fx.frame->getShowHelp().setValue (1.0, nullptr);
    // Kept to compare by address, which tells the same popup from one that merely shows the same
    // help.
    auto* first = editor.getHelpPopup();
    editor.mouseMove (mouseAt (*content));
    EXPECT_EQ (editor.getHelpPopup(), first) << "the same target keeps its popup";

    // Over something that is no tooltip client: Alt keeps the popup, otherwise it closes.
    editor.mouseMove (mouseAt (editor, juce::ModifierKeys (juce::ModifierKeys::altModifier)));
    EXPECT_EQ (editor.getHelpPopup(), first);
    editor.mouseMove (mouseAt (editor));
    EXPECT_EQ (editor.getHelpPopup(), nullptr);
    EXPECT_EQ (editor.getHelpPopupTarget(), nullptr);

    DocTool::getInstance()->clear();
}

TEST (FrameEditor, ItIsTheSourceOfHistoryEditLockProductAndPanelState)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (400, 900);
    auto* content = editor.getContent();

    EXPECT_EQ (MorvHistory::findForComponent (content), &fx.frame->getHistory());
    EXPECT_EQ (&LockSource::findForComponent (content), &fx.frame->getEditLock());
    // Components get the edit lock and not the frame's own lock, under which audio blocks are
    // rendered, so an edit that holds the lock it finds here does not hold that one.
    EXPECT_NE (&LockSource::findForComponent (content), &fx.frame->getLock());
    EXPECT_EQ (findHelpRenderer (content), static_cast<HelpRenderer*> (&editor));
    EXPECT_EQ (findUIStateSource (content)->getUIStateXml(), &fx.product->getUIState());
    EXPECT_EQ (editor.getProduct(), fx.product);
    EXPECT_EQ (editor.getContextEditorManager(), &fx.frame->getContextEditors());
    EXPECT_EQ (findLayoutSlotProvider (content), static_cast<LayoutSlotProvider*> (&editor));
}

TEST (FrameEditor, ContentAndToolbarAreMadeOnceAndTheContentIsFollowed)
{
    Fixture fx;
    auto& editor = fx.open();
    editor.setSize (400, 900);
    auto* content = editor.getContent();
    auto* toolbar = editor.getToolbar();

    fx.frame->resetFrame();
    EXPECT_EQ (editor.getContent(), content);
    EXPECT_EQ (editor.getToolbar(), toolbar);
    EXPECT_EQ (fx.product->editorsMade, 1);

    // A content that changes its size takes the editor with it.
    content->setSize (500, 700);
    EXPECT_EQ (editor.getWidth(), 500);
    // Toolbar and help bar are added to the content's 700, and at 500 wide the help bar is 28,
    // which makes 756.
    EXPECT_EQ (editor.getHeight(), 28 + 700 + 28);
}

TEST (FrameEditor, ASavedSizeLargerThanTheScreensIsCutToTheLargestDisplayWhenItOpens)
{
    // Two screens side by side; the larger one's user area is the limit.
    struct FakeDisplays
    {
        FakeDisplays()
        {
            juce::Displays::Display small, large;
            // The main display is the smaller one, so a limit taken from the main display instead
            // of the largest would fail the test.
            small.isMain = true;
            small.totalArea = small.userArea = { 0, 0, 1280, 1000 };
            large.isMain = false;
            large.totalArea = { 1280, 0, 2560, 1440 };
            // 40 pixels less than the total height; the editor is expected at 1400, so this is the
            // area that counts.
            large.userArea = { 1280, 0, 2560, 1400 };
            small.scale = large.scale = 1.0;
            small.dpi = large.dpi = 96.0;
            displays.displays.clearQuick();
            displays.displays.add (small, large);
        }

        // Runs however the test function is left. screens is declared before fx, so the editor is
        // gone before the real displays are listed again.
        ~FakeDisplays()        { displays.displays = listed; }

        juce::Displays& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
        // Members are initialised in their order before the constructor's body, so this copy is
        // taken after displays is bound and before clearQuick() empties the list.
        const juce::Array<juce::Displays::Display> listed = displays.displays;
    } screens;

    Fixture fx;
    auto state = fx.frame->createStateXml();
    state->setAttribute ("guiw", 16384);
    state->setAttribute ("guih", 16384);
    fx.frame->restoreStateXml (*state);
    EXPECT_EQ (fx.frame->getGuiW(), 4096) << "without a display to measure, 4096 is the limit";
    EXPECT_EQ (fx.frame->getGuiH(), 4096);

    auto& editor = fx.open();
    // The size is cut twice: 16384 to 4096 on restoring, then 4096 x 4096 to 2560 x 1400 on
    // opening.
    EXPECT_EQ (editor.getWidth(), 2560);
    EXPECT_EQ (editor.getHeight(), 1400);
    // The cut size goes back to the frame, so the frame no longer holds the one that was too
    // large.
    EXPECT_EQ (fx.frame->getGuiW(), 2560);
    EXPECT_EQ (fx.frame->getGuiH(), 1400);

    // A size that fits the smaller screen's width but only the larger one's height stays.
    fx.editor.reset();
    fx.frame->setGuiW (1000);
    fx.frame->setGuiH (1300);
    auto& second = fx.open();
    EXPECT_EQ (second.getWidth(), 1000);
    EXPECT_EQ (second.getHeight(), 1300);
}
