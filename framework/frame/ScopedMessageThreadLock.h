#pragma once

#include <JuceHeader.h>
#include <optional>

/** Holds the message manager's lock while it lives, for the calls a host may make on a thread
    of its own (the factory, state, prepare, deletion) while the plug-in's message thread runs:
    the product's model delivers its notices, timers and search results there, and must not
    be read or changed from two threads at once.

    On the message thread itself, and when there is no message manager, it does nothing.
    Take it before any other lock: the message thread may be waiting for that lock.
*/
class ScopedMessageThreadLock
{
public:
    ScopedMessageThreadLock();
    ~ScopedMessageThreadLock();

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (ScopedMessageThreadLock)
};
