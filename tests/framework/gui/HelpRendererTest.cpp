/*
 * Checks how help requests wait, replace each other and are dropped, and then the help bar, the
 * bevel overlay and the rich text component. A request made on a renderer starts a timer, and when
 * that fires the target goes to one of two show methods, which the recording editor only notes
 * down. Tests either pump messages until nothing is pending or call the timer callback themselves
 * to skip the wait. The nested help bar shows which renderer a component finds above it.
 */
#include "TestSupport.h"
#include "HelpRenderer.h"
#include "StatusBar.h"
#include "RichTextComp.h"
#include "BevelOverlayComp.h"
#include "DocTool.h"
#include "framework/frame/FrameTestSupport.h"

namespace
{
    /** An editor that records what it is asked to show. */
    struct RecordingEditor : juce::Component, HelpRenderer
    {
        // Kept short so that the tests need not wait long; the first test reads the same 20 back
        // as the timer's interval.
        int getHelpDelay() override                               { return 20; }
        void showHelpForComponent (juce::Component* c) override   { shownComponents.add (c); }
        void showHelpForSource (HelpCompSource* s) override       { shownSources.add (s); }

        // The recorded pointers are only compared by address, so the order and number of the calls
        // can be checked without touching the targets.
        juce::Array<juce::Component*> shownComponents;
        juce::Array<HelpCompSource*> shownSources;
    };

    /** A control that brings its own help row, as a parameter slider does. */
    struct RowSource : juce::Component, HelpCompSource
    {
        juce::Component* createHelpComponent() override          { return new juce::Component ("row"); }
    };

    // JUCE timers fire from the message loop, so the test has to pump messages for the delay to
    // end. The limit of 2000 keeps it from waiting forever if the request stays pending.
    bool settled (RecordingEditor& editor)
    {
        return testing_support::pumpUntil ([&] { return ! editor.isHelpPending(); }, 2000);
    }
}

TEST (HelpDelay, OnlyTheLastOfSeveralRequestsIsShownOnceTheDelayHasPassed)
{
    RecordingEditor editor;
    juce::Component first, second;
    RowSource source;

    editor.setHelpComponent (&first);
    EXPECT_TRUE (editor.isHelpPending());
    EXPECT_EQ (editor.getTimerInterval(), 20);
    // No messages are pumped between the two requests, so the first cannot have been shown before
    // the second replaces it.
    editor.setHelpComponent (&second);
    ASSERT_TRUE (settled (editor));
    EXPECT_EQ (editor.shownComponents, juce::Array<juce::Component*> ({ &second }));

    // A source replaces a pending component, and the other way round.
    editor.setHelpComponent (&first);
    editor.setHelpSource (&source);
    EXPECT_EQ (editor.getPendingComponent(), nullptr);
    ASSERT_TRUE (settled (editor));
    EXPECT_EQ (editor.shownSources, juce::Array<HelpCompSource*> ({ &source }));
    // The one entry is still the second component from above, so the request that the source
    // replaced was not shown late.
    EXPECT_EQ (editor.shownComponents.size(), 1);

    editor.setHelpSource (&source);
    editor.setHelpComponent (&first);
    EXPECT_EQ (editor.getPendingSource(), nullptr);
    ASSERT_TRUE (settled (editor));
    EXPECT_EQ (editor.shownComponents.getLast(), &first);
    EXPECT_EQ (editor.shownSources.size(), 1);
}

TEST (HelpDelay, ARequestWhoseTargetWasDeletedOrThatWasCancelledShowsNothing)
{
    RecordingEditor editor;

    auto target = std::make_unique<juce::Component>();
    editor.setHelpComponent (target.get());
    target.reset();
    // Calling the callback directly plays the moment the delay ends with the target already
    // deleted. The renderer has to notice the deletion, since a plain pointer would now lead to
    // freed memory.
    editor.timerCallback();

    auto source = std::make_unique<RowSource>();
    editor.setHelpSource (source.get());
    source.reset();
    editor.timerCallback();

    juce::Component kept;
    editor.setHelpComponent (&kept);
    // A null request cancels the pending one at once, as when the mouse leaves a control before
    // its help appears.
    editor.setHelpComponent (nullptr);
    EXPECT_FALSE (editor.isHelpPending());

    RowSource keptSource;
    editor.setHelpSource (&keptSource);
    editor.setHelpSource (nullptr);
    EXPECT_FALSE (editor.isHelpPending());
    // Pumps for three times the delay of 20, so a timer that kept running after the cancel would
    // have had time to show something.
    testing_support::pumpMessages (60);

    EXPECT_TRUE (editor.shownComponents.isEmpty());
    EXPECT_TRUE (editor.shownSources.isEmpty());
}

TEST (HelpBar, RequestsFromInsideTheBarStopAtTheBar)
{
    RecordingEditor editor;
    auto* bar = new StatusBar();
    editor.addAndMakeVisible (bar);
    RowSource slider, outside;
    bar->addAndMakeVisible (slider);
    editor.addAndMakeVisible (outside);

    EXPECT_EQ (bar->getComponentID(), "InlineHelpBar");
    EXPECT_EQ (findHelpRenderer (&slider), bar) << "the nearest renderer above";
    EXPECT_EQ (findHelpRenderer (&outside), &editor);
    // The search begins at the parent. That is why the bar finds the editor, and why the editor,
    // which has no parent, finds nothing.
    EXPECT_EQ (findHelpRenderer (bar), &editor) << "a renderer does not find itself";
    EXPECT_EQ (findHelpRenderer (&editor), nullptr);

    juce::Component shownRow;
    bar->addAndMakeVisible (shownRow);
    findHelpRenderer (&slider)->setHelpSource (&slider);
    // Fires the request now and does not wait for the bar's own delay of 500.
    bar->timerCallback();

    EXPECT_TRUE (editor.shownSources.isEmpty()) << "the editor never replaces the bar's content from within";
    // The two children are the slider and the shown row, both added by the test. The source could
    // make a row of its own, but the bar has not added one.
    EXPECT_EQ (bar->getNumChildComponents(), 2);
    EXPECT_EQ (bar->getHelpDelay(), 500);

    // Adding a child by pointer gives JUCE no ownership, so the test deletes the bar itself.
    delete bar;
}

TEST (HelpBar, TheProductMakesTheBarAndItLetsClicksThrough)
{
    frame_test::TestFrame frame;
    std::unique_ptr<juce::Component> bar (frame.product->createStatusBar());
    ASSERT_NE (dynamic_cast<StatusBar*> (bar.get()), nullptr);
    EXPECT_EQ (bar->getComponentID(), "InlineHelpBar");
    DocTool::getInstance()->clear();

    // A bevel overlay takes no clicks, nor do its children.
    juce::Component parent;
    parent.setBounds (0, 0, 100, 40);
    // A JUCE component starts invisible, and an invisible one finds nothing at any point, so the
    // check below would fail without this.
    parent.setVisible (true);
    BevelOverlayComp bevel;
    juce::Component inside;
    bevel.addAndMakeVisible (inside);
    inside.setBounds (0, 0, 100, 40);
    bevel.setBounds (0, 0, 100, 40);
    parent.addAndMakeVisible (bevel);
    // Both the bevel and its child cover this point, so either of them would be returned here if
    // it took clicks.
    EXPECT_EQ (parent.getComponentAt (50, 20), &parent);

    // It draws a raised frame over its children and leaves the middle clear.
    const auto image = parent.createComponentSnapshot (parent.getLocalBounds(), false);
    // Neither the parent nor the inner component paints anything, so the alpha values come from
    // the bevel alone: row 0 is its top edge, and row 20 the middle of its 40 pixels.
    EXPECT_GT (image.getPixelAt (50, 0).getAlpha(), 60) << "the outline";
    EXPECT_LT (image.getPixelAt (50, 20).getAlpha(), 60) << "only shading in the middle";
}

TEST (HelpPopup, ARichTextTakesTheSizeOfItsLaidOutText)
{
    juce::AttributedString shortText, longText;
    shortText.append ("A title", juce::Font (16.0f, juce::Font::bold));

    for (int i = 0; i < 40; ++i)
        longText.append ("words that go on and on ", juce::Font (12.0f));

    RichTextComp small (shortText, 300), tall (longText, 300);

    for (auto* c : { &small, &tall })
    {
        // The size is rounded up, as cutting off the fraction could clip the last pixel column or
        // row of the text.
        EXPECT_EQ (c->getWidth(), (int) std::ceil (c->getLayout().getWidth()));
        EXPECT_EQ (c->getHeight(), (int) std::ceil (c->getLayout().getHeight()));
        EXPECT_LE (c->getWidth(), 300);
    }

    // One line of the 16 pixel font fits below 25, two lines would not. The long text has 40 times
    // 24 characters, 960 in all, and must wrap into more than ten lines of 12 pixels.
    EXPECT_LT (small.getHeight(), 25);
    EXPECT_GT (tall.getHeight(), 10 * 12) << "a long text makes a tall component";

    // The text is drawn.
    longText.setColour (juce::Colours::white);
    // The component gets its text in the constructor, so the colour has to be set before this
    // line.
    RichTextComp white (longText, 300);
    const auto image = white.createComponentSnapshot (white.getLocalBounds(), false);
    int lit = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    EXPECT_GT (lit, 500);
}
