/*
 * Checks the look and feel by painting small pieces of it into memory images and comparing pixels,
 * so expected values are colours, distances and whole-image matches rather than stored pictures.
 * The painter tests go through paint(), which lays down a known ground, runs one drawing call on
 * it and hands back the image for sameImages, inkBounds or brightness to judge. Later tests make
 * the look JUCE's default and snapshot real controls, a file browser and a prompt. The look, the
 * icon sheet and the default look are shared by the whole process, so a test that swaps one of
 * them puts a usable value back afterwards.
 */
#include "TestSupport.h"
#include "TarrowLook.h"
#include "SVGIcon.h"
#include "IconButton.h"
#include "DialogService.h"
#include "framework/frame/FrameTestSupport.h"

namespace
{
    // Mid grey leaves room on both sides, so a highlight shows as brighter and a shade as darker
    // than the ground. Being opaque, it can also be compared exactly with pixels that were not
    // painted on.
    const juce::Colour background (0xff404040);

    juce::Image canvas (int w, int h, juce::Colour fill = background)
    {
        // The Graphics in the next statement is a temporary and is gone before the image is
        // returned, so a caller can open its own context on the result.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (fill);
        return image;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        // Sizes are compared first, so the pixel loops read the same coordinates in both images.
        // The match is exact in all four channels, which works because both sides are painted by
        // the same renderer; one step of difference in a single channel makes the images unequal.
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The bounds of the pixels that differ from the fill colour. */
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour fill = juce::Colours::transparentBlack)
    {
        // Stays empty when no pixel differs, which callers test with isEmpty. The fill passed in
        // must be the one the image was painted on: with the default transparent black, an image
        // from canvas() would count as ink from edge to edge.
        juce::Rectangle<int> bounds;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != fill)
                {
                    // The first differing pixel starts the box and later ones stretch it. Ink at
                    // (3, 5) and (7, 6) gives x 3, y 5, width 5, height 2, so getRight and
                    // getBottom lie one past the last inked pixel.
                    bounds = any ? bounds.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                    any = true;
                }

        return bounds;
    }

    float brightness (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getBrightness();
    }

    template <typename Paint>
    juce::Image paint (int w, int h, Paint&& painter, juce::Colour fill = background)
    {
        // The painter runs once, before this function returns, so lambdas that capture the
        // caller's locals by reference are fine here. The ground is laid first; whatever the
        // painter leaves alone keeps exactly the fill colour.
        auto image = canvas (w, h, fill);
        juce::Graphics g (image);
        painter (g);
        return image;
    }

    TarrowLook& look()          { return *TarrowLook::getInstance(); }
}

//==============================================================================
TEST (TarrowLook, SizesColoursAndColourIds)
{
    auto& l = look();
    EXPECT_EQ (l.unitSize, 24);
    EXPECT_EQ (l.presetUnitSize, 30);
    EXPECT_EQ (l.resizerBarSize, 6);
    EXPECT_EQ (l.getUnitSize(), 24);
    EXPECT_EQ (l.getIconSize(), 24);

    // The expected colours are derived from this one base instead of being read back from the
    // look, so a change to the base or to a brightness factor shows up here.
    const juce::Colour base (0xff525150);
    EXPECT_EQ (l.baseColour, base);
    EXPECT_EQ (l.brightBaseColour, base.withMultipliedBrightness (2.0f));
    EXPECT_EQ (l.darkColour, base.withMultipliedBrightness (0.5f));
    EXPECT_EQ (l.shadeColour, base.withMultipliedBrightness (0.5f).withAlpha (0.75f));
    EXPECT_EQ (l.blackColour, juce::Colour (0xff000000));
    EXPECT_EQ (l.lightGreyColour, juce::Colour (0xffc0c0c0));
    EXPECT_EQ (l.accentColour, juce::Colour (0xff6c96c4));
    EXPECT_EQ (l.accentGlowColour, juce::Colour (0xff6c96c4).withAlpha (0.2f));
    EXPECT_EQ (l.whiteColour, juce::Colour (0xffffffff));
    EXPECT_EQ (l.dimWhiteColour, juce::Colour (0xffbfbfbf));
    EXPECT_EQ (l.getOnColour(), l.accentColour);
    EXPECT_EQ (l.getIconColour(), l.whiteColour);

    // The darker colours are darker and keep the hue.
    EXPECT_LT (l.darkColour.getBrightness(), base.getBrightness());
    // Doubling the brightness does not hit the ceiling: the base's largest channel is 0x52, or 82
    // of 255, about 0.32, and twice that is about 0.64.
    EXPECT_GT (l.brightBaseColour.getBrightness(), base.getBrightness());

    for (auto [id, colour] : { std::pair { 0x1002820, l.whiteColour },
                               std::pair { 0x1000202, l.accentColour },
                               std::pair { 0x1002800, juce::Colour (0x00000000) },
                               std::pair { 0x1000900, l.accentColour },
                               std::pair { 0x1000800, l.whiteColour },
                               std::pair { 0x1000600, l.whiteColour },
                               std::pair { 0x1000601, l.whiteColour } })
        EXPECT_EQ (l.findColour (id), colour) << std::hex << id;

    // The drop-down arrow: a rounded triangle 15 wide and at most 15 high, pointing down.
    const auto arrow = l.getArrowPath().getBounds();
    EXPECT_NEAR (arrow.getWidth(), 15.0f, 1.0f);
    EXPECT_LE (arrow.getHeight(), 15.0f);
    EXPECT_TRUE (l.getArrowPath().contains (7.5f, 4.0f));
    EXPECT_FALSE (l.getArrowPath().contains (1.0f, 12.0f));
}

TEST (TarrowLook, ScaledFontIsPlainAndAtMostTwelveHigh)
{
    // The pairs follow 0.8 of the given height with a ceiling of 12: 10 gives 8, 5 gives 4, 15
    // gives exactly 12, and 24 or 100 would exceed it. Zero and negative heights give 12 as well,
    // not an empty font.
    for (auto [h, expected] : { std::pair { 0.0f, 12.0f }, { 24.0f, 12.0f }, { 15.0f, 12.0f }, { 10.0f, 8.0f },
                                { 5.0f, 4.0f }, { 100.0f, 12.0f }, { -3.0f, 12.0f } })
    {
        const auto font = look().getScaledFont (h);
        EXPECT_FLOAT_EQ (font.getHeight(), expected) << h;
        EXPECT_FALSE (font.isBold());
        EXPECT_FALSE (font.isItalic());
    }

    EXPECT_FLOAT_EQ (look().getPopupMenuFont().getHeight(), 12.0f);
}

//==============================================================================
TEST (TarrowLookPainters, ARaisedPanelIsLitAboveAndShadedBelowWithoutFillingItsMiddle)
{
    // The panel covers 10 to 70 in both directions, leaving a margin of 10 in which stray drawing
    // would show. With a depth of 10 the shading ends well before the middle at (40, 40), which is
    // 30 from the edges.
    const auto raised = paint (80, 80, [] (juce::Graphics& g) { look().drawPanel (g, 10, 10, 60, 60, 10, -1, juce::Colours::transparentWhite); });

    EXPECT_EQ (raised.getPixelAt (40, 40), background);           // the interior is not filled
    EXPECT_EQ (raised.getPixelAt (5, 5), background);             // nothing outside
    // Row 12 is two pixels inside the top edge and row 67 the same distance from the last row, 69,
    // so these samples read the shading and not the outline. The outline is read separately on
    // rows 10 and 69.
    EXPECT_GT (brightness (raised, 40, 12), background.getBrightness());
    EXPECT_LT (brightness (raised, 40, 67), background.getBrightness());
    EXPECT_GT (brightness (raised, 40, 10), brightness (raised, 40, 69));    // outline: light above, dark below

    // A negative depth sinks the panel. It is not a mirror image of the raised one: the shade
    // moves to the top, but the bottom gets no highlight, so row 67 must equal the ground exactly.
    const auto sunken = paint (80, 80, [] (juce::Graphics& g) { look().drawPanel (g, 10, 10, 60, 60, -10, -1, juce::Colours::transparentWhite); });
    EXPECT_EQ (sunken.getPixelAt (40, 40), background);
    EXPECT_LT (brightness (sunken, 40, 12), background.getBrightness());   // shade at the top
    EXPECT_EQ (sunken.getPixelAt (40, 67), background);                   // no highlight below
    EXPECT_LT (brightness (sunken, 40, 10), brightness (sunken, 40, 69));   // outline: dark above

    // Depth 0: the outline only.
    const auto flat = paint (80, 80, [] (juce::Graphics& g) { look().drawPanel (g, 10, 10, 60, 60, 0, -1, juce::Colours::transparentWhite); });
    EXPECT_NE (flat.getPixelAt (40, 10), background);
    // Starts two rows below the top edge and stops two rows before the bottom one, so the outline
    // and its antialiasing stay out. Any shading left over at depth 0 would change one of these
    // rows.
    for (int y = 12; y < 68; ++y)
        EXPECT_EQ (flat.getPixelAt (40, y), background) << y;
}

TEST (TarrowLookPainters, PanelDefaultsAndLimits)
{
    // Varies one argument at a time against the same position and width. Comparing two whole
    // images shows that two argument values mean the same without having to know the pixels they
    // produce.
    auto panel = [] (float depth, float corner, juce::Colour colour, float h = 60)
    {
        return paint (80, 80, [=] (juce::Graphics& g) { look().drawPanel (g, 10, 10, 60, h, depth, corner, colour); });
    };

    const auto clear = juce::Colours::transparentWhite;
    EXPECT_TRUE (sameImages (panel (10, -1, clear), panel (10, 5, clear)));                 // a negative corner is 5
    // The unequal pairs give the equal ones their weight: if the corner or the colour had no
    // effect on the drawing, the equalities would hold for any values.
    EXPECT_FALSE (sameImages (panel (10, -1, clear), panel (10, 0, clear)));
    EXPECT_TRUE (sameImages (panel (10, -1, clear), panel (10, -1, look().baseColour)));    // transparentWhite is base
    EXPECT_FALSE (sameImages (panel (10, -1, clear), panel (10, -1, juce::Colours::red)));
    EXPECT_TRUE (sameImages (panel (100, -1, clear, 20), panel (20, -1, clear, 20)));       // shading at most the height
    // Pins where the limit lies. On a panel 20 high, depths 100 and 20 look alike while 19 already
    // differs, so the depth is cut at the full height and not at some smaller value. The next
    // check shows the same limit for sunken panels.
    EXPECT_FALSE (sameImages (panel (19, -1, clear, 20), panel (20, -1, clear, 20)));
    EXPECT_TRUE (sameImages (panel (-100, -1, clear, 20), panel (-20, -1, clear, 20)));

    // The rectangle overload draws the same.
    const auto viaRect = paint (80, 80, [] (juce::Graphics& g) { look().drawPanel (g, juce::Rectangle<float> (10, 10, 60, 60)); });
    // The overload is called with the rectangle alone, so this also fixes its defaults: depth 10,
    // the standard corner and the base colour.
    EXPECT_TRUE (sameImages (viaRect, panel (10, -1, clear)));
}

TEST (TarrowLookPainters, RoundedBoxFillsWithTheColourAndRoundsItsCorners)
{
    const auto box = paint (40, 30, [] (juce::Graphics& g) { look().fillRoundedBox (g, 0, 0, 40, 30, juce::Colours::red, -1); });
    EXPECT_EQ (box.getPixelAt (20, 15), juce::Colours::red);
    EXPECT_EQ (box.getPixelAt (20, 0), juce::Colours::red);
    // The arc's centre is (5, 5). The nearest point of pixel (0, 0) is its corner (1, 1), about
    // 5.7 away and so outside the radius, which means antialiasing does not touch the pixel and
    // exact equality can be asked for.
    EXPECT_EQ (box.getPixelAt (0, 0), background);     // corner radius 5
    EXPECT_EQ (box.getPixelAt (39, 29), background);

    const auto square = paint (40, 30, [] (juce::Graphics& g) { look().fillRoundedBox (g, 0, 0, 40, 30, juce::Colours::red, 0); });
    // With radius 0 the corner pixel is filled, whereas -1 stands for the standard radius. Zero is
    // therefore a real value and must not be treated as "not given".
    EXPECT_EQ (square.getPixelAt (0, 0), juce::Colours::red);

    const auto five = paint (40, 30, [] (juce::Graphics& g) { look().fillRoundedBox (g, 0, 0, 40, 30, juce::Colours::red, 5); });
    EXPECT_TRUE (sameImages (box, five));
}

TEST (TarrowLookPainters, FittedTextIsWhiteAndKeepsTwoPixelsClear)
{
    const auto black = juce::Colours::black;
    const auto image = paint (120, 24, [] (juce::Graphics& g)
    {
        // Sets a colour that the painter has to replace. Were the text drawn in the context's
        // current colour, its pixels would have more red than green and the grey check below would
        // fail.
        g.setColour (juce::Colours::red);
        look().drawFittedText (g, "a long text squeezed into the box", { 0, 0, 120, 24 }, juce::Justification::centred, 0.0f, -1.0f);
    }, black);

    // Two pixels off a 120 by 24 area leave 2 to 118 across and 2 to 22 down. The text is too long
    // for that, so it is pushed against the limits instead of passing merely by being short.
    const auto ink = inkBounds (image, black);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getX(), 2);
    EXPECT_GE (ink.getY(), 2);
    EXPECT_LE (ink.getRight(), 118);
    EXPECT_LE (ink.getBottom(), 22);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // White blended over black at any coverage has three equal channels, so antialiased
            // edges pass too. ASSERT ends the test at the first coloured pixel, which avoids
            // thousands of repeated failures.
            ASSERT_TRUE (c.getRed() == c.getGreen() && c.getGreen() == c.getBlue()) << x << "," << y;   // grey levels of white
        }
}

TEST (TarrowLookPainters, FittedTextFonts)
{
    auto fontAfter = [] (juce::Rectangle<float> area, float scale, float height)
    {
        juce::Image image (juce::Image::ARGB, 200, 200, true);
        juce::Graphics g (image);
        // A bold 30-pixel font is unlike anything the painter would pick, so the result shows
        // whether the current font was kept or replaced. Reading it afterwards works because
        // drawFittedText leaves its font set in the context.
        g.setFont (juce::Font (30.0f, juce::Font::bold));
        look().drawFittedText (g, "text", area, juce::Justification::centred, scale, height);
        return g.getCurrentFont();
    };

    EXPECT_FLOAT_EQ (fontAfter ({ 0, 0, 100, 24 }, 0.0f, -1.0f).getHeight(), 12.0f);   // scaled from the 20-pixel inner height
    // The margin comes off before scaling: 12 less 4 is 8, and 0.8 of that is 6.4. For the area 24
    // high, 0.8 of 20 would be 16, which the ceiling brings down to 12.
    EXPECT_FLOAT_EQ (fontAfter ({ 0, 0, 100, 12 }, 0.0f, -1.0f).getHeight(), 6.4f);
    EXPECT_FLOAT_EQ (fontAfter ({ 0, 0, 100, 24 }, 1.0f, -1.0f).getHeight(), 30.0f);   // scale 1 keeps the current font
    EXPECT_TRUE (fontAfter ({ 0, 0, 100, 24 }, 1.0f, -1.0f).isBold());

    // A given height is used as it is, without the ceiling of 12 that applies to scaled fonts. The
    // bold style goes as well, since a new font is set and the current one is not resized.
    const auto given = fontAfter ({ 0, 0, 100, 24 }, 0.0f, 17.0f);                       // a height sets a plain font
    EXPECT_FLOAT_EQ (given.getHeight(), 17.0f);
    EXPECT_FALSE (given.isBold());
}

TEST (TarrowLookPainters, FittedTextUsesTheLinesTheHeightHolds)
{
    const auto black = juce::Colours::black;
    const juce::String text ("several words that need more than one line here");

    // Without the margins the two areas are 24 and 48 high, and both get the 12-pixel font because
    // 0.8 of either is above the ceiling. A difference in ink height therefore comes from the
    // number of lines and not from the text size.
    const auto one = paint (120, 28, [&] (juce::Graphics& g) { look().drawFittedText (g, text, { 0, 0, 120, 28 }, juce::Justification::centred, 0.0f, -1.0f); }, black);
    const auto two = paint (120, 52, [&] (juce::Graphics& g) { look().drawFittedText (g, text, { 0, 0, 120, 52 }, juce::Justification::centred, 0.0f, -1.0f); }, black);

    EXPECT_LT (inkBounds (one, black).getHeight(), 14);
    EXPECT_GT (inkBounds (two, black).getHeight(), 16);     // two lines of 12-pixel text
}

TEST (TarrowLookPainters, TallTextIsTurnedClockwiseOnOneLine)
{
    const auto black = juce::Colours::black;
    // Scale 1 would keep the current font, but the height of 40 sets it, giving strokes thick
    // enough to be sampled pixel by pixel. An "L" is used because it has no symmetry that could
    // hide a wrong turn.
    const auto l = paint (60, 200, [] (juce::Graphics& g) { look().drawFittedText (g, "L", { 0, 0, 60, 200 }, juce::Justification::centred, 1.0f, 40.0f); }, black);
    const auto ink = inkBounds (l, black);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, 56, 196).contains (ink));
    EXPECT_GT (ink.getWidth(), ink.getHeight());

    // An "L" turned a quarter turn clockwise: its stem lies along the top, its foot hangs
    // down from the left end, and the lower right stays empty.
    auto lit = [&] (int x, int y) { return l.getPixelAt (x, y).getBrightness() > 0.5f; };
    // Samples lie one pixel inside the ink's bounds, because the outermost row and column may be
    // only partly covered and fall below the 0.5 threshold.
    int top = 0, left = 0, lowerRight = 0;
    for (int x = ink.getX(); x < ink.getRight(); ++x)   top += lit (x, ink.getY() + 1) ? 1 : 0;
    for (int y = ink.getY(); y < ink.getBottom(); ++y)  left += lit (ink.getX() + 1, y) ? 1 : 0;
    for (int y = ink.getCentreY() + 1; y < ink.getBottom(); ++y)
        for (int x = ink.getCentreX() + 1; x < ink.getRight(); ++x)
            lowerRight += lit (x, y) ? 1 : 0;

    // Two thirds leaves room for soft stroke ends. A turn the other way would put the stem along
    // the bottom and the foot at the right, which lights the lower right quarter and fails the
    // last check.
    EXPECT_GE (top, ink.getWidth() * 2 / 3);
    EXPECT_GE (left, ink.getHeight() * 2 / 3);
    EXPECT_EQ (lowerRight, 0);

    // Too long for the height: one line ending in an ellipsis, inside the area.
    const auto longText = paint (24, 60, [] (juce::Graphics& g) { look().drawFittedText (g, "a text much too long to fit", { 0, 0, 24, 60 }, juce::Justification::centred, 0.0f, -1.0f); }, black);
    const auto longInk = inkBounds (longText, black);
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, 20, 56).contains (longInk));
    // The limit is on the width because the line runs downwards: the thickness of a turned line is
    // its horizontal extent. A second line beside the first would make it wider than 14.
    EXPECT_LT (longInk.getWidth(), 14);       // one turned line of 12-pixel text
}

//==============================================================================
TEST (TarrowLookOverrides, ScrollbarsTabsAndPropertyLayout)
{
    auto& l = look();
    juce::ScrollBar bar (true);
    EXPECT_EQ (l.getDefaultScrollbarWidth(), 24);
    EXPECT_EQ (l.getScrollbarButtonSize (bar), 24);
    EXPECT_EQ (l.getTabButtonOverlap (24), 0);
    EXPECT_EQ (l.getTabButtonSpaceAroundImage(), 0);

    juce::Value value;
    juce::BooleanPropertyComponent property (value, "name", "on");
    property.setSize (100, 24);
    // At a width of 100 the content starts at 67 and is 33 wide, so the name keeps about two
    // thirds of the row.
    EXPECT_EQ (l.getPropertyComponentContentPosition (property), juce::Rectangle<int> (67, 0, 33, 24));

    // Only up and down buttons carry an arrow: the others draw the bevel alone.
    auto button = [&] (int direction)
    {
        // JUCE numbers the directions 0 up, 1 right, 2 down and 3 left, so the even ones belong to
        // a vertical bar, and the flag after the direction is derived from that.
        return paint (24, 24, [&] (juce::Graphics& g) { l.drawScrollbarButton (g, bar, 24, 24, direction, direction % 2 == 0, false, false); });
    };
    // The reference is drawn with the look's own panel painter. A button that matches it exactly
    // has the bevel and nothing on top of it.
    const auto bevelOnly = paint (24, 24, [&] (juce::Graphics& g) { l.drawPanel (g, 0, 0, 24, 24, 10, 5, l.baseColour); });
    EXPECT_TRUE (sameImages (button (1), bevelOnly));
    EXPECT_TRUE (sameImages (button (3), bevelOnly));
    EXPECT_FALSE (sameImages (button (0), bevelOnly));
    EXPECT_FALSE (sameImages (button (2), bevelOnly));
    EXPECT_FALSE (sameImages (button (0), button (2)));
}

TEST (TarrowLookOverrides, LabelsPaintTheirTextAndTheirBevelOnlyWhenNotEditable)
{
    auto& l = look();
    auto draw = [&] (juce::Label& label)
    {
        // The size has to be set before painting because drawLabel takes the area from the label
        // itself. The look's method is called directly, so the label's own look and feel plays no
        // part.
        label.setSize (80, 24);
        return paint (80, 24, [&] (juce::Graphics& g) { l.drawLabel (g, label); });
    };

    juce::Label plain ("p", "text");
    const auto plainImage = draw (plain);
    EXPECT_FALSE (inkBounds (plainImage, background).isEmpty());

    juce::Label outlined ("o", "text");
    // JUCE's stock label outline is transparent, so a visible outline colour is what asks for the
    // bevel. The editable label below gets the same colour, which leaves editability as the only
    // difference.
    outlined.setColour (juce::Label::outlineColourId, juce::Colours::white);
    EXPECT_FALSE (sameImages (draw (outlined), plainImage));          // the raised bevel

    juce::Label editable ("e", "text");
    // Editable by double click only. JUCE's isEditable counts either kind of click, so this label
    // is editable although the first argument is false.
    editable.setEditable (false, true);
    editable.setColour (juce::Label::outlineColourId, juce::Colours::white);
    EXPECT_TRUE (sameImages (draw (editable), plainImage));           // an editable label never gets it

    juce::Label disabled ("d", "text");
    disabled.setEnabled (false);
    const auto veiled = draw (disabled);
    // The small allowance lets the pixel be equally dark, since only brightening is ruled out
    // here. The comparison after it shows that disabling the label does change the picture.
    EXPECT_LT (brightness (veiled, 40, 2), brightness (plainImage, 40, 2) + 0.001f);
    EXPECT_FALSE (sameImages (veiled, plainImage));

    juce::Label edited ("x", "text");
    edited.setEditable (true);
    edited.setSize (80, 24);
    // While its editor is open a label draws nothing itself, because the editor is a child that
    // shows the text; painting both would put the text there twice.
    edited.showEditor();
    ASSERT_TRUE (edited.isBeingEdited());
    EXPECT_TRUE (sameImages (draw (edited), canvas (80, 24)));        // nothing while being edited
}

TEST (TarrowLookOverrides, TickBoxesDrawTheCheckedAndEmptyIcons)
{
    auto& l = look();
    auto* sheet = SVGIcon::getInstance();
    juce::ToggleButton owner;
    auto tick = [&] (bool ticked)
    {
        // The box is asked for at x 10, but the expected icon sits at x 5: the look draws it 5
        // pixels further left. The image is 40 wide so that the shift stays visible.
        return paint (40, 24, [&] (juce::Graphics& g) { l.drawTickBox (g, owner, 10, 0, 24, 24, ticked, true, false, false); });
    };
    auto icon = [&] (const juce::String& name)
    {
        return paint (40, 24, [&] (juce::Graphics& g)
        {
            const auto p = sheet->getSpritePath (name);
            g.setColour (l.accentColour);
            g.fillPath (p, p.getTransformToScaleToFit (5, 0, 24, 24, true, juce::Justification::centred));
        });
    };

    EXPECT_TRUE (sameImages (tick (true), icon ("checked")));
    EXPECT_TRUE (sameImages (tick (false), icon ("empty")));
    EXPECT_FALSE (sameImages (tick (true), tick (false)));

    // A sheet without those icons: nothing is drawn.
    const auto checked = sheet->getSpritePath ("checked");
    // The sheet is shared by the whole process, so its path is copied first and put back at the
    // end; otherwise later painting would lack the checked icon. The EXPECT in between does not
    // end the test when it fails, so the restoring line is still reached.
    sheet->setSpritePath ("checked", {});
    EXPECT_TRUE (sameImages (tick (true), canvas (40, 24)));
    sheet->setSpritePath ("checked", checked);
}

TEST (TarrowLookOverrides, ButtonsAndWindowButtons)
{
    auto& l = look();
    juce::TextButton button ("press");
    button.setSize (60, 24);

    auto text = [&] (bool over, bool down)
    {
        return paint (60, 24, [&] (juce::Graphics& g) { l.drawButtonText (g, button, over, down); });
    };
    const auto normal = text (false, false);
    EXPECT_FALSE (sameImages (normal, text (false, true)));    // sunken while pressed
    EXPECT_FALSE (sameImages (normal, text (true, false)));    // glow under the mouse

    // The background: accent when toggled on, base otherwise; connected edges get a grey line.
    auto back = [&]
    {
        // Red is passed as the background colour and must not appear. The look chooses between its
        // base and accent colours by the toggle state and ignores this argument.
        return paint (60, 24, [&] (juce::Graphics& g) { l.drawButtonBackground (g, button, juce::Colours::red, false, false); });
    };
    EXPECT_EQ (back().getPixelAt (30, 12), l.baseColour);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (back().getPixelAt (30, 12), l.accentColour);
    button.setConnectedEdges (juce::Button::ConnectedOnBottom);
    // Only the connected edge changes: the bottom row of the 24, row 23, turns grey while row 0
    // keeps the accent fill.
    EXPECT_EQ (back().getPixelAt (30, 23), l.lightGreyColour);
    EXPECT_EQ (back().getPixelAt (30, 0), l.accentColour);

    // The method returns a new button that belongs to the caller, hence the unique_ptr. The close
    // button is checked by type and icon name, the other two by their text and tooltip.
    std::unique_ptr<juce::Button> close (l.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    auto* icon = dynamic_cast<IconButton*> (close.get());
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (icon->getIconName(), "close");

    std::unique_ptr<juce::Button> minimise (l.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    EXPECT_EQ (minimise->getButtonText(), "-");
    EXPECT_EQ (minimise->getTooltip(), "minimize");

    std::unique_ptr<juce::Button> maximise (l.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    EXPECT_EQ (maximise->getButtonText(), "O");
    EXPECT_EQ (maximise->getTooltip(), "maximize");
}

TEST (TarrowLookOverrides, RotarySliderFillsRedByItsDistanceFromTheMinimum)
{
    auto& l = look();
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    slider.setSize (40, 40);

    auto redAt = [&] (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        // The position and angle arguments are the same in every call, so the changing red can
        // only come from the slider passed last.
        const auto image = paint (40, 40, [&] (juce::Graphics& g) { l.drawRotarySlider (g, 0, 0, 40, 40, 0, 0, 1, slider); }, juce::Colours::black);
        return image.getPixelAt (3, 3).getRed();
    };

    EXPECT_EQ (redAt (0.0), 0);
    // Full red is reached at three quarters of the range: 37.5 of 75 is half, or about 128 of 255,
    // and 75 gives 255. At 100 the ratio would be 1.33, which has to be limited or the channel
    // would overflow.
    EXPECT_NEAR (redAt (37.5), 128, 2);
    EXPECT_EQ (redAt (75.0), 255);
    EXPECT_EQ (redAt (100.0), 255);
}

TEST (TarrowLookOverrides, ResizerBarsAndWindows)
{
    auto& l = look();
    auto bar = [&] (bool over, bool dragging)
    {
        return paint (6, 60, [&] (juce::Graphics& g) { l.drawStretchableLayoutResizerBar (g, 6, 60, true, over, dragging); });
    };
    EXPECT_FALSE (sameImages (bar (false, false), bar (true, false)));
    EXPECT_FALSE (sameImages (bar (true, false), bar (false, true)));
    // Blue above red tells the accent (0x6c red, 0xc4 blue) from the base greys, in which red is
    // slightly the larger.
    EXPECT_GT (bar (false, true).getPixelAt (3, 30).getBlue(), bar (false, true).getPixelAt (3, 30).getRed());   // accent

    // Kept off the desktop, so no real window opens. Its own background is black, and the check
    // below shows that the look's dark colour is used instead.
    juce::DocumentWindow window ("title", juce::Colours::black, 0, false);
    const auto fill = paint (30, 30, [&] (juce::Graphics& g) { l.fillResizableWindowBackground (g, 30, 30, {}, window); });
    EXPECT_EQ (fill.getPixelAt (15, 15), l.darkColour);
}

//==============================================================================
TEST (TarrowLookLifecycle, TheFrameEditorMakesItTheDefaultLook)
{
    frame_test::TestFrame t;
    // The caller owns the editor. It is declared after the test frame, so it is destroyed first,
    // while the processor it belongs to still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor (t.frame->createEditor());
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), TarrowLook::getInstance());
    EXPECT_EQ (&editor->getLookAndFeel(), TarrowLook::getInstance());

    // A component with no parent and no look of its own falls back to the default, so this shows
    // that controls outside the editor are reached too.
    juce::Slider other;
    EXPECT_EQ (&other.getLookAndFeel(), TarrowLook::getInstance());
}

TEST (TarrowLookLifecycle, ALookThatIsTheDefaultLeavesTheDesktopBeforeItIsDeleted)
{
    auto& previous = juce::LookAndFeel::getDefaultLookAndFeel();

    auto* temporary = new TarrowLook();
    juce::LookAndFeel::setDefaultLookAndFeel (temporary);
    // The label has no look of its own and stays alive across the delete. It would be left using a
    // deleted object if the default still pointed there.
    juce::Label label;
    EXPECT_EQ (&label.getLookAndFeel(), temporary);

    delete temporary;

    auto& now = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (dynamic_cast<TarrowLook*> (&now), nullptr);
    EXPECT_EQ (dynamic_cast<TarrowLook*> (&label.getLookAndFeel()), nullptr);
    label.setSize (40, 20);
    EXPECT_TRUE (label.createComponentSnapshot (label.getLocalBounds()).isValid());   // paints with the new default

    juce::LookAndFeel::setDefaultLookAndFeel (&previous == temporary ? nullptr : &previous);

    // A look that is not the default is deleted without touching the default.
    auto* another = new TarrowLook();
    // Taken before the delete and compared by address, which shows that destroying a look that is
    // not the default does not reset it.
    auto& before = juce::LookAndFeel::getDefaultLookAndFeel();
    delete another;
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &before);
}

//==============================================================================
TEST (TarrowLookGallery, CommonControlsPaintThroughTheLook)
{
    // JUCE's own controls in the look, as a window of the program shows them. Written to the
    // build's test-output folder for a person to look at.
    auto& l = look();

    struct Gallery : juce::Component
    {
        // The controls are members declared further down, but they are constructed before this
        // body runs, so they can be added here. Adding them as children does not hand over
        // ownership; they go with the gallery.
        Gallery()
        {
            for (auto* c : std::initializer_list<juce::Component*> { &window, &text, &toggle, &connectedA, &connectedB, &combo,
                                                                     &editor, &label, &outlined, &disabled, &slider, &bar,
                                                                     &tabs, &panel, &resizer, &icon, &iconOn, &iconOff })
                addAndMakeVisible (c);

            window.setSize (10, 10);
            toggle.setToggleState (true, juce::dontSendNotification);
            connectedA.setConnectedEdges (juce::Button::ConnectedOnRight);
            connectedB.setConnectedEdges (juce::Button::ConnectedOnLeft);
            combo.addItem ("first choice", 1);
            combo.setSelectedId (1);
            editor.setText ("typed text");
            outlined.setColour (juce::Label::outlineColourId, juce::Colours::white);
            disabled.setEnabled (false);
            slider.setRange (0, 10, 1);
            slider.setValue (6);
            tabs.addTab ("files", juce::Colours::transparentBlack, -1);
            tabs.addTab ("tags", juce::Colours::transparentBlack, -1);
            tabs.setCurrentTabIndex (0);
            // The property panel takes ownership of the components passed in the array and deletes
            // them, so they are created with new and not kept as members.
            panel.addSection ("settings", { new juce::TextPropertyComponent (juce::Value (juce::var ("value")), "name", 20, false),
                                            new juce::BooleanPropertyComponent (juce::Value (juce::var (true)), "flag", "on") });
            iconOn.setToggleState (true, juce::dontSendNotification);
            // Forces the hover state, since a snapshot has no mouse. The three icons thus show the
            // plain, the toggled and hovered, and the inactive appearance side by side.
            iconOn.setState (juce::Button::buttonOver);
            iconOff.setActive (false);
            // Comes last because it triggers resized(), which lays out controls that have been
            // filled and configured by then.
            setSize (420, 330);
        }

        void paint (juce::Graphics& g) override      { g.fillAll (TarrowLook::getInstance()->darkColour); }

        void resized() override
        {
            window.setBounds (0, 0, 420, 24);
            text.setBounds (10, 34, 90, 24);
            toggle.setBounds (110, 34, 90, 24);
            connectedA.setBounds (210, 34, 60, 24);
            connectedB.setBounds (270, 34, 60, 24);
            combo.setBounds (10, 68, 190, 24);
            editor.setBounds (210, 68, 200, 24);
            label.setBounds (10, 102, 90, 24);
            outlined.setBounds (110, 102, 90, 24);
            disabled.setBounds (210, 102, 90, 24);
            slider.setBounds (310, 102, 48, 48);
            bar.setBounds (380, 102, 24, 120);
            tabs.setBounds (10, 136, 200, 24);
            panel.setBounds (10, 170, 360, 80);
            resizer.setBounds (10, 260, 360, 6);
            icon.setBounds (10, 280, 24, 24);
            iconOn.setBounds (40, 280, 24, 24);
            iconOff.setBounds (70, 280, 24, 24);
        }

        juce::DocumentWindow window { "a window title", juce::Colours::black, juce::DocumentWindow::allButtons, false };
        juce::TextButton text { "button" };
        juce::ToggleButton toggle { "toggle" };
        juce::TextButton connectedA { "left" }, connectedB { "right" };
        juce::ComboBox combo;
        juce::TextEditor editor;
        juce::Label label { "l", "a label" }, outlined { "o", "outlined" }, disabled { "d", "disabled" };
        juce::Slider slider { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
        juce::ScrollBar bar { true };
        juce::TabbedButtonBar tabs { juce::TabbedButtonBar::TabsAtTop };
        juce::PropertyPanel panel;
        // Must stay above the resizer bar, which is given its address. Members are destroyed in
        // reverse order, so the bar goes before the layout it points to.
        juce::StretchableLayoutManager layout;
        juce::StretchableLayoutResizerBar resizer { &layout, 0, false };
        IconButton icon { "gear" }, iconOn { "listen" }, iconOff { "delete" };
    };

    auto& previous = juce::LookAndFeel::getDefaultLookAndFeel();
    // Set before the gallery is built, because a document window gets its title bar buttons from
    // the look in force. The inner block destroys the gallery before the earlier default returns.
    juce::LookAndFeel::setDefaultLookAndFeel (&l);
    {
        Gallery gallery;
        // The limits have to come first: a new scroll bar spans 0 to 1, and setCurrentRange is
        // confined to the limits. The second call takes a start and a size, so the thumb covers 20
        // to 50.
        gallery.bar.setRangeLimits (0, 100);
        gallery.bar.setCurrentRange (20, 30);
        const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds());

        // The title bar is the look's base colour, the window's close button the look's own.
        EXPECT_NE (dynamic_cast<IconButton*> (gallery.window.getCloseButton()), nullptr);
        EXPECT_NEAR (image.getPixelAt (300, 12).getRed(), l.baseColour.getRed(), 3);

        const auto file = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output").getChildFile ("look-gallery.png");
        file.getParentDirectory().createDirectory();
        // JUCE's FileOutputStream continues at the end of an existing file. Without the delete, a
        // second run would append a new picture behind the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    juce::LookAndFeel::setDefaultLookAndFeel (&previous);
}

//==============================================================================
namespace
{
    template <typename ComponentType>
    ComponentType* findChild (juce::Component& parent)
    {
        // Searches depth first: a child is tested before its own descendants, and those before the
        // next sibling. The first match wins, so with several of a type the result depends on
        // child order. The pointer still belongs to the parent, and null means no match.
        for (auto* child : parent.getChildren())
        {
            if (auto* c = dynamic_cast<ComponentType*> (child))
                return c;

            if (auto* c = findChild<ComponentType> (*child))
                return c;
        }

        return nullptr;
    }

    float luma (juce::Colour c)
    {
        // The weights add up to 1, so black gives 0 and white 1. Alpha is ignored, which suits the
        // opaque snapshots measured here.
        return 0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue();
    }

    /** The ground of an area (its most common colour) and how far, in luma, its brightest
        differing pixel stands from it. */
    std::pair<juce::Colour, float> groundAndInkContrast (const juce::Image& image, juce::Rectangle<int> area)
    {
        std::map<juce::uint32, int> counts;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];

        // The ground is found by count, which holds as long as text covers less of the area than
        // the colour behind it. The area must contain at least one pixel, since an empty map has
        // no largest entry to read.
        const auto ground = juce::Colour (std::max_element (counts.begin(), counts.end(),
                                                            [] (auto& a, auto& b) { return a.second < b.second; })->first);
        float contrast = 0.0f;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                contrast = juce::jmax (contrast, std::abs (luma (image.getPixelAt (x, y)) - luma (ground)));

        return { ground, contrast };
    }
}

TEST (TarrowLookFileChooser, EveryNameAndBoxOfTheFileBrowserReadsLightOnItsGround)
{
    // The chooser's browser as the dialog shows it: on the window's dark ground, a folder of
    // a sub-folder and three files, one of them selected.
    auto& l = look();
    testing_support::TempFolder folder;
    (folder / "drums").createDirectory();

    for (auto name : { "kick.wav", "snare.aiff", "a long loop name.flac" })
        ASSERT_TRUE ((folder / name).replaceWithText ("not audio"));

    auto& previous = juce::LookAndFeel::getDefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (&l);
    {
        // Supplies the ground a dialog would have, as the browser does not fill its own
        // background. The dummy window is there because the look's method needs a window argument;
        // it is kept off the desktop.
        struct Window : juce::Component
        {
            void paint (juce::Graphics& g) override    { TarrowLook::getInstance()->fillResizableWindowBackground (g, getWidth(), getHeight(), {}, dummy); }
            juce::ResizableWindow dummy { "w", false };
        } window;

        // Declared after the window, so it is destroyed first and takes itself out of its parent
        // while that still exists.
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                            folder.get(), nullptr, nullptr);
        window.addAndMakeVisible (browser);
        window.setSize (600, 360);
        browser.setBounds (window.getLocalBounds().reduced (8));

        auto* list = findChild<juce::FileListComponent> (browser);
        ASSERT_NE (list, nullptr);
        // The folder is scanned in the background, so the rows appear only after some messages
        // have been handled. Four rows are the sub-folder and the three files; selecting or
        // painting earlier could meet an empty list.
        ASSERT_TRUE (testing_support::pumpUntil ([list] { return list->getModel()->getNumRows() == 4; }));
        list->setSelectedFile (folder / "kick.wav");
        testing_support::pumpMessages (20);
        ASSERT_EQ (list->getNumSelectedFiles(), 1);

        const auto image = window.createComponentSnapshot (window.getLocalBounds());
        const auto file = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output").getChildFile ("file-chooser-browser.png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }

        // Every row's name stands out from the row's ground, selected or not, and is light.
        for (int row = 0; row < 4; ++row)
        {
            // Row positions are relative to the list, while the snapshot covers the whole window,
            // so they are converted before pixels are read.
            const auto rowArea = window.getLocalArea (list, list->getRowPosition (row, true));
            // Skips the 32 pixels of the icon and stops inside the name column, so neither the
            // icon nor the size and date can supply the contrast. A row 500 wide would give 350 -
            // 32 = 318, cut to 150; one 240 wide gives 168 - 32 = 136.
            const auto nameArea = rowArea.withTrimmedLeft (32).withWidth (juce::jmin (rowArea.getWidth() * 7 / 10 - 32, 150));
            const auto [ground, contrast] = groundAndInkContrast (image, nameArea);
            const bool selected = list->isRowSelected (row);

            // White on the accent stands less far than white on the dark ground, yet clearly.
            const float least = selected ? 0.35f : 0.6f;
            EXPECT_GT (contrast, least) << "row " << row;
            EXPECT_EQ (ground, selected ? l.accentColour : l.darkColour) << "row " << row;

            // The icon on the left is drawn light too.
            EXPECT_GT (groundAndInkContrast (image, rowArea.withWidth (32)).second, least) << "row " << row;
        }

        // The path box and the file-name box write white on the base colour.
        auto* pathBox = findChild<juce::ComboBox> (browser);
        auto* nameBox = findChild<juce::TextEditor> (browser);
        ASSERT_NE (pathBox, nullptr);
        ASSERT_NE (nameBox, nullptr);
        EXPECT_EQ (pathBox->findColour (juce::ComboBox::textColourId), l.whiteColour);
        EXPECT_EQ (nameBox->findColour (juce::TextEditor::textColourId), l.whiteColour);
        nameBox->setText ("snare.aiff");
        // A new snapshot is needed, because the name box received its text after the first one was
        // taken.
        const auto typed = window.createComponentSnapshot (window.getLocalBounds());
        EXPECT_GT (groundAndInkContrast (typed, window.getLocalArea (nameBox, nameBox->getLocalBounds().reduced (3))).second, 0.45f);
        // Cuts a square off the right end, where the drop-down arrow sits, so the contrast
        // measured is that of the path text. Taking 3 more pixels off the sides keeps the outline
        // out as well.
        EXPECT_GT (groundAndInkContrast (typed, window.getLocalArea (pathBox, pathBox->getLocalBounds().withTrimmedRight (pathBox->getHeight()).reduced (3))).second, 0.45f);

        // The "up" button's arrow is light on its button.
        auto* up = findChild<juce::DrawableButton> (browser);
        ASSERT_NE (up, nullptr);
        EXPECT_GT (groundAndInkContrast (typed, window.getLocalArea (up, up->getLocalBounds().reduced (4))).second, 0.45f);

        // The dialog's title and the size and date columns are light as well.
        EXPECT_EQ (l.findColour (juce::FileChooserDialogBox::titleTextColourId), l.whiteColour);
        EXPECT_GT (luma (l.dimWhiteColour), 0.5f);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (&previous);
}

TEST (TarrowLookPrompt, APromptsTitleHintAndTextBoxCanBeRead)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "a prompt takes its width from the display";

    // The look must be the default while the prompt is both built and painted. The default is
    // cleared right after the snapshot, ahead of the ASSERT lines, so an early end of the test
    // cannot leave it set.
    juce::LookAndFeel::setDefaultLookAndFeel (TarrowLook::getInstance());

    DialogService::TextPrompt prompt;
    prompt.title = "add tag";
    prompt.textBlock = "add multiple text by dividing texts with a \";\"";
    prompt.buttons.push_back ({ "ok", 1, { juce::KeyPress (juce::KeyPress::returnKey) } });
    auto window = DialogService::createPromptWindow (prompt, nullptr);
    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    auto bright = [&image] (juce::Rectangle<int> area) { return testing_support::countBrighterThan (image, area); };

    auto* editor = window->getTextEditor ("text");
    ASSERT_NE (editor, nullptr);
    juce::TextEditor* hint = nullptr;

    // The window holds two text editors: the input box, found by its name, and the one that shows
    // the hint. Whichever is not the input is taken as the hint.
    for (auto* child : window->getChildren())
        if (auto* t = dynamic_cast<juce::TextEditor*> (child); t != nullptr && t != editor)
            hint = t;

    ASSERT_NE (hint, nullptr);
    EXPECT_GT (bright ({ 0, 0, image.getWidth(), 30 }), 40) << "the title is light on the dark box";
    EXPECT_GT (bright (hint->getBounds()), 40) << "the hint can be read";
    // Covers the strip left of the text box, from x 2 to two pixels before the box, and 8 pixels
    // beyond it above and below. One bright pixel there would be text placed beside the box.
    EXPECT_EQ (bright ({ 2, editor->getY() - 8, editor->getX() - 4, editor->getHeight() + 16 }), 0)
        << "no text lies beside or under the text box";

    // The hint is text on the box's ground, not a second text box.
    const auto ground = image.getPixelAt (hint->getX() - 4, hint->getBottom() - 2);
    const auto inHint = image.getPixelAt (hint->getX() + 2, hint->getBottom() - 2);
    EXPECT_NEAR (inHint.getBrightness(), ground.getBrightness(), 0.03f);

    auto file = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output").getChildFile ("prompt.png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
