#pragma once

#include "ParameterInterfaces.h"

/** Shows a level parameter in percent and reads typed percent back: 0.5 is "50.00%", and
    "50%", "50" and " 50 %" all read as 0.5.

    @code
    PercentTextConverter percent;
    dryLevel.setTextConverter (&percent);
    dryLevel.setTextReader (&percent);
    @endcode
*/
class PercentTextConverter : public ParameterTextConverter,
                             public ParameterTextReader
{
public:
    PercentTextConverter() = default;
    ~PercentTextConverter() override;

    /** The value times 100 with two decimals, followed by "%". */
    static juce::String valueToPercentText (double value);

    /** Every "%" removed, the leading number of the rest (0 when the text starts with no
        number) divided by 100. Should reading fail, the parameter's current value (0 without
        a parameter). */
    static double percentTextToValue (Parameter* parameter, const juce::String& text);

    /** Makes this converter the parameter's text converter and text reader (held weakly). */
    void attachTo (Parameter& parameter);

    juce::String getTextForValue (Parameter* parameter) override;
    double getValueForText (Parameter* parameter, const juce::String& text) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercentTextConverter)
};
