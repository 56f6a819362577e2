/*
 * Gives the bar its component id; its bases do the rest.
 */
#include "StatusBar.h"

StatusBar::StatusBar()
{
    setComponentID ("InlineHelpBar");
}

StatusBar::~StatusBar() = default;
