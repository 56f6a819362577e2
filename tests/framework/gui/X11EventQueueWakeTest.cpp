// Events that one of JUCE's own calls read from the X connection's socket wait in Xlib's queue
// with nothing to wake the message loop for them; the wake has them dispatched.

#include <gtest/gtest.h>
#include <poll.h>
#define DONT_SET_USING_JUCE_NAMESPACE 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "X11EventQueueWake.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    struct Pad : juce::Component
    {
        void paint (juce::Graphics& g) override              { g.fillAll (juce::Colours::grey); }
        void mouseDown (const juce::MouseEvent&) override    { ++downs; }
        void mouseUp (const juce::MouseEvent&) override      { ++ups; }
        int downs = 0, ups = 0;
    };

    /** A press and a release of the left button at a point of a window, sent by another client. */
    void sendClick (Display* other, ::Window window, int x, int y)
    {
        for (auto type : { ButtonPress, ButtonRelease })
        {
            XEvent e {};
            e.xbutton.type = type;
            e.xbutton.display = other;
            e.xbutton.window = window;
            e.xbutton.root = DefaultRootWindow (other);
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = Button1;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            e.xbutton.same_screen = True;
            XSendEvent (other, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }

        XSync (other, False);
    }
}

TEST (X11EventQueueWake, EventsLeftInXlibsQueueAreDispatched)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs an X display";

    Display* other = XOpenDisplay (XDisplayString (display));
    ASSERT_NE (other, nullptr);

    Pad pad;
    pad.setBounds (40, 40, 120, 80);
    pad.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    pad.setVisible (true);

    for (int i = 0; i < 200 && ! pad.isShowing(); ++i)
        pump (10);

    ASSERT_TRUE (pad.isShowing());
    pump (300);   // the first paints and their completions are through
    const auto window = (::Window) (juce::pointer_sized_uint) pad.getPeer()->getNativeHandle();

    sendClick (other, window, 20, 20);

    // A round trip on the program's connection, as a paint's wait or a pointer query makes
    // one: it reads the click from the socket into Xlib's queue and leaves it there.
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (display, False);
        ASSERT_GE (XEventsQueued (display, QueuedAlready), 2);
    }

    pollfd fd { ConnectionNumber (display), POLLIN, 0 };
    EXPECT_EQ (poll (&fd, 1, 0), 0) << "the socket is empty: nothing would wake the message loop for the click";
    EXPECT_EQ (pad.downs + pad.ups, 0);

    {
        X11EventQueueWake wake;
        const auto end = juce::Time::getMillisecondCounter() + 2000;

        while (pad.ups == 0 && juce::Time::getMillisecondCounter() < end)
            pump (5);

        EXPECT_EQ (pad.downs, 1);
        EXPECT_EQ (pad.ups, 1);
    }

    pad.removeFromDesktop();
    XCloseDisplay (other);
}
