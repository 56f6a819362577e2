#pragma once

#include <JuceHeader.h>
#include "HelpRenderer.h"

class Parameter;
class BevelOverlayComp;

/** The one value control of the framework: a small rectangle that shows a parameter as a
    bar filled from its origin, as an icon or as a text, and edits it.

    Gestures:
    - drag up or down from the press point: 1/500 of the range per pixel by default, a tenth
      of that with Shift, Ctrl or Alt (the parameter's step table decides);
    - the wheel: one step per notch, whatever the notch's size; all notches until the wheel
      rests for 500 ms land in one undo transaction, each notch its own step;
    - release with Ctrl: back to the default value;
    - release of a two-option parameter (an on/off switch): flips it, moved or not;
    - right click, or a click on a parameter with options: the parameter's menu;
    - double click on a wide slider: types a value; on a square or upright one, the value
      editor of the help bar;
    - with click-to-position, a press jumps to the pressed place first (not recorded); a press
      on the outermost quarter-height of either end gives that end's value exactly.

    Every value change is made under the lock found for the slider (LockSource) and recorded
    in the history found for it (HistorySource), one transaction per gesture, named with the
    slider's display name.

    The slider holds its parameters weakly and does nothing once they are gone. It shows the
    value text while the mouse is over it and for 500 ms after each change.

    Message thread only.
*/
class ParameterSlider : public juce::Label,
                        public juce::Slider::Listener,
                        public juce::ChangeListener,
                        public juce::Timer,
                        public HelpCompSource
{
public:
    /** A slider for parameter, showing caption (the parameter's title when empty) or its
        icon, or its value text when textMode is set. */
    ParameterSlider (Parameter* parameter, const juce::String& caption, bool textMode);
    ~ParameterSlider() override;

    //==============================================================================
    /** Shows another parameter (the list then holds exactly that one). */
    void setParameter (Parameter* newParameter);

    /** The shown parameter, else the first of the list, else nullptr. */
    Parameter* getParameter() const;

    /** A copy of the parameters that every edit changes together. */
    juce::Array<juce::WeakReference<Parameter>> getParameters() const   { return parameters; }

    /** Sets every parameter (last to first) to value, under the lock found for the slider,
        through the history found for it (or none). */
    void setAllValues (double value);

    /** Remembers, for each parameter, its normalised value as the gesture start. */
    void beginGesture();

    /** Records one undo step per parameter (first to last) in the history found for the
        slider; nothing without a history. */
    void commitGesture();

    /** The caption, else the parameter's title. */
    juce::String getDisplayName() const;

    /** Shows the named icon of the icon sheet (an empty name shows none). */
    void setIcon (const juce::String& iconName);

    /** The name of the icon shown, or "". */
    const juce::String& getIconName() const noexcept     { return iconName; }

    /** Makes a press set the value from the pressed horizontal place; for good. */
    void setClickToPosition() noexcept                   { clickToPosition = true; }

    /** The modulation index handed to the parameter's menu (0). */
    int getModulationIndex() const noexcept              { return modulationIndex; }

    bool isTextMode() const noexcept                     { return textMode; }

    /** True from a change of the parameter until 500 ms after the last one. */
    bool isShowingChange() const noexcept                { return changed; }

    /** True between the first notch of a wheel gesture and the end of the gesture. */
    bool isInWheelGesture() const noexcept               { return wheelGesture != 0; }

    /** The text the slider shows when it shows no icon: the value text while the mouse is
        over it, after a change or in text mode (the display name when the parameters
        differ), else the display name. */
    juce::String getTextToShow();

    //==============================================================================
    /** Empty; called by nobody. */
    virtual void reservedHook()                          {}

    /** Paints over the bar and the icon or text; only subclasses that override it. */
    virtual void paintExtras (juce::Graphics&)           {}

    /** True when the slider also opens the floating editor of the parameter; false here. */
    virtual bool opensParameterPopup()                   { return false; }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void sliderValueChanged (juce::Slider*) override     {}
    void sliderDragStarted (juce::Slider*) override      {}
    void sliderDragEnded (juce::Slider*) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Ends the value display (and a wheel gesture) 500 ms after the last change. */
    void timerCallback() override;

    /** A new help row for the shown parameter (a ParameterAnalyzer), owned by the caller. */
    juce::Component* createHelpComponent() override;

    /** How long the value text stays after a change, and a wheel gesture after its last
        notch, in milliseconds. */
    static constexpr int changeDisplayMs = 500;

private:
    void refresh();
    void toEachParameterBackwards (const std::function<void (Parameter&)>& change, bool locked);
    void tellPressListeners (const juce::MouseEvent& event, bool pressed);
    void openParameterPopup (bool withTextEditor);
    void restartParameterPopupCloseTimer();

    /** Where a click-to-position press at x lies along the slider, 0 to 1. */
    double positionFraction (float x) const;

    std::unique_ptr<BevelOverlayComp> overlay;
    bool changed = false;
    bool textMode = false;
    int modulationIndex = 0;
    juce::String caption;
    int wheelGesture = 0;
    bool clickToPosition = false;
    juce::Path icon;
    juce::String iconName;
    juce::WeakReference<Parameter> parameter;
    juce::Array<juce::WeakReference<Parameter>> parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
