#pragma once

#include <JuceHeader.h>
#include "IconButton.h"
#include "MiniHistoryGUI.h"

class MorvFrame;
class ToolbarSlider;

/** The strip at the top of the frame editor, from left to right: the "power" switch, the
    settings button (a gear, id "GlobalSettings") that opens the product's settings page
    ("AdvancedSettings") over the slot "product", the preset bar when the product has one, the
    undo/redo strip, and the "showHelp" switch; the last square stays free.

    With a preset bar on a toolbar narrower than getNumUnits() x 2 units, it uses two rows:
    switches, gear and undo/redo strip above, the preset bar below. Message thread only.
*/
class FrameToolbar : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener
{
public:
    /** A toolbar for frame (not owned; it outlives the toolbar). */
    explicit FrameToolbar (MorvFrame& frame);
    ~FrameToolbar() override;

    /** The toolbar's minimum width in units of twice the look's unit size: 8. */
    virtual int getNumUnits()                              { return 8; }

    /** (int) (rows x unitSize x 1.2): 28 for one row, 57 for two. */
    virtual int getToolbarHeight (int width);

    /** 2 with a preset bar narrower than getNumUnits() x 2 units, else 1. A width of 0 means
        the parent's width (the toolbar's own without a parent). */
    int getToolbarRows (int width);

    /** Puts a preset bar into the toolbar (owned from then on; nullptr removes it). The
        constructor puts a PresetListGUI there when the frame's product has a preset list. */
    void setPresetBar (juce::Component* bar);
    juce::Component* getPresetBar() const noexcept         { return presetBar.get(); }

    MiniHistoryGUI& getHistoryBar() noexcept               { return historyBar; }
    IconButton& getSettingsButton() noexcept               { return settingsButton; }
    ToolbarSlider& getPowerSlider() noexcept               { return *powerSlider; }
    ToolbarSlider& getHelpSlider() noexcept                { return *helpSlider; }

    /** The settings page while it is shown, else nullptr. */
    juce::PropertyPanel* getSettingsPage() const noexcept  { return settingsPage.getComponent(); }

    /** The border kept free around the settings page inside the product's slot. */
    static constexpr int settingsBorder = 10;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void openSettings();
    void closeSettings();
    bool settingsShown();

    MiniHistoryGUI historyBar;
    std::unique_ptr<juce::Component> presetBar;
    juce::Component::SafePointer<juce::PropertyPanel> settingsPage;
    IconButton settingsButton { "gear" };
    juce::WeakReference<MorvFrame> frame;
    std::unique_ptr<ToolbarSlider> powerSlider, helpSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameToolbar)
};
