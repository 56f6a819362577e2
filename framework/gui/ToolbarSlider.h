#pragma once

#include "ParameterSlider.h"
#include "GrandelDragAndDropTarget.h"

class GrandelTreeItemDragAndDropComponent;
class ModulationSource;

/** A parameter slider for toolbars and panels that is also a drop target (on the slider
    itself, joining the drag container of the editor it sits in): modulation sources dragged
    onto it are connected to its parameter, as one "add modulation" transaction.

    Callers pass an empty caption; the icon comes from the parameter or from setIcon.
*/
class ToolbarSlider : public ParameterSlider,
                      public GrandelDragAndDropTarget
{
public:
    /** A slider for parameter with text mode off. */
    ToolbarSlider (Parameter* parameter, const juce::String& caption);
    ~ToolbarSlider() override;

    /** True when the payload holds a modulation source that the shown parameter accepts. */
    bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload) override;

    /** Connects the payload's modulation sources (last to first) to the shown parameter,
        in a new "add modulation" transaction of the history found for the slider. */
    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

private:
    static juce::Array<ModulationSource*> findModulationSources (GrandelTreeItemDragAndDropComponent* payload);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarSlider)
};
