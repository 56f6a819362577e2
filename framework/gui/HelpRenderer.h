#pragma once

#include <JuceHeader.h>

/** An object that brings its own component for the help bar (a parameter slider brings a
    help row for its parameter). */
class HelpCompSource
{
public:
    virtual ~HelpCompSource();

    /** A new component to show in the help bar for this source, owned by the caller. */
    virtual juce::Component* createHelpComponent() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (HelpCompSource)
};

/** Turns "the mouse rests over this" into a delayed help display: a request is pending
    until the delay has passed without a newer one, then it is shown.

    The show and edit operations do nothing here; the frame editor shows the help.
*/
class HelpRenderer : public juce::Timer
{
public:
    HelpRenderer();
    ~HelpRenderer() override;

    /** Pends a component (nullptr cancels a pending request). */
    void setHelpComponent (juce::Component* component);

    /** Pends a help source (nullptr cancels a pending request). */
    void setHelpSource (HelpCompSource* source);

    /** Shows what is pending, if it still exists, and forgets it. */
    void timerCallback() override;

    /** Shows the help of a component; nothing here. */
    virtual void showHelpForComponent (juce::Component* component);

    /** Shows the help component of a source; nothing here. */
    virtual void showHelpForSource (HelpCompSource* source);

    /** Opens the value editor of the help shown; nothing here. */
    virtual void editHelpValue();

    /** The delay before a pending request is shown, in milliseconds (500). */
    virtual int getHelpDelay();

private:
    juce::WeakReference<juce::Component> pendingComponent;
    juce::WeakReference<HelpCompSource> pendingSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpRenderer)
};

/** The first ancestor of component (not the component itself) that is a HelpRenderer. */
HelpRenderer* findHelpRenderer (juce::Component* component);
