// The parameter popup: where it goes, its fade in and out with the close delay, its content
// for a parameter, and the slider's hook that opens it. The popup is a desktop window, so
// these tests need a display (ctest runs them under Xvfb); the close delay is driven by
// calling the timer directly, the fades run on the desktop animator.

#include "TestSupport.h"
#include "framework/gui/SliderTestSupport.h"
#include "CompPopup.h"
#include "ParameterPopup.h"
#include "ParameterSlider.h"
#include "SimpleParameter.h"
#include "TarrowLook.h"

using namespace slider_testing;

namespace
{
    // The display list can be empty on a machine without a screen, and the primary display is then
    // null.
    bool haveDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    // Content of a known size, so that the popup's bounds can be worked out by hand. It is created
    // with new and handed over, as the popup deletes its content when another takes its place.
    struct Block : juce::Component
    {
        Block (int w, int h)                              { setSize (w, h); }
        void paint (juce::Graphics& g) override           { g.fillAll (juce::Colours::orange); }
    };

    // Waits for the animation to end and then for the right alpha. Both conditions are needed: a
    // running fade can pass through the wanted value, and an idle animator alone does not tell
    // where the fade stopped.
    bool settlesAt (CompPopup& popup, float alpha)
    {
        return testing_support::pumpUntil ([&]
        {
            return ! juce::Desktop::getInstance().getAnimator().isAnimating (&popup) && std::abs (popup.getAlpha() - alpha) < 0.01f;
        }, 3000);
    }

    // Differs from a plain ParameterSlider only in its answer to the hook, so a difference in
    // behaviour between the two comes from that answer.
    struct PopupSlider : ParameterSlider
    {
        using ParameterSlider::ParameterSlider;
        bool opensParameterPopup() override               { return true; }
    };
}

TEST (CompPopup, HangsCentredBelowItsAnchorAndFollowsItsContent)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    juce::Component anchor;
    anchor.setBounds (200, 300, 100, 24);
    // Without a parent the anchor's bounds are screen coordinates. The positions below are worked
    // out from these numbers, so the test stops here if that does not hold.
    ASSERT_EQ (anchor.getScreenBounds(), juce::Rectangle<int> (200, 300, 100, 24));

    auto* popup = CompPopup::getInstance();
    auto* content = new Block (60, 48);
    popup->showComponent (content, &anchor);

    // Centred, x is 200 + (100 - 60) / 2 = 220, and the top edge is the anchor's bottom, 300 + 24
    // = 324.
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (220, 324, 60, 48)) << "a hidden popup takes its place at once";
    EXPECT_EQ (popup->getContent(), content);
    EXPECT_EQ (popup->getAnchor(), &anchor);
    EXPECT_EQ (popup->getTargetAlpha(), CompPopup::shownAlpha);
    EXPECT_TRUE (popup->isOnDesktop());
    EXPECT_TRUE ((popup->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0);
    // The target alpha is set at once but the visible one follows by animation, so the snapshot
    // has to wait for the fade.
    ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
    EXPECT_TRUE (popup->isVisible());
    savePng (popup->createComponentSnapshot (popup->getLocalBounds()), "comp-popup.png");

    // An odd difference of widths rounds towards the anchor's left edge.
    content->setSize (61, 30);
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (220, 324, 61, 30)) << "a resized content resizes the popup where it stands";
    // The target and the present place differ here: (100 - 61) / 2 is 19 in whole numbers, so the
    // popup wants x = 219 but stays at 220 until it is next moved.
    EXPECT_EQ (popup->getTargetBounds(), juce::Rectangle<int> (219, 324, 61, 30));

    anchor.setTopLeftPosition (400, 100);
    // A popup that is already showing glides to its new place, so the bounds are read only after
    // the animator has stopped.
    ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
    // The width is still 61, so x is 400 + 19 = 419, and y is 100 + 24 = 124.
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (419, 124, 61, 30)) << "a moved anchor takes the popup along";

    auto* next = new Block (20, 20);
    // A SafePointer turns null when its component is deleted, which lets the test see the deletion
    // without touching freed memory.
    juce::Component::SafePointer<juce::Component> old (content);
    popup->showComponent (next, nullptr);
    EXPECT_EQ (old.getComponent(), nullptr) << "a new content deletes the old one";
    // A null anchor means "keep the one you have", so the popup stays attached to the earlier
    // component.
    EXPECT_EQ (popup->getAnchor(), &anchor);
}

TEST (CompPopup, StaysWhileTheMouseIsOverItAndFadesOutASecondAfterItLeaves)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    juce::Component anchor;
    anchor.setBounds (100, 100, 80, 24);
    auto* popup = CompPopup::getInstance();
    auto* content = new Block (40, 40);
    popup->showComponent (content, &anchor);
    ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
    EXPECT_FALSE (popup->isTimerRunning()) << "a shown popup waits for the mouse";

    const juce::Point<float> at (5, 5);
    // The event belongs to the content, not to the popup itself: the popup has to treat the mouse
    // over its content as the mouse over it.
    const auto over = mouseEvent (*content, at, at, {});
    popup->mouseExit (over);
    EXPECT_TRUE (popup->isTimerRunning());
    EXPECT_EQ (popup->getTimerInterval(), CompPopup::closeDelayMs);
    popup->mouseEnter (over);
    EXPECT_FALSE (popup->isTimerRunning()) << "coming back within the delay keeps it open";
    EXPECT_EQ (popup->getTargetAlpha(), CompPopup::shownAlpha);

    popup->mouseExit (over);
    // Calling the callback directly stands for the end of the delay and saves the test a real
    // wait.
    popup->timerCallback();   // the delay has passed
    EXPECT_FALSE (popup->isTimerRunning());
    // The target drops to 0 straight away, while the alpha on screen still has the whole fade
    // ahead of it. Clicks stop being intercepted at this point too, not only once the popup is
    // hidden.
    EXPECT_EQ (popup->getTargetAlpha(), 0.0f);
    { bool self = true, children = true; popup->getInterceptsMouseClicks (self, children); EXPECT_FALSE (self); }
    EXPECT_TRUE (popup->isVisible()) << "it fades before it hides";

    const auto fadeStart = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! popup->isVisible(); }, 3000))
        << "the popup hides once its fade has ended";
    // The clock is read a little after the fade began, so the measured time can fall short of
    // fadeMs; 50 ms are allowed for that.
    EXPECT_GE (juce::Time::getMillisecondCounter() - fadeStart, (juce::uint32) CompPopup::fadeMs - 50);
    EXPECT_EQ (popup->getAlpha(), 0.0f);

    popup->fadeOut();   // already hidden: nothing
    EXPECT_FALSE (popup->isVisible());

    // Null for both arguments keeps the content and the anchor, so a hidden popup can be brought
    // back without building its content again.
    popup->showComponent (nullptr, nullptr);   // shown again with what it has
    EXPECT_EQ (popup->getTargetAlpha(), CompPopup::shownAlpha);
    ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
    EXPECT_TRUE (popup->isVisible());
    EXPECT_EQ (popup->getContent(), content);
}

TEST (CompPopup, TheFadeTimerRestartsOnlyWhenThePopupExists)
{
    CompPopup::startFadeTimer();
    // This holds only if no popup is left over from an earlier test, since the instance is shared
    // by the whole program.
    EXPECT_EQ (CompPopup::getInstanceWithoutCreating(), nullptr) << "no popup is made for it";

    auto* popup = CompPopup::getInstance();
    CompPopup::startFadeTimer();
    EXPECT_TRUE (popup->isTimerRunning());
    EXPECT_EQ (popup->getTimerInterval(), CompPopup::closeDelayMs);
    // Stops the delay that was just started, so that no fade begins after the test has ended.
    popup->stopTimer();
}

//==============================================================================
TEST (ParameterPopup, IsSizedToTheTitleAndValueTextAndLaidOutInRows)
{
    const juce::Font font;

    // One title fits on a single line and the other has to wrap, so the width is checked both
    // below the limit and close to it.
    for (const auto& name : { juce::String ("gain"), juce::String ("a parameter with a title long enough to be wrapped over several lines of text") })
    {
        SimpleParameter p (name, 0.0, 100.0, 50.0);
        ParameterPopup popup (&p, nullptr);

        // The expected width is worked out here from the text itself: the title is wrapped at word
        // boundaries with titleWrapWidth as the limit, and the layout then gives its widest line.
        juce::AttributedString wrapped;
        wrapped.setWordWrap (juce::AttributedString::byWord);
        wrapped.append (p.getTitle(), font);
        juce::TextLayout layout;
        layout.createLayout (wrapped, ParameterPopup::titleWrapWidth);
        // The wider of title and value text counts, rounded up to whole pixels before the margin
        // of 10 is added. A title 83.2 wide over a value 30 wide gives 84 + 10 = 94.
        const auto expected = (int) std::ceil (juce::jmax (layout.getWidth(), font.getStringWidthFloat (p.getValueText()))) + 10;

        SCOPED_TRACE (name);
        EXPECT_EQ (popup.getWidth(), expected);
        EXPECT_LE (popup.getWidth(), (int) ParameterPopup::titleWrapWidth + 10);
        // Two rows of 24 make up the height, whatever the title; a wrapped title makes the popup
        // wider but not taller.
        EXPECT_EQ (popup.getHeight(), 48);
        EXPECT_EQ (popup.getTitleLabel().getText(), p.getTitle());
        EXPECT_EQ (popup.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, popup.getWidth(), 24));
        EXPECT_EQ (popup.getSlider().getBounds(), juce::Rectangle<int> (0, 24, popup.getWidth(), 24));
        EXPECT_TRUE (popup.getSlider().isTextMode());
        EXPECT_FALSE (popup.getExpandButton().isEnabled());
        EXPECT_EQ (popup.getExpandButton().getName(), "expand");
        EXPECT_EQ (popup.getExtraEditor(), nullptr);
        // The order of the children is also their stacking order, from back to front, so the title
        // lies above the slider.
        EXPECT_EQ (popup.getChildComponent (0), &popup.getSlider());
        EXPECT_EQ (popup.getChildComponent (1), &popup.getTitleLabel());
    }

    SimpleParameter longOne ("a parameter with a title long enough to be wrapped over several lines of text", 0.0, 1.0, 0.5);
    SimpleParameter shortOne ("gain", 0.0, 1.0, 0.5);
    // Guards the premise of the test: if the font were narrow enough for the long title to fit on
    // one line, the wrapping would go unchecked.
    EXPECT_GT (font.getStringWidthFloat (longOne.getTitle()), ParameterPopup::titleWrapWidth)
        << "the long case must really wrap";
    EXPECT_GT (ParameterPopup (&longOne, nullptr).getWidth(), ParameterPopup (&shortOne, nullptr).getWidth());
}

TEST (ParameterPopup, EditsGoToTheHistoryAndLockOfTheEditorItWasOpenedFrom)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    Host host;
    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    ParameterSlider anchor (&level, {}, false);
    host.addAndMakeVisible (anchor);
    anchor.setBounds (10, 10, 120, 24);

    // The group is looked up from the slider, so the popup is tied to the editor that holds this
    // slider, here the host.
    ParameterGroup::find (&anchor).showParameterPopup (&level, &anchor, false);
    auto* popup = CompPopup::getInstance();
    auto* content = dynamic_cast<ParameterPopup*> (popup->getContent());
    ASSERT_NE (content, nullptr);

    EXPECT_EQ (&popup->getLock(), &host.lock);
    EXPECT_EQ (popup->getHistory(), &host.history);
    EXPECT_EQ (&content->getLock(), &host.lock);
    // The popup is a window of its own, outside the host's tree of components. A search that
    // starts at its slider can reach the host's lock only because the popup passes on what it took
    // from its anchor.
    EXPECT_EQ (&LockSource::findForComponent (&content->getSlider()), &host.lock);

    // A transaction of its own makes undo take back this edit and nothing else: 50 goes to 75 and
    // returns to 50.
    host.history.beginNewTransaction ("typed");
    content->getSlider().setAllValues (75.0);
    EXPECT_EQ (level.getValue(), 75.0);
    ASSERT_TRUE (host.history.undo()) << "the popup's slider records in the anchor's history";
    EXPECT_EQ (level.getValue(), 50.0);
}

// Covers the choice showParameterPopup makes between reusing the content and replacing it. Reuse
// keeps the state of the popup's slider and title, and the anchor changes in both cases.
TEST (ParameterPopup, TheSameParameterKeepsItsContentAnotherGetsANewOne)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    Host host;
    SimpleParameter level ("level", 0.0, 100.0, 50.0), pan ("pan", -1.0, 1.0, 0.0);
    ParameterSlider first (&level, {}, false), second (&level, {}, false), third (&pan, {}, false);

    for (auto* s : { &first, &second, &third })
        host.addAndMakeVisible (s);

    first.setBounds (0, 0, 100, 24);
    second.setBounds (0, 100, 100, 24);
    third.setBounds (0, 200, 100, 24);

    auto& group = ParameterGroup::find (&first);
    group.showParameterPopup (&level, &first, false);
    auto* popup = CompPopup::getInstance();
    auto* content = popup->getContent();

    group.showParameterPopup (&level, &second, false);
    EXPECT_EQ (popup->getContent(), content) << "the same parameter only re-anchors";
    EXPECT_EQ (popup->getAnchor(), &second);

    group.showParameterPopup (&pan, &third, false);
    ASSERT_NE (popup->getContent(), nullptr);
    // Checked by its parameter and not against the old pointer: the earlier content has been
    // deleted, and a new one may be given the same address.
    EXPECT_EQ (dynamic_cast<ParameterPopup*> (popup->getContent())->getParameter(), &pan);

    // The delay is started by hand, so that the next call has a running timer to stop.
    popup->startTimer (CompPopup::closeDelayMs);
    // The last argument asks for the text editor to be opened along with the popup, as a double
    // click on a slider does.
    group.showParameterPopup (&pan, &third, true);
    EXPECT_TRUE (dynamic_cast<ParameterPopup*> (popup->getContent())->getSlider().isBeingEdited());
    EXPECT_FALSE (popup->isTimerRunning()) << "the popup does not fade while the user types";
}

TEST (ParameterPopup, DraggingTheTitleMovesThePopupWindow)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    Host host;
    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    ParameterSlider anchor (&level, {}, false);
    host.addAndMakeVisible (anchor);
    anchor.setBounds (300, 200, 100, 24);

    ParameterGroup::find (&anchor).showParameterPopup (&level, &anchor, false);
    auto* popup = CompPopup::getInstance();
    // The popup has to be at rest before its position is taken as the starting point for the drag.
    ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
    auto* content = dynamic_cast<ParameterPopup*> (popup->getContent());
    const auto start = popup->getPosition();

    // The popup listens to its title's mouse events, which come to it as the title's.
    auto& title = content->getTitleLabel();
    // The two points differ by (30, 15), which is the distance the window has to travel.
    const juce::Point<float> at (10, 10), moved (40, 25);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // A window follows the pointer itself, so the pointer is moved on the display.
    juce::Desktop::setMousePosition (title.localPointToGlobal (at).roundToInt());
    // Lets the display report the new pointer position before the press is sent; a drag that began
    // from an old position would give a wrong offset.
    testing_support::pumpMessages (50);
    content->mouseDown (mouseEvent (title, at, at, left));
    juce::Desktop::setMousePosition (title.localPointToGlobal (moved).roundToInt());
    testing_support::pumpMessages (50);
    content->mouseDrag (mouseEvent (title, moved, at, left));
    // The pointer went from (10, 10) to (40, 25) inside the title, and the window follows by the
    // same amount, not by the pointer's absolute place.
    EXPECT_EQ (popup->getPosition(), start + juce::Point<int> (30, 15));
    content->mouseUp (mouseEvent (title, moved, at, left));

    // The same press and drag, but now the event's component is the slider. The window must stay
    // at the offset left by the first drag.
    const auto slider = mouseEvent (content->getSlider(), at, at, left);
    content->mouseDown (slider);
    content->mouseDrag (mouseEvent (content->getSlider(), moved, at, left));
    EXPECT_EQ (popup->getPosition(), start + juce::Point<int> (30, 15)) << "only the title moves the popup";
}

TEST (ParameterPopup, OnlyASliderThatAsksForItOpensThePopup)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    Host host;
    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    ParameterSlider plain (&level, {}, false);
    PopupSlider opening (&level, {}, false);
    host.addAndMakeVisible (plain);
    host.addAndMakeVisible (opening);
    plain.setBounds (0, 0, 120, 24);
    opening.setBounds (0, 40, 120, 24);

    // A full press and release, then a turn of the wheel, on the slider that leaves the hook at
    // its default.
    Gesture (plain, { 10, 10 }).release();
    wheel (plain, 0.0f, 1.0f);
    EXPECT_EQ (CompPopup::getInstanceWithoutCreating(), nullptr) << "sliders of the program open no popup";

    // Creating the gesture already sends the press, so the popup is expected before the release.
    Gesture press (opening, { 10, 10 });
    auto* popup = CompPopup::getInstanceWithoutCreating();
    ASSERT_NE (popup, nullptr);
    ASSERT_NE (dynamic_cast<ParameterPopup*> (popup->getContent()), nullptr);
    EXPECT_EQ (popup->getAnchor(), &opening);
    // While the button is held down the close delay must not run, or a long drag would lose its
    // popup halfway.
    EXPECT_FALSE (popup->isTimerRunning());
    press.release();
    EXPECT_TRUE (popup->isTimerRunning()) << "a release restarts the close delay";

    // Clears the delay started by the release, so that it cannot fade the popup out during the
    // double click.
    popup->stopTimer();
    opening.mouseDoubleClick (mouseEvent (opening, { 10, 10 }, { 10, 10 }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_TRUE (dynamic_cast<ParameterPopup*> (popup->getContent())->getSlider().isBeingEdited())
        << "a double click opens the popup with its text editor";
}

TEST (ParameterPopup, ShowsTheParameterBelowItsSliderOverTheEditor)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    auto& look = *TarrowLook::getInstance();
    // The look becomes the default for components made from here on, the popup included. It is
    // taken back at the end of the test so that later tests do not inherit it.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    {
        Host host;
        host.setBounds (100, 100, 320, 160);
        SimpleParameter level ("level", 0.0, 100.0, 50.0);
        ParameterSlider anchor (&level, {}, false);
        host.addAndMakeVisible (anchor);
        anchor.setBounds (110, 20, 100, 24);

        ParameterGroup::find (&anchor).showParameterPopup (&level, &anchor, false);
        auto* popup = CompPopup::getInstance();
        ASSERT_TRUE (settlesAt (*popup, CompPopup::shownAlpha));
        // The popup lives in screen coordinates; subtracting the host's screen position makes it
        // comparable with the slider's bounds inside the host.
        const auto where = popup->getScreenBounds() - host.getScreenPosition();
        EXPECT_EQ (where.getY(), anchor.getBottom());
        // The anchor starts at 110 and is 100 wide, so a popup of width w begins at 110 + (100 -
        // w) / 2.
        EXPECT_EQ (where.getX(), anchor.getX() + (anchor.getWidth() - where.getWidth()) / 2);

        // What the user sees: the editor, and over it the translucent popup.
        juce::Image picture (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
        {
            juce::Graphics g (picture);
            g.fillAll (look.baseColour);
            host.paintEntireComponent (g, false);
            // A snapshot does not include the component's own alpha, so the translucency has to be
            // applied when it is drawn over the editor.
            g.setOpacity (popup->getAlpha());
            g.drawImageAt (popup->createComponentSnapshot (popup->getLocalBounds()), where.getX(), where.getY());
        }

        savePng (picture, "parameter-popup-over-editor.png");

        // One pixel in from the corner lies on the popup's backing, clear of the text in its
        // middle.
        const auto inside = picture.getPixelAt (where.getX() + 1, where.getY() + 1);
        EXPECT_LT (inside.getBrightness(), look.baseColour.getBrightness()) << "the black backing darkens what lies under it";
    }

    // Runs after the inner scope has destroyed the host and its slider, so these two do not see
    // the look change under them.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
