#include "ColorPickerButton.h"
#include "ColoredObject.h"
#include "DialogService.h"
#include "TarrowLook.h"

ColorPickerButton::ColorPickerButton (ColoredObject* source, juce::Colour initial)
    : selector (std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourAtTop
                                                          | juce::ColourSelector::showSliders
                                                          | juce::ColourSelector::showColourspace)),
      colourSource (source)
{
    selector->setSize (300, 300);
    selector->setCurrentColour (source != nullptr ? source->getColour() : initial,
                                juce::dontSendNotification);
    selector->addChangeListener (this);

    boundBroadcaster = dynamic_cast<juce::ChangeBroadcaster*> (source);

    if (boundBroadcaster != nullptr)
        boundBroadcaster->addChangeListener (this);
}

ColorPickerButton::~ColorPickerButton()
{
    // Stop listening before the selector goes; the source's broadcaster only while it lives.
    if (colourSource.get() != nullptr && boundBroadcaster != nullptr)
        boundBroadcaster->removeChangeListener (this);

    selector->removeChangeListener (this);
}

juce::Colour ColorPickerButton::getCurrentColour() const
{
    return selector->getCurrentColour();
}

void ColorPickerButton::addColourListener (ColorListener* listener)
{
    if (listener != nullptr)
        colourListeners.addIfNotAlreadyThere (listener);
}

void ColorPickerButton::removeColourListener (ColorListener* listener)
{
    colourListeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void ColorPickerButton::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    juce::PopupMenu menu;
    menu.addCustomItem (1, *selector, 300, 300, false);

    // The selector reports each colour as it is picked; the menu's own answer means nothing.
    DialogService::getCurrent().showMenu (std::move (menu),
                                          juce::PopupMenu::Options().withTargetComponent (this),
                                          [] (int) {});
}

void ColorPickerButton::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    const float w = (float) getWidth(), h = (float) getHeight();

    look->fillRoundedBox (g, 0.0f, 0.0f, w, h, look->darkColour);
    look->fillRoundedBox (g, 0.0f, 0.0f, w, h, selector->getCurrentColour());
    look->drawPanel (g, 0.0f, 0.0f, w, h, 10.0f, -1.0f, look->baseColour);
}

void ColorPickerButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == selector.get())
    {
        const auto c = selector->getCurrentColour();

        for (int i = colourListeners.size(); --i >= 0;)
            if (auto* l = colourListeners[i])
                l->colourChanged (c);
    }
    else if (source != nullptr && source == boundBroadcaster)
    {
        if (auto* s = colourSource.get())
            selector->setCurrentColour (s->getColour(), juce::dontSendNotification);
    }

    repaint();
}
