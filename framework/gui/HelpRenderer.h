#pragma once

#include <JuceHeader.h>

/** An object that brings its own component for the help bar (a parameter slider brings a
    help row with its own slider). Held weakly by pending help requests. */
class HelpCompSource
{
public:
    /** A new component to show in the help bar for this source, owned by the caller. */
    virtual juce::Component* createHelpComponent() = 0;

    virtual ~HelpCompSource();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (HelpCompSource)
};

/** Turns reports that the mouse rests over something into a delayed help display.

    A request (a component, or a HelpCompSource) is pending until the delay has passed without
    a newer request; then the renderer shows it, unless its target was deleted meanwhile. A new
    request replaces the pending one and restarts the delay, so help appears only once the
    mouse has rested for the whole delay. The base shows nothing: a renderer that shows help
    overrides the show operations.

    Components find their renderer with findHelpRenderer. Message thread only.
*/
class HelpRenderer : public juce::Timer
{
public:
    HelpRenderer() = default;
    ~HelpRenderer() override;

    /** Shows the help of a component whose delay has passed (nothing in the base). */
    virtual void showHelpForComponent (juce::Component* component);

    /** Shows the help component of a source whose delay has passed (nothing in the base). */
    virtual void showHelpForSource (HelpCompSource* source);

    /** Opens the value editor of what the help shows (nothing in the base). */
    virtual void editHelpValue();

    /** The delay in milliseconds (500 in the base). */
    virtual int getHelpDelay();

    /** Pends the component's help (weakly) in place of any pending request and restarts the
        delay; nullptr cancels what is pending. */
    void setHelpComponent (juce::Component* component);

    /** Pends the source's help (weakly) in place of any pending request and restarts the delay;
        nullptr cancels what is pending. */
    void setHelpSource (HelpCompSource* source);

    /** The pending component, or nullptr (none, or deleted). */
    juce::Component* getPendingComponent() const noexcept  { return pendingComponent.get(); }

    /** The pending source, or nullptr (none, or deleted). */
    HelpCompSource* getPendingSource() const noexcept      { return pendingSource.get(); }

    /** True while a request is pending. */
    bool isHelpPending() const noexcept                    { return isTimerRunning(); }

    /** Shows what is pending now, as when the delay ends. */
    void timerCallback() override;

private:
    juce::WeakReference<juce::Component> pendingComponent;
    juce::WeakReference<HelpCompSource> pendingSource;

    JUCE_DECLARE_NON_COPYABLE (HelpRenderer)
};

/** The first ancestor of component (its parent, the parent's parent, ...; not the component
    itself) that is a HelpRenderer, or nullptr. */
HelpRenderer* findHelpRenderer (juce::Component* component);
