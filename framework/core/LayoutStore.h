#pragma once

#include <JuceHeader.h>

class LayoutSlotProvider;
class OverLayComponent;

/** The model-side memory of an editor's layout, kept while editors come and go: the overlay
    components registered under slot names (held weakly: they belong to their editors) and the
    one modal component shown over a slot (owned by the store, so it survives a closed editor
    and is shown again by the next one).

    The editors' slot providers write the modal fields through the accessors below; a store is
    a base of long-lived model objects and is never deleted through a LayoutStore pointer.
    All operations run on the message thread.
*/
class LayoutStore
{
public:
    LayoutStore() = default;
    ~LayoutStore();

    //==============================================================================
    /** Registers component (weakly) as the overlay of the named slot, replacing an earlier one. */
    void setSlot (const juce::String& slotName, juce::Component* component);

    /** The overlay registered under the name when it still exists and is an OverLayComponent;
        nullptr otherwise. */
    OverLayComponent* getOverlay (const juce::String& slotName) const;

    /** Called by a provider each time it lays out its slots: while a modal component is open
        (its owner is set) the provider listens to it. */
    void addProvider (LayoutSlotProvider* provider);

    /** Called by a provider that is being destroyed: it stops listening to the modal component. */
    void removeProvider (LayoutSlotProvider* provider);

    /** Shows the store in a provider: places each live overlay over the provider's slot of that
        name, then puts the modal component (if any) on the provider's backdrop and fades the
        backdrop in. */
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
    juce::Component* getModalComponent() const noexcept   { return modalComponent.get(); }

    /** Takes ownership of component as the modal component; a different one held before is
        deleted. */
    void setModalComponent (juce::Component* component);

    /** Deletes the modal component (if any). */
    void deleteModalComponent()                           { modalComponent.reset(); }

private:
    const void* modalOwner = nullptr;
    juce::String modalSlotName;
    juce::BorderSize<int> modalBorder;
    std::unique_ptr<juce::Component> modalComponent;
    juce::HashMap<juce::String, juce::WeakReference<juce::Component>> overlays { 101 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutStore)
    JUCE_DECLARE_NON_COPYABLE (LayoutStore)
};
