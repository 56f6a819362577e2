#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"
#include "TarrowLookColours.h"

/** The framework's one look-and-feel: its sizes and colours.

    Only the members that the framework runtime reads exist so far (unit and icon size,
    the colours of switched-on elements and of icons, white, dimmed white and the accent);
    the painting is JUCE's own until the user-interface layer fills it in.
*/
class TarrowLook : public juce::LookAndFeel_V3,
                   public juce::DeletedAtShutdown,
                   public MorvSingleton<TarrowLook>
{
public:
    TarrowLook();
    ~TarrowLook() override;

    /** The unit of rows, icons, buttons and the toolbar height. */
    int getUnitSize() const noexcept                     { return unitSize; }

    /** The size at which menu and list icons are drawn. */
    int getIconSize() const noexcept                     { return unitSize; }

    /** The colour of switched-on elements (a ticked option's icon). */
    juce::Colour getOnColour() const noexcept            { return accentColour; }

    /** The normal colour of icons. */
    juce::Colour getIconColour() const noexcept          { return whiteColour; }

    const int unitSize = TarrowLookColours::unit;
    const juce::Colour accentColour { TarrowLookColours::accent() };
    const juce::Colour whiteColour { TarrowLookColours::white() };
    const juce::Colour dimWhiteColour { TarrowLookColours::whiteAt75() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarrowLook)
};
