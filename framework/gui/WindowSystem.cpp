// JUCE's X11 window system is declared only with the X headers; Xlib's names meet JUCE's here,
// so the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include "WindowSystem.h"

bool WindowSystem::isStarted()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
   #else
    return true;
   #endif
}

bool WindowSystem::canStart()
{
   #if JUCE_LINUX || JUCE_BSD
    return isStarted() || juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
   #else
    return true;
   #endif
}

int WindowSystem::getNumDesktopComponents()
{
    return isStarted() ? juce::Desktop::getInstance().getNumComponents() : 0;
}

juce::ModifierKeys WindowSystem::getCurrentModifiers()
{
    return isStarted() ? juce::ModifierKeys::getCurrentModifiersRealtime() : juce::ModifierKeys::currentModifiers;
}
