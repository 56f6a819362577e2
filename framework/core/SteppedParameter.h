#pragma once

#include "SimpleParameter.h"

/** The Roman numeral of n (1994 gives "MCMXCIV"); the empty text below 1. */
juce::String toRomanNumeral (int n);

/** Reads a Roman numeral (either case; non-standard forms such as "IIII" or "IC" are summed
    as written). Any other character fails with "bad roman format"; the empty text gives 0.
    On success value holds the number (limited to the int range). */
juce::Result fromRomanNumeral (const juce::String& text, int& value);

/** A whole-number parameter with the steps 1 to count, each an option named by its number;
    its converter shows the value as a Roman numeral, and typed text is read as a Roman
    numeral or else as a leading integer.

    @code
    SteppedParameter rows ("rows", 50, 15);
    const int n = (int) rows.getValue();
    @endcode
*/
class SteppedParameter : public SimpleParameter
{
public:
    SteppedParameter (const juce::String& parameterName, int count, int defaultStep);
    ~SteppedParameter() override;

    /** The value as a Roman numeral. */
    juce::String getTextForValue (Parameter* parameter) override;

    /** A Roman numeral, else the text's leading integer (0 when there is none). */
    double getValueForText (Parameter* parameter, const juce::String& text) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SteppedParameter)
};
