#pragma once

#include <JuceHeader.h>

/** Keeps a component's visibility in the saved panel state under its component id: the first
    time the component is placed under a UIStateSource it takes the saved "visible" (its own
    when none is saved); afterwards every change of its visibility is written, while it has a
    size. A component without an id is neither saved nor restored. */
class UIStateComponentManager : public juce::ComponentListener
{
public:
    explicit UIStateComponentManager (juce::Component* managedComponent);
    ~UIStateComponentManager() override;

    bool isRestored() const noexcept                     { return restored; }

    void componentVisibilityChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component& component) override;

private:
    juce::WeakReference<juce::Component> managed;
    bool restored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIStateComponentManager)
};
