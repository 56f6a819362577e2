#pragma once

#include "ParameterSlider.h"

class GrandelTreeItemDragAndDropComponent;
class ModulationSource;

/** A parameter slider for toolbars and panels that also takes drops: modulation sources
    dropped on it are connected to its parameter, as one "add modulation" transaction.

    Callers pass an empty caption; the icon comes from the parameter or from setIcon.
*/
class ToolbarSlider : public ParameterSlider
{
public:
    /** A slider for parameter with text mode off. */
    ToolbarSlider (Parameter* parameter, const juce::String& caption);
    ~ToolbarSlider() override;

    /** True when the payload holds a modulation source that the shown parameter accepts. */
    virtual bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload);

    /** Connects the payload's modulation sources (last to first) to the shown parameter,
        in a new "add modulation" transaction of the history found for the slider. */
    virtual void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload);

private:
    static juce::Array<ModulationSource*> findModulationSources (GrandelTreeItemDragAndDropComponent* payload);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarSlider)
};
