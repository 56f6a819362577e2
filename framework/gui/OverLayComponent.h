#pragma once

#include <JuceHeader.h>

class LayoutSlotProvider;

/** A panel that lies over a named slot of an editor; a LayoutStore keeps it (weakly) under the
    slot's name, and the provider of the editor that shows it places it. */
class OverLayComponent : public juce::Component
{
public:
    OverLayComponent() = default;
    ~OverLayComponent() override;

    /** The provider that placed this overlay (held weakly; nullptr for none). */
    void setProvider (LayoutSlotProvider* newProvider);

    /** The provider that placed this overlay, or nullptr when none or gone. */
    LayoutSlotProvider* getProvider() const;

private:
    juce::WeakReference<LayoutSlotProvider> provider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverLayComponent)
};
