#pragma once

#include <JuceHeader.h>

class Parameter;

/** Told first after every value change of a parameter whose recalculator link points to it
    (Parameter::setRecalculator); a value smoother derives the per-block values from it.
    Called on the thread that sets the value (the message thread). */
class ParamaterRecalculator
{
public:
    virtual ~ParamaterRecalculator();

    /** The parameter's value has just changed. */
    virtual void recalculate (Parameter* changed) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParamaterRecalculator)
};
