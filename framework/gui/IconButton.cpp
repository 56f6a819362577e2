#include "IconButton.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

IconButton::IconButton (const juce::String& name)
    : juce::ShapeButton (name, TarrowLook::getInstance()->whiteColour,
                         TarrowLook::getInstance()->lightGreyColour,
                         TarrowLook::getInstance()->blackColour),
      iconName (name)
{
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

void IconButton::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->baseColour, 5.0f);
    juce::ShapeButton::paint (g);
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
    setColours (getToggleState() ? look->accentColour : look->whiteColour,
                look->lightGreyColour, look->accentColour);
    repaint();
}
