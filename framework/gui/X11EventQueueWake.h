#pragma once

#include <juce_events/juce_events.h>

/** Keeps X events from waiting unseen in Xlib's queue.

    JUCE reads the X server's events when the socket of its connection becomes readable. Some
    of its own calls (waiting for a finished paint, asking where the pointer is) read that
    socket as well and leave the events they are not after in Xlib's queue, where nothing
    wakes the message loop for them: a mouse button's release, a key or a click on a menu
    item could then wait until the next movement of the mouse, and on a quiet screen (or a
    program driven through the X server) would seem lost.

    While one of these lives, a timer looks at that queue a hundred times a second; when events
    wait in it, an empty message to JUCE's hidden message window (which JUCE drops) makes the
    socket readable again, so JUCE dispatches the waiting events in their order. On other
    platforms, and without an X display, it does nothing.

    Hold one through a juce::SharedResourcePointer wherever windows are shown.
*/
class X11EventQueueWake : private juce::Timer
{
public:
    X11EventQueueWake();
    ~X11EventQueueWake() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11EventQueueWake)
};
