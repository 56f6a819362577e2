// Xlib's own names meet JUCE's here: only the module that is built for them is included, and
// the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "X11EventQueueWake.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce { extern ::Window juce_messageWindowHandle; }
#endif

X11EventQueueWake::X11EventQueueWake()
{
   #if JUCE_LINUX || JUCE_BSD
    if (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
        startTimer (10);
   #endif
}

X11EventQueueWake::~X11EventQueueWake()
{
    stopTimer();
}

void X11EventQueueWake::timerCallback()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();

    if (display == nullptr || juce::juce_messageWindowHandle == 0)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Events already read from the socket: counting them reads nothing more.
    if (x.xEventsQueued (display, QueuedAlready) <= 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = juce::juce_messageWindowHandle;
    event.xclient.message_type = None;
    event.xclient.format = 32;

    // Without an event mask the server hands the event to the window's own client: this one.
    x.xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &event);
    x.xFlush (display);
   #endif
}
