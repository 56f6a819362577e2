#pragma once

#include <JuceHeader.h>

class LayoutSlotProvider;
class OverLayComponent;

/** The model-side memory of an editor's layout slots, kept while editors come and go: the
    overlay components registered under slot names (held weakly: their sources own them) and
    the one modal component shown over a slot (owned by the store, so it survives a closed
    editor and is shown again by the next one).

    The editors' slot providers (LayoutSlotProvider) read and write the modal fields. A modal
    component that someone else deletes is forgotten, with its owner and slot name, so the
    store never deletes it a second time.

    A store is a base of long-lived model objects (the frame, the tag library) and is never
    deleted through a LayoutStore pointer. All operations run on the message thread.
*/
class LayoutStore
{
public:
    LayoutStore();
    ~LayoutStore();

    //==============================================================================
    /** Registers component (weakly) as the overlay of the named slot, replacing an earlier one. */
    void setSlot (const juce::String& slotName, juce::Component* component);

    /** The overlay registered under the name when it still exists and is an OverLayComponent;
        nullptr otherwise. */
    OverLayComponent* getOverlay (const juce::String& slotName) const;

    /** While a modal component is held, the provider's backdrop listens to it (a provider
        calls this each time it lays out its slots while a modal owner is set). */
    void addProvider (LayoutSlotProvider* provider);

    /** The provider's backdrop stops listening to the modal component (a provider that is
        being destroyed calls this). */
    void removeProvider (LayoutSlotProvider* provider);

    /** Shows the store in a provider: places each live overlay over the provider's slot of that
        name, attaches the provider to its owner component and lays it out, then puts the modal
        component (if any) on the provider's backdrop and fades the backdrop in. */
    void showIn (LayoutSlotProvider* provider);

    //==============================================================================
    /** The object that asked for the modal component now shown (compared by identity only). */
    const void* getModalOwner() const noexcept            { return modalOwner; }
    void setModalOwner (const void* newOwner) noexcept    { modalOwner = newOwner; }

    /** The name of the slot over which the modal component is shown (empty: none). */
    const juce::String& getModalSlotName() const noexcept { return modalSlotName; }
    void setModalSlotName (const juce::String& name)      { modalSlotName = name; }

    /** The border kept around the modal component inside its slot. */
    juce::BorderSize<int> getModalBorder() const noexcept { return modalBorder; }
    void setModalBorder (juce::BorderSize<int> border) noexcept { modalBorder = border; }

    /** The modal component, or nullptr. */
    juce::Component* getModalComponent() const noexcept   { return modalComponent.getComponent(); }

    /** Takes ownership of component as the modal component; a different one held before is
        deleted. */
    void setModalComponent (juce::Component* component);

    /** Deletes the modal component (if any). */
    void deleteModalComponent();

private:
    struct ModalWatcher;
    void modalComponentDeleted (juce::Component& component);

    const void* modalOwner = nullptr;
    juce::String modalSlotName;
    juce::BorderSize<int> modalBorder;
    juce::Component::SafePointer<juce::Component> modalComponent;
    std::unique_ptr<ModalWatcher> modalWatcher;
    juce::HashMap<juce::String, juce::WeakReference<juce::Component>> overlays { 101 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutStore)
    JUCE_DECLARE_NON_COPYABLE (LayoutStore)
};
