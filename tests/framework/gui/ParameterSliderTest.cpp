/*
 * Tests the parameter slider and the option menu of parameters, from single calls up to whole
 * mouse and wheel gestures. The slider finds its history and its lock in the components above it,
 * so the tests put it inside host components that offer them. Popup menus are answered by scripted
 * dialogs, and the answer has to be queued before the menu is asked for. Timer callbacks are
 * called by hand in place of waiting, and pending change messages are dispatched before the
 * slider's reaction is checked. Many gesture tests end with an undo, which shows both the number
 * of steps recorded and the value each one started from.
 */
#include "TestSupport.h"
#include "ParameterSlider.h"
#include "ParameterPropertyComp.h"
#include "OnOffParameter.h"
#include "SteppedParameter.h"
#include "MorvHistory.h"
#include "SVGIcon.h"

namespace
{
    // A parent that offers an undo history, which is all a slider needs above it for its edits to
    // become undoable.
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };

    struct MenuItem { int id; juce::String text; bool ticked; bool header; };

    // Copies the entries of the top level into plain values that can be compared by index.
    // Separators are left out, so they do not shift the indices, and submenus are not entered.
    std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            auto& item = i.getItem();

            if (! item.isSeparator)
                items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader });
        }

        return items;
    }

    // Returning true tells the parameter that the choice has been dealt with, so its value is not
    // set.
    struct Refuser : ParameterOptionHandler
    {
        bool optionChosen (Parameter*, ParameterOption*) override   { ++calls; return true; }
        int calls = 0;
    };
}

TEST (ParameterMenu, OffersTheOptionsAndSetsTheChoiceUndoably)
{
    testing_support::ScriptedDialogs dialogs;
    HistoryHost host;
    OnOffParameter power ("power", true);
    ParameterSlider slider (&power, {}, false);
    // Added but not made visible: the search for the history only follows the parents.
    host.addChildComponent (slider);

    dialogs.menuAnswers.push_back (1);      // "off"
    host.history.beginNewTransaction ("power");
    // The queued answer is an item id, and ids count from 1: id 1 is the first option, "off", with
    // value 0, and id 2 is "on" with value 1.
    power.showPopupMenu (&slider, 0);

    ASSERT_EQ (dialogs.menusShown.size(), 1);
    const auto items = itemsOf (dialogs.menusShown[0]);
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "off");
    EXPECT_FALSE (items[0].ticked);
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "on");
    EXPECT_TRUE (items[1].ticked);

    EXPECT_EQ (power.getValue(), 0.0);
    EXPECT_GE (host.history.getNumActionsInCurrentTransaction(), 1);
    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (power.getValue(), 1.0);
}

TEST (ParameterMenu, DismissedOrModulationOnlyAnswersChangeNothing)
{
    testing_support::ScriptedDialogs dialogs;
    HistoryHost host;
    SteppedParameter cols ("cols", 3, 2);
    ParameterSlider slider (&cols, {}, false);
    host.addChildComponent (slider);

    // The options have the ids 1 to 3. The answers are 0, which a popup menu gives when it is
    // dismissed, 4 as the first id past the options, two larger ids and a negative one. None of
    // them may set a value or record a step.
    for (int answer : { 0, 150, 2000, 4, -1 })
    {
        dialogs.menuAnswers.push_back (answer);
        cols.showPopupMenu (&slider, 0);
        EXPECT_EQ (cols.getValue(), 2.0) << answer;
        EXPECT_FALSE (host.history.canUndo()) << answer;
    }

    const auto items = itemsOf (dialogs.menusShown[0]);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[2].text, "3");
    EXPECT_TRUE (items[1].ticked);
}

TEST (ParameterMenu, OptionHandlerTakesTheChoice)
{
    testing_support::ScriptedDialogs dialogs;
    OnOffParameter p ("p", false);
    int object = 0;
    Refuser handler;
    p.getOptions()[1]->setHandler (&handler);
    p.getOptions()[1]->setObject (&object);
    ParameterSlider slider (&p, {}, false);

    dialogs.menuAnswers.push_back (2);
    p.showPopupMenu (&slider, 0);

    EXPECT_EQ (handler.calls, 1);
    // The handler keeps the value at 0, the first option, yet the object reported is the one of
    // the second option, which was chosen.
    EXPECT_EQ (p.getValue(), 0.0);
    EXPECT_EQ (p.getSelectedOptionObject(), &object);
}

TEST (ParameterMenu, OptionIconsComeFromTheIconSheet)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (square);
    SVGIcon::getInstance()->addIcon ("bee", std::move (icon));

    SimpleParameter p ("p", 0, 2, 0);
    p.addOption (new ParameterOption ("plain", 0));
    p.addOption (new ParameterOption ("bee", 1));
    p.addOption (new ParameterOption ("unknown", 2));
    p.getOptions()[1]->setIconName ("bee");
    // A name that the sheet does not know has to leave the item without an image and must not stop
    // the menu from being built.
    p.getOptions()[2]->setIconName ("nothing-of-that-name");

    juce::PopupMenu menu;
    // Counting starts after 0, so the three options take the ids 1 to 3 and the call returns 4,
    // the next free one.
    EXPECT_EQ (p.addOptionItems (menu, 0), 4);

    std::vector<const juce::Drawable*> images;
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        images.push_back (i.getItem().image.get());

    ASSERT_EQ (images.size(), 3u);
    EXPECT_EQ (images[0], nullptr);
    ASSERT_NE (images[1], nullptr);
    EXPECT_EQ (images[2], nullptr);
    EXPECT_FLOAT_EQ (images[1]->getDrawableBounds().getWidth(), 10.0f);   // the path is kept; the transform fits it
}

TEST (ParameterMenu, WorksWithoutASlider)
{
    testing_support::ScriptedDialogs dialogs;
    OnOffParameter p ("p", false);
    dialogs.menuAnswers.push_back (2);
    // Without a slider there is no component from which to search for a history, but the choice
    // still has to set the value.
    p.showPopupMenu (nullptr, 0);
    EXPECT_EQ (p.getValue(), 1.0);
}

TEST (ParameterSliderBase, GestureRecordsOneStepInTheHistoryAbove)
{
    HistoryHost host;
    SteppedParameter rows ("rows", 50, 15);
    ParameterSlider slider (&rows, {}, false);
    host.addChildComponent (slider);

    // Beginning the gesture keeps the value 15. The two changes that follow pass no history and
    // leave no trace in it, and the commit then records one step from 15 to 30, so a single undo
    // goes back to 15 and not to 20.
    slider.beginGesture();
    rows.setValue (20.0, nullptr);
    rows.setValue (30.0, nullptr);
    host.history.beginNewTransaction ("rows");
    slider.commitGesture();

    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);
    host.history.undo();
    EXPECT_EQ (rows.getValue(), 15.0);

    slider.setAllValues (40.0);      // through the history found above the slider
    EXPECT_EQ (rows.getValue(), 40.0);
    EXPECT_TRUE (host.history.canUndo());
}

TEST (ParameterSliderBase, HoldsItsParameterWeakly)
{
    auto p = std::make_unique<OnOffParameter> ("p", true);
    // The caller owns the component that is returned, hence the unique_ptr around it.
    std::unique_ptr<juce::Component> component (p->createComponent());
    auto* slider = dynamic_cast<ParameterSlider*> (component.get());
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getParameter(), p.get());
    EXPECT_EQ (slider->getComponentID(), "P");
    EXPECT_FALSE (slider->isTextMode());

    p.reset();
    EXPECT_EQ (slider->getParameter(), nullptr);
    slider->beginGesture();
    slider->setAllValues (1.0);
    slider->commitGesture();
    // The list keeps its one entry after the parameter is gone, so code that walks it has to
    // expect null inside.
    EXPECT_EQ (slider->getParameters().size(), 1);
}

TEST (ParameterSliderBase, PropertyRowIsTitledWithTheParameter)
{
    OnOffParameter openGL ("openGL", false);
    ParameterPropertyComp row (&openGL);
    EXPECT_EQ (row.getName(), "openGL");
    EXPECT_EQ (row.getSlider().getParameter(), &openGL);
    EXPECT_TRUE (row.getSlider().isTextMode());
    EXPECT_EQ (row.getSlider().getDisplayName(), "openGL");
}

//==============================================================================
// The gestures of the slider.

#include "SliderTestSupport.h"
#include "DBParameter.h"
#include "ParameterAnalyzer.h"
#include "TarrowLook.h"

using namespace slider_testing;

namespace
{
    // Plain flag values and not ModifierKeys, so that a test can join them with | before building
    // the keys.
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    constexpr int right = juce::ModifierKeys::rightButtonModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    /** A 0 to 100 parameter at 50 on a wide slider inside the host. */
    struct SliderFixture : ::testing::Test
    {
        SliderFixture()
        {
            host.addAndMakeVisible (slider);
            slider.setBounds (0, 0, 200, 20);
        }

        // The slider is declared last and so is destroyed first, while its parameter and the host
        // with the history still exist.
        Host host;
        SimpleParameter level { "level", 0.0, 100.0, 50.0 };
        ParameterSlider slider { &level, {}, false };
    };

    void addSquareIcon (const juce::String& name)
    {
        juce::Path square;
        square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (square);
        SVGIcon::getInstance()->addIcon (name, std::move (icon));
    }
}

TEST_F (SliderFixture, HorizontalWheelIsIgnoredAndAVerticalNotchOfAnySizeIsOneStep)
{
    // A sideways part of any size discards the event, even when the vertical part is larger, as in
    // 0.2 against -1.0. The event without movement does nothing either.
    for (auto [dx, dy] : { std::pair { 0.1f, 0.2f }, { -0.3f, 0.0f }, { 0.0f, 0.0f }, { 0.2f, -1.0f } })
    {
        wheel (slider, dx, dy);
        EXPECT_EQ (level.getValue(), 50.0) << dx << " " << dy;
    }

    EXPECT_FALSE (host.history.canUndo());

    struct Case { float dy; int keys; double expected; };

    // Only the sign of the movement counts: 0.01 and 4.0 both raise 50 to 51, a hundredth of the
    // range. Shift or ctrl makes the step a tenth of that, giving 50.1 or 49.9.
    for (auto c : { Case { 0.01f, 0, 51.0 }, { 0.5f, 0, 51.0 }, { 4.0f, 0, 51.0 }, { -0.01f, 0, 49.0 },
                    { -4.0f, 0, 49.0 }, { 1.0f, shift, 50.1 }, { -1.0f, ctrl, 49.9 } })
    {
        // Each case starts again from 50, set without a history, so the expected values do not
        // build on each other.
        level.setValue (50.0, nullptr);
        wheel (slider, 0.0f, c.dy, c.keys);
        EXPECT_NEAR (level.getValue(), c.expected, 1e-9) << c.dy << " keys " << c.keys;
    }
}

TEST_F (SliderFixture, FiveNotchesMakeOneTransactionAndANotchAfterThePauseANewOne)
{
    for (int i = 0; i < 5; ++i)
    {
        wheel (slider, 0.0f, 0.1f);
        level.dispatchPendingMessages();          // the change notices restart the 500 ms
        EXPECT_TRUE (slider.isTimerRunning());
        EXPECT_EQ (slider.getTimerInterval(), 500);
    }

    EXPECT_DOUBLE_EQ (level.getValue(), 55.0);
    // The five notches stay five separate actions. They are undone together because they share one
    // transaction.
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 5);
    EXPECT_EQ (host.history.getUndoDescription(), "change \"level\"");

    slider.timerCallback();                       // 500 ms without a change: the burst is over
    EXPECT_FALSE (slider.isInWheelGesture());
    EXPECT_FALSE (slider.isTimerRunning());

    wheel (slider, 0.0f, -0.1f);
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);

    // The first undo takes back only the notch made after the pause, from 54 to 55. The second
    // takes back the whole burst, from 55 to 50.
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (level.getValue(), 55.0);
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (level.getValue(), 50.0);
    EXPECT_FALSE (host.history.canUndo());
}

TEST_F (SliderFixture, AWheelBurstAtTheLimitEndsAndLaterNotchesJoinNoOtherEdit)
{
    level.setValue (100.0, nullptr);
    level.dispatchPendingMessages();
    slider.timerCallback();

    wheel (slider, 0.0f, 1.0f);                   // at the maximum: nothing changes, no notice
    EXPECT_EQ (level.getValue(), 100.0);

    // Another edit opens its transaction; then the wheel's pause ends.
    SimpleParameter other ("other", 0.0, 1.0, 0.0);
    host.history.beginNewTransaction ("other edit");
    other.setValue (1.0, &host.history);

    // The notch at the limit sent no change notice that could have started the timer. It has to
    // run all the same, or the burst would stay open and the next notch would join the transaction
    // of the other edit.
    ASSERT_TRUE (slider.isTimerRunning());
    slider.timerCallback();

    wheel (slider, 0.0f, -1.0f);
    EXPECT_EQ (host.history.getUndoDescription(), "change \"level\"");
    ASSERT_TRUE (host.history.undo());
    // The undo takes back only the notch from 100 to 99. The other parameter keeps its 1, which
    // shows that the two edits lie in separate transactions.
    EXPECT_EQ (level.getValue(), 100.0);
    EXPECT_EQ (other.getValue(), 1.0);
}

TEST_F (SliderFixture, WheelIgnoresEventsOfItsChildrenAndParametersWithOptions)
{
    auto child = std::make_unique<juce::Component>();
    slider.addAndMakeVisible (*child);
    // The last argument makes the child the component where the event began, as when the wheel
    // turns over it and the event is passed up.
    wheel (slider, 0.0f, 1.0f, 0, child.get());
    EXPECT_EQ (level.getValue(), 50.0);

    // This parameter is destroyed at the end of the test body, before the fixture's slider that
    // points to it. That works because the slider does not keep its parameter alive and notices
    // when it goes.
    OnOffParameter power ("power", false);
    slider.setParameter (&power);
    wheel (slider, 0.0f, 1.0f);
    EXPECT_EQ (power.getValue(), 0.0);
}

TEST (SliderLock, EveryEditHoldsTheLockFoundForTheSlider)
{
    // A LockSource above the slider gives its lock; without one the program-wide one serves.
    for (bool withLockSource : { true, false })
    {
        Host host;
        juce::Component plainParent;
        // Without a lock source the slider sits in a plain component, so its search upwards finds
        // nothing and it has to use the fallback lock.
        auto& parent = withLockSource ? static_cast<juce::Component&> (host) : plainParent;
        juce::CriticalSection& lock = withLockSource ? host.lock : LockSource::getFallbackLock();

        SimpleParameter level ("level", 0.0, 100.0, 50.0);
        OnOffParameter power ("power", false);
        ParameterSlider slider (&level, {}, false);
        parent.addAndMakeVisible (slider);
        slider.setBounds (0, 0, 200, 20);

        // Listens to both parameters, because the last edit in the list changes the slider over to
        // the switch.
        LockProbe probe (lock);
        level.addListener (&probe);
        power.addListener (&probe);

        // The order matters, since every edit must really change a value: the wheel goes from 50
        // to 51, the drag of 5 pixels to 52, ctrl back to the default 50, then 12 is typed and 77
        // set. The flip comes last because it leaves the slider on the other parameter.
        const std::vector<std::pair<const char*, std::function<void()>>> edits {
            { "wheel",       [&] { wheel (slider, 0.0f, 1.0f); } },
            { "drag",        [&] { Gesture g (slider, { 50, 10 }); g.dragBy (0, -5); g.release(); } },
            { "ctrl",        [&] { Gesture g (slider, { 50, 10 }); g.release (ctrl); } },
            { "typed",       [&] { slider.showEditor();
                                   slider.getCurrentTextEditor()->setText ("12");
                                   slider.textEditorReturnKeyPressed (*slider.getCurrentTextEditor()); } },
            { "all values",  [&] { slider.setAllValues (77.0); } },
            { "flip",        [&] { slider.setParameter (&power); Gesture g (slider, { 50, 10 }); g.release(); } },
        };

        for (auto& [name, edit] : edits)
        {
            const int before = probe.changes;
            edit();
            // Without this check an edit that changed nothing would pass the lock check, as both
            // counts would stay equal.
            EXPECT_GT (probe.changes, before) << name;
            EXPECT_EQ (probe.changesUnderLock, probe.changes) << name << (withLockSource ? " (lock source)" : " (fallback)");
        }

        // Brings back the parameter with a range, since a click on a switch has no position to
        // jump to. The press at 20 of 200 pixels then moves it from 77 to 10.
        slider.setParameter (&level);
        slider.setClickToPosition();
        const int before = probe.changes;
        Gesture press (slider, { 20, 10 });
        press.release();
        EXPECT_GT (probe.changes, before);
        EXPECT_EQ (probe.changesUnderLock, probe.changes) << "click to position";
    }
}

TEST_F (SliderFixture, DragsFollowThePressPointAndSubHalfPixelMovesChangeNothing)
{
    Gesture g (slider, { 100, 10 });

    for (float dy : { 0.4f, -0.4f, 0.5f, -0.5f })           // halves round to the even 0
    {
        g.dragBy (3, dy);
        EXPECT_EQ (level.getValue(), 50.0) << dy;
    }

    // The full range takes 500 pixels, so here one pixel is 100 / 500 = 0.2 and 10 pixels are 2.
    g.dragBy (0, -10);                                       // up raises: 10 px of 1/500
    EXPECT_DOUBLE_EQ (level.getValue(), 52.0);
    g.dragBy (0, -1.5f);                                     // 1.5 rounds to 2, from the press
    EXPECT_DOUBLE_EQ (level.getValue(), 50.4);
    // Counted from the press at 50, not from the 50.4 before: 25 pixels down take off 5, which
    // gives 45.
    g.dragBy (0, 25);
    EXPECT_DOUBLE_EQ (level.getValue(), 45.0);
    g.dragBy (0, 0);
    EXPECT_DOUBLE_EQ (level.getValue(), 45.0);               // a 0 offset is no drag event
    g.dragBy (0, 0.3f);
    g.release();

    // The value does stay at 45, but the pointer is let go less than half a pixel from the press,
    // so the gesture counts as no drag and leaves no undo step.
    EXPECT_FALSE (host.history.canUndo());                   // released at the press point: nothing recorded

    Gesture fine (slider, { 100, 10 }, juce::ModifierKeys (left | shift));
    fine.dragBy (0, -10);
    // With shift a pixel is worth a tenth: 10 * 0.02 = 0.2 on top of the 45 left by the first
    // gesture.
    EXPECT_NEAR (level.getValue(), 45.2, 1e-9);
    fine.release();

    // A drag names its transaction with the parameter's name alone, while a wheel burst uses the
    // form with "change" in front.
    EXPECT_EQ (host.history.getUndoDescription(), "level");
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (level.getValue(), 45.0);
}

TEST_F (SliderFixture, CtrlReleaseSetsTheDefaultEvenAfterADrag)
{
    level.setValue (80.0, nullptr);
    Gesture g (slider, { 100, 10 });
    g.dragBy (0, -20);
    // 20 pixels up at 0.2 each add 4 to the 80 set before.
    EXPECT_DOUBLE_EQ (level.getValue(), 84.0);
    g.release (ctrl);

    EXPECT_EQ (level.getValue(), 50.0);
    EXPECT_EQ (host.history.getUndoDescription(), "level");
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (level.getValue(), 84.0);              // the step goes from the release value
    // The single step covers 84 to 50. The way from 80 to 84 was not recorded, so an undo cannot
    // return to 80.
    EXPECT_FALSE (host.history.canUndo());
}

TEST (SliderSwitch, EveryReleaseFlipsAnOnOffParameterAndDragsDoNotMoveIt)
{
    Host host;
    OnOffParameter power ("power", false);
    ParameterSlider slider (&power, {}, false);
    host.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 24, 24);
    // Catches any menu that a right-button release might open. The list has to be empty at the
    // end, because on a switch both buttons flip.
    testing_support::ScriptedDialogs dialogs;

    struct Case { int button; float drag; };
    double expected = 0.0;

    // Five releases starting from 0 pass through 1, 0, 1, 0 and end at 1. Two of them follow a
    // real drag, which must neither move the value nor keep the release from flipping it.
    for (auto c : { Case { left, 0.0f }, { right, 0.0f }, { left, -30.0f }, { right, 40.0f }, { left, 0.0f } })
    {
        Gesture g (slider, { 12, 12 }, juce::ModifierKeys (c.button));
        g.dragBy (0, c.drag);
        EXPECT_EQ (power.getValue(), expected) << "the drag moved it";
        g.release();
        expected = 1.0 - expected;
        EXPECT_EQ (power.getValue(), expected);
    }

    EXPECT_TRUE (dialogs.menusShown.isEmpty());
    wheel (slider, 0.0f, 1.0f);
    EXPECT_EQ (power.getValue(), expected);

    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (power.getValue(), 1.0 - expected);
    // One flip has been undone, and the step now on top is the flip before it. So each release
    // made a transaction of its own.
    EXPECT_EQ (host.history.getUndoDescription(), "power");
}

TEST_F (SliderFixture, ClickToPositionJumpsWithoutRecordingAndTheDragAfterIsRecorded)
{
    slider.setClickToPosition();

    Gesture click (slider, { 50, 10 });                      // a quarter of 200 px
    EXPECT_DOUBLE_EQ (level.getValue(), 25.0);
    click.release();
    EXPECT_FALSE (host.history.canUndo());

    Gesture g (slider, { 150, 10 });
    EXPECT_DOUBLE_EQ (level.getValue(), 75.0);
    g.dragBy (0, -10);
    // The drag goes on from the value the press jumped to: 75 plus 10 pixels of 0.2 is 77. The
    // undo step therefore begins at 75 and not at the 25 from the click before.
    EXPECT_DOUBLE_EQ (level.getValue(), 77.0);
    g.release();

    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 1);
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (level.getValue(), 75.0);
    EXPECT_FALSE (host.history.canUndo());
}

TEST_F (SliderFixture, ClickToPositionGivesTheEndsThemselvesNearEachEnd)
{
    slider.setClickToPosition();

    // The slider is 200 x 20: the outermost 5 pixels of each end give the end.
    struct Case { float x; double value; };

    // Between the end zones the value follows the position: 6 of 200 pixels is 3 and 194 is 97. At
    // 4.9 the position alone would give 2.45, but the zone makes it 0, and 195.5 gives 100 instead
    // of 97.75.
    for (auto c : { Case { 0.0f, 0.0 }, Case { 2.0f, 0.0 }, Case { 4.9f, 0.0 }, Case { 6.0f, 3.0 },
                    Case { 100.0f, 50.0 }, Case { 194.0f, 97.0 }, Case { 195.5f, 100.0 }, Case { 199.0f, 100.0 } })
    {
        Gesture click (slider, { c.x, 10 });
        EXPECT_DOUBLE_EQ (level.getValue(), c.value) << c.x;
        click.release();
    }
}

TEST_F (SliderFixture, RightClickOpensTheMenuThroughTheDialogServiceAndAPlainClickNothing)
{
    testing_support::ScriptedDialogs dialogs;

    Gesture plain (slider, { 100, 10 });
    plain.release();
    EXPECT_TRUE (dialogs.menusShown.isEmpty());
    EXPECT_FALSE (host.history.canUndo());

    Gesture rightClick (slider, { 100, 10 }, juce::ModifierKeys (right));
    rightClick.dragBy (0.3f, 0.2f);                          // less than half a pixel away
    rightClick.release();
    EXPECT_EQ (dialogs.menusShown.size(), 1);

    Gesture rightDrag (slider, { 100, 10 }, juce::ModifierKeys (right));
    // Five pixels are well over the half pixel that still counts as a click, so the right button
    // is taken as dragging.
    rightDrag.dragBy (0, -5);
    rightDrag.release();
    EXPECT_EQ (dialogs.menusShown.size(), 1);                // a drag opens no menu

    // A parameter with options opens its menu on a plain click; the choice is one undo step.
    SteppedParameter cols ("cols", 3, 2);
    slider.setParameter (&cols);
    // The third option has id 3 and also value 3, so the choice moves the parameter from 2 to 3.
    dialogs.menuAnswers.push_back (3);
    Gesture click (slider, { 100, 10 });
    click.release();
    ASSERT_EQ (dialogs.menusShown.size(), 2);
    EXPECT_EQ (cols.getValue(), 3.0);
    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (cols.getValue(), 2.0);
}

TEST (SliderDoubleClick, WideSlidersTypeSquareAndUprightOnesAskTheHelpBar)
{
    // The last two fields are the expected result: whether the slider opens its own editor, and
    // how often it asks the host to edit in the help bar instead.
    struct Case { int w, h, keys; bool options; bool editorOnSlider; int helpEdits; };

    // Only the slider that is wider than it is high opens its own editor. A square one counts as
    // too narrow, while shift or a parameter with options leads to no editing at all.
    for (auto c : { Case { 100, 20, 0, false, true, 0 }, { 20, 20, 0, false, false, 1 },
                    { 20, 100, 0, false, false, 1 }, { 100, 20, shift, false, false, 0 },
                    { 100, 20, 0, true, false, 0 } })
    {
        Host host;
        SimpleParameter level ("level", 0.0, 100.0, 50.0);
        SteppedParameter cols ("cols", 3, 2);
        ParameterSlider slider (c.options ? static_cast<Parameter*> (&cols) : &level, {}, false);
        host.addAndMakeVisible (slider);
        slider.setBounds (0, 0, c.w, c.h);

        const juce::Point<float> at (5, 5);
        slider.mouseDoubleClick (mouseEvent (slider, at, at, juce::ModifierKeys (left | c.keys), 2));

        EXPECT_EQ (slider.isBeingEdited(), c.editorOnSlider) << c.w << "x" << c.h << " keys " << c.keys;
        EXPECT_EQ (host.helpEdits, c.helpEdits) << c.w << "x" << c.h;

        if (slider.isBeingEdited())
        {
            EXPECT_EQ (slider.getCurrentTextEditor()->getText(), "50.00");    // opens on the value text
        }
    }
}

TEST_F (SliderFixture, TypedValuesAreReadByTheParameterAndRecorded)
{
    host.history.beginNewTransaction ("typing");

    struct Case { const char* text; double expected; };

    // The cases build on each other. Text that gives no finite number leaves the 42 typed before,
    // and numbers outside the range are moved to its nearer end, so 250 becomes 100 and -3.5
    // becomes 0.
    for (auto c : { Case { "42", 42.0 }, { "nan", 42.0 }, { "1e999", 42.0 }, { "250", 100.0 }, { "-3.5", 0.0 } })
    {
        slider.showEditor();
        auto* editor = slider.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (c.text);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));      // the editor tells the slider
        // The editor closes by way of the message loop, so the loop has to run before the value is
        // read and the next editor opened.
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! slider.isBeingEdited(); })) << c.text;
        EXPECT_EQ (level.getValue(), c.expected) << c.text;
    }

    // Five texts, but only 42, 250 and -3.5 change the value, and only changes are recorded. All
    // three lie in the transaction opened at the top, so one undo goes back to 50.
    EXPECT_EQ (host.history.getNumActionsInCurrentTransaction(), 3);
    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (level.getValue(), 50.0);
}

TEST (SliderPainting, BarsFillFromTheOriginUprightAndWide)
{
    auto* look = TarrowLook::getInstance();
    const juce::Colour base (0xff525150), accent = look->accentColour;

    DBParameter below ("vol", -48.0, 12.0, -24.0);               // origin 0 dB: o = 0.8, n = 0.4
    DBParameter above ("gain", -48.0, 12.0, 6.0);                // n = 0.9
    SimpleParameter plain ("plain", 0.0, 100.0, 25.0);           // no origin: o = 0

    struct Probe { int x, y; bool filled; };
    struct Case { Parameter* p; int w, h; std::vector<Probe> probes; };

    // A bar runs between origin and value. For the first parameter that is 0.4 to 0.8, so columns
    // 40 to 80 of a wide slider, and rows 20 to 60 of an upright one because it counts from the
    // bottom. The second fills 0.8 to 0.9, columns 80 to 90 or rows 10 to 20. The third has no
    // origin and fills from 0 to 0.25, columns 0 to 25 or rows 75 to 100. The probes lie just
    // inside and outside these edges.
    const std::vector<Case> cases {
        { &below, 20, 100, { { 10, 25, true }, { 10, 58, true }, { 10, 62, false }, { 10, 15, false }, { 10, 85, false } } },
        { &below, 100, 20, { { 42, 10, true }, { 78, 10, true }, { 38, 10, false }, { 90, 10, false }, { 20, 10, false } } },
        { &above, 20, 100, { { 10, 12, true }, { 10, 18, true }, { 10, 8, false }, { 10, 30, false } } },
        { &above, 100, 20, { { 82, 10, true }, { 88, 10, true }, { 92, 10, false }, { 70, 10, false } } },
        { &plain, 20, 100, { { 10, 80, true }, { 10, 97, true }, { 10, 70, false } } },
        { &plain, 100, 20, { { 3, 10, true }, { 22, 10, true }, { 28, 10, false } } },
    };

    for (auto& c : cases)
    {
        ParameterSlider slider (c.p, " ", false);                // a blank caption: bars only
        slider.setBounds (0, 0, c.w, c.h);
        slider.timerCallback();                                  // the value text is no longer shown
        const auto image = paintOf (slider);

        for (auto& probe : c.probes)
            EXPECT_EQ (nearer (image, probe.x, probe.y, accent, base), probe.filled)
                << c.p->getName() << " " << c.w << "x" << c.h << " at " << probe.x << "," << probe.y;
    }

    // The origin line: row 20 of the upright slider, column 80 of the wide one, full length.
    ParameterSlider upright (&above, " ", false), wide (&below, " ", false);
    upright.setBounds (0, 0, 20, 100);
    wide.setBounds (0, 0, 100, 20);
    upright.timerCallback();
    wide.timerCallback();
    const auto u = paintOf (upright), h = paintOf (wide);
    EXPECT_TRUE (nearer (u, 0, 20, accent, base));
    // Row 22 here and column 82 below are past both the bar and the line, which shows that the
    // line is thin and sits right at the origin.
    EXPECT_FALSE (nearer (u, 0, 22, accent, base));
    EXPECT_TRUE (nearer (h, 80, 0, accent, base));
    EXPECT_FALSE (nearer (h, 82, 0, accent, base));
}

TEST (SliderPainting, IconsTextsAndTheValueDisplay)
{
    addSquareIcon ("bee");
    const juce::Colour base (0xff525150), white (juce::Colours::white), accent = TarrowLook::getInstance()->accentColour;

    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    // The last argument is text mode: the second slider shows the value text all the time, the
    // first only for a while after a change.
    ParameterSlider plain (&level, {}, false), texts (&level, {}, true);

    // Without an icon the display name shows, the value text only after a change for 500 ms.
    plain.timerCallback();
    EXPECT_EQ (plain.getTextToShow(), "level");
    level.setValue (60.0, nullptr);
    level.dispatchPendingMessages();
    EXPECT_TRUE (plain.isShowingChange());
    EXPECT_EQ (plain.getTextToShow(), "60.00");
    plain.timerCallback();
    EXPECT_EQ (plain.getTextToShow(), "level");
    EXPECT_EQ (texts.getTextToShow(), "60.00");

    // With an icon: drawn in place of the text, never in text mode.
    level.setIconName ("bee");
    level.dispatchPendingMessages();

    for (auto* s : { &plain, &texts })
    {
        s->setBounds (0, 0, 100, 40);
        EXPECT_EQ (s->getIconName(), "bee");
        const auto image = paintOf (*s);
        // The pixel (40, 7) is covered by the icon when one is drawn but not by the text, so it is
        // white only for the slider that is not in text mode.
        EXPECT_EQ (nearer (image, 40, 7, white, base), s == &plain) << (s == &plain ? "icon" : "text mode");
    }

    // A switch draws no bar and shows its icon in the accent colour while on.
    OnOffParameter power ("power", true);
    power.setIconName ("bee");
    ParameterSlider sw (&power, {}, false);
    sw.setBounds (0, 0, 100, 40);
    EXPECT_TRUE (nearer (paintOf (sw), 40, 7, accent, white));
    // A switch that is on stands at the top of its range, so a bar would cover this pixel if one
    // were drawn.
    EXPECT_FALSE (nearer (paintOf (sw), 5, 20, accent, base));
    power.setValue (0.0, nullptr);
    power.dispatchPendingMessages();
    EXPECT_TRUE (nearer (paintOf (sw), 40, 7, white, accent));

    // Parameters that differ show the display name.
    SimpleParameter a ("a", 0.0, 1.0, 0.0);
    ParameterSlider several (&a, "both", true);
    EXPECT_EQ (several.getTextToShow(), "0.00");
}

TEST_F (SliderFixture, HelpTooltipAndIds)
{
    SimpleParameter described ("cutOff", 0.0, 1.0, 0.5);
    described.setDescription ("the corner frequency");
    ParameterSlider s (&described, {}, false);
    EXPECT_EQ (s.getTooltip(), "the corner frequency");
    EXPECT_EQ (s.getComponentID(), "CutOff");

    const juce::Point<float> at (5, 5);
    slider.mouseEnter (mouseEvent (slider, at, at, {}));
    EXPECT_TRUE (host.isTimerRunning());
    EXPECT_EQ (host.getTimerInterval(), 500);
    // The host, not the slider, runs the delay. The slider only starts it on entering and stops it
    // on leaving, and calling the callback by hand stands for the 500 ms having passed.
    host.timerCallback();
    ASSERT_EQ (host.helpShown.size(), 1);
    EXPECT_EQ (host.helpShown[0], &slider);

    slider.mouseEnter (mouseEvent (slider, at, at, {}));
    slider.mouseExit (mouseEvent (slider, at, at, {}));
    EXPECT_FALSE (host.isTimerRunning());
    host.timerCallback();
    EXPECT_EQ (host.helpShown.size(), 1);                   // left before the delay: nothing

    Gesture press (slider, at);                              // a press shows it at once
    // Building the gesture already presses the mouse, so the second entry is there before the
    // release.
    EXPECT_EQ (host.helpShown.size(), 2);
    press.release();

    std::unique_ptr<juce::Component> help (slider.createHelpComponent());
    auto* row = dynamic_cast<ParameterAnalyzer*> (help.get());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getParameter(), &level);
}

TEST_F (SliderFixture, PressListenersHearPressAndRelease)
{
    struct Recorder : ParameterPressListener
    {
        // The log is kept by reference and shared by all recorders, so it shows the order in which
        // they are called.
        explicit Recorder (juce::StringArray& l, juce::String n) : log (l), name (n) {}
        void parameterPressed (Parameter* p, const juce::MouseEvent&) override  { log.add (name + " pressed " + p->getName()); }
        void parameterReleased (Parameter* p, const juce::MouseEvent&) override { log.add (name + " released " + p->getName()); }
        juce::StringArray& log;
        juce::String name;
    };

    juce::StringArray log;
    Recorder first (log, "first"), second (log, "second");
    level.addPressListener (&first);
    level.addPressListener (&second);
    // Adding a listener a second time must not make it hear each event twice: the expected log has
    // "first" once for each event, after "second".
    level.addPressListener (&first);

    {
        // Destroyed at the end of this block without being removed. The parameter has to drop it
        // by itself, so "gone" is missing from the log.
        auto gone = std::make_unique<Recorder> (log, "gone");
        level.addPressListener (gone.get());
    }

    Gesture g (slider, { 10, 10 });
    g.release();

    EXPECT_EQ (log.joinIntoString (";"),
               "second pressed level;first pressed level;second released level;first released level");
}

TEST (SliderLifetime, NothingHappensOnceTheParameterIsGone)
{
    Host host;
    testing_support::ScriptedDialogs dialogs;
    auto level = std::make_unique<SimpleParameter> ("level", 0.0, 100.0, 50.0);
    ParameterSlider slider (level.get(), {}, false);
    host.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 100, 20);
    // The slider stays in place with its parameter gone, and every kind of input below, as well as
    // the timer and painting, has to find null and do nothing.
    level.reset();

    const juce::Point<float> at (5, 5);
    slider.mouseEnter (mouseEvent (slider, at, at, {}));
    Gesture g (slider, at, juce::ModifierKeys (right));
    g.dragBy (0, -10);
    g.release (ctrl);
    slider.mouseDoubleClick (mouseEvent (slider, at, at, juce::ModifierKeys (left), 2));
    wheel (slider, 0.0f, 1.0f);
    slider.mouseExit (mouseEvent (slider, at, at, {}));
    slider.timerCallback();
    paintOf (slider);

    EXPECT_EQ (slider.getParameter(), nullptr);
    EXPECT_TRUE (dialogs.menusShown.isEmpty());
    EXPECT_FALSE (host.history.canUndo());
}

TEST (SliderState, ReadOnlyAndDisabledParameters)
{
    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    // Both states are set before the slider exists, so it has to read them while it is being built
    // and cannot wait for a change message.
    level.setReadOnly (true);
    level.setEnabled (false);
    ParameterSlider slider (&level, {}, false);

    bool clicks = true, childClicks = true;
    slider.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (slider.isEnabled());
}

TEST (SliderPainting, PictureOfSlidersInTheirStates)
{
    addSquareIcon ("bee");
    Host host;
    host.setSize (430, 130);

    DBParameter below ("vol", -48.0, 12.0, -24.0), above ("gain", -48.0, 12.0, 6.0);
    SimpleParameter plain ("level", 0.0, 100.0, 25.0), disabled ("off", 0.0, 1.0, 0.7), changedOne ("freq", 0.0, 100.0, 40.0);
    OnOffParameter on ("listen", true), off ("random", false);
    on.setIconName ("bee");
    off.setIconName ("bee");
    disabled.setEnabled (false);

    // Declared after the host and the parameters, so the sliders are destroyed before either of
    // them.
    juce::OwnedArray<ParameterSlider> sliders;
    auto add = [&] (Parameter* p, juce::Rectangle<int> bounds, bool textMode)
    {
        auto* s = sliders.add (new ParameterSlider (p, {}, textMode));
        host.addAndMakeVisible (s);
        s->setBounds (bounds);
        // Ends the time in which a new slider shows its value text, so the picture has the resting
        // state.
        s->timerCallback();
        return s;
    };

    add (&below, { 10, 10, 24, 110 }, false);
    add (&above, { 44, 10, 24, 110 }, false);
    add (&plain, { 78, 10, 24, 110 }, false);
    add (&below, { 120, 10, 140, 24 }, false);
    add (&above, { 120, 44, 140, 24 }, true);
    add (&plain, { 120, 78, 140, 24 }, true);
    add (&on, { 280, 10, 30, 30 }, false);
    add (&off, { 320, 10, 30, 30 }, false);
    add (&disabled, { 280, 60, 140, 24 }, true);
    add (&changedOne, { 280, 96, 140, 24 }, false);

    // Changed after its slider was built and followed by no timer callback, so this is the one
    // slider in the picture that shows a fresh change.
    changedOne.setValue (80.0, nullptr);
    changedOne.dispatchPendingMessages();                     // shows its value for 500 ms

    const auto image = paintOf (host);
    savePng (image, "parameter-sliders.png");
    savePng (image.rescaled (image.getWidth() * 3, image.getHeight() * 3, juce::Graphics::lowResamplingQuality),
             "parameter-sliders-x3.png");
    EXPECT_TRUE (outputFolder().getChildFile ("parameter-sliders.png").existsAsFile());
}
