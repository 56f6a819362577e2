/*
 * Pins down how the parameter kinds round, limit, convert and display their values, and how far
 * one drag or wheel step moves them. Typed text is first turned into a raw number by the reader,
 * and setValue then applies rounding and limits, so several tests check the two stages separately.
 * Loops that test setValue often set a different value first, because setting an equal value has
 * no effect. The step tests cover the built-in fractions and then the table entries that replace
 * them.
 */
#include "ParameterTestSupport.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"
#include "SteppedParameter.h"
#include "DBParameter.h"
#include "TunParameter.h"

using namespace parameter_testing;

// The parameters of the program, with their owners' names, limits and icons, are checked on
// the assembled product (KestreloProductTest).

//==============================================================================
TEST (ParameterKinds, OnOffRoundsToItsTwoOptions)
{
    OnOffParameter p ("x", true);
    EXPECT_EQ (p.getValueText(), "on");
    EXPECT_EQ (p.getOptions()[0]->getName(), "off");
    EXPECT_EQ (p.getOptions()[1]->getName(), "on");

    struct Case { double set, stored; const char* text; };
    // 0.5 is a tie and goes to the even 0, while 0.6 goes to 1. 1.5 lies above the upper limit and
    // ends at 1.
    const Case cases[] = { { 0.4, 0, "off" }, { 0.5, 0, "off" }, { 0.6, 1, "on" }, { 1.5, 1, "on" } };

    for (const auto& c : cases)
    {
        // Starts from the opposite option, so the set that follows has to move the value: for an
        // expected 0 it begins at 1.
        p.setValue (c.stored == 0 ? 1.0 : 0.0, nullptr);
        p.setValue (c.set, nullptr);
        EXPECT_EQ (p.getValue(), c.stored) << c.set;
        EXPECT_EQ (p.getValueText(), c.text) << c.set;
    }
}

TEST (ParameterKinds, SteppedStoresWholeStepsWithinItsCount)
{
    SteppedParameter rows ("rows", 50, 15);
    EXPECT_TRUE (rows.isInteger());
    EXPECT_EQ (rows.getValueText(), "15");
    // The parameter serves as its own text converter here and writes Roman numerals, while
    // getValueText gives plain digits.
    EXPECT_EQ (rows.getTextForValue (&rows), "XV");

    struct Case { double set, stored; };
    // Both 15.5 and 16.5 give 16, because ties go to the even step. The lowest step is 1, so 0 is
    // raised to it.
    const Case cases[] = { { 15.5, 16 }, { 16.5, 16 }, { 70, 50 }, { 0, 1 }, { 33.2, 33 } };

    for (const auto& c : cases)
    {
        rows.setValue (20.0, nullptr);
        rows.setValue (c.set, nullptr);
        EXPECT_EQ (rows.getValue(), c.stored) << c.set;
        EXPECT_EQ (rows.getProcessingValue(), (float) c.stored) << c.set;
    }
}

TEST (RomanNumerals, Writing)
{
    struct Case { int n; const char* text; };
    // Zero and negative numbers have no numeral and give empty text. There is no cap at 3999: 4000
    // simply repeats M. 49 is built from XL and IX, not written as IL.
    const Case cases[] = { { 14, "XIV" }, { 1994, "MCMXCIV" }, { 0, "" }, { -5, "" }, { 4000, "MMMM" }, { 49, "XLIX" } };

    for (const auto& c : cases)
        EXPECT_EQ (toRomanNumeral (c.n), c.text) << c.n;
}

TEST (RomanNumerals, Reading)
{
    struct Case { const char* text; int value; };
    // Reading is more lenient than writing. A smaller letter before a larger one is subtracted
    // whatever the pair, so IC is 100 - 1 = 99 and VX is 10 - 5 = 5, and IIII adds up to 4. Empty
    // text succeeds with 0.
    const Case good[] = { { "XIV", 14 }, { "xiv", 14 }, { "MCMXCIV", 1994 }, { "IIII", 4 },
                          { "IC", 99 }, { "VX", 5 }, { "", 0 }, { "mmmm", 4000 } };

    for (const auto& c : good)
    {
        // -1 is none of the expected values, so even the empty text has to write its 0.
        int value = -1;
        const auto result = fromRomanNumeral (c.text, value);
        EXPECT_TRUE (result.wasOk()) << c.text;
        EXPECT_EQ (value, c.value) << c.text;
    }

    // A single character that is not a numeral letter fails the whole text, be it a digit, a space
    // or a trailing full stop.
    for (const char* bad : { "12", "X I", "abc", "XIV." })
    {
        int value = -1;
        const auto result = fromRomanNumeral (bad, value);
        EXPECT_TRUE (result.failed()) << bad;
        EXPECT_EQ (result.getErrorMessage(), "bad roman format") << bad;
    }
}

TEST (ParameterKinds, SteppedReadsRomanNumeralsThenIntegers)
{
    SteppedParameter rows ("rows", 50, 15);
    struct Case { const char* text; double value, stored; };
    // Text that fails as a Roman numeral is read as an integer, with leading spaces and trailing
    // words ignored. "abc" therefore reads as 0, which is stored as the lowest step, 1.
    const Case cases[] = {
        { "xiv", 14, 14 }, { "12", 12, 12 }, { "abc", 0, 1 }, { "  7 rows", 7, 7 },
        { "2147483648000", 2147483648000.0, 50 }, { "-3", -3, 1 },
    };

    for (const auto& c : cases)
    {
        // The reader returns the number without applying the limits: -3 comes back as -3 and
        // becomes 1 only in setValue. The large case does not fit into 32 bits and must still
        // arrive whole.
        const double v = rows.getValueForText (&rows, c.text);
        EXPECT_EQ (v, c.value) << c.text;
        rows.setValue (20.0, nullptr);
        rows.setValue (v, nullptr);
        EXPECT_EQ (rows.getValue(), c.stored) << c.text;
    }
}

TEST (ParameterKinds, DecibelGain)
{
    DBParameter vol ("vol", -48.0, 12.0, -6.0);
    EXPECT_DOUBLE_EQ (vol.getGain(), 0.5011872336272722);    // set by the constructor
    // For decibels the processing value is the linear gain, not the stored number.
    EXPECT_EQ (vol.getProcessingValue(), (float) vol.getGain());
    EXPECT_EQ (vol.getValueText(), "-6.00db");
    EXPECT_TRUE (vol.hasOrigin());
    // The origin is 0 dB, independent of the default of -6.
    EXPECT_EQ (vol.getOriginValue(), 0.0);
    EXPECT_FALSE (vol.getConnectionKindFlagA());
    EXPECT_FALSE (vol.getConnectionKindFlagB());

    vol.setValue (12.0, nullptr);
    // 12 dB is 10^(12/20), about 3.98.
    EXPECT_DOUBLE_EQ (vol.getGain(), 3.9810717055349722);
    EXPECT_FLOAT_EQ (vol.getProcessingValue(), 3.9810717f);

    // The unit after the number does not disturb the reading, so displayed text can be typed back
    // in.
    vol.setValue (vol.getValueForText (&vol, "-3db"), nullptr);
    EXPECT_EQ (vol.getValue(), -3.0);
    EXPECT_EQ (vol.getValueText(), "-3.00db");
}

TEST (ParameterKinds, TuningFactor)
{
    TunParameter tun;
    EXPECT_EQ (tun.getFactor(), 1.0);
    EXPECT_TRUE (tun.hasOrigin());

    struct Case { double semitones, factor; const char* text; };
    // The factor is 2^(semitones/12): 24 gives 4 and -12 gives 0.5. Each case differs from the one
    // before it, so each set takes effect.
    const Case cases[] = { { 12, 2.0, "12.00st" }, { -12, 0.5, "-12.00st" }, { 24, 4.0, "24.00st" }, { 0, 1.0, "0.00st" } };

    for (const auto& c : cases)
    {
        tun.setValue (c.semitones, nullptr);
        EXPECT_DOUBLE_EQ (tun.getFactor(), c.factor) << c.semitones;
        // Unlike the decibel kind, tuning keeps its processing value in semitones; the factor has
        // to be asked for separately.
        EXPECT_EQ (tun.getProcessingValue(), (float) c.semitones);
        EXPECT_EQ (tun.getValueText(), c.text);
        EXPECT_EQ (tun.getTextReader()->getValueForText (&tun, c.text), c.semitones) << "its own text reads back";
    }
}

TEST (ParameterKinds, TypedText)
{
    SimpleParameter unrated ("unrated", 0, 1, 0);
    unrated.addOption (new ParameterOption ("on", 1));
    unrated.addOption (new ParameterOption ("off", 0));

    SimpleParameter plain ("quality", 0, 1, 0.25);

    struct Case { Parameter* p; const char* text; double expected; };
    // Option names match regardless of case, and text that names no option gives 0 here. Without
    // options the leading number counts, so "0.75abc" reads as 0.75.
    const Case cases[] = {
        { &unrated, "ON", 1.0 }, { &unrated, "Off", 0.0 }, { &unrated, "maybe", 0.0 },
        { &plain, "0.5", 0.5 }, { &plain, "0.75abc", 0.75 }, { &plain, "abc", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.p->getTextReader()->getValueForText (c.p, c.text), c.expected) << c.text;

    // Text that reads as nan or infinity leaves the value alone.
    for (const char* text : { "nan", "inf", "-inf", "1e999" })
    {
        // 1e999 is too large for a double and reads as infinity. The 0.25 is still the default,
        // because the loop above only reads text and never sets it.
        plain.setValue (plain.getTextReader()->getValueForText (&plain, text), nullptr);
        EXPECT_EQ (plain.getValue(), 0.25) << text;
    }
}

//==============================================================================
TEST (ParameterSteps, FractionsWithEmptyTables)
{
    SimpleParameter unit ("quality", 0, 1, 0);
    SimpleParameter helpDelay ("helpDelay", 0, 2, 0.2);
    DBParameter vol ("vol", -48, 12, -6);
    TunParameter tun;

    using MK = juce::ModifierKeys;
    struct Case { SimpleParameter* p; int flags; bool wheel; double expected; };
    // A plain drag moves 0.002 of the range, and a fine modifier divides a step by 10. The wheel
    // fraction depends on the range: 1/60 of the 60 dB of "vol" is 1 dB, and 1/200 of the 2 units
    // of "helpDelay" is 0.01.
    const Case cases[] = {
        { &unit, MK::leftButtonModifier, false, 0.002 },
        { &unit, MK::leftButtonModifier | MK::shiftModifier, false, 0.0002 },
        { &unit, MK::leftButtonModifier | MK::altModifier, false, 0.0002 },
        { &vol, MK::leftButtonModifier, false, 0.002 },
        { &unit, 0, true, 0.01 },
        { &unit, MK::ctrlModifier, true, 0.001 },
        { &vol, 0, true, 1.0 / 60 },
        { &vol, MK::shiftModifier, true, 1.0 / 600 },
        { &tun, 0, true, 1.0 / 96 },
        { &helpDelay, 0, true, 1.0 / 200 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (c.p->getStepFraction (MK (c.flags), c.wheel), c.expected)
            << c.p->getName() << " flags " << c.flags << (c.wheel ? " wheel" : " drag");
}

TEST (ParameterSteps, TableEntriesApplyToExactlyTheirModifiers)
{
    SimpleParameter p ("quality", 0, 1, 0);

    juce::XmlElement parent ("state");
    auto* e = parent.createNewChildElement ("parameter");
    e->setAttribute ("name", "quality");
    e->setAttribute ("value", "0");
    auto* step = parent.createNewChildElement ("stepsize");
    // 16 is the flag value of the left mouse button in JUCE, so the entry stands for a left drag
    // without other modifiers.
    step->setAttribute ("flags", 16);
    step->setAttribute ("value", "100");
    // The parent is passed because the stepsize element is a sibling of the parameter element, not
    // its child.
    p.restoreFromParameterXml (parent, 0, nullptr, {});

    using MK = juce::ModifierKeys;
    // The entry holds a number of steps, so 100 gives a fraction of 1/100. With shift added the
    // flags no longer match, and the result is the built-in 0.002 / 10 rather than a tenth of the
    // entry.
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::leftButtonModifier), false), 0.01);
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::leftButtonModifier | MK::shiftModifier), false), 0.0002);
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::rightButtonModifier), false), 0.002);

    p.setWheelSteps (0, 50);
    p.setWheelSteps (MK::altModifier, 0);   // an entry of 0 counts as none
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK(), true), 1.0 / 50);
    // The wheel entry for no modifiers is also the base for fine steps: 1/50 divided by 10 gives
    // 1/500, where the built-in step would give 1/1000.
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::shiftModifier), true), 1.0 / 500);
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::altModifier), true), 1.0 / 500);

    p.setWheelSteps (MK::ctrlModifier, 20);
    EXPECT_DOUBLE_EQ (p.getStepFraction (MK (MK::ctrlModifier), true), 1.0 / 20);   // no × 10 for an entry
}
