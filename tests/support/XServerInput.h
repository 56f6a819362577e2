#pragma once

// The pointer of the X server, driven from outside the program as a user's mouse would be
// (through the XTest extension), and pictures of the whole screen.

#include <JuceHeader.h>
#include <memory>

namespace testing_support
{
    class XServerInput
    {
    public:
        XServerInput();

        /** Opens the named display (":5") instead of the one in $DISPLAY. */
        explicit XServerInput (const juce::String& displayName);
        ~XServerInput();

        /** True when the display (and its XTest extension) could be opened. */
        bool isOpen() const noexcept;

        /** Moves the pointer to a screen position. */
        void moveTo (juce::Point<int> screenPosition);

        /** Presses or releases a mouse button (1 left, 2 middle, 3 right). */
        void press (int button);
        void release (int button);

        /** Presses and releases a button at once, in one message to the server (a touchpad's
            tap). */
        void tap (int button);

        /** Presses and releases the key of an X keysym (XK_a, XK_BackSpace ...), as typing;
            with withCtrl the left Ctrl key is held around it. Keys go to the window under the
            pointer. */
        void typeKey (unsigned long keysym, bool withCtrl = false);

        /** Presses (down) or releases the key of an X keysym, e.g. XK_Control_L held around
            clicks. */
        void setKeyHeld (unsigned long keysym, bool down);

        /** Types the text key by key (letters, digits, space and the punctuation of paths),
            with Shift where the character needs it. */
        void typeText (const juce::String& text);

        /** Asks the top-level window of that name to close, as a window manager's close
            button does (WM_DELETE_WINDOW); false when no such window shows. */
        bool closeWindow (const juce::String& windowName);

        /** The buttons the server holds down, as X's button masks (1 << (7 + button)). */
        unsigned int heldButtons();

        /** The whole screen as the server shows it now. */
        juce::Image captureScreen();

    private:
        struct Connection;
        std::unique_ptr<Connection> connection;

        JUCE_DECLARE_NON_COPYABLE (XServerInput)
    };
}
