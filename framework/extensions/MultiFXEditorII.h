#pragma once

#include <JuceHeader.h>

class MultiFXChainElement;
class IconButton;
class PresetListGUI;

/** The context editor of a chain element: a gear button and the element's preset bar in one
    row, its parameter editor below (the element's own editor when it has one, else a
    MultiFXEditor), and, while the gear is on, the element's properties over the editor on a
    dimmed backdrop.

    Whether the properties show is the element's own "editor expanded" flag, so it survives a
    new context editor. The element is held weakly. Message thread only.
*/
class MultiFXEditorII : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeListener
{
public:
    /** The dimming behind the property panel. */
    class BackDrop : public juce::Component
    {
    public:
        BackDrop();
        void paint (juce::Graphics& g) override;
    };

    /** An editor for element with custom as its parameter editor (owned; nullptr for the
        default grid). */
    MultiFXEditorII (MultiFXChainElement* element, juce::Component* custom);
    ~MultiFXEditorII() override;

    PresetListGUI& getPresetBar() noexcept               { return *presetBar; }
    juce::Component& getEditor() noexcept                { return *editor; }
    BackDrop& getBackDrop() noexcept                     { return *backDrop; }
    IconButton& getGearButton() noexcept                 { return *gearButton; }
    juce::PropertyPanel& getPropertyPanel() noexcept     { return *propertyPanel; }

    //==============================================================================
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::WeakReference<MultiFXChainElement> element;
    std::unique_ptr<PresetListGUI> presetBar;
    std::unique_ptr<juce::Component> editor;
    std::unique_ptr<BackDrop> backDrop;
    std::unique_ptr<IconButton> gearButton;
    std::unique_ptr<juce::PropertyPanel> propertyPanel;
    bool propertiesShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXEditorII)
};
