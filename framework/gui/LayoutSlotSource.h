#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"

class LayoutSlotProvider;
class OverLayComponent;

/** A model object that can show a panel of its own over a slot of the editor it is shown in:
    its overlay (an OverLayComponent titled with the source's name, owned by the source),
    placed over the slot named by the first of getSlotNames. One overlay lies over a slot at a
    time; showing another source's overlay there hides this one.

    Message thread only.
*/
class LayoutSlotSource : public virtual NamedObject
{
public:
    LayoutSlotSource();
    ~LayoutSlotSource() override;

    /** The content of a new overlay, owned by the caller; nullptr for none. */
    virtual juce::Component* createComponent (int kind) = 0;

    /** The slots the overlay may lie over; the first names its slot (none when empty). */
    virtual juce::StringArray getSlotNames() = 0;

    /** Shows or hides the overlay in the editor that from belongs to (the slot provider found
        from it), making the overlay on first need. */
    void setShown (juce::Component* from, bool show);

    /** setShown (from, ! isShown()). */
    void toggleShown (juce::Component* from)             { setShown (from, ! shown); }

    bool isShown() const noexcept                         { return shown; }

    /** The overlay, or nullptr before it is first made. */
    OverLayComponent* getOverlay() const noexcept;

    /** Hides the overlay (the provider no longer follows it). */
    void hideOverlay();

private:
    void showOverlay (juce::Component* from);

    juce::WeakReference<LayoutSlotProvider> provider;
    juce::Component::SafePointer<juce::Component> overlay;
    bool shown = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSlotSource)
    JUCE_DECLARE_NON_COPYABLE (LayoutSlotSource)
};
