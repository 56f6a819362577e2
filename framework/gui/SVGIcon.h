#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

/** The icon sheet: drawables by icon name, one instance for the program.

    The sheet starts empty; icons are added by whoever loads the program's artwork. A name
    the sheet lacks draws nothing.
*/
class SVGIcon : public juce::DeletedAtShutdown,
                public MorvSingleton<SVGIcon>
{
public:
    SVGIcon();
    ~SVGIcon() override;

    /** Adds (or replaces) the icon of a name. */
    void addIcon (const juce::String& name, std::unique_ptr<juce::Drawable> icon);

    /** The icon of a name, or nullptr. */
    const juce::Drawable* getIcon (const juce::String& name) const;

private:
    std::map<juce::String, std::unique_ptr<juce::Drawable>> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGIcon)
};

/** A new drawable of the named icon of sheet, scaled to fit a square of the given size and
    filled with colour; nullptr for an empty name or one the sheet lacks. */
std::unique_ptr<juce::Drawable> createSpriteDrawable (SVGIcon* sheet, const juce::String& iconName,
                                                      float size, juce::Colour colour);
