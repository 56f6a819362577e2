#pragma once

#include <JuceHeader.h>

class ModulationConnection;
class ToolbarSlider;
class IconButton;
class MuteButton;

/** The row of one modulation link, one unit high: the target's and the source's icons, the
    source's name, mute, "P" (poly), the depth and lag sliders, "C" (voice-constant) and a
    delete button at the right edge.

    The option buttons are enabled only where the link's ends support them, and the lag
    slider only while the link is not poly. Hovering the row highlights the link. The row
    holds the link weakly and does nothing once it is gone.
*/
class ModulationConnectionGUI : public juce::Component,
                                public juce::Button::Listener,
                                public juce::ChangeListener
{
public:
    explicit ModulationConnectionGUI (ModulationConnection* connection);
    ~ModulationConnectionGUI() override;

    /** The link shown, or nullptr once it is gone. */
    ModulationConnection* getConnection() const;

    /** Brings the buttons' enablement, toggles and names up to date with the link. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void buttonClicked (juce::Button* button) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    ToolbarSlider& getLagSlider() noexcept               { return *lagSlider; }
    ToolbarSlider& getDepthSlider() noexcept             { return *depthSlider; }
    IconButton& getSourceIcon() noexcept                 { return *sourceIcon; }
    IconButton& getTargetIcon() noexcept                 { return *targetIcon; }
    juce::TextButton& getSourceName() noexcept           { return *sourceName; }
    juce::TextButton& getTargetName() noexcept           { return *targetName; }
    juce::TextButton& getPolyButton() noexcept           { return *polyButton; }
    IconButton& getDeleteButton() noexcept               { return *deleteButton; }
    MuteButton& getMuteButton() noexcept                 { return *muteButton; }
    juce::TextButton& getVoiceConstantButton() noexcept  { return *voiceConstantButton; }

private:
    /** Hands the enter and exit events of the row and of everything inside it to the row. */
    struct RowMouse : juce::MouseListener
    {
        explicit RowMouse (ModulationConnectionGUI& r) : row (r) {}
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        ModulationConnectionGUI& row;
    };

    std::unique_ptr<ToolbarSlider> lagSlider;
    std::unique_ptr<IconButton> sourceIcon;
    std::unique_ptr<IconButton> targetIcon;
    std::unique_ptr<juce::TextButton> sourceName;
    std::unique_ptr<juce::TextButton> targetName;
    std::unique_ptr<juce::TextButton> polyButton;
    std::unique_ptr<IconButton> deleteButton;
    std::unique_ptr<MuteButton> muteButton;
    std::unique_ptr<juce::TextButton> voiceConstantButton;
    std::unique_ptr<ToolbarSlider> depthSlider;
    juce::WeakReference<ModulationConnection> connection;
    RowMouse rowMouse { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationConnectionGUI)
};
