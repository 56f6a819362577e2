#include "LayoutStore.h"
#include "LayoutSlotProvider.h"
#include "OverLayComponent.h"

LayoutStore::~LayoutStore()
{
    masterReference.clear();
    modalComponent.reset();
}

void LayoutStore::setSlot (const juce::String& slotName, juce::Component* component)
{
    overlays.set (slotName, juce::WeakReference<juce::Component> (component));
}

OverLayComponent* LayoutStore::getOverlay (const juce::String& slotName) const
{
    if (! overlays.contains (slotName))
        return nullptr;

    return dynamic_cast<OverLayComponent*> (overlays[slotName].get());
}

void LayoutStore::addProvider (LayoutSlotProvider* provider)
{
    if (provider != nullptr && modalOwner != nullptr && modalComponent != nullptr)
        modalComponent->addComponentListener (provider);   // a listener is never added twice
}

void LayoutStore::removeProvider (LayoutSlotProvider* provider)
{
    if (provider != nullptr && modalComponent != nullptr)
        modalComponent->removeComponentListener (provider);
}

void LayoutStore::setModalComponent (juce::Component* component)
{
    if (component != modalComponent.get())
        modalComponent.reset (component);
}

void LayoutStore::showIn (LayoutSlotProvider* provider)
{
    if (provider == nullptr)
        return;

    // Collected first: placing an overlay may lead to new registrations.
    juce::Array<std::pair<juce::String, juce::WeakReference<juce::Component>>> entries;

    for (juce::HashMap<juce::String, juce::WeakReference<juce::Component>>::Iterator i (overlays); i.next();)
        entries.add ({ i.getKey(), i.getValue() });

    for (auto& entry : entries)
        if (auto* overlay = dynamic_cast<OverLayComponent*> (entry.second.get()))
            if (provider->getSlotComponent (entry.first) != nullptr)
                provider->placeOverlay (overlay, entry.first);

    if (auto* modal = modalComponent.get())
    {
        modal->addComponentListener (provider);

        auto& backdrop = provider->getModalBackdrop();
        backdrop.addAndMakeVisible (modal);
        backdrop.resized();
        backdrop.fadeIn();
    }
}
