/*
 * Builds a parameter limited to 0 and 1 whose options supply the displayed texts.
 */
#include "OnOffParameter.h"

OnOffParameter::OnOffParameter (const juce::String& parameterName, bool on)
    : SimpleParameter (parameterName, 0.0, 1.0, on ? 1.0 : 0.0)
{
    addOption (new ParameterOption ("off", 0.0));
    addOption (new ParameterOption ("on", 1.0));
}

OnOffParameter::~OnOffParameter() = default;
