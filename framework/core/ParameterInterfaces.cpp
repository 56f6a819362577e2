#include "ParameterInterfaces.h"
#include "Parameter.h"

ParameterListener::~ParameterListener()
{
    // Leave every parameter that still calls this listener; each removal also shortens
    // listenedTo, so take the last one until none is left.
    while (! listenedTo.isEmpty())
        listenedTo.getLast()->removeListener (this);
}

ParameterTextConverter::~ParameterTextConverter()
{
    masterReference.clear();
}

juce::String ParameterTextConverter::getTextForValue (Parameter* parameter)
{
    return parameter != nullptr ? juce::String (parameter->getValue(), 2) : juce::String();
}

juce::String ParameterTextConverter::getNameText (Parameter* parameter)
{
    return parameter != nullptr ? parameter->getTitle() : juce::String();
}

ParameterTextReader::~ParameterTextReader()
{
    masterReference.clear();
}

ParameterPressListener::~ParameterPressListener()
{
    masterReference.clear();
}
