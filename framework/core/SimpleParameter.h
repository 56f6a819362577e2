#pragma once

#include "Parameter.h"

/** A parameter with its own limits and default, step tables for dragging and the mouse
    wheel, and optionally whole-number values. It is its own text reader.

    @code
    SimpleParameter helpDelay ("helpDelay", 0.0, 2.0, 0.2);
    helpDelay.setValue (0.5, history);       // message thread
    auto seconds = helpDelay.getValue();     // any thread
    @endcode

    The step tables map the raw flag word of juce::ModifierKeys (shift 1, ctrl 2, alt 4,
    left button 16, right 32, middle 64) to the number of drag pixels or wheel notches for
    the whole range; an entry applies to exactly that combination. The drag table is saved
    beside the parameter's list-form element as "stepsize" elements.
*/
class SimpleParameter : public Parameter,
                        public virtual ParameterTextReader
{
public:
    SimpleParameter (const juce::String& parameterName, double minimum, double maximum, double defaultValue);
    ~SimpleParameter() override;

    /** Also writes one "stepsize" element per drag-table entry after the parameter's element. */
    void addToParameterXml (juce::XmlElement& parent, int xmlMode, const juce::String& suffix) override;

    /** Also reads the "stepsize" elements that follow this parameter's element (or that its
        own element holds) into the drag table. */
    void restoreFromParameterXml (const juce::XmlElement& element, int xmlMode,
                                  juce::UndoManager* history, const juce::String& suffix) override;

    double getMinimum() override                         { return minimum; }
    double getMaximum() override                         { return maximum; }
    double getDefaultValue() override                    { return defaultValue; }

    /** Stores the value (a whole number when the parameter is an integer one) and makes it
        the processing value. */
    void applyValue (double newValue) override;

    juce::Component* createExtraEditor() override        { return nullptr; }

    /** The table entry for exactly these modifiers when it is not 0 (1 / steps); otherwise
        1/500 per drag pixel, and per wheel notch 1 / (the key-0 wheel entry, else the range,
        times 100 when the range is 2 or less), a tenth of that with shift, ctrl or alt. */
    double getStepFraction (juce::ModifierKeys modifiers, bool wheel) override;

    /** Sets the wheel-table entry for a raw modifier flag word. */
    virtual void setWheelSteps (int rawFlags, double steps);

    /** The parameter's own icon name when set, else the icon of the selected option. */
    juce::String getIconName() override;

    /** With options: the value of the last option named like the text (ignoring case), else
        the current value. Without options: the text's leading number. */
    double getValueForText (Parameter* parameter, const juce::String& text) override;

    /** Makes the parameter take whole numbers only, for good. */
    void makeInteger() noexcept                          { integer = true; }
    bool isInteger() const noexcept                      { return integer; }

    /** The drag-step entry for a raw modifier flag word, or 0. */
    double getDragSteps (int rawFlags) const             { return dragSteps[rawFlags]; }

    /** The text's leading decimal integer (after white space, with an optional sign), 0 when
        there is none; never overflows. */
    static double leadingInteger (const juce::String& text);

protected:
    /** v within the limits and rounded when the parameter is an integer one. */
    double wholeWhenInteger (double v);

private:
    void readStepSize (const juce::XmlElement& stepSize);

    juce::HashMap<int, double> dragSteps { 101 };
    juce::HashMap<int, double> wheelSteps { 101 };
    bool integer = false;
    double defaultValue = 0.0;
    double minimum = 0.0;
    double maximum = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleParameter)
};
