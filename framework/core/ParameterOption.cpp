/*
 * Builds one named parameter value; its icon name, object and handler start empty.
 */
#include "ParameterOption.h"

ParameterOption::ParameterOption (const juce::String& optionName, double v)
    : value (v)
{
    SimpleNamableObject::setName (optionName, false);
}

ParameterOption::~ParameterOption() = default;
