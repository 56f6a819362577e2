/*
 * Mirrors one component's visibility into its saved state element: a visibility change writes
 * "visible", and the first hierarchy change that finds a UIStateSource reads it back, after which
 * the restored flag blocks further reads.
 */
#include "UIStateComponentManager.h"
#include "UIStateSource.h"

UIStateComponentManager::UIStateComponentManager (juce::Component* c)
    : managed (c)
{
    if (c != nullptr)
        c->addComponentListener (this);
}

UIStateComponentManager::~UIStateComponentManager()
{
    if (auto* c = managed.get())
        c->removeComponentListener (this);
}

void UIStateComponentManager::componentVisibilityChanged (juce::Component& component)
{
    // A component without an area is skipped, so hiding or showing it before its first layout does
    // not overwrite the saved value.
    if (component.getComponentID().isEmpty() || component.getWidth() <= 0 || component.getHeight() <= 0)
        return;

    if (auto* source = findUIStateSource (&component))
        if (auto* state = source->getStateElement (component.getComponentID()))
            state->setAttribute ("visible", component.isVisible() ? "1" : "0");
}

void UIStateComponentManager::componentParentHierarchyChanged (juce::Component& component)
{
    if (restored || component.getComponentID().isEmpty())
        return;

    if (auto* source = findUIStateSource (&component))
    {
        restored = true;

        if (auto* state = source->getStateElement (component.getComponentID()))
            component.setVisible (state->getBoolAttribute ("visible", component.isVisible()));
    }
}
