#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"
#include "ObjectInterfaces.h"
#include "TarrowLook.h"

/** The one floating popup window of the program: a translucent window that hangs centred
    below an anchor component (a parameter slider) and shows one content component.

    It fades in to alpha 0.7 when shown, stays while the mouse is over it or its content,
    and fades out (then hides) a second after the mouse leaves it. It lives on the desktop,
    outside every editor, so it answers the lock and the history of the editor its anchor
    belongs to for the controls inside it.

    States: hidden (alpha 0, target 0); showing or shown (target 0.7); fading out (target 0)
    until the fade ends, then hidden.

    Message thread only.
*/
class CompPopup : private tarrow_detail::DesktopBeforeLook,
                  public juce::DeletedAtShutdown,
                  public juce::Component,
                  public juce::Timer,
                  public juce::ChangeListener,
                  public juce::ComponentListener,
                  public LockSource,
                  public HistorySource,
                  public MorvSingleton<CompPopup>
{
public:
    CompPopup();
    ~CompPopup() override;

    //==============================================================================
    /** Shows the popup below the anchor. A given content replaces (and deletes) the old one;
        a given anchor replaces the old one; either may be nullptr to keep what is there. */
    void showComponent (juce::Component* newContent, juce::Component* newAnchor);

    /** Moves the popup (animated) under the anchor at the content's size and fades it in. */
    void placeBelowAnchor();

    /** Fades the popup out where it stands, unless it is already hidden or fading out. */
    void fadeOut();

    /** Restarts the close delay of the popup when it exists. */
    static void startFadeTimer();

    /** The content shown, or nullptr. */
    juce::Component* getContent() const;

    /** The component the popup hangs below, or nullptr. */
    juce::Component* getAnchor() const                   { return anchor.get(); }

    /** The alpha the popup is heading for: 0.7 while shown, 0 while hidden or fading out. */
    float getTargetAlpha() const noexcept                { return targetAlpha; }

    /** Where the popup goes for the current content and anchor: centred below the anchor's
        screen bounds, at the content's size. */
    juce::Rectangle<int> getTargetBounds() const;

    /** The alpha of a shown popup. */
    static constexpr float shownAlpha = 0.7f;
    /** How long the popup stays after the mouse leaves it, in milliseconds. */
    static constexpr int closeDelayMs = 1000;
    /** How long the fades and moves take, in milliseconds. */
    static constexpr int fadeMs = 500;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    juce::CriticalSection& getLock() override;
    MorvHistory* getHistory() override;

private:
    float targetAlpha = 0.0f;
    juce::WeakReference<juce::Component> anchor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompPopup)
};
