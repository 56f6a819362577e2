#pragma once

#include <JuceHeader.h>

class Parameter;

/** The undo step of a value read from XML through a history: perform sets the new value,
    undo the value the parameter had when the action was made. The parameter is held
    weakly: once it is gone, perform and undo answer false. */
class UndoableParameterChange : public juce::UndoableAction
{
public:
    UndoableParameterChange (Parameter* parameter, double newValue);
    ~UndoableParameterChange() override;

    bool perform() override;
    bool undo() override;

private:
    double oldValue = 0.0;
    double newValue = 0.0;
    juce::WeakReference<Parameter> parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableParameterChange)
};
