#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

class LayoutSlotProvider;
class LayoutSlotSource;

/** A titled panel that lies over a named slot of an editor, with a close button: the overlay
    of a LayoutSlotSource, which owns it. A LayoutStore keeps it (weakly) under the slot's name,
    and the provider of the editor that shows it places it.

    Layout, with U the unit size: the title (0, 0, w - U, U), the close button to its right
    (U x U), the content below the title.
*/
class OverLayComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ChangeListener
{
public:
    /** Takes ownership of content (may be null); the title is the source's name. The int is
        not used. */
    OverLayComponent (LayoutSlotProvider* provider, juce::Component* content, int, LayoutSlotSource* source);
    ~OverLayComponent() override;

    /** The provider that placed this overlay (held weakly; nullptr for none). */
    void setProvider (LayoutSlotProvider* newProvider);

    /** The provider that placed this overlay, or nullptr when none or gone. */
    LayoutSlotProvider* getProvider() const;

    /** The source whose overlay this is, or nullptr when none or gone. */
    LayoutSlotSource* getSource() const;

    juce::Component* getContent() const noexcept          { return content.get(); }
    juce::Label& getTitleLabel() noexcept                 { return title; }
    juce::Button& getCloseButton() noexcept               { return closeButton; }

    /** Tells the source it is no longer shown and hides the overlay. */
    void close();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    juce::WeakReference<LayoutSlotProvider> provider;
    juce::WeakReference<LayoutSlotSource> source;
    IconButton closeButton { "x" };
    juce::Label title;
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverLayComponent)
};
