// Xlib's own Time, Font and Drawable meet JUCE's here: the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#include "XServerInput.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace testing_support
{
    struct XServerInput::Connection
    {
        Display* display = nullptr;
    };

    XServerInput::XServerInput() : connection (std::make_unique<Connection>())
    {
        connection->display = XOpenDisplay (nullptr);

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;

        if (connection->display != nullptr
            && ! XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
        {
            XCloseDisplay (connection->display);
            connection->display = nullptr;
        }
    }

    XServerInput::~XServerInput()
    {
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
            XTestFakeMotionEvent (d, -1, p.x, p.y, CurrentTime);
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

    void XServerInput::typeKey (unsigned long keysym, bool withCtrl)
    {
        if (auto* d = connection->display)
        {
            const auto code = XKeysymToKeycode (d, (KeySym) keysym);
            const auto ctrl = XKeysymToKeycode (d, XK_Control_L);

            if (code == 0)
                return;

            if (withCtrl)
                XTestFakeKeyEvent (d, ctrl, True, CurrentTime);

            XTestFakeKeyEvent (d, code, True, CurrentTime);
            XTestFakeKeyEvent (d, code, False, CurrentTime);

            if (withCtrl)
                XTestFakeKeyEvent (d, ctrl, False, CurrentTime);

            XSync (d, False);
        }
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
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value & shot->red_mask) >> 16),
                                                           (juce::uint8) ((value & shot->green_mask) >> 8),
                                                           (juce::uint8) (value & shot->blue_mask)));
            }

        XDestroyImage (shot);
        return image;
    }
}
