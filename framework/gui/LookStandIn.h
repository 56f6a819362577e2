#pragma once

#include <JuceHeader.h>
#include "TarrowLook.h"

/** The few sizes, colours and the panel painter of the look-and-feel that the layout and help
    components need and that TarrowLook does not offer yet. Each has the look's value; the
    callers move to TarrowLook's own members once it has them, and this header goes. */
namespace LookStandIn
{
    /** The thickness of stretchable-layout resizer bars. */
    constexpr int resizerBarSize = 6;

    inline juce::Colour baseColour() noexcept            { return juce::Colour (0xff525150); }
    inline juce::Colour darkColour() noexcept            { return baseColour().withMultipliedBrightness (0.5f); }
    inline juce::Colour lightGreyColour() noexcept       { return juce::Colours::grey.withMultipliedBrightness (1.5f); }

    /** A bevelled rounded outline with translucent shading over what lies below: raised for a
        positive depth, sunken otherwise. The interior is not filled. */
    inline void drawPanel (juce::Graphics& g, float x, float y, float w, float h,
                           float depth, float corner, juce::Colour colour)
    {
        if (corner < 0.0f)
            corner = 5.0f;

        const auto dark = colour.withMultipliedBrightness (0.5f);
        const auto mid = colour.withMultipliedBrightness (1.5f);
        const auto bright = colour.withMultipliedBrightness (2.0f);
        const juce::Rectangle<float> area (x, y, w, h);
        const auto shade = juce::jmin (std::abs (depth), h);

        if (depth > 0.0f)
        {
            g.setGradientFill ({ mid, 0.0f, y, dark, 0.0f, y + h, false });
            g.drawRoundedRectangle (area, corner, 1.0f);
            g.setGradientFill ({ dark.withAlpha (0.0f), 0.0f, y + h - shade, dark.withAlpha (0.2f), 0.0f, y + h, false });
            g.fillRoundedRectangle (area, corner);
            g.setGradientFill ({ bright.withAlpha (0.2f), 0.0f, y, bright.withAlpha (0.0f), 0.0f, y + shade, false });
            g.fillRoundedRectangle (area, corner);
        }
        else
        {
            g.setGradientFill ({ dark, 0.0f, y, mid, 0.0f, y + h, false });
            g.drawRoundedRectangle (area, corner, 1.0f);
            g.setGradientFill ({ dark.withAlpha (0.1f), 0.0f, y, dark.withAlpha (0.0f), 0.0f, y + shade, false });
            g.fillRoundedRectangle (area, corner);
        }
    }

    /** The icon button of the panels: a shape button named after its icon. */
    class IconButton : public juce::ShapeButton
    {
    public:
        explicit IconButton (const juce::String& iconName)
            : juce::ShapeButton (iconName, juce::Colours::white, lightGreyColour(), juce::Colours::black)
        {
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
        }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override
        {
            g.setColour (getToggleState() ? TarrowLook::getInstance()->accentColour : baseColour());
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
            juce::ShapeButton::paintButton (g, highlighted, down);
        }

        void paintOverChildren (juce::Graphics& g) override
        {
            drawPanel (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), isDown() ? -10.0f : 10.0f, 5.0f, baseColour());
        }
    };
}
