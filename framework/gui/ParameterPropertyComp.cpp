#include "ParameterPropertyComp.h"
#include "Parameter.h"

ParameterPropertyComp::ParameterPropertyComp (Parameter* p)
    : juce::PropertyComponent (p != nullptr ? p->getTitle() : juce::String()),
      slider (p, p != nullptr ? p->getTitle() : juce::String(), true)
{
    addAndMakeVisible (slider);
}

ParameterPropertyComp::~ParameterPropertyComp() = default;
