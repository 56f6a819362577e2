/*
 * Proves that parameter values survive being stored, read back and undone. One shared table
 * supplies a factory and a changed value for a range of parameter kinds. The round trips build two
 * parameters from the same factory, change one, write it to XML text and read that text into the
 * other, which until then holds the default. The undo tests run the same table through a history,
 * and the integer tests feed awkward stored numbers straight into the reader.
 */
#include "ParameterTestSupport.h"
#include "ParameterList.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"
#include "SteppedParameter.h"
#include "DBParameter.h"
#include "TunParameter.h"
#include <functional>
#include <limits>

using namespace parameter_testing;

namespace
{
    using Maker = std::function<std::unique_ptr<SimpleParameter>()>;

    /** One parameter of each kind the program creates, with a value other than its default. */
    struct KindCase
    {
        const char* name;
        // A factory rather than an instance, so that a test can have several independent
        // parameters of the same kind, all starting from the default.
        Maker make;
        // The tests expect exactly this number back, so for on/off and stepped parameters it has
        // to be whole. Were it equal to the default, setValue would change nothing and no undo
        // step would be recorded.
        double changed;      // a value within the limits, not the default
    };

    std::vector<KindCase> everyKind()
    {
        return {
            { "helpDelay", [] { return std::make_unique<SimpleParameter> ("helpDelay", 0, 2, 0.2); }, 1.7 },
            { "quality",   [] { return std::make_unique<SimpleParameter> ("quality", 0, 1, 0); },     0.2 },
            { "power",     [] { return std::make_unique<OnOffParameter> ("power", true); },           0.0 },
            { "openGL",    [] { return std::make_unique<OnOffParameter> ("openGL", false); },         1.0 },
            { "cols",      [] { return std::make_unique<SteppedParameter> ("cols", 3, 2); },          3.0 },
            { "rows",      [] { return std::make_unique<SteppedParameter> ("rows", 50, 15); },        40.0 },
            { "vol",       [] { return std::make_unique<DBParameter> ("vol", -48, 12, -6); },         3.3 },
            { "tun",       [] { return std::make_unique<TunParameter>(); },                           -12.0 },
        };
    }
}

//==============================================================================
TEST (ParameterIntegers, WholeNumbersWithinTheLimitsEvenWithTheClampOff)
{
    // A whole-number parameter without options rounds in its value application; a value
    // read from the list form (clamp off) must still end up a whole number within the limits.
    struct Case { const char* stored; double expected; };
    // Ties go to the even neighbour (2.5 gives 2, 3.5 gives 4) and finite numbers outside 0 to 10
    // end at the nearer limit. 2147483648 is one more than a 32-bit int can hold, so it shows that
    // rounding does not pass through one. Text that reads as nan or infinity leaves the default of
    // 5.
    const Case cases[] = {
        { "2.5", 2.0 }, { "3.5", 4.0 }, { "4.49", 4.0 }, { "7", 7.0 },
        { "12", 10.0 }, { "-3", 0.0 }, { "1e300", 10.0 }, { "-1e300", 0.0 },
        { "2147483648", 10.0 }, { "nan", 5.0 }, { "inf", 5.0 },
    };

    for (const auto& c : cases)
    {
        // A new parameter for each case, so the 5 expected for "nan" and "inf" is the untouched
        // default and not a leftover.
        SimpleParameter steps ("steps", 0, 10, 5);
        steps.makeInteger();
        juce::XmlElement e ("parameter");
        e.setAttribute ("name", "steps");
        e.setAttribute ("value", c.stored);
        // The parameter element itself is passed here, while the round trips below pass its
        // parent; the reader has to accept both.
        steps.restoreFromParameterXml (e, 0, nullptr, {});

        EXPECT_EQ (steps.getValue(), c.expected) << c.stored;
        EXPECT_EQ (steps.getProcessingValue(), (float) c.expected) << c.stored;
    }
}

TEST (ParameterIntegers, SettingRoundsTiesToEven)
{
    SimpleParameter steps ("steps", -10, 10, 0);
    steps.makeInteger();

    struct Case { double set, stored; };
    const Case cases[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -2.5, -2 }, { 9.7, 10 }, { 30, 10 } };

    for (const auto& c : cases)
    {
        // None of the expected results is 5, so a set that did nothing would show up as a failure.
        steps.setValue (5.0, nullptr);
        steps.setValue (c.set, nullptr);
        EXPECT_EQ (steps.getValue(), c.stored) << c.set;
    }
}

TEST (ParameterIntegers, OptionParametersReadOutOfRangeStayWithinTheirSteps)
{
    struct Case { const char* stored; double expected; };
    // The steps run from 1 to the count of 50, so 0 is raised to 1 and 51 lowered to 50.
    // -2147483649 lies just below the 32-bit range. No expected result equals the default of 15,
    // so an ignored read cannot pass.
    const Case cases[] = { { "0", 1.0 }, { "51", 50.0 }, { "-2147483649", 1.0 }, { "1e20", 50.0 }, { "16.5", 16.0 } };

    for (const auto& c : cases)
    {
        SteppedParameter rows ("rows", 50, 15);
        juce::XmlElement e ("parameter");
        e.setAttribute ("name", "rows");
        e.setAttribute ("value", c.stored);
        rows.restoreFromParameterXml (e, 0, nullptr, {});
        EXPECT_EQ (rows.getValue(), c.expected) << c.stored;
    }
}

//==============================================================================
TEST (ParameterKindsUndo, EveryKindUndoesAndRedoesAChangeWithAHistory)
{
    for (const auto& c : everyKind())
    {
        auto p = c.make();
        const double before = p->getValue();
        juce::UndoManager history;

        // Starting a transaction makes the action count below cover this one change.
        history.beginNewTransaction ("change");
        p->setValue (c.changed, &history);
        EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 1) << c.name;
        EXPECT_DOUBLE_EQ (p->getValue(), c.changed) << c.name;

        ASSERT_TRUE (history.undo()) << c.name;
        // Undo and redo may differ from the original in the last bits, hence the tolerance; the
        // direct set above is held to double equality.
        EXPECT_NEAR (p->getValue(), before, 1e-12) << c.name;

        ASSERT_TRUE (history.redo()) << c.name;
        EXPECT_NEAR (p->getValue(), c.changed, 1e-12) << c.name;
    }
}

TEST (ParameterKindsUndo, GainAndFactorFollowUndoAndRedo)
{
    // Gain and factor are derived from the value: -6 dB is 10^(-6/20), about 0.501, and 12
    // semitones are 2^(12/12) = 2.
    DBParameter vol ("vol", -48, 12, -6);
    TunParameter tun;
    juce::UndoManager history;

    // Both changes go into one transaction, so a single undo has to take both back.
    history.beginNewTransaction ("louder and higher");
    vol.setValue (0.0, &history);
    tun.setValue (12.0, &history);
    EXPECT_DOUBLE_EQ (vol.getGain(), 1.0);
    EXPECT_DOUBLE_EQ (tun.getFactor(), 2.0);

    // Restoring the value alone is not enough; the derived gain and factor have to be worked out
    // again on undo and on redo.
    ASSERT_TRUE (history.undo());
    EXPECT_NEAR (vol.getGain(), 0.5011872336272722, 1e-12);
    EXPECT_NEAR (tun.getFactor(), 1.0, 1e-12);

    ASSERT_TRUE (history.redo());
    EXPECT_NEAR (vol.getGain(), 1.0, 1e-12);
    EXPECT_NEAR (tun.getFactor(), 2.0, 1e-12);
}

//==============================================================================
TEST (ParameterKindsXml, EveryKindSurvivesTheListFormThroughText)
{
    for (const auto& c : everyKind())
    {
        // Still at its default when it reads, so agreement with the changed parameter can only
        // come from the stored text.
        auto out = c.make();
        auto in = c.make();
        out->setValue (c.changed, nullptr);

        juce::XmlElement root ("state");
        out->addToParameterXml (root, 0, {});
        // Going through text rather than handing over the element tree brings number formatting
        // into the test: a value such as 3.3 must be written with enough digits to compare equal
        // afterwards.
        auto reread = juce::parseXML (root.toString());
        ASSERT_NE (reread, nullptr) << c.name;

        in->restoreFromParameterXml (*reread, 0, nullptr, {});
        EXPECT_EQ (in->getValue(), out->getValue()) << c.name;
        EXPECT_EQ (in->getValueText(), out->getValueText()) << c.name;
        EXPECT_EQ (in->getProcessingValue(), out->getProcessingValue()) << c.name;
    }
}

TEST (ParameterKindsXml, EveryKindSurvivesTheXmlAbleFormThroughText)
{
    for (const auto& c : everyKind())
    {
        auto out = c.make();
        auto in = c.make();
        out->setValue (c.changed, nullptr);

        juce::XmlElement root ("state");
        out->addToParentXml (root, 0);
        auto reread = juce::parseXML (root.toString());
        ASSERT_NE (reread, nullptr) << c.name;

        // The element is named after the parameter in lower case, so "openGL" is stored under
        // "openglparameter".
        auto* own = reread->getChildByName (juce::String (c.name).toLowerCase() + "parameter");
        ASSERT_NE (own, nullptr) << c.name;
        EXPECT_EQ (own->getStringAttribute ("type"), "parameter") << c.name;
        // The modulations element is written even when there are none, and is then empty.
        ASSERT_NE (own->getChildByName ("modulations"), nullptr) << c.name;
        EXPECT_EQ (own->getChildByName ("modulations")->getNumChildElements(), 0) << c.name;

        in->restoreFromParentXml (*reread, 0, nullptr);
        EXPECT_EQ (in->getValue(), out->getValue()) << c.name;
        EXPECT_EQ (in->getName(), c.name) << c.name;
        EXPECT_EQ (in->getIdText(), out->getIdText()) << c.name;
    }
}

TEST (ParameterKindsXml, AListOfEveryKindRoundTripsInOneElement)
{
    // Fills a list in table order, so an index means the same kind in every list and in the table.
    // release() gives up the unique pointer's ownership and leaves the raw pointer with the list.
    auto fill = [] (ParameterList& list)
    {
        list.setName ("all");
        for (const auto& c : everyKind())
            list.addParameter (c.make().release());
    };

    ParameterList out, in;
    fill (out);
    fill (in);

    const auto kinds = everyKind();
    for (int i = 0; i < (int) kinds.size(); ++i)
        out.getParameter (i)->setValue (kinds[(size_t) i].changed, nullptr);

    juce::XmlElement root ("state");
    out.addToXml (root, 0);
    auto reread = juce::parseXML (root.toString());
    ASSERT_NE (reread, nullptr);

    // The children stand in reverse order, so a reader that paired them with the list by plain
    // position would offer the -12 of "tun" to "helpDelay".
    auto* group = reread->getChildByName ("parameters");
    ASSERT_NE (group, nullptr);
    ASSERT_EQ (group->getNumChildElements(), (int) kinds.size());
    EXPECT_EQ (group->getFirstChildElement()->getStringAttribute ("name"), "tun");   // last first

    // One transaction spans the whole load, so that one undo can take all of it back.
    juce::UndoManager history;
    history.beginNewTransaction ("load");
    in.restoreFromXml (*reread, 0, &history);

    for (int i = 0; i < (int) kinds.size(); ++i)
        EXPECT_EQ (in.getParameter (i)->getValue(), out.getParameter (i)->getValue()) << kinds[(size_t) i].name;

    // Every stored value differs from its default, so each parameter adds exactly one action.
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), (int) kinds.size());

    ASSERT_TRUE (history.undo());
    // A freshly filled list supplies the defaults to compare with, since the table does not hold
    // them.
    ParameterList defaults;
    fill (defaults);
    for (int i = 0; i < (int) kinds.size(); ++i)
        EXPECT_EQ (in.getParameter (i)->getValue(), defaults.getParameter (i)->getValue()) << kinds[(size_t) i].name;
}
