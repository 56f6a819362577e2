#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

/** The component whose component id is id at or below root (each component before its
    children, children from the last to the first), or nullptr. */
juce::Component* findComponentWithId (juce::Component& root, const juce::String& id);

/** Controls the component with a given component id somewhere in the same window, found on
    first need (and again once it is gone). Each time the controller's own place in the
    component hierarchy changes, it applies the saved panel state. */
class UIController : public juce::ComponentListener
{
public:
    explicit UIController (const juce::String& controlledComponentId);
    ~UIController() override;

    /** Applies the saved panel state to the controlled component. */
    virtual void restoreFromUIState() = 0;

    /** Called after the controlled component was found anew (nothing by default). */
    virtual void controlledComponentFound (juce::Component*) {}

    /** The controlled component: the remembered one while it lives, else the component whose id
        is the controlled id, searched in the whole window of from (each component before its
        children, children from the last to the first). nullptr when there is none. */
    juce::Component* findControlledComponent (juce::Component* from);

    const juce::String& getControlledComponentId() const noexcept  { return controlledId; }

    void componentParentHierarchyChanged (juce::Component&) override;

private:
    juce::String controlledId;
    juce::WeakReference<juce::Component> controlled;

    JUCE_DECLARE_NON_COPYABLE (UIController)
};

/** A button listener that shows the controlled component while the clicked button is on, and
    hides it while it is off (the other way round when inverted). */
class UIControllerButtonListener : public juce::Button::Listener,
                                   public UIController
{
public:
    explicit UIControllerButtonListener (const juce::String& controlledComponentId);

    void buttonClicked (juce::Button* button) override;

    void setInverted (bool shouldBeInverted) noexcept    { inverted = shouldBeInverted; }
    bool isInverted() const noexcept                     { return inverted; }

private:
    bool inverted = false;
};

/** The toggle button that shows or hides a panel (the tag browser's eye for its preview).

    It starts on. Each time it is placed in a hierarchy under a UIStateSource it takes the saved
    "visible" of the controlled id (its own state when none is saved) and applies it. A
    controlled id that names no component in the window only toggles the button.
*/
class UIControllButton : public juce::Component,
                         public UIControllerButtonListener
{
public:
    UIControllButton (const juce::String& controlledComponentId, const juce::String& iconName);
    ~UIControllButton() override;

    juce::Button& getButton() noexcept                   { return button; }

    void resized() override;
    void restoreFromUIState() override;

private:
    IconButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIControllButton)
};
