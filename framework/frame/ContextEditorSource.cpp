/*
 * Keeps an item's place in a context editor scene while it is attached, taken out and brought
 * back. Attaching finds the manager through the component's parents and adds the item to its
 * current scene. Leaving records in wasOnTop whether the item was on top, and restoring uses that
 * record once.
 */
#include "ContextEditorSource.h"

ContextEditorSource::~ContextEditorSource() = default;

ContextEditorManager* ContextEditorSource::findManagerAbove (juce::Component* component)
{
    // The first Source met ends the walk, even when its manager is null.
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr;
         c != nullptr; c = c->getParentComponent())
        if (auto* source = dynamic_cast<ContextEditorManager::Source*> (c))
            return source->getContextEditorManager();

    return nullptr;
}

void ContextEditorSource::attachToContextEditorAbove (juce::Component* component)
{
    auto* m = findManagerAbove (component);

    if (m == nullptr)
        return;

    manager = m;

    if (auto* current = m->getCurrentScene())
    {
        if (current != scene.get())
            scene = current;

        current->addSource (this);
    }
}

void ContextEditorSource::reattachToContextEditorAbove (juce::Component* component)
{
    if (auto* m = findManagerAbove (component))
    {
        if (m != manager.get())
            manager = m;

        if (auto* current = m->getCurrentScene())
            if (current != scene.get())
                scene = current;
    }

    // Also runs when no manager was found, then with the scene already held.
    restoreContextEditor();
}

void ContextEditorSource::leaveContextEditor()
{
    if (auto* s = scene.get())
    {
        // Has to be read while the item is still in the scene.
        wasOnTop = s->getTopSource() == this;
        s->removeSource (this);
    }
    else if (auto* m = manager.get())
    {
        wasOnTop = m->removeFromAllScenes (this);
    }
    else
    {
        wasOnTop = false;
    }
}

void ContextEditorSource::restoreContextEditor()
{
    if (wasOnTop)
        if (auto* s = scene.get())
            s->addSource (this);

    // Cleared even when the scene is gone, so a second restore adds nothing.
    wasOnTop = false;
}
