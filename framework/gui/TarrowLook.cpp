/*
 * Paints JUCE's standard widgets in one bevelled style. The callbacks funnel into a few helpers:
 * fillRoundedBox for grounds and tints, drawFittedText for text, drawBevel and drawPanel for
 * shaded edges. A bevel fills no ground of its own, so callers paint the ground first and the
 * bevel late. The constructor sets colour ids for the widgets to look up, while the helpers use
 * the colour members directly. drawFittedText leaves its white on the graphics context, and some
 * callers draw lines with it afterwards. fitsWhole and fitText measure text without drawing it.
 */
#include "TarrowLook.h"
#include "IconButton.h"
#include "SVGIcon.h"

namespace
{
    // Used wherever a caller passes a negative corner.
    constexpr float defaultCorner = 5.0f;
    constexpr float bevelDepth = 10.0f;

    // A linear gradient from y0 to y1. Both points share x = 0, so the colour changes only with
    // height, and beyond either end it stays at that end's colour.
    juce::ColourGradient verticalGradient (juce::Colour top, float y0, juce::Colour bottom, float y1)
    {
        return juce::ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false);
    }
}

// Sets the colours that JUCE's own components find by id, then builds the combo box arrow once.
TarrowLook::TarrowLook()
{
    setColour (juce::ListBox::textColourId, whiteColour);
    setColour (juce::TextEditor::highlightColourId, accentColour);
    // Fully transparent, so a list shows whatever its parent has painted; the tree view's
    // background below works the same way.
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour);
    setColour (juce::PopupMenu::highlightedTextColourId, whiteColour);
    setColour (juce::PopupMenu::textColourId, whiteColour);
    setColour (juce::PopupMenu::headerTextColourId, whiteColour);

    // Text typed or chosen is white on the sunken base-coloured boxes.
    setColour (juce::TextEditor::textColourId, whiteColour);
    setColour (juce::TextEditor::highlightedTextColourId, whiteColour);
    setColour (juce::ComboBox::textColourId, whiteColour);
    setColour (juce::AlertWindow::textColourId, whiteColour);   // the title and message of a prompt
    setColour (juce::ComboBox::arrowColourId, whiteColour);

    // The file chooser: white names on the dark window, the selected row in the accent.
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, accentColour);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, whiteColour);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, whiteColour);
    setColour (juce::FileChooserDialogBox::titleTextColourId, whiteColour);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, baseColour);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, whiteColour);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, whiteColour);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, baseColour);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, whiteColour);
    setColour (juce::TreeView::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TreeView::linesColourId, dimWhiteColour.withAlpha (0.5f));
    setColour (juce::TreeView::selectedItemBackgroundColourId, accentColour);

    // A triangle pointing down in a 15 by 15 box, with rounded corners. The size sets just the
    // proportions, as drawComboBox scales the path to its button.
    juce::Path arrow;
    arrow.startNewSubPath (0.0f, 0.0f);
    arrow.lineTo (7.5f, 15.0f);
    arrow.lineTo (15.0f, 0.0f);
    arrow.closeSubPath();
    arrowPath = arrow.createPathWithRoundedCorners (5.0f);
}

// Clears the default look if it is still this object, so that JUCE is not left with a pointer to a
// destroyed one.
TarrowLook::~TarrowLook()
{
    // The desktop outlives this object (see DesktopBeforeLook), so asking it is safe here.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
void TarrowLook::drawPanel (juce::Graphics& g, float x, float y, float w, float h,
                            float depth, float corner, juce::Colour colour) const
{
    // Transparent white stands for "no colour given" and selects the base colour, so it cannot be
    // used as a real panel colour.
    const auto c = colour == juce::Colours::transparentWhite ? baseColour : colour;
    corner = corner < 0.0f ? defaultCorner : corner;

    const auto dark = c.withMultipliedBrightness (0.5f);
    const auto mid = c.withMultipliedBrightness (1.5f);
    const auto bright = c.withMultipliedBrightness (2.0f);
    const juce::Rectangle<float> r (x, y, w, h);
    // The sign of depth picks the direction: positive is raised, negative sunken. Zero takes the
    // sunken outline and then returns before any shading.
    const bool raised = depth > 0.0f;
    // The shading never reaches further than the panel's height: a depth of 10 on a panel 6 high
    // shades 6 pixels.
    const float s = juce::jmin (std::abs (depth), h);

    // The outline runs from light to dark down a raised panel and from dark to light down a sunken
    // one, as if lit from above.
    g.setGradientFill (raised ? verticalGradient (mid, y, dark, y + h)
                              : verticalGradient (dark, y, mid, y + h));
    g.drawRoundedRectangle (r, corner, 1.0f);

    if (s <= 0.0f)
        return;

    // Each shading gradient is transparent beyond its depth, so only that band of the
    // rounded rectangle is filled.
    auto shade = [&] (juce::ColourGradient gradient, juce::Rectangle<float> band)
    {
        // The saved state undoes the clip at the end of each call; otherwise the second band would
        // be cut down to the first.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (band.getSmallestIntegerContainer());
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (r, corner);
    };

    if (raised)
    {
        // A raised panel gets a shadow at the bottom and a highlight at the top. With y = 0, h =
        // 24 and s = 10 the shadow fades in from 14 to 24 and the highlight fades out from 0 to
        // 10. On panels lower than twice the depth the two bands overlap.
        shade (verticalGradient (dark.withAlpha (0.0f), y + h - s, dark.withAlpha (0.2f), y + h), r.withTop (y + h - s));
        shade (verticalGradient (bright.withAlpha (0.2f), y, bright.withAlpha (0.0f), y + s), r.withHeight (s));
    }
    else
    {
        // A sunken panel has one faint shadow under its top edge and no highlight.
        shade (verticalGradient (dark.withAlpha (0.1f), y, dark.withAlpha (0.0f), y + s), r.withHeight (s));
    }
}

void TarrowLook::drawPanel (juce::Graphics& g, juce::Rectangle<float> area,
                            float depth, float corner, juce::Colour colour) const
{
    drawPanel (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), depth, corner, colour);
}

// Fills the whole rounded box with no edge; a see-through colour makes it a tint over what is
// already drawn.
void TarrowLook::fillRoundedBox (juce::Graphics& g, float x, float y, float w, float h,
                                 juce::Colour colour, float corner) const
{
    g.setColour (colour);
    g.fillRoundedRectangle (x, y, w, h, corner < 0.0f ? defaultCorner : corner);
}

// Draws white text inside a 2 pixel margin. The font comes from one of three places: fontHeight
// when it is not negative, else a size scaled to the box when the minimum scale is not 1, else
// whatever font the caller has set on g.
void TarrowLook::drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                 juce::Justification justification, float minimumHorizontalScale,
                                 float fontHeight) const
{
    const auto r = area.reduced (2.0f);

    // Scaled from the shorter side, so that turned text in a narrow box gets a size that suits the
    // box's width.
    if (minimumHorizontalScale != 1.0f)
        g.setFont (getScaledFont (juce::jmin (r.getWidth(), r.getHeight())));

    // Comes second so that an explicit height wins over the scaled font; the limits keep a height
    // of 0 from making an empty font.
    if (fontHeight >= 0.0f)
        g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, fontHeight)));

    g.setColour (whiteColour);

    // Boxes taller than wide get a single turned line, cut with an ellipsis when too long; the
    // minimum scale plays no part there.
    if (r.getWidth() < r.getHeight())
    {
        // Turned a quarter turn clockwise: the box (x, y, height, width) lands on r, its top
        // edge along r's right edge, so the text reads downwards.
        juce::Graphics::ScopedSaveState state (g);
        // For r = (2, 2, 16, 76) the shift is (20, 0). The turn maps (x, y) to (-y, x), so the
        // box's corner (2, 2) lands on (18, 2), the top right of r, and (78, 18) lands on (2, 78),
        // the bottom left.
        g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated (r.getRight() + r.getY(), r.getY() - r.getX()));
        g.drawText (text, juce::Rectangle<float> (r.getX(), r.getY(), r.getHeight(), r.getWidth()),
                    justification, true);
        return;
    }

    // A scaled font counts lines in units, a fixed one in its own height. An inner height of 32
    // with a 12 pixel font gives 32 / 12 = 2.67, rounded to 3 lines; the lower bound keeps one
    // line in very low boxes.
    const float lineHeight = minimumHorizontalScale != 1.0f ? (float) unitSize : g.getCurrentFont().getHeight();
    const int lines = juce::jmax (1, juce::roundToInt (r.getHeight() / lineHeight));
    g.drawFittedText (text, r.getSmallestIntegerContainer(), justification, lines, minimumHorizontalScale);
}

// Four fifths of the given height, capped at 12: a height of 10 gives 8, and 15 or more gives 12.
// Zero or less falls back to the unit size.
juce::Font TarrowLook::getScaledFont (float h) const
{
    if (h <= 0.0f)
        h = (float) unitSize;

    return juce::Font (juce::jmin (0.8f * h, 12.0f));
}

// Lays the text out without drawing it and compares the glyphs with the text, so that both text
// running over the edge and text shortened by JUCE count as not fitting.
bool TarrowLook::fitsWhole (const juce::String& text, juce::Rectangle<float> area, float fontHeight) const
{
    // As drawFittedText lays it out with a minimum horizontal scale of 1.
    const auto r = area.reduced (2.0f).getSmallestIntegerContainer();

    // With no room or no font height, only blank text fits.
    if (r.isEmpty() || fontHeight <= 0.0f)
        return text.trim().isEmpty();

    const int lines = juce::jmax (1, juce::roundToInt ((float) r.getHeight() / fontHeight));
    juce::GlyphArrangement arrangement;
    // A minimum scale of 1 forbids squeezing the glyphs, so text that is too long is broken into
    // lines or cut.
    arrangement.addFittedText (juce::Font (fontHeight), text, (float) r.getX(), (float) r.getY(),
                               (float) r.getWidth(), (float) r.getHeight(), juce::Justification::centred, lines, 1.0f);

    juce::String drawn;

    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
    {
        const auto& glyph = arrangement.getGlyph (i);

        // Skipped before the edge test, so a space hanging over at a line end does not make the
        // text fail.
        if (glyph.isWhitespace())
            continue;

        // Half a pixel of slack at the sides absorbs rounding. Half a line at the bottom allows
        // for the rounded line count: 3 lines of 12 need 36 pixels but are also tried in a height
        // of 32.
        if (glyph.getLeft() < (float) r.getX() - 0.5f || glyph.getRight() > (float) r.getRight() + 0.5f
             || glyph.getBottom() > (float) r.getBottom() + fontHeight * 0.5f)
            return false;

        drawn << juce::String::charToString (glyph.getCharacter());
    }

    // A cut text ends in an ellipsis and lacks its last characters, so it differs here. White
    // space is removed from both sides because line breaks swallow it and the loop skipped it.
    return drawn == text.removeCharacters (" \t\r\n");
}

// Picks the longest form of a text that fits, and the height to draw it at. The forms are all
// lines not starting with '+' joined into one, then the first line, then its first sentence.
TarrowLook::FittedText TarrowLook::fitText (const juce::String& text, juce::Rectangle<float> area,
                                            std::initializer_list<float> fontHeights) const
{
    juce::StringArray lines;
    lines.addLines (text);
    lines.removeEmptyStrings();

    juce::StringArray plain;

    // The test looks at the untrimmed line, so a '+' after leading spaces does not leave the line
    // out.
    for (auto& line : lines)
        if (! line.startsWithChar ('+'))
            plain.add (line.trim());

    // Taken from all lines, so it may itself start with '+' when the text has no plain line before
    // it.
    const auto firstLine = lines.isEmpty() ? juce::String() : lines[0].trim();
    auto firstSentence = firstLine;

    // A sentence ends at a mark followed by a space, so "1.5 dB" is not split. "Gain. Alt resets"
    // gives "Gain." with its full stop, while "Gain: in decibels" gives "Gain", as a colon or
    // semicolon is dropped.
    for (int i = 0; i + 1 < firstLine.length(); ++i)
        if ((firstLine[i] == '.' || firstLine[i] == ';' || firstLine[i] == ':') && firstLine[i + 1] == ' ')
        {
            firstSentence = firstLine.substring (0, i + (firstLine[i] == '.' ? 1 : 0));
            break;
        }

    // The height reported when nothing fits; 12 stands in when the caller gives no heights.
    const float first = fontHeights.size() > 0 ? *fontHeights.begin() : 12.0f;

    // Length goes before size: with heights 12 and 10, the whole text at 10 is chosen over the
    // first line at 12. The heights are tried in the caller's order, so they should run from the
    // most to the least wanted.
    for (auto& candidate : { plain.joinIntoString (" "), firstLine, firstSentence })
    {
        if (candidate.isEmpty())
            continue;

        for (auto height : fontHeights)
            if (fitsWhole (candidate, area, height))
                return { candidate, height, true };
    }

    // Nothing fitted, so the shortest form is returned with the flag false and the caller can tell
    // that it will be cut. An empty text counts as fitting.
    return { firstSentence, first, firstSentence.isEmpty() };
}

// Shades the edge of a whole component from its top left corner; a negative depth is what makes
// drawPanel sink it.
void TarrowLook::drawBevel (juce::Graphics& g, int w, int h, bool sunken) const
{
    drawPanel (g, 0.0f, 0.0f, (float) w, (float) h, sunken ? -bevelDepth : bevelDepth, defaultCorner, baseColour);
}

//==============================================================================
void TarrowLook::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                      int buttonDirection, bool, bool isMouseOverButton, bool isButtonDown)
{
    g.setColour (whiteColour);
    juce::Path p;

    // JUCE numbers the directions clockwise from 0 for up, so 2 is down. For other values the path
    // stays empty and just the bevel is drawn.
    if (buttonDirection == 0)
        p.addTriangle ((float) (width / 2), 0.0f, (float) width, (float) height, 0.0f, (float) height);
    else if (buttonDirection == 2)
        p.addTriangle (0.0f, 0.0f, (float) (width / 2), (float) height, (float) width, 0.0f);

    if (! p.isEmpty())
    {
        p = p.createPathWithRoundedCorners (5.0f);
        // Leaves 2 pixels free on each side, so a 20 pixel button gets an arrow at most 16 pixels
        // across.
        const auto fit = p.getTransformToScaleToFit (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f,
                                                     true, juce::Justification::centred);

        // The arrow is an outline at rest and solid under the mouse or when pressed.
        if (isButtonDown || isMouseOverButton)
            g.fillPath (p, fit);
        else
            g.strokePath (p, juce::PathStrokeType (1.0f), fit);
    }

    drawBevel (g, width, height);
}

void TarrowLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll (baseColour.darker (0.4f));
    // A depth of 0 gives the track an outline without shading.
    drawPanel (g, (float) x, (float) y, (float) width, (float) height, 0.0f, defaultCorner, baseColour);

    if (thumbSize <= 0)
        return;

    // The thumb's start and size run along the bar; across it, the thumb takes the full track.
    const auto thumb = isScrollbarVertical
                         ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                         : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto t = thumb.toFloat();

    fillRoundedBox (g, t.getX(), t.getY(), t.getWidth(), t.getHeight(), baseColour, defaultCorner);
    drawPanel (g, t, bevelDepth, defaultCorner, baseColour);
}

// Equal to the button size below, so the end buttons of a bar of default width are square.
int TarrowLook::getDefaultScrollbarWidth()                         { return unitSize; }
int TarrowLook::getScrollbarButtonSize (juce::ScrollBar&)          { return unitSize; }

//==============================================================================
void TarrowLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    fillRoundedBox (g, 0.0f, 0.0f, (float) w, (float) h,
                    button.getToggleState() ? accentColour : baseColour, defaultCorner);

    g.setColour (lightGreyColour);

    // One whole pixel row or column along each edge that joins a neighbour.
    if (button.isConnectedOnBottom())   g.fillRect (0, h - 1, w, 1);
    if (button.isConnectedOnTop())      g.fillRect (0, 0, w, 1);
    if (button.isConnectedOnLeft())     g.fillRect (0, 0, 1, h);
    if (button.isConnectedOnRight())    g.fillRect (w - 1, 0, 1, h);
}

// JUCE calls this after drawButtonBackground, so the tint and the bevel lie over both the ground
// and the text.
void TarrowLook::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth(), h = button.getHeight();
    drawFittedText (g, button.getButtonText(), { 0.0f, 0.0f, (float) w, (float) h },
                    juce::Justification::centred, 0.0f, -1.0f);

    // A disabled button is shaded and gets no glow, even with the mouse over it.
    if (! button.isEnabled())
        g.fillAll (shadeColour);
    else if (shouldDrawButtonAsHighlighted)
        fillRoundedBox (g, 0.0f, 0.0f, (float) w, (float) h, accentGlowColour, defaultCorner);

    drawBevel (g, w, h, shouldDrawButtonAsDown);
}

// Looks like a text button: the on state shows as the accent ground from drawButtonBackground, and
// no tick box is drawn.
void TarrowLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const int w = button.getWidth(), h = button.getHeight();
    drawButtonBackground (g, button, baseColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    drawFittedText (g, button.getButtonText(), { 0.0f, 0.0f, (float) w, (float) h },
                    juce::Justification::centred, 0.0f, -1.0f);
    drawBevel (g, w, h);

    if (shouldDrawButtonAsHighlighted)
        fillRoundedBox (g, 0.0f, 0.0f, (float) w, (float) h, accentGlowColour, defaultCorner);
}

void TarrowLook::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                              bool ticked, bool, bool, bool)
{
    const auto icon = getSpritePath (SVGIcon::getInstance(), ticked ? "checked" : "empty");

    // An empty path has no size to scale from, so nothing is drawn when the icon yields none.
    if (icon.isEmpty())
        return;

    g.setColour (accentColour);
    // The icon keeps its proportions and sits 5 pixels left of the box JUCE asks for.
    g.fillPath (icon, icon.getTransformToScaleToFit (x - 5.0f, y, w, h, true, juce::Justification::centred));
}

void TarrowLook::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button,
                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    LookAndFeel_V2::drawDrawableButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    drawBevel (g, button.getWidth(), button.getHeight(), shouldDrawButtonAsDown);
}

//==============================================================================
namespace
{
    /** A read-only text on a see-through ground (the hint of a prompt) is text, not a box. */
    bool isPlainText (juce::TextEditor& editor)
    {
        // All three conditions are needed: an editable text or one with a visible ground is still
        // drawn as a box.
        return editor.isReadOnly() && ! editor.isOpaque()
            && editor.findColour (juce::TextEditor::backgroundColourId).isTransparent();
    }
}

void TarrowLook::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (isPlainText (editor))
        return;

    // An opaque component must cover every pixel of its bounds, and a rounded box would leave the
    // corners unpainted.
    if (editor.isOpaque())
        g.fillAll (darkColour);
    else
        fillRoundedBox (g, 0.0f, 0.0f, (float) width, (float) height, baseColour, defaultCorner);

    drawBevel (g, width, height, true);
}

// JUCE calls this after the text has been painted, so this bevel lies over the text while the one
// in fillTextEditorBackground lies under it.
void TarrowLook::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! isPlainText (editor))
        drawBevel (g, width, height, true);
}

void TarrowLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                               const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (darkColour);
    // The layout carries its own text colours, so none is set on g first.
    textLayout.draw (g, textArea.toFloat());
    drawBevel (g, alert.getWidth(), alert.getHeight());
}

//==============================================================================
void TarrowLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (baseColour);
    drawBevel (g, width, height);
}

juce::Font TarrowLook::getPopupMenuFont()
{
    // Works out at 0.8 * 15 = 12, the cap of getScaledFont.
    return getScaledFont (15.0f);
}

void TarrowLook::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (baseColour);
}

void TarrowLook::drawMenuBarItem (juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                                  bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent&)
{
    g.fillAll (isMouseOverItem || isMenuOpen ? juce::Colours::red : baseColour);
    drawFittedText (g, itemText, { 1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f },
                    juce::Justification::centred, 0.0f, -1.0f);
    // The frame comes after the text because it uses the white that drawFittedText leaves on g.
    g.drawRect (0, 0, width, height, 1);
}

//==============================================================================
void TarrowLook::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown,
                               int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    // The arrow keeps its shape and stays 1 pixel inside the button area.
    const auto fit = arrowPath.getTransformToScaleToFit ((float) buttonX + 1.0f, (float) buttonY + 1.0f,
                                                         (float) buttonW - 2.0f, (float) buttonH - 2.0f,
                                                         true, juce::Justification::centred);
    g.setColour (whiteColour);
    g.fillPath (arrowPath, fit);

    if (isButtonDown)
    {
        g.setColour (blackColour);
        g.fillPath (arrowPath, fit);
    }

    if (box.isMouseOverOrDragging())
    {
        g.setColour (accentGlowColour);
        g.fillRect (buttonX, buttonY, buttonW, buttonH);
    }

    // The shade covers the whole box, while the glow above and the bevel below keep to the button
    // area.
    if (! box.isEnabled())
        g.fillAll (shadeColour);

    drawPanel (g, (float) buttonX, (float) buttonY, (float) buttonW, (float) buttonH, bevelDepth, defaultCorner, baseColour);
}

//==============================================================================
void TarrowLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A label made to be read out only (a prompt's accessible copy of its text) stays unseen.
    if (label.isBeingEdited() || label.findColour (juce::Label::textColourId).isTransparent())
        return;

    g.setColour (whiteColour);

    if (label.getMinimumHorizontalScale() == 1.0f)
        g.setFont (label.getFont());

    auto text = label.getText();

    // The text of a combo box that holds a path, shown as the file's name.
    if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()))
        if ((bool) box->getProperties().getWithDefault (showsFileNameProperty, false) && juce::File::isAbsolutePath (text))
            text = juce::File (text).getFileName();

    const int w = label.getWidth(), h = label.getHeight();
    // Passing the label's font height makes drawFittedText use that size instead of one scaled to
    // the box.
    drawFittedText (g, text, { 0.0f, 0.0f, (float) w, (float) h }, label.getJustificationType(),
                    label.getMinimumHorizontalScale(), label.getFont().getHeight());

    // Only labels that a click cannot edit get a raised edge, and a transparent outline colour
    // turns it off.
    if (! label.isEditableOnSingleClick() && ! label.isEditableOnDoubleClick()
         && ! label.findColour (juce::Label::outlineColourId).isTransparent())
        drawBevel (g, w, h);

    if (! label.isEnabled())
        fillRoundedBox (g, 0.0f, 0.0f, (float) w, (float) h, shadeColour, defaultCorner);
}

//==============================================================================
void TarrowLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float, float, float, juce::Slider& slider)
{
    g.drawRect (x, y, width, height, 1);

    const double origin = slider.getMinimum();
    // Full red is reached at three quarters of the range. From 0 to 100 the span is 75, so a value
    // of 30 gives 0.4 and 75 or more gives 1. The lower bound prevents a division by zero when
    // minimum and maximum are equal.
    const double span = juce::jmax (0.75 * (slider.getMaximum() - origin), 0.0001);
    const auto amount = (float) juce::jlimit (0.0, 1.0, std::abs (slider.getValue() - origin) / span);
    g.setColour (juce::Colours::red.withAlpha (amount));
    g.fillRect (x, y, width, height);

    g.setColour (blackColour);
    juce::String text;

    if (slider.isMouseOverOrDragging())
    {
        const double interval = slider.getInterval();
        const double whole = std::round (interval);
        // Steps of 1 or 5 show no decimals; steps of 0.1 or 0.5 show two. An interval of 0, JUCE's
        // setting for continuous values, also rounds to 0, and the first test keeps it from
        // counting as whole.
        const bool wholeSteps = whole != 0.0 && std::abs (interval - whole) < 0.005;
        text = juce::String (slider.getValue(), wholeSteps ? 0 : 2);
    }
    else
    {
        text = slider.getName();
    }

    g.drawFittedText (text, x, y, width, height, juce::Justification::centred, 2);

    if (! slider.isEnabled())
    {
        g.setColour (shadeColour);
        g.fillRect (x, y, width, height);
        g.setColour (blackColour);
    }
}

//==============================================================================
void TarrowLook::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                     const juce::String& filename, juce::Image* icon,
                                     const juce::String& fileSizeDescription,
                                     const juce::String& fileTimeDescription,
                                     bool isDirectory, bool isItemSelected, int,
                                     juce::DirectoryContentsDisplayComponent& display)
{
    // The display interface is not itself a component. When the cast works, colours set on the
    // list or its parents are found first; otherwise this look's own are used.
    auto* component = dynamic_cast<juce::Component*> (&display);
    auto colourOf = [&] (int id) { return component != nullptr ? component->findColour (id) : findColour (id); };

    if (isItemSelected)
        g.fillAll (colourOf (juce::DirectoryContentsDisplayComponent::highlightColourId));

    // Where the text starts; the icon takes the 28 pixels from 2 to 30 before it.
    const int x = 32;
    const auto iconArea = juce::Rectangle<int> (2, 2, x - 4, height - 4);

    if (icon != nullptr && icon->isValid())
        g.drawImageWithin (*icon, iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    else
        SVGIcon::getInstance()->drawIcon (g, isDirectory ? "load" : "note", iconArea.toFloat(), whiteColour);

    const auto text = colourOf (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                               : juce::DirectoryContentsDisplayComponent::textColourId);
    g.setColour (text);
    g.setFont (getScaledFont ((float) height));

    // Only wide rows of files have the size and date columns; folders and narrow rows give the
    // name all the space.
    if (width > 450 && ! isDirectory)
    {
        // At a width of 500 the name runs from 32 to 350, the size from 350 to 392 and the date
        // from 400 to 492, so 8 pixels stay free after each of the last two.
        const int sizeX = juce::roundToInt ((float) width * 0.7f);
        const int dateX = juce::roundToInt ((float) width * 0.8f);
        g.drawFittedText (filename, x, 0, sizeX - x, height, juce::Justification::centredLeft, 1);

        // Size and date are dimmed, except on a selected row, where they keep the highlighted text
        // colour.
        g.setColour (isItemSelected ? text : dimWhiteColour);
        // In a 15 pixel row the name is 12 high and the details 9.6; from 19 pixels on both reach
        // the cap of 12.
        g.setFont (getScaledFont ((float) height * 0.8f));
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, juce::Justification::centredRight, 1);
    }
    else
    {
        g.drawFittedText (filename, x, 0, width - x, height, juce::Justification::centredLeft, 1);
    }
}

juce::Button* TarrowLook::createFileBrowserGoUpButton()
{
    // This style makes the button paint its ground through drawButtonBackground, so it matches the
    // other buttons. The caller owns the result.
    auto* button = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

    juce::Path arrow;
    // Points from the bottom to the top of a 100 by 100 square; the button scales the image, so
    // only the proportions count.
    arrow.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

    juce::DrawablePath image;
    image.setFill (whiteColour);
    image.setPath (arrow);
    // The button keeps its own copy of the image, so the local drawable may go out of scope.
    button->setImages (&image);
    return button;
}

//==============================================================================
void TarrowLook::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                juce::ResizableWindow&)
{
    g.fillAll (darkColour);
}

// The title is centred on the full bar width; the title space and icon that JUCE passes are not
// used.
void TarrowLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                             int, int, const juce::Image*, bool)
{
    g.fillAll (baseColour);
    drawFittedText (g, window.getName(), { 0.0f, 0.0f, (float) w, (float) h },
                    juce::Justification::centred, 0.0f, -1.0f);
    drawBevel (g, w, h);
}

juce::Button* TarrowLook::createDocumentWindowButton (int buttonType)
{
    // Close gets an icon and the other two a text button; whatever is not minimise is treated as
    // maximise. The caller owns the button returned.
    if (buttonType == juce::DocumentWindow::closeButton)
        return new IconButton ("close");

    auto* b = new juce::TextButton (buttonType == juce::DocumentWindow::minimiseButton ? "-" : "O");
    b->setTooltip (buttonType == juce::DocumentWindow::minimiseButton ? "minimize" : "maximize");
    return b;
}

//==============================================================================
int TarrowLook::getTabButtonSpaceAroundImage()       { return 0; }
// Without overlap the tabs meet edge to edge, as drawTabButton fills each one's full rectangle.
int TarrowLook::getTabButtonOverlap (int)            { return 0; }

void TarrowLook::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    g.setColour (button.getToggleState() ? accentColour : baseColour);
    g.fillRect (button.getLocalBounds());

    // Has to be set here: a minimum scale of 1 with a negative height makes drawFittedText keep
    // the current font, and also stops it from squeezing the caption.
    g.setFont (getScaledFont ((float) h));
    drawFittedText (g, button.getButtonText(), { 0.0f, 0.0f, (float) w, (float) h },
                    juce::Justification::centred, 1.0f, -1.0f);
    drawBevel (g, w, h);
}

//==============================================================================
void TarrowLook::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen,
                                                 int width, int height)
{
    drawFittedText (g, (isOpen ? "- " : "+ ") + name, { 0.0f, 0.0f, (float) width, (float) height },
                    juce::Justification::left, 0.0f, -1.0f);
    // The line under the header is drawn in the white left by drawFittedText, so it has to follow
    // the text.
    g.fillRect (0, height - 1, width, 1);
}

// Left empty so that JUCE's default fill is not painted and the ground behind the property shows
// through.
void TarrowLook::drawPropertyComponentBackground (juce::Graphics&, int, int, juce::PropertyComponent&)
{
}

void TarrowLook::drawPropertyComponentLabel (juce::Graphics& g, int width, int height, juce::PropertyComponent& component)
{
    // The name may use the full width, including the third where the content lies.
    drawFittedText (g, component.getName(), { 0.0f, 0.0f, (float) width, (float) height },
                    juce::Justification::left, 0.0f, -1.0f);
    g.fillRect (0, height - 1, width, 1);
}

juce::Rectangle<int> TarrowLook::getPropertyComponentContentPosition (juce::PropertyComponent& component)
{
    const int w = component.getWidth();
    // The right third, with x taken from the rounded width so that it ends exactly at the edge: a
    // width of 200 gives 66 pixels starting at 134.
    return { w - w / 3, 0, w / 3, component.getHeight() };
}

//==============================================================================
void TarrowLook::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                        int, int width, int height, bool, bool, int)
{
    g.drawFittedText (columnName, 0, 0, width, height, juce::Justification::left, 1);
}

void TarrowLook::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool,
                                                  bool isMouseOver, bool isMouseDragging)
{
    // Dragging is tested first, as the mouse is usually over the bar during a drag as well.
    fillRoundedBox (g, 0.0f, 0.0f, (float) w, (float) h,
                    isMouseDragging ? accentColour : (isMouseOver ? accentGlowColour : baseColour), defaultCorner);
    drawBevel (g, w, h);
}
