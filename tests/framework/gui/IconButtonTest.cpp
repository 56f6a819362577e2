/*
 * Paints icon buttons into images and judges them by their pixels, mostly against the colours of
 * the shared look. Each test changes the button's state, size, icon or text and takes a new
 * snapshot to see the effect. Colour checks read one point that is solid in the "play" icon at 24
 * by 24 pixels, so they hold for that icon and size only. Where the shape matters, whole images
 * are compared or bright pixels counted.
 */
#include "TestSupport.h"
#include "IconButton.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

namespace
{
    TarrowLook& look()          { return *TarrowLook::getInstance(); }

    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds());
    }

    // The loops cover the first image only, so a larger second image could match in every pixel
    // visited. The comparison of the bounds at the end catches that case.
    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return a.getBounds() == b.getBounds();
    }

    /** The colour in the middle of the "play" triangle, where the icon is solid. */
    juce::Colour iconColour (IconButton& b)      { return snapshot (b).getPixelAt (11, 12); }

    // Compares each colour channel on its own and leaves alpha out. The default tolerance of 12
    // steps out of 255 allows for the slight shading that the bevel puts over a flat colour.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
    {
        // The channels are unsigned bytes but are widened to int before the subtraction, so 10 -
        // 20 gives -10 and not a wrapped value.
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected)
    {
        if (near (actual, expected))
            return ::testing::AssertionSuccess();

        // Both colours are printed with their alpha, although alpha plays no part in the
        // comparison.
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
    }
}

TEST (IconButton, PaintsItsIconOnABaseBoxAndChangesColourWithItsState)
{
    IconButton button ("play");
    button.setBounds (0, 0, 24, 24);

    EXPECT_EQ (button.getIconName(), "play");
    EXPECT_EQ (button.getName(), "play");
    EXPECT_TRUE (button.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_NE (button.getCachedComponentImage(), nullptr);     // painted through a cached image

    const auto image = snapshot (button);
    EXPECT_TRUE (colourNear (iconColour (button), look().whiteColour));
    EXPECT_TRUE (colourNear (image.getPixelAt (3, 12), look().baseColour));     // the box, not the icon
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 200);                        // rounded corners

    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (colourNear (iconColour (button), look().lightGreyColour));

    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (colourNear (iconColour (button), look().accentColour));

    // The button leaves the down state first, as that state has the accent colour too and would
    // hide whether the toggle state sets it.
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (colourNear (iconColour (button), look().accentColour));        // toggled on
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (colourNear (iconColour (button), look().whiteColour));
}

TEST (IconButton, ThePressedBevelIsSunken)
{
    IconButton button ("play");
    button.setBounds (0, 0, 24, 24);
    const auto up = snapshot (button);
    button.setState (juce::Button::buttonDown);
    const auto down = snapshot (button);

    // Raised: lit along the top; sunken: shaded there.
    EXPECT_GT (up.getPixelAt (12, 2).getBrightness(), down.getPixelAt (12, 2).getBrightness());
}

TEST (IconButton, DisabledButtonsAreVeiled)
{
    juce::Component parent;
    // Declared after the parent, so it is destroyed first and takes itself out of the parent while
    // that still exists.
    IconButton button ("play");
    parent.addAndMakeVisible (button);
    parent.setBounds (0, 0, 24, 24);
    button.setBounds (0, 0, 24, 24);
    const auto enabled = iconColour (button);

    button.setEnabled (false);
    const auto veiled = iconColour (button);
    EXPECT_LT (veiled.getBrightness(), enabled.getBrightness() * 0.5f);

    button.setEnabled (true);
    // The button itself is enabled again, but JUCE reports a component as disabled when its parent
    // is. The exact match below shows that it gets the very same veil.
    parent.setEnabled (false);                                  // a disabled parent veils it too
    EXPECT_EQ (iconColour (button), veiled);
}

TEST (IconButton, SetActiveSwitchesTheWholeButton)
{
    IconButton button ("play");
    button.setBounds (0, 0, 24, 24);

    button.setActive (false);
    // Both flags start as true, so a false result must have been written by the call. Further down
    // they start as false from this check, and the same holds the other way round.
    bool children = true, self = true;
    button.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FALSE (button.isEnabled());
    // JUCE stores the alpha in steps of 1/255, so 0.3 comes back as about 0.298 or 0.302 and needs
    // a tolerance. The 1.0 further down is stored exactly.
    EXPECT_NEAR (button.getAlpha(), 0.3f, 0.01f);
    EXPECT_TRUE (button.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));

    button.setActive (true);
    button.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
    EXPECT_TRUE (button.isEnabled());
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
    EXPECT_TRUE (button.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (IconButton, SetIconReplacesTheShape)
{
    IconButton button ("play");
    button.setBounds (0, 0, 24, 24);
    const auto play = snapshot (button);

    // Setting the icon that is already shown must leave the picture as it was.
    button.setIcon ("play");
    EXPECT_TRUE (sameImages (snapshot (button), play));

    button.setIcon ("gear");
    EXPECT_EQ (button.getIconName(), "gear");
    EXPECT_FALSE (sameImages (snapshot (button), play));

    IconButton gear ("gear");
    gear.setBounds (0, 0, 24, 24);
    // A button switched to the gear has to match one that was made with it, so nothing of the old
    // icon may stay behind, not even in the cached image.
    EXPECT_TRUE (sameImages (snapshot (button), snapshot (gear)));

    // A name the sheet lacks shows the bare box.
    IconButton missing ("begin");
    missing.setBounds (0, 0, 24, 24);
    const auto bare = snapshot (missing);
    // Checks the inner 16 by 16 pixels and leaves out a 4 pixel edge, where the bevel and the
    // rounded corners change the colour. The ASSERT ends the test at the first wrong pixel, so a
    // stray icon does not report up to 256 failures.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            ASSERT_TRUE (colourNear (bare.getPixelAt (x, y), look().baseColour)) << x << "," << y;
}

TEST (IconButton, AShownTextStandsBesideTheIconWhileTheButtonIsWide)
{
    IconButton button ("leftComic");
    button.setBounds (0, 0, 136, 28);
    const auto iconAlone = snapshot (button);

    auto inkIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Counts the pixels brighter than 0.7, the light icon and text. The first use expects 0 in
        // an area with nothing but the box, which also shows that the box colour does not count.
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
        return n;
    };

    // In a button 136 wide a centred icon lies around x = 68, far from the left square, which ends
    // at 25. Once the icon has moved there, the bright pixels from x = 40 on belong to the text.
    const juce::Rectangle<int> leftSquare (3, 3, 22, 22), rightPart (40, 4, 90, 20);
    EXPECT_EQ (inkIn (iconAlone, leftSquare), 0) << "without a text the icon stands in the middle";

    button.setShownText ("undo: rename tag");
    const auto withText = snapshot (button);
    EXPECT_GT (inkIn (withText, leftSquare), 20) << "the icon moves into the square at the left";
    EXPECT_GT (inkIn (withText, rightPart), 40) << "the text beside it";

    // A square button has no room for it: the icon alone, as before.
    button.setBounds (0, 0, 28, 28);
    // Taken while the text is still set. The text is then cleared, and the equal images show that
    // it had drawn nothing and had not moved the icon.
    const auto square = snapshot (button);
    button.setShownText ({});
    EXPECT_TRUE (sameImages (square, snapshot (button)));
    EXPECT_EQ (button.getShownText(), "");
}
