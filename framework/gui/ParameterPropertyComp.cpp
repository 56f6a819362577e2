/*
 * Builds a row 20 pixels high around a slider in text mode; a null parameter gives an empty title
 * and no help key.
 */
#include "ParameterPropertyComp.h"
#include "Parameter.h"

ParameterPropertyComp::ParameterPropertyComp (Parameter* p)
    : juce::PropertyComponent (p != nullptr ? p->getTitle() : juce::String(), 20),
      slider (p, p != nullptr ? p->getTitle() : juce::String(), true)
{
    slider.setComponentID ({});
    addAndMakeVisible (slider);

    if (p != nullptr)
        setComponentID (p->getHelpKey());
}

ParameterPropertyComp::~ParameterPropertyComp() = default;
