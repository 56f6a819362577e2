#pragma once

#include "BevelOverlayComp.h"
#include "HelpRenderer.h"

/** The inline help bar at the bottom of the frame editor (component id "InlineHelpBar").

    The frame editor fills it with the help of what the mouse rests on. As a renderer of its
    own it shows nothing and keeps requests from within (the help row's own slider) from
    reaching the editor, so its content is never replaced from inside it.
*/
class StatusBar : public HelpRenderer,
                  public BevelOverlayComp
{
public:
    StatusBar();
    ~StatusBar() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
