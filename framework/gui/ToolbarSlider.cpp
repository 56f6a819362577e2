#include "ToolbarSlider.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "Parameter.h"

ToolbarSlider::ToolbarSlider (Parameter* p, const juce::String& captionText)
    : ParameterSlider (p, captionText, false)
{
}

ToolbarSlider::~ToolbarSlider() = default;

juce::Array<ModulationSource*> ToolbarSlider::findModulationSources (GrandelTreeItemDragAndDropComponent*)
{
    // The payload carries no objects yet, so no modulation source can be among them.
    return {};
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
