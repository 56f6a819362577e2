#pragma once

#include <JuceHeader.h>

class ClassMessageBroadcaster;

/** Hears the class messages of the broadcasters it was added to. */
class ClassMessageListener
{
public:
    virtual ~ClassMessageListener();

    /** A message of the broadcaster with a code (0: the broadcaster is being deleted). */
    virtual void handleClassMessage (ClassMessageBroadcaster* source, int code) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ClassMessageListener)
};

/** A small synchronous message channel: a list of listeners and a mute count.

    When the broadcaster is deleted it lowers its mute count by one if that is above zero;
    otherwise it calls every listener, the last added first, with itself and the code 0.
    Listeners are held weakly, so a listener deleted first is simply skipped.
*/
class ClassMessageBroadcaster
{
public:
    ClassMessageBroadcaster() = default;
    virtual ~ClassMessageBroadcaster();

    /** Adds a listener (once). */
    void addClassMessageListener (ClassMessageListener* listener);

    /** Removes a listener. */
    void removeClassMessageListener (ClassMessageListener* listener);

    /** Calls every listener, the last added first, with this broadcaster and the code. */
    void sendClassMessage (int code);

    /** Raises or lowers the mute count (never below zero). */
    void setMuted (bool shouldBeMuted);

    /** The mute count. */
    int getMuteCount() const noexcept                    { return muteCount; }

    /** The number of listeners that still exist. */
    int getNumClassMessageListeners() const;

private:
    juce::Array<juce::WeakReference<ClassMessageListener>> listeners;
    int muteCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ClassMessageBroadcaster)
};
