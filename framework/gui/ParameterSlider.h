#pragma once

#include <JuceHeader.h>

class Parameter;

/** The value control of a parameter: shows its value text and opens its menu.

    This is the control's base: it holds the parameter weakly (together with the list of
    parameters that every edit changes), follows its change messages, highlights the
    parameter's modulation connections while the mouse is over it, and offers the edit
    gesture (beginGesture, setAllValues, commitGesture) that the parameter's menu uses.
    Dragging, the wheel and typed text come with the user-interface layer.

    Message thread only; it never touches a parameter that has gone.
*/
class ParameterSlider : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::ChangeListener
{
public:
    ParameterSlider (Parameter* parameter, const juce::String& caption, bool textMode);
    ~ParameterSlider() override;

    /** Shows another parameter (the list then holds exactly that one). */
    void setParameter (Parameter* newParameter);

    /** The shown parameter, else the first of the list, else nullptr. */
    Parameter* getParameter() const;

    /** A copy of the parameters that every edit changes together. */
    juce::Array<juce::WeakReference<Parameter>> getParameters() const   { return parameters; }

    /** Remembers, for each parameter, its normalised value as the gesture start. */
    void beginGesture();

    /** Sets every parameter (last to first) to value, under the lock found for the slider,
        through the history found for it (or none). */
    void setAllValues (double value);

    /** Records one undo step per parameter (first to last) in the history found for the
        slider; nothing without a history. */
    void commitGesture();

    /** The modulation index handed to the parameter's menu (0). */
    int getModulationIndex() const noexcept              { return modulationIndex; }

    /** The caption, else the parameter's title. */
    juce::String getDisplayName() const;

    bool isTextMode() const noexcept                     { return textMode; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::WeakReference<Parameter> parameter;
    juce::Array<juce::WeakReference<Parameter>> parameters;
    juce::String caption;
    bool textMode = false;
    int modulationIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
