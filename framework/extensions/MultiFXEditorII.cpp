/*
 * Stacks an element's preset bar, parameter editor and property panel. The element's expanded flag
 * is the one source of truth: a gear click only flips that flag, and changeListenerCallback brings
 * button, backdrop and panel in line with it. The constructor runs the same callback once, so an
 * element that is already expanded opens with its properties showing.
 */
#include "MultiFXEditorII.h"
#include "IconButton.h"
#include "MultiFXChainElement.h"
#include "MultiFXEditor.h"
#include "PresetListBase.h"
#include "PresetListGUI.h"
#include "TarrowLook.h"

//==============================================================================
MultiFXEditorII::BackDrop::BackDrop()
{
    // At 0.8 the covered editor still shows through faintly.
    setAlpha (0.8f);
}

void MultiFXEditorII::BackDrop::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->darkColour);
}

//==============================================================================
MultiFXEditorII::MultiFXEditorII (MultiFXChainElement* e, juce::Component* custom)
    : element (e)
{
    presetBar = std::make_unique<PresetListGUI> (e != nullptr ? e->getPresetList() : nullptr);

    if (custom != nullptr)
        editor.reset (custom);
    else
        editor = std::make_unique<MultiFXEditor> (e);

    addAndMakeVisible (*presetBar);
    addAndMakeVisible (*editor);

    gearButton = std::make_unique<IconButton> ("gear");
    gearButton->setComponentID ("gear");
    addAndMakeVisible (*gearButton);
    gearButton->addListener (this);

    backDrop = std::make_unique<BackDrop>();
    // Added after the editor, and the panel after it, so that both lie above the editor;
    // addChildComponent leaves them hidden until the flag is read.
    addChildComponent (*backDrop);

    propertyPanel = std::make_unique<juce::PropertyPanel>();
    addChildComponent (*propertyPanel);

    if (e != nullptr)
        e->addChangeListener (this);

    // Must come last, as the callback uses the button, backdrop and panel made above.
    changeListenerCallback (e);
}

MultiFXEditorII::~MultiFXEditorII()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);

    gearButton->removeListener (this);
    propertyPanel->clear();
}

//==============================================================================
void MultiFXEditorII::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    const int w = getWidth(), h = getHeight();

    // With a unit of 20 in 300 x 200, the gear takes 20 x 20, the bar 280 x 20 beside it and the
    // editor 300 x 180 below.
    gearButton->setBounds (0, 0, u, u);
    presetBar->setBounds (u, 0, juce::jmax (0, w - u), u);
    editor->setBounds (0, u, w, juce::jmax (0, h - u));
    backDrop->setBounds (editor->getBounds());
    propertyPanel->setBounds (editor->getBounds());
}

void MultiFXEditorII::buttonClicked (juce::Button* button)
{
    if (button != gearButton.get())
        return;

    if (auto* e = element.get())
        e->setEditorExpanded (! e->isEditorExpanded());
}

void MultiFXEditorII::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* e = element.get();
    const bool expanded = e != nullptr && e->isEditorExpanded();

    // Sent without notification: a click message would reach buttonClicked and flip the flag back.
    gearButton->setToggleState (expanded, juce::dontSendNotification);
    backDrop->setVisible (expanded);
    propertyPanel->setVisible (expanded);

    // The rows are made when the panel opens, not on every change of the element: a row in
    // use is never deleted under the mouse.
    if (expanded && ! propertiesShown)
    {
        propertyPanel->clear();
        // Expanded is true only with a live element, so e is not null here.
        e->addPropertiesTo (*propertyPanel);
        propertyPanel->toFront (false);
    }
    else if (! expanded && propertiesShown)
    {
        propertyPanel->clear();
    }

    propertiesShown = expanded;
}
