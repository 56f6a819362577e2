#pragma once

#include <JuceHeader.h>

/** The sizes and colours of the framework's look-and-feel, for code that draws without it
    (peak overviews, option icons). The look-and-feel class takes its values from here.

    withMultipliedBrightness multiplies the HSB brightness (capped at 1) and keeps hue,
    saturation and alpha.
*/
namespace TarrowLookColours
{
    /** The unit of rows, icons, buttons and the toolbar height, in pixels. */
    constexpr int unit = 24;

    /** The unit of the preset bar. */
    constexpr int presetUnit = 30;

    /** The thickness of stretchable-layout resizer bars. */
    constexpr int resizerBar = 6;

    /** The surface colour of panels and buttons. */
    inline juce::Colour base() noexcept                  { return juce::Colour (0xff525150); }

    /** The surface colour at twice the brightness. */
    inline juce::Colour brightBase() noexcept            { return base().withMultipliedBrightness (2.0f); }

    /** The surface colour at half the brightness: backgrounds of windows and editors. */
    inline juce::Colour dark() noexcept                  { return base().withMultipliedBrightness (0.5f); }

    /** The veil over disabled controls. */
    inline juce::Colour shade() noexcept                 { return dark().withAlpha (0.75f); }

    /** Plain black. */
    inline juce::Colour black() noexcept                 { return juce::Colours::black; }

    /** Grey at 150 % brightness: pressed and hovered icons, connected button edges. */
    inline juce::Colour lightGrey() noexcept             { return juce::Colours::grey.withMultipliedBrightness (1.5f); }

    /** The one highlight colour (opaque). */
    inline juce::Colour accent() noexcept                { return juce::Colour (0xff6c96c4); }

    /** The accent as a faint glow over hovered controls. */
    inline juce::Colour accentGlow() noexcept            { return accent().withAlpha (0.2f); }

    /** Plain white: text and icons. */
    inline juce::Colour white() noexcept                 { return juce::Colours::white; }

    /** White at 75 % brightness. */
    inline juce::Colour whiteAt75() noexcept             { return white().withMultipliedBrightness (0.75f); }
}
