/*
 * Draws an icon button in layers: a rounded box, the icon with an optional text to its right, then
 * a bevel and, when disabled, a veil. The button registers as its own listener, so both forms of
 * buttonStateChanged end in refreshColours, which picks the colours from the toggle state. Layout
 * and painting share one test, showsText, so the room kept for a text and the text itself appear
 * together.
 */
#include "IconButton.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

IconButton::IconButton (const juce::String& name)
    : juce::ShapeButton (name, TarrowLook::getInstance()->whiteColour,
                         TarrowLook::getInstance()->lightGreyColour,
                         TarrowLook::getInstance()->blackColour),
      iconName (name)
{
    // With these flags the icon is fitted to the button, not the button to the icon; it keeps its
    // proportions and casts a shadow.
    setShape (getSpritePath (SVGIcon::getInstance(), iconName), false, true, true);
    addListener (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setBufferedToImage (true);
}

IconButton::~IconButton()
{
    removeListener (this);
}

void IconButton::setIcon (const juce::String& name)
{
    if (name == iconName)
        return;

    iconName = name;
    setShape (getSpritePath (SVGIcon::getInstance(), iconName), false, true, true);
}

void IconButton::setActive (bool on)
{
    setInterceptsMouseClicks (on, on);
    setEnabled (on);
    setMouseCursor (on ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setAlpha (on ? 1.0f : 0.3f);
    buttonStateChanged (this);
}

void IconButton::setShownText (const juce::String& text)
{
    if (text == shownText)
        return;

    shownText = text;
    // The bounds have not changed, so nothing else would recompute the border that makes room for
    // the text.
    resized();
    repaint();
}

bool IconButton::showsText() const
{
    return shownText.isNotEmpty() && getWidth() > getHeight();
}

// At 100 by 24 with a text, the right border is 76, which leaves the icon a 24 by 24 square; paint
// then gives the text x 24 and width 72.
void IconButton::resized()
{
    // The icon keeps the square at the left while a text stands beside it.
    setBorderSize (juce::BorderSize<int> (0, 0, 0, showsText() ? getWidth() - getHeight() : 0));
}

void IconButton::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->baseColour, 5.0f);
    juce::ShapeButton::paint (g);

    if (showsText())
    {
        const auto h = (float) getHeight();
        g.setFont (look->getScaledFont (h));
        g.setColour (look->whiteColour);
        g.drawFittedText (shownText, juce::Rectangle<float> (h, 0.0f, (float) getWidth() - h - 4.0f, h).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.7f);
    }
}

void IconButton::paintOverChildren (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    look->drawPanel (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                     isDown() ? -10.0f : 10.0f, 5.0f, look->baseColour);

    if (! isEnabled())
        g.fillAll (look->shadeColour);
}

void IconButton::buttonClicked (juce::Button*) {}

void IconButton::buttonStateChanged (juce::Button*)
{
    refreshColours();
}

void IconButton::buttonStateChanged()
{
    refreshColours();
}

void IconButton::refreshColours()
{
    auto* look = TarrowLook::getInstance();
    // setColours only stores the colours; without the repaint after it the cached image would keep
    // the old ones.
    setColours (getToggleState() ? look->accentColour : look->whiteColour,
                look->lightGreyColour, look->accentColour);
    repaint();
}
