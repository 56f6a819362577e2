#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the program can learn of the screen without connecting to it.

    On Linux JUCE's desktop connects to the X server when it is made (to list the displays) and
    runs a settings query in a child process, and asking which keys are held is a request to
    the X server: a plug-in that a host loads without showing its editor, or without a display
    at all, must do none of these. These calls answer from what is already there: before the
    window system has started, no window of the program is on the screen.
*/
struct WindowSystem
{
    /** True once JUCE's window system has started (on Linux: its connection to the X server
        is open; elsewhere always). Asking starts nothing. */
    static bool isStarted();

    /** True when the window system has started or may be started: on Linux a display is
        named (DISPLAY). Without one, nothing may connect to a display of its own choosing.
        Asking starts nothing. */
    static bool canStart();

    /** The number of the program's components on the desktop; 0 before the window system has
        started. */
    static int getNumDesktopComponents();

    /** The modifier keys and mouse buttons held now; before the window system has started,
        the last ones JUCE saw. */
    static juce::ModifierKeys getCurrentModifiers();
};
