#pragma once

#include <JuceHeader.h>

class Parameter;
class ParameterOption;

/** Told synchronously, on the thread that sets the value, after every value change of each
    parameter it listens to (Parameter::addListener), with the history of the change.

    The registration is kept on both sides: a listener that is destroyed leaves every
    parameter it still listens to, and a parameter that is destroyed leaves the listener's
    record, so a parameter never calls a listener that is gone.
*/
class ParameterListener
{
public:
    ParameterListener() = default;
    virtual ~ParameterListener();

    /** The parameter's value has changed; history is the one given to Parameter::setValue. */
    virtual void parameterChanged (Parameter* changed, juce::UndoManager* history) = 0;

private:
    friend class Parameter;
    juce::Array<Parameter*> listenedTo;

    JUCE_DECLARE_NON_COPYABLE (ParameterListener)
};

//==============================================================================
/** Turns a parameter's value into text when no option names it. Every parameter is its own
    converter; another converter can be linked with Parameter::setTextConverter. */
class ParameterTextConverter
{
public:
    virtual ~ParameterTextConverter();

    /** The value with two decimals ("0.20", "-6.00"). */
    virtual juce::String getTextForValue (Parameter* parameter);

    /** The parameter's title (Parameter::getTitle). */
    virtual juce::String getNameText (Parameter* parameter);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterTextConverter)
};

//==============================================================================
/** Turns typed text into a value for a parameter. */
class ParameterTextReader
{
public:
    virtual ~ParameterTextReader();

    /** The value that text stands for (the caller sets it through Parameter::setValue). */
    virtual double getValueForText (Parameter* parameter, const juce::String& text) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterTextReader)
};

//==============================================================================
/** Takes the choice of an option from a parameter's menu in place of setting its value. */
class ParameterOptionHandler
{
public:
    virtual ~ParameterOptionHandler() = default;

    /** True when the handler dealt with the choice; the value is then not set. */
    virtual bool optionChosen (Parameter* parameter, ParameterOption* option) = 0;
};

//==============================================================================
/** Hears presses and releases of the sliders that show a parameter
    (Parameter::addPressListener). The parameter holds it weakly. */
class ParameterPressListener
{
public:
    virtual ~ParameterPressListener();

    /** A slider showing the parameter was pressed. */
    virtual void parameterPressed (Parameter* parameter, const juce::MouseEvent& event) = 0;

    /** A slider showing the parameter was released. */
    virtual void parameterReleased (Parameter* parameter, const juce::MouseEvent& event) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterPressListener)
};
