#pragma once

#include <JuceHeader.h>

class OverLayComponent;

/** An editor part whose owner component is divided into named slots, over which it shows what
    a LayoutStore keeps: overlay panels placed over slots, and one modal component on a
    backdrop. The provider listens (as a juce::ComponentListener) to the store's modal
    component.

    This is the interface the store works with; the editors implement it.
*/
class LayoutSlotProvider : public juce::ComponentListener
{
public:
    /** The layer over a slot that hosts the modal component. */
    class ModalBackdrop : public juce::Component
    {
    public:
        /** Shows the backdrop in front of the slot (nothing when it is already visible). */
        virtual void fadeIn() = 0;

        /** Hides the backdrop. */
        virtual void fadeOut() = 0;
    };

    LayoutSlotProvider() = default;
    ~LayoutSlotProvider() override;

    /** The live component that marks the named slot, or nullptr when the provider has no such
        slot or its component is gone. */
    virtual juce::Component* getSlotComponent (const juce::String& slotName) = 0;

    /** Puts the overlay over the named slot: it keeps a weak reference to this provider, is
        added (not made visible) beside the slot component and takes its bounds. Nothing
        happens when the provider has no live slot of that name. */
    virtual void placeOverlay (OverLayComponent* overlay, const juce::String& slotName) = 0;

    /** The backdrop that hosts the store's modal component. */
    virtual ModalBackdrop& getModalBackdrop() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSlotProvider)
};
