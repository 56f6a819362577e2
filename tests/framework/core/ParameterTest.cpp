/*
 * Checks the behaviour shared by the parameters: how a value is accepted, who is told about it,
 * how it is undone and how it is shown as text. A set that gets past the equality check is limited
 * and rounded, then reaches the recalculator, the dependants, the undo history and the listeners
 * in a fixed order. For a drag, the caller remembers the start, sets values without a history and
 * records one step at the end. Several tests destroy listeners or parameters midway, to hold the
 * links between them to each side's lifetime.
 */
#include "ParameterTestSupport.h"
#include "ModulationTestSupport.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"
#include "ParamaterRecalculator.h"
#include "DocTool.h"
#include "ParameterChangeHistoryItem.h"
#include <cmath>
#include <limits>

using namespace parameter_testing;

namespace
{
    /** A 0-to-10 parameter with two options, so that values are whole numbers. */
    std::unique_ptr<SimpleParameter> makeOptionParameter()
    {
        // The options sit only at the two ends, yet having options is enough to make the values in
        // between whole numbers too.
        auto p = std::make_unique<SimpleParameter> ("choice", 0.0, 10.0, 0.0);
        p->addOption (new ParameterOption ("none", 0.0));
        p->addOption (new ParameterOption ("all", 10.0));
        return p;
    }

    // Adds a fixed word to a log it shares with other helpers, so that their calls can be put in
    // one order. It keeps a reference, so the log must outlive it.
    struct LoggingRecalculator : ParamaterRecalculator
    {
        explicit LoggingRecalculator (std::vector<std::string>& l) : log (l) {}
        void recalculate (Parameter*) override  { log.push_back ("recalculator"); }
        std::vector<std::string>& log;
    };
}

//==============================================================================
TEST (ParameterValue, FirstSetValueTakesEffectEvenForTheDefault)
{
    // The constructor's setValue of the default replaced the marker value.
    SimpleParameter zero ("zero", 0.0, 1.0, 0.0);
    EXPECT_EQ (zero.getValue(), 0.0);
    EXPECT_EQ (zero.getProcessingValue(), 0.0f);

    // 3.25 has an exact float form, so the processing value can be compared without a tolerance.
    SimpleParameter other ("other", -5.0, 5.0, 3.25);
    EXPECT_EQ (other.getValue(), 3.25);
    EXPECT_EQ (other.getProcessingValue(), 3.25f);
}

TEST (ParameterValue, EqualValueChangesNothingAndTellsNobody)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.5);
    RecordingListener listener;
    // Attached after construction, so the constructor's own setValue is not counted.
    p.addListener (&listener);
    ChangeCounter changes (p);
    juce::UndoManager history;

    // An equal value stops before the listeners, the change message and the undo step, even though
    // a history is passed.
    p.setValue (0.5, &history);

    EXPECT_EQ (listener.calls, 0);
    EXPECT_EQ (changes.flush(), 0);
    EXPECT_FALSE (history.canUndo());
}

TEST (ParameterValue, ClampsToTheLimits)
{
    struct Case { double lo, hi, set, expected; };
    // The last case has equal limits, so 3 is the only value the parameter can take.
    const Case cases[] = {
        { 0.0, 2.0,  5.0, 2.0 },
        { 0.0, 2.0, -1.0, 0.0 },
        { 0.0, 2.0,  1.5, 1.5 },
        { -48.0, 12.0, 20.0, 12.0 },
        { 3.0, 3.0, 7.0, 3.0 },
    };

    for (const auto& c : cases)
    {
        SimpleParameter p ("p", c.lo, c.hi, c.lo);
        p.setValue (c.set, nullptr);
        EXPECT_EQ (p.getValue(), c.expected) << c.lo << ".." << c.hi << " set " << c.set;
    }
}

TEST (ParameterValue, NonFiniteValuesAreIgnored)
{
    SimpleParameter p ("p", 0.0, 2.0, 0.5);
    RecordingListener listener;
    p.addListener (&listener);

    // These are ignored rather than limited: infinity does not become the maximum of 2. NaN needs
    // its own check, because every ordering comparison with it is false and a plain clamp could
    // let it through.
    for (double bad : { std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity() })
    {
        p.setValue (bad, nullptr);
        EXPECT_EQ (p.getValue(), 0.5);
    }

    EXPECT_EQ (listener.calls, 0);
}

TEST (ParameterValue, OptionsRoundToNearestWholeNumberTiesToEven)
{
    auto p = makeOptionParameter();
    struct Case { double set, expected; };
    // Ties go to the even number (2.5 gives 2, 3.5 gives 4), and the limits hold as well, so 25
    // becomes 10.
    const Case cases[] = {
        { 0.5, 0.0 }, { 1.5, 2.0 }, { 2.5, 2.0 }, { 3.5, 4.0 }, { 4.4, 4.0 },
        { 4.6, 5.0 }, { 9.5, 10.0 }, { -0.5, 0.0 }, { 25.0, 10.0 },
    };

    for (const auto& c : cases)
    {
        p->setValue (7.0, nullptr);   // a different value first, so each case takes effect
        p->setValue (c.set, nullptr);
        EXPECT_EQ (p->getValue(), c.expected) << "set " << c.set;
    }
}

TEST (ParameterValue, RoundHalfToEven)
{
    struct Case { double in, out; };
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 and taking the floor would
    // wrongly give 1. 1e300 has to come back unchanged, which rules out a detour through an
    // integer type. For -0.5 a negative zero would pass too, since it compares equal to 0.
    const Case cases[] = {
        { 2.5, 2.0 }, { 3.5, 4.0 }, { -0.5, 0.0 }, { -1.5, -2.0 }, { -2.5, -2.0 },
        { 0.49999999999999994, 0.0 }, { 1.2, 1.0 }, { -1.2, -1.0 }, { 1e300, 1e300 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Parameter::roundHalfToEven (c.in), c.out) << c.in;
}

TEST (ParameterValue, RoundedResultEqualToTheOldValueStillNotifies)
{
    auto p = makeOptionParameter();
    p->setValue (1.0, nullptr);
    RecordingListener listener;
    p->addListener (&listener);
    ChangeCounter changes (*p);

    // The equality check looks at the value as given, before rounding. 1.2 differs from 1, so the
    // change goes ahead, is rounded back to 1 and is still announced.
    p->setValue (1.2, nullptr);

    EXPECT_EQ (p->getValue(), 1.0);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (changes.flush(), 1);
}

TEST (ParameterValue, OptionParametersStayWithinTheirLimitsWithTheClampOff)
{
    // The list form reads with the clamp off; options must still give whole numbers within
    // the limits, even for huge stored numbers.
    OnOffParameter p ("p", false);
    juce::XmlElement e ("parameter");
    e.setAttribute ("name", "p");

    for (const char* stored : { "7", "1e300", "-1e300", "2147483648" })
    {
        e.setAttribute ("value", stored);
        // Back to 0 before each read, so one case's result does not carry over into the next.
        p.setValue (0.0, nullptr);
        p.restoreFromParameterXml (e, 0, nullptr, {});
        EXPECT_TRUE (p.getValue() == 0.0 || p.getValue() == 1.0) << stored;
    }

    // The loop accepts either option; a huge positive number must land on the upper one.
    e.setAttribute ("value", "1e300");
    p.restoreFromParameterXml (e, 0, nullptr, {});
    EXPECT_EQ (p.getValue(), 1.0);
}

TEST (ParameterValue, NormalisedValue)
{
    SimpleParameter p ("p", -48.0, 12.0, -6.0);
    // (-6 + 48) / 60 = 0.7, and the other way round 0.25 * 60 - 48 = -33.
    EXPECT_DOUBLE_EQ (p.getNormalisedValue(), 0.7);

    p.setNormalisedValue (0.25);
    EXPECT_DOUBLE_EQ (p.getValue(), -33.0);

    SimpleParameter flat ("flat", 3.0, 3.0, 3.0);
    EXPECT_EQ (flat.getNormalisedValue(), 3.0);   // the maximum, not a division by zero
}

TEST (ParameterValue, DragOffsetStartsFromTheGestureStart)
{
    SimpleParameter p ("p", 0.0, 2.0, 1.0);
    // Drag offsets are measured from the value remembered here, so this has to come before the
    // first one.
    p.rememberGestureStart();
    juce::Component component;
    const auto event = makeMouseEvent (component);

    // The offset is multiplied by the step fraction and the range: 1 + 50 * 0.002 * 2 = 1.2.
    p.setFromDragOffset (50.0, event, 0.002);
    EXPECT_DOUBLE_EQ (p.getValue(), 1.2);

    p.setFromDragOffset (-50.0, event, 0.002);   // from the same start, not from 1.2
    EXPECT_DOUBLE_EQ (p.getValue(), 0.8);
}

//==============================================================================
TEST (ParameterNotifications, RunInTheOrderOfTheSteps)
{
    // One log for the recalculator, the dependants and the listeners, so that their order relative
    // to each other can be compared.
    std::vector<std::string> log;
    SimpleParameter p ("p", 0.0, 1.0, 0.2);
    LoggingRecalculator recalculator (log);
    p.setRecalculator (&recalculator);

    modulation_testing::FakeConnection first (nullptr, &p, 0), second (nullptr, &p, 1);
    first.onTargetValueChanged = [&] { log.push_back ("dependant 1"); };
    second.onTargetValueChanged = [&] { log.push_back ("dependant 2"); };
    p.addDependant (&first);
    p.addDependant (&second);

    juce::UndoManager history;
    RecordingListener a ("a", &log), b ("b", &log), c ("c", &log);
    p.addListener (&a);
    p.addListener (&b);
    p.addListener (&c);
    p.addListener (&a);   // once only

    bool undoStepBeforeListeners = false;
    // Looks at the history from inside the notification, which is the only moment that shows
    // whether the undo step already exists. It writes nothing to the log, so the expected list
    // does not mention it.
    struct Checker : ParameterListener
    {
        std::function<void()> f;
        void parameterChanged (Parameter*, juce::UndoManager*) override { f(); }
    } checker;
    checker.f = [&] { undoStepBeforeListeners = history.canUndo(); };
    p.addListener (&checker);

    p.setValue (0.8, &history);

    // Dependants are called last added first, listeners in the order they were added. "a" appears
    // once although it was added twice.
    const std::vector<std::string> expected { "recalculator", "dependant 2", "dependant 1", "a", "b", "c" };
    EXPECT_EQ (log, expected);
    EXPECT_TRUE (undoStepBeforeListeners);
    EXPECT_EQ (a.lastValue, 0.8);
    // The history is passed on to the listeners, so what they change in response can be recorded
    // in the same one.
    EXPECT_EQ (a.lastHistory, &history);
    EXPECT_EQ (a.calls, 1);
}

TEST (ParameterNotifications, ChangeMessagesCoalesce)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.0);
    ChangeCounter changes (p);

    // Listeners are called during each set, but change messages are delivered later, so three sets
    // leave one message waiting.
    p.setValue (0.1, nullptr);
    p.setValue (0.2, nullptr);
    p.setValue (0.3, nullptr);

    EXPECT_EQ (changes.flush(), 1);
}

TEST (ParameterNotifications, RemovedListenerIsNotCalled)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.0);
    RecordingListener listener;
    p.addListener (&listener);
    p.setValue (0.5, nullptr);
    p.removeListener (&listener);
    p.setValue (0.6, nullptr);

    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (p.getNumListeners(), 0);
}

TEST (ParameterNotifications, DestroyedListenerIsNeverCalled)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.0);
    std::vector<std::string> log;
    auto doomed = std::make_unique<RecordingListener> ("doomed", &log);
    RecordingListener survivor ("survivor", &log);
    p.addListener (doomed.get());
    p.addListener (&survivor);

    // The listener is destroyed without being removed first, so its own end has to break the link
    // to the parameter.
    doomed.reset();
    p.setValue (0.5, nullptr);

    EXPECT_EQ (log, std::vector<std::string> { "survivor" });
    EXPECT_EQ (p.getNumListeners(), 1);
}

TEST (ParameterNotifications, ListenerDeletedByAnEarlierListenerIsNotCalled)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.0);
    auto second = std::make_unique<RecordingListener>();

    // Deletes another listener while the parameter is still working through its list. A walk over
    // a plain copy of the pointers would go on to call the deleted object.
    struct Killer : ParameterListener
    {
        // Points to the test's own unique_ptr, so that resetting it also leaves that pointer null
        // for the check below.
        std::unique_ptr<RecordingListener>* victim = nullptr;
        void parameterChanged (Parameter*, juce::UndoManager*) override { victim->reset(); }
    } killer;
    killer.victim = &second;

    // Listeners run in the order they were added, so the killer must come first; otherwise its
    // victim would be called before it is deleted.
    p.addListener (&killer);
    p.addListener (second.get());
    p.setValue (0.5, nullptr);   // must not call the deleted listener

    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (p.getNumListeners(), 1);
}

TEST (ParameterNotifications, ListenerOutlivingItsParameterIsSafe)
{
    // Declared outside the block so that it outlives the first parameter. It must forget that
    // parameter when the block ends, or its destructor would reach into a dead object.
    RecordingListener listener;

    {
        SimpleParameter p ("p", 0.0, 1.0, 0.0);
        p.addListener (&listener);
    }

    SimpleParameter q ("q", 0.0, 1.0, 0.0);
    q.addListener (&listener);
    q.setValue (1.0, nullptr);
    EXPECT_EQ (listener.calls, 1);
}   // the listener's destructor leaves only q

TEST (ParameterNotifications, FollowerTakesTheLeadersValueAndLeavesWhenDestroyed)
{
    // A parameter is itself a listener and can follow another one. The follower starts at 0, so
    // the 0.3 seen right after adding it comes from the leader without any set.
    SimpleParameter leader ("leader", 0.0, 1.0, 0.3);

    {
        SimpleParameter follower ("follower", 0.0, 1.0, 0.0);
        leader.addListener (&follower);
        EXPECT_EQ (follower.getValue(), 0.3);      // at once

        leader.setValue (0.7, nullptr);
        EXPECT_EQ (follower.getValue(), 0.7);
        EXPECT_EQ (leader.getNumListeners(), 1);
    }

    EXPECT_EQ (leader.getNumListeners(), 0);
    leader.setValue (0.1, nullptr);               // must not reach the destroyed follower
}

//==============================================================================
TEST (ParameterUndo, SetValueWithAHistoryRecordsOneStep)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.2);
    RecordingListener listener;
    p.addListener (&listener);
    juce::UndoManager history;

    history.beginNewTransaction ("edit");
    p.setValue (0.8, &history);

    // The transaction was opened just before the set, so the count covers that set alone.
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1);
    EXPECT_EQ (listener.calls, 1);                 // the step's first perform changed nothing
    EXPECT_EQ (p.getValue(), 0.8);

    ASSERT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (p.getValue(), 0.2);
    ASSERT_TRUE (history.redo());
    EXPECT_DOUBLE_EQ (p.getValue(), 0.8);
}

TEST (ParameterUndo, StepsAreSkippedWhenNothingMovedOrUndoIsOff)
{
    juce::UndoManager history;

    SimpleParameter p ("p", 0.0, 1.0, 0.5);
    // recordUndoStep compares the current value with the one remembered here. The detour to 0.9
    // leaves no trace, because those sets are given no history and the value returns to 0.5.
    p.rememberGestureStart();
    p.setValue (0.9, nullptr);
    p.setValue (0.5, nullptr);       // a drag that ends where it began
    p.recordUndoStep (&history);
    EXPECT_FALSE (history.canUndo());

    p.recordUndoStep (nullptr);      // no history: nothing, no crash

    SimpleParameter quiet ("random", 0.0, 1.0, 0.0);
    // Turning undo off affects only the history; the value itself still changes.
    quiet.disableUndo();
    quiet.setValue (1.0, &history);
    EXPECT_EQ (quiet.getValue(), 1.0);
    EXPECT_FALSE (history.canUndo());
}

TEST (ParameterUndo, GestureRecordsOneStepForTheWholeDrag)
{
    SimpleParameter p ("p", -48.0, 12.0, 0.0);
    juce::UndoManager history;

    // The order for a drag: remember the start, set values without a history, then record once.
    // Passing the history to each set would leave four steps instead of one.
    p.rememberGestureStart();
    for (double v : { -1.0, -2.0, -3.0, -6.0 })
        p.setValue (v, nullptr);
    history.beginNewTransaction ("drag");
    p.recordUndoStep (&history);

    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1);
    // Undo goes back to the remembered 0, not to -3, the value before the last move.
    ASSERT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (p.getValue(), 0.0);
    ASSERT_TRUE (history.redo());
    EXPECT_DOUBLE_EQ (p.getValue(), -6.0);
}

TEST (ParameterUndo, StepOfADeletedParameterFails)
{
    juce::UndoManager history;
    auto p = std::make_unique<SimpleParameter> ("p", 0.0, 1.0, 0.2);
    p->setValue (0.8, &history);
    // The history still holds a step for the parameter destroyed here, so the step must be able to
    // tell that its target is gone.
    p.reset();

    history.undo();                     // the step fails, so the manager drops the history
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());

    auto q = std::make_unique<SimpleParameter> ("q", 0.0, 1.0, 0.2);
    q->rememberGestureStart();
    // Built by hand to see what perform and undo return, which the manager hides. The first
    // perform changes nothing because a recorded change has already been applied.
    ParameterChangeHistoryItem step (q.get(), 1.0);
    EXPECT_TRUE (step.perform());       // the first perform only marks the step as done
    EXPECT_EQ (q->getValue(), 0.2);
    // With the parameter gone, undo and perform must report failure rather than touch it.
    q.reset();
    EXPECT_FALSE (step.undo());
    EXPECT_FALSE (step.perform());
}

//==============================================================================
TEST (ParameterText, ValueTexts)
{
    struct Case { const char* what; std::function<std::unique_ptr<SimpleParameter>()> make; double value; const char* text; };

    using Options = std::vector<std::pair<const char*, double>>;
    // Returns a factory for the given options. The inner lambda keeps its own copy of them,
    // because the argument is gone by the time the factory runs.
    auto withOptions = [] (Options options)
    {
        return [options]
        {
            auto p = std::make_unique<SimpleParameter> ("p", 0.0, 10.0, 5.0);
            for (auto& o : options)
                p->addOption (new ParameterOption (o.first, o.second));
            return p;
        };
    };
    // The range reaches below zero so that -6 is stored as it is and not raised to the lower
    // limit.
    auto plain = [] { return std::make_unique<SimpleParameter> ("p", -10.0, 10.0, 5.0); };

    // With just off and on, a value matching neither reads as "on", while with three options an
    // unmatched value is shown as a number. If several options share a value, the last one names
    // it.
    const Case cases[] = {
        { "no options",             plain, 0.2, "0.20" },
        { "no options, negative",   plain, -6.0, "-6.00" },
        { "on/off, on",             withOptions (Options { { "on", 1 }, { "off", 0 } }), 1.0, "on" },
        { "on/off, off",            withOptions (Options { { "on", 1 }, { "off", 0 } }), 0.0, "off" },
        { "off/on, off",            withOptions (Options { { "off", 0 }, { "on", 1 } }), 0.0, "off" },
        { "off/on, on",             withOptions (Options { { "off", 0 }, { "on", 1 } }), 1.0, "on" },
        { "off/on, any other",      withOptions (Options { { "off", 0 }, { "on", 1 } }), 7.0, "on" },
        { "equal values: the last", withOptions (Options { { "a", 2 }, { "b", 2 }, { "c", 2 } }), 2.0, "c" },
        { "no option matches",      withOptions (Options { { "a", 1 }, { "b", 2 }, { "c", 3 } }), 7.0, "7.00" },
    };

    for (const auto& c : cases)
    {
        auto p = c.make();
        p->setValue (c.value, nullptr);
        EXPECT_EQ (p->getValueText(), c.text) << c.what;
    }
}

TEST (ParameterText, ConverterLinkAndIgnoredOptions)
{
    SimpleParameter p ("p", 0.0, 1.0, 0.2);
    EXPECT_EQ (p.getValueText(), "0.20");
    // Without a converter the text has three decimals instead of two.
    p.setTextConverter (nullptr);
    EXPECT_EQ (p.getValueText(), "0.200");

    OnOffParameter s ("s", true);
    // With its options ignored, the value is shown as a number even though it matches "on".
    s.setIgnoresOptions (true);
    EXPECT_EQ (s.getValueText(), "1.00");
}

TEST (ParameterText, SelectedOptionObject)
{
    SimpleParameter p ("p", 0.0, 10.0, 5.0);
    // Only the address of this variable matters; it stands for the object an option carries.
    int marker = 0;
    p.addOption (new ParameterOption ("a", 1.0));
    p.addOption (new ParameterOption ("b", 2.0));
    p.addOption (new ParameterOption ("c", 3.0));
    p.getOptions()[1]->setObject (&marker);
    p.getOptions()[1]->setIconName ("bee");

    // The default of 5 matches none of the options, so nothing is selected.
    EXPECT_EQ (p.findSelectedOption(), nullptr);
    // Finds the option by its object's address and takes over that option's value, so the text
    // becomes "b".
    p.setSelectedOptionObject (&marker);
    EXPECT_EQ (p.findSelectedOption(), p.getOptions()[1]);
    EXPECT_EQ (p.getValueText(), "b");
    EXPECT_EQ (p.getIconName(), "bee");     // no icon of its own: the option's

    p.setIconName ("own");
    EXPECT_EQ (p.getIconName(), "own");     // a SimpleParameter's own icon comes first
}

TEST (ParameterText, TitlesAndHelpKeys)
{
    OnOffParameter showHelp ("showHelp", false);
    // Without a key of its own, the parameter uses its name with the first letter in upper case.
    EXPECT_EQ (showHelp.getHelpKey(), "ShowHelp");
    EXPECT_EQ (showHelp.getTitle(), "showHelp");

    // The title comes from the help entry if there is one, then from the display name, then from
    // the plain name; the test climbs that order from the bottom.
    showHelp.setDisplayName ("help");
    EXPECT_EQ (showHelp.getTitle(), "help");

    DocTool::getInstance()->addEntry ("ShowHelp", "Show help texts", {});
    EXPECT_EQ (showHelp.getTitle(), "Show help texts");
    EXPECT_EQ (showHelp.getNameText (&showHelp), "Show help texts");
    // The help texts live in a single shared instance, so the entry is removed again to keep it
    // out of later tests.
    DocTool::getInstance()->clear();

    showHelp.setHelpKey ("Other");
    EXPECT_EQ (showHelp.getHelpKey(), "Other");
}

TEST (ParameterText, OptionMenuFlag)
{
    SimpleParameter plain ("p", 0.0, 1.0, 0.0);
    EXPECT_FALSE (plain.isOptionMenu());

    OnOffParameter s ("s", true);
    EXPECT_TRUE (s.isOptionMenu());
    // The flag can be switched off even for a kind that starts with it on.
    s.setOptionMenu (false);
    EXPECT_FALSE (s.isOptionMenu());
}

TEST (ParameterText, NameIsTheXmlPrefix)
{
    SimpleParameter p ("Gain", 0.0, 1.0, 0.0);
    // The tag is built from the name in lower case, while the type name does not depend on it.
    EXPECT_EQ (p.getTagName(), "gainparameter");
    EXPECT_EQ (p.getTypeName(), "parameter");

    ChangeCounter changes (p);
    // Renaming changes the tag the parameter is stored under, and it is announced with a change
    // message just as a new value is.
    p.setName ("quality");
    EXPECT_EQ (p.getTagName(), "qualityparameter");
    EXPECT_EQ (changes.flush(), 1);
}
