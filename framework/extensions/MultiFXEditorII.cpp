#include "MultiFXEditorII.h"
#include "IconButton.h"
#include "MorvHistory.h"
#include "MultiFXChainElement.h"
#include "MultiFXEditor.h"
#include "PresetListBase.h"
#include "TarrowLook.h"

namespace
{
    /** The element's preset row: the current preset's name; a click opens the preset menu. */
    class PresetRow : public juce::Component
    {
    public:
        explicit PresetRow (PresetListBase* l) : list (l) {}

        void paint (juce::Graphics& g) override
        {
            auto* look = TarrowLook::getInstance();
            look->drawPanel (g, getLocalBounds().toFloat().reduced (1.0f), 4.0f, -1.0f, look->darkColour);

            if (auto* l = list.get())
            {
                g.setColour (look->whiteColour);
                look->drawFittedText (g, l->getPresetDisplayName(), getLocalBounds().toFloat().reduced (6.0f, 2.0f),
                                      juce::Justification::centredLeft);
            }
        }

        void mouseUp (const juce::MouseEvent& event) override
        {
            if (auto* l = list.get(); l != nullptr && event.getDistanceFromDragStart() == 0)
                l->showPresetMenu (MorvHistory::findForComponent (this));
        }

    private:
        juce::WeakReference<PresetListBase> list;
    };
}

//==============================================================================
MultiFXEditorII::BackDrop::BackDrop()
{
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
    presetBar = std::make_unique<PresetRow> (e != nullptr ? e->getPresetList() : nullptr);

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
    addChildComponent (*backDrop);

    propertyPanel = std::make_unique<juce::PropertyPanel>();
    addChildComponent (*propertyPanel);

    if (e != nullptr)
        e->addChangeListener (this);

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

    gearButton->setToggleState (expanded, juce::dontSendNotification);
    presetBar->repaint();
    backDrop->setVisible (expanded);
    propertyPanel->setVisible (expanded);

    // The rows are made when the panel opens, not on every change of the element: a row in
    // use is never deleted under the mouse.
    if (expanded && ! propertiesShown)
    {
        propertyPanel->clear();
        e->addPropertiesTo (*propertyPanel);
        propertyPanel->toFront (false);
    }
    else if (! expanded && propertiesShown)
    {
        propertyPanel->clear();
    }

    propertiesShown = expanded;
}
