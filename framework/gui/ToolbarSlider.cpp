#include "ToolbarSlider.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "Parameter.h"

ToolbarSlider::ToolbarSlider (Parameter* p, const juce::String& captionText)
    : ParameterSlider (p, captionText, false),
      GrandelDragAndDropTarget (this)
{
}

ToolbarSlider::~ToolbarSlider() = default;

juce::Array<ModulationSource*> ToolbarSlider::findModulationSources (GrandelTreeItemDragAndDropComponent* payload)
{
    return payload != nullptr ? payload->getModulationSources() : juce::Array<ModulationSource*>();
}

bool ToolbarSlider::isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload)
{
    const auto sources = findModulationSources (payload);
    auto* p = getParameter();
    return p != nullptr && ! sources.isEmpty() && p->isModulatedByAny (sources, false);
}

void ToolbarSlider::payloadDropped (int, int, GrandelTreeItemDragAndDropComponent* payload)
{
    auto* history = MorvHistory::findForComponentAndBeginTransaction ("add modulation", this);

    if (auto* p = getParameter())
        p->connectSources (findModulationSources (payload), history);
}
