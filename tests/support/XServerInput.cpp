// Xlib's own Time, Font and Drawable meet JUCE's here: the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#include "XServerInput.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <cerrno>

namespace testing_support
{
    // Keeps Xlib's types out of the header, so that its users do not meet Xlib's clashing names.
    struct XServerInput::Connection
    {
        // Null means not open; the methods test for it and then do nothing or return an empty
        // result.
        Display* display = nullptr;
    };

    // The empty name becomes a null pointer below, which makes XOpenDisplay read $DISPLAY.
    XServerInput::XServerInput() : XServerInput (juce::String()) {}

    XServerInput::XServerInput (const juce::String& displayName) : connection (std::make_unique<Connection>())
    {
        // An X server resets itself when its last client leaves (unless started with
        // -noreset); a connection made meanwhile is refused or reset. A client arriving then
        // tries again, for up to ten seconds.
        const auto* name = displayName.isEmpty() ? nullptr : displayName.toRawUTF8();
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        for (;;)
        {
            // XOpenDisplay reports failure only by returning null, so the cause is read from
            // errno. Clearing it keeps a value left by an earlier call from deciding whether to
            // retry.
            errno = 0;
            connection->display = XOpenDisplay (name);

            // Only a reset, a refusal or a temporary shortage is worth another try; any other
            // cause ends the loop at once, without using up the ten seconds.
            if (connection->display != nullptr || (errno != ECONNRESET && errno != ECONNREFUSED && errno != EAGAIN)
                 || juce::Time::getMillisecondCounter() > deadline)
                break;

            juce::Thread::sleep (50);
        }

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;

        if (connection->display != nullptr
            && ! XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
        {
            // A display without XTest cannot be driven, so it is closed and treated as one that
            // never opened. That leaves isOpen a single pointer to check.
            XCloseDisplay (connection->display);
            connection->display = nullptr;
        }
    }

    XServerInput::~XServerInput()
    {
        // The unique_ptr frees only the struct; the display connection has to be closed by hand.
        if (connection->display != nullptr)
            XCloseDisplay (connection->display);
    }

    bool XServerInput::isOpen() const noexcept
    {
        return connection->display != nullptr;
    }

    void XServerInput::moveTo (juce::Point<int> p)
    {
        if (auto* d = connection->display)
        {
            // Screen -1 means the screen the pointer is on. The last argument of the XTest calls
            // is a delay in milliseconds, and CurrentTime is 0, so the event happens without
            // waiting.
            XTestFakeMotionEvent (d, -1, p.x, p.y, CurrentTime);
            // Sends the buffered request and waits until the server has handled it; otherwise it
            // could sit in Xlib's buffer while the test already looks for its effect. False keeps
            // any queued events.
            XSync (d, False);
        }
    }

    void XServerInput::press (int button)
    {
        if (auto* d = connection->display)
        {
            XTestFakeButtonEvent (d, (unsigned int) button, True, CurrentTime);
            XSync (d, False);
        }
    }

    void XServerInput::release (int button)
    {
        if (auto* d = connection->display)
        {
            XTestFakeButtonEvent (d, (unsigned int) button, False, CurrentTime);
            XSync (d, False);
        }
    }

    void XServerInput::tap (int button)
    {
        if (auto* d = connection->display)
        {
            // No sync stands between the two events, so they leave together. Calling press and
            // then release would put a round trip to the server between them.
            XTestFakeButtonEvent (d, (unsigned int) button, True, CurrentTime);
            XTestFakeButtonEvent (d, (unsigned int) button, False, CurrentTime);
            XSync (d, False);
        }
    }

    void XServerInput::typeKey (unsigned long keysym, bool withCtrl)
    {
        if (auto* d = connection->display)
        {
            const auto code = XKeysymToKeycode (d, (KeySym) keysym);
            const auto ctrl = XKeysymToKeycode (d, XK_Control_L);

            // Leaving before Ctrl goes down means that a keysym without a key cannot leave Ctrl
            // held.
            if (code == 0)
                return;

            if (withCtrl)
                XTestFakeKeyEvent (d, ctrl, True, CurrentTime);

            // Shift is not added here, so XK_A presses the same key as XK_a and types a small
            // letter; typeText is the one that works out Shift.
            XTestFakeKeyEvent (d, code, True, CurrentTime);
            XTestFakeKeyEvent (d, code, False, CurrentTime);

            if (withCtrl)
                XTestFakeKeyEvent (d, ctrl, False, CurrentTime);

            XSync (d, False);
        }
    }

    void XServerInput::setKeyHeld (unsigned long keysym, bool down)
    {
        if (auto* d = connection->display)
        {
            // The key stays down on the server until a second call with down false, so calls have
            // to come in pairs. A keysym that no key carries is ignored.
            if (const auto code = XKeysymToKeycode (d, (KeySym) keysym); code != 0)
            {
                XTestFakeKeyEvent (d, code, down ? True : False, CurrentTime);
                XSync (d, False);
            }
        }
    }

    void XServerInput::typeText (const juce::String& text)
    {
        auto* d = connection->display;

        if (d == nullptr)
            return;

        const auto shift = XKeysymToKeycode (d, XK_Shift_L);

        for (auto c : text)
        {
            // Latin-1 characters are their own keysyms.
            const auto keysym = (KeySym) (juce::uint32) c;
            const auto code = XKeysymToKeycode (d, keysym);

            // A character that the keyboard layout has no key for is left out, and the rest of the
            // text is still typed.
            if (code == 0)
                continue;

            int perCode = 0;
            // Asks for the keysyms of this one key: index 0 is the plain one, index 1 the one with
            // Shift. On a US layout "A" finds syms[0] = a and syms[1] = A and so needs Shift,
            // while "7" matches syms[0] and does not.
            auto* syms = XGetKeyboardMapping (d, code, 1, &perCode);
            const bool needsShift = syms != nullptr && perCode > 1 && syms[0] != keysym && syms[1] == keysym;

            // The list belongs to the caller and may go only after needsShift has been worked out
            // from it.
            if (syms != nullptr)
                XFree (syms);

            if (needsShift)
                XTestFakeKeyEvent (d, shift, True, CurrentTime);

            XTestFakeKeyEvent (d, code, True, CurrentTime);
            XTestFakeKeyEvent (d, code, False, CurrentTime);

            if (needsShift)
                XTestFakeKeyEvent (d, shift, False, CurrentTime);

            XSync (d, False);
            // A short pause after each character spreads the keys out, so a text of 40 characters
            // takes at least 200 ms.
            juce::Thread::sleep (5);
        }
    }

    bool XServerInput::closeWindow (const juce::String& windowName)
    {
        auto* d = connection->display;

        if (d == nullptr)
            return false;

        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;
        bool sent = false;

        // Lists only the direct children of the root window, so the window sought must not sit
        // inside a window manager's frame.
        if (XQueryTree (d, DefaultRootWindow (d), &rootReturn, &parent, &children, &numChildren) == 0)
            return false;

        const auto protocols = XInternAtom (d, "WM_PROTOCOLS", False);
        const auto deleteWindow = XInternAtom (d, "WM_DELETE_WINDOW", False);

        // Stops at the first window whose whole name matches and accepts the event; later windows
        // of the same name are left alone.
        for (unsigned int i = 0; i < numChildren && ! sent; ++i)
        {
            char* name = nullptr;

            if (XFetchName (d, children[i], &name) != 0 && name != nullptr)
            {
                if (windowName == juce::String::fromUTF8 (name))
                {
                    // The close request as the window manager protocol lays it down: a 32-bit
                    // client message of type WM_PROTOCOLS, with WM_DELETE_WINDOW first and a
                    // timestamp second. The program decides itself how to react, so it can still
                    // save its state.
                    XEvent event {};
                    event.xclient.type = ClientMessage;
                    event.xclient.window = children[i];
                    event.xclient.message_type = protocols;
                    event.xclient.format = 32;
                    event.xclient.data.l[0] = (long) deleteWindow;
                    event.xclient.data.l[1] = CurrentTime;
                    // With an empty event mask the event goes to the client that created the
                    // window. True means it was sent, not that the window has closed.
                    sent = XSendEvent (d, children[i], False, NoEventMask, &event) != 0;
                }

                XFree (name);
            }
        }

        if (children != nullptr)
            XFree (children);

        XSync (d, False);
        return sent;
    }

    unsigned int XServerInput::heldButtons()
    {
        auto* d = connection->display;

        if (d == nullptr)
            return 0;

        ::Window rootReturn = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer (d, DefaultRootWindow (d), &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        // The mask also carries modifier keys such as Shift and Ctrl, which are cut away here.
        // Left and right held together give 256 + 1024 = 1280.
        return mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
    }

    juce::Image XServerInput::captureScreen()
    {
        auto* d = connection->display;

        if (d == nullptr)
            return {};

        const auto root = DefaultRootWindow (d);
        XWindowAttributes attributes {};
        XGetWindowAttributes (d, root, &attributes);

        auto* shot = XGetImage (d, root, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height,
                                AllPlanes, ZPixmap);

        if (shot == nullptr)
            return {};

        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto value = XGetPixel (shot, x, y);
                // The shifts fit a visual with red in bits 16 to 23, green in 8 to 15 and blue in
                // 0 to 7: 0x336699 splits into 0x33, 0x66 and 0x99.
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value & shot->red_mask) >> 16),
                                                           (juce::uint8) ((value & shot->green_mask) >> 8),
                                                           (juce::uint8) (value & shot->blue_mask)));
            }

        // Frees the pixel data together with the structure, so it has to follow the last
        // XGetPixel.
        XDestroyImage (shot);
        return image;
    }
}
