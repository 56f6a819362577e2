#pragma once

#include "SimpleParameter.h"

/** A switch from 0 to 1 with the two options "off" (0) and "on" (1), in that order; it
    shows "off" for 0 and "on" otherwise.

    @code
    OnOffParameter power ("power", true);
    power.setIconName ("power");
    const bool on = power.getValue() != 0.0;     // any thread
    @endcode
*/
class OnOffParameter : public SimpleParameter
{
public:
    OnOffParameter (const juce::String& parameterName, bool on);
    ~OnOffParameter() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffParameter)
};
