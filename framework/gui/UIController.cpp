#include "UIController.h"
#include "UIStateSource.h"

juce::Component* findComponentWithId (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        return &root;

    for (int i = root.getNumChildComponents(); --i >= 0;)
        if (auto* found = findComponentWithId (*root.getChildComponent (i), id))
            return found;

    return nullptr;
}

//==============================================================================
UIController::UIController (const juce::String& id)
    : controlledId (id)
{
}

UIController::~UIController() = default;

juce::Component* UIController::findControlledComponent (juce::Component* from)
{
    if (auto* c = controlled.get())
        return c;

    if (from == nullptr || controlledId.isEmpty())
        return nullptr;

    if (auto* found = findComponentWithId (*from->getTopLevelComponent(), controlledId))
    {
        controlled = found;
        controlledComponentFound (found);
        return found;
    }

    return nullptr;
}

void UIController::componentParentHierarchyChanged (juce::Component&)
{
    restoreFromUIState();
}

//==============================================================================
UIControllerButtonListener::UIControllerButtonListener (const juce::String& id)
    : UIController (id)
{
}

void UIControllerButtonListener::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (auto* target = findControlledComponent (button))
        target->setVisible (button->getToggleState() != inverted);
}

//==============================================================================
UIControllButton::UIControllButton (const juce::String& id, const juce::String& iconName)
    : UIControllerButtonListener (id), button (iconName)
{
    addAndMakeVisible (button);
    addComponentListener (this);
    button.setToggleState (true, juce::dontSendNotification);
    button.repaint();
    button.addListener (this);
    button.setClickingTogglesState (true);
}

UIControllButton::~UIControllButton()
{
    button.removeListener (this);
    removeComponentListener (this);
}

void UIControllButton::resized()
{
    button.setBounds (getLocalBounds());
}

void UIControllButton::restoreFromUIState()
{
    auto* source = findUIStateSource (this);

    if (source == nullptr)
        return;

    bool visible = button.getToggleState();

    if (auto* state = source->getStateElement (getControlledComponentId()))
        visible = state->getBoolAttribute ("visible", visible);

    button.setToggleState (visible, juce::dontSendNotification);
    button.repaint();
    buttonClicked (&button);
}
