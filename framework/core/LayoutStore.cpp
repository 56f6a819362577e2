/*
 * Keeps overlays and one modal component so that any slot provider can be filled from them.
 * Overlays are weak references looked up by slot name, while the modal component is deleted by the
 * store itself. A listener on the modal component catches deletion from outside and resets the
 * matching state. When a provider is shown, overlays are placed first, then the provider is
 * attached, and the modal component goes onto its backdrop last.
 */
#include "LayoutStore.h"
#include "LayoutSlotProvider.h"
#include "OverLayComponent.h"

/** Hears the deletion of the modal component, wherever it comes from. */
struct LayoutStore::ModalWatcher : public juce::ComponentListener
{
    explicit ModalWatcher (LayoutStore& s) : store (s) {}

    void componentBeingDeleted (juce::Component& component) override
    {
        store.modalComponentDeleted (component);
    }

    LayoutStore& store;
};

LayoutStore::LayoutStore()
    : modalWatcher (std::make_unique<ModalWatcher> (*this))
{
}

LayoutStore::~LayoutStore()
{
    // Weak references to the store must read null before the modal component goes, since its
    // deletion can run other code.
    masterReference.clear();
    deleteModalComponent();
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
    if (provider != nullptr && modalComponent != nullptr)
        provider->getModalBackdrop().watchModal (modalComponent);
}

void LayoutStore::removeProvider (LayoutSlotProvider* provider)
{
    if (provider != nullptr)
        provider->getModalBackdrop().watchModal (nullptr);
}

void LayoutStore::setModalComponent (juce::Component* component)
{
    if (component == modalComponent.getComponent())
        return;

    // Holds the old component until the function returns, so it is deleted only after the new one
    // is in place. Its listener is removed first, which keeps this deletion from reaching
    // modalComponentDeleted and clearing the new state. The owner and slot name are left as they
    // were.
    std::unique_ptr<juce::Component> previous (modalComponent.getComponent());

    if (previous != nullptr)
        previous->removeComponentListener (modalWatcher.get());

    modalComponent = component;

    if (component != nullptr)
        component->addComponentListener (modalWatcher.get());
}

void LayoutStore::deleteModalComponent()
{
    setModalComponent (nullptr);
}

void LayoutStore::modalComponentDeleted (juce::Component& component)
{
    // JUCE calls the listener before it clears weak references to the component, so the pointer
    // can still be compared here.
    if (&component != modalComponent.getComponent())
        return;

    // Deleted by someone else: nothing is open any more.
    modalComponent = nullptr;
    modalOwner = nullptr;
    modalSlotName.clear();
}

void LayoutStore::showIn (LayoutSlotProvider* provider)
{
    if (provider == nullptr)
        return;

    // Collected first: placing an overlay may lead to new registrations.
    juce::Array<std::pair<juce::String, juce::WeakReference<juce::Component>>> entries;

    for (juce::HashMap<juce::String, juce::WeakReference<juce::Component>>::Iterator i (overlays); i.next();)
        entries.add ({ i.getKey(), i.getValue() });

    // An overlay deleted since it was collected yields null here and is skipped, as is a name the
    // provider has no slot for.
    for (auto& entry : entries)
        if (auto* overlay = dynamic_cast<OverLayComponent*> (entry.second.get()))
            if (provider->hasSlot (entry.first))
                provider->placeOverlay (overlay, entry.first);

    provider->attachToOwner();

    if (auto* modal = modalComponent.getComponent())
    {
        auto& backdrop = provider->getModalBackdrop();
        backdrop.watchModal (modal);
        modal->setVisible (true);
        backdrop.addAndMakeVisible (modal);
        backdrop.resized();
        backdrop.fadeIn();
    }
}
