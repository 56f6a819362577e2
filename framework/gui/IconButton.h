#pragma once

#include <JuceHeader.h>

/** The framework's standard button: a named icon of the icon sheet drawn as a shape button on
    a baseColour box with the look's bevel.

    White normally, light grey under the mouse, accentColour while pressed and while its toggle
    state is on (from its first state change; until then a press shows black). A disabled
    button, or one inside a disabled parent, is veiled with shadeColour. It paints through a
    cached image.
*/
class IconButton : public juce::ShapeButton,
                   public juce::Button::Listener
{
public:
    /** A button showing the named icon (nothing when the sheet lacks it). */
    explicit IconButton (const juce::String& iconName);
    ~IconButton() override;

    /** Shows another icon; the same name changes nothing. */
    void setIcon (const juce::String& name);

    /** The name of the icon shown. */
    const juce::String& getIconName() const noexcept   { return iconName; }

    /** Switches the button on or off as a whole: clicks, enablement, cursor and alpha (0.3 off). */
    void setActive (bool on);

    /** A text shown beside the icon while the button is wider than high: the icon then takes
        the square at the left and the text the rest. An empty text shows the icon alone,
        centred. */
    void setShownText (const juce::String& text);

    /** The text set with setShownText. */
    const juce::String& getShownText() const noexcept    { return shownText; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

protected:
    /** Toggle changes made without notification still recolour the icon. */
    void buttonStateChanged() override;

private:
    void refreshColours();

    bool showsText() const;

    juce::String iconName, shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
