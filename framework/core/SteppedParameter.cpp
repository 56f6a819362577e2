/*
 * Converts between integers and Roman numerals and builds a stepped parameter on top of that. The
 * parameter shows its value as a numeral and reads typed text first as a numeral, then as decimal
 * digits.
 */
#include "SteppedParameter.h"
#include <cmath>
#include <limits>

juce::String toRomanNumeral (int n)
{
    // The pairs must stay in descending order, with the subtractive forms among them, because the
    // loop takes the largest that fits. 1994 gives M (994 left), CM (94), XC (4) and IV.
    static const struct { int number; const char* letters; } pairs[] =
    {
        { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" },
        { 50, "L" }, { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" }
    };

    juce::String result;

    for (const auto& pair : pairs)
    {
        while (n >= pair.number)
        {
            result << pair.letters;
            n -= pair.number;
        }
    }

    return result;
}

juce::Result fromRomanNumeral (const juce::String& text, int& value)
{
    juce::Array<int> numbers;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
    {
        switch (*t)
        {
            case 'I': case 'i': numbers.add (1);    break;
            case 'V': case 'v': numbers.add (5);    break;
            case 'X': case 'x': numbers.add (10);   break;
            case 'L': case 'l': numbers.add (50);   break;
            case 'C': case 'c': numbers.add (100);  break;
            case 'D': case 'd': numbers.add (500);  break;
            case 'M': case 'm': numbers.add (1000); break;
            // Failing here leaves value as the caller set it.
            default:            return juce::Result::fail ("bad roman format");
        }
    }

    // The closing 0 gives the last numeral a right-hand neighbour that is never larger, so it is
    // always added.
    numbers.add (0);
    juce::int64 sum = 0;

    for (int i = 0; i + 1 < numbers.size(); ++i)
    {
        const int n = numbers.getUnchecked (i);
        // A numeral smaller than its right neighbour is subtracted: "IX" gives -1 + 10 = 9, and
        // "IIII" gives 4.
        sum += n >= numbers.getUnchecked (i + 1) ? n : -n;
    }

    value = (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                (juce::int64) std::numeric_limits<int>::max(), sum);
    return juce::Result::ok();
}

//==============================================================================
SteppedParameter::SteppedParameter (const juce::String& parameterName, int count, int defaultStep)
    : SimpleParameter (parameterName, 1.0, (double) count, (double) defaultStep)
{
    makeInteger();

    // Option names are decimal digits, not numerals; a count below 1 adds no options.
    for (int i = 1; i <= count; ++i)
        addOption (new ParameterOption (juce::String (i), (double) i));
}

SteppedParameter::~SteppedParameter() = default;

juce::String SteppedParameter::getTextForValue (Parameter* parameter)
{
    const double v = (parameter != nullptr ? parameter : this)->getValue();
    // The value is limited to the int range before the cast, and its fraction is cut off: 4.9
    // shows as "IV".
    const double truncated = std::trunc (juce::jlimit ((double) std::numeric_limits<int>::min(),
                                                       (double) std::numeric_limits<int>::max(), v));
    return toRomanNumeral ((int) truncated);
}

double SteppedParameter::getValueForText (Parameter*, const juce::String& text)
{
    int roman = 0;

    // Empty text succeeds as 0 and returns here. "12" fails on its first character and is read as
    // decimal 12 below.
    if (fromRomanNumeral (text, roman).wasOk())
        return (double) roman;

    return leadingInteger (text);
}
