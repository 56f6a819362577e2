/*
 * Finds, or makes on demand, the saved state element for an id, and finds the state's owner by
 * walking up the parents.
 */
#include "UIStateSource.h"

juce::XmlElement* UIStateSource::getStateElement (const juce::String& id)
{
    auto* state = getUIStateXml();

    if (state == nullptr)
        return nullptr;

    if (auto* existing = state->getChildByAttribute ("id", id))
        return existing;

    // The parent element owns the new child, so callers must not delete the returned pointer.
    auto* made = state->createNewChildElement ("state");
    made->setAttribute ("id", id);
    return made;
}

UIStateSource* findUIStateSource (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* source = dynamic_cast<UIStateSource*> (c))
            return source;

    return nullptr;
}
