#pragma once

#include <JuceHeader.h>

class Parameter;

/** The undo step of a change made by Parameter::setValue with a history or by a slider
    gesture: from the parameter's gesture start to a target, both normalised, so undo and
    redo restore the same position within the limits.

    Its first perform (inside Parameter::recordUndoStep, after the value is already set)
    changes nothing. The parameter is held weakly: once it is gone, perform and undo answer
    false. */
class ParameterChangeHistoryItem : public juce::UndoableAction
{
public:
    ParameterChangeHistoryItem (Parameter* parameter, double normalisedTarget);
    ~ParameterChangeHistoryItem() override;

    bool perform() override;
    bool undo() override;

private:
    double start = 0.0;
    double target = 0.0;
    juce::WeakReference<Parameter> parameter;
    bool skip = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterChangeHistoryItem)
};
