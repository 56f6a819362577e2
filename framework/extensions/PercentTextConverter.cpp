/*
 * Converts between a level value and its percent text, as static helpers and as a parameter's
 * converter and reader, which both go through those helpers.
 */
#include "PercentTextConverter.h"
#include "Parameter.h"

PercentTextConverter::~PercentTextConverter() = default;

juce::String PercentTextConverter::valueToPercentText (double value)
{
    return juce::String (value * 100.0, 2) + "%";
}

double PercentTextConverter::percentTextToValue (Parameter* parameter, const juce::String& text)
{
    try
    {
        return text.removeCharacters ("%").getDoubleValue() / 100.0;
    }
    catch (...)
    {
        return parameter != nullptr ? parameter->getValue() : 0.0;
    }
}

void PercentTextConverter::attachTo (Parameter& parameter)
{
    // One object fills both roles, so the text shown reads back as the same value, to two
    // decimals: 0.125 gives "12.50%", which gives 0.125.
    parameter.setTextConverter (this);
    parameter.setTextReader (this);
}

juce::String PercentTextConverter::getTextForValue (Parameter* parameter)
{
    return valueToPercentText (parameter != nullptr ? parameter->getValue() : 0.0);
}

double PercentTextConverter::getValueForText (Parameter* parameter, const juce::String& text)
{
    return percentTextToValue (parameter, text);
}
