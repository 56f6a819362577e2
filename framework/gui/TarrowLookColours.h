#pragma once

#include <JuceHeader.h>

/** The colours and sizes of the framework's look-and-feel that model-side drawing code uses
    (peak overviews, option icons). The look-and-feel class takes its values from here. */
namespace TarrowLookColours
{
    /** The unit size of the layout, in pixels. */
    constexpr int unit = 24;

    /** Plain white. */
    inline juce::Colour white() noexcept                 { return juce::Colours::white; }

    /** White at 75 % brightness. */
    inline juce::Colour whiteAt75() noexcept             { return juce::Colours::white.withBrightness (0.75f); }

    /** The accent colour (opaque). */
    inline juce::Colour accent() noexcept                { return juce::Colour (108, 150, 196); }
}
