#pragma once

#include "Parameter.h"

/** Objects that offer parameters by index (host parameter lists, products). */
class ParameterSource : public virtual juce::ChangeBroadcaster
{
public:
    ~ParameterSource() override;

    /** The number of parameters offered. */
    virtual int getNumParameters() = 0;

    /** The parameter at index, or nullptr when index is out of range. */
    virtual Parameter* getParameter (int index) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterSource)
};

//==============================================================================
/** A named list of owned parameters, offered to the host by index and persisted as one
    "parameters" element (its parameters from the last to the first).

    Message thread only.
*/
class ParameterList : public juce::ChangeListener,
                      public ParameterSource,
                      public SimpleNamableObject
{
public:
    ParameterList();
    ~ParameterList() override;

    int getNumParameters() override                      { return parameters.size(); }

    /** The parameter at index, or nullptr when index is out of range. */
    Parameter* getParameter (int index) override         { return parameters[index]; }

    /** The title of the parameter at index, or "" when index is out of range. */
    juce::String getParameterTitle (int index);

    /** The parameters in index order. */
    juce::Array<Parameter*> getParameters() const;

    /** The parameter named name, or nullptr. */
    Parameter* getParameterByName (const juce::String& parameterName) const;

    /** Appends a parameter, which the list owns from then on; a parameter whose name the
        list already holds is not added (and is deleted). Answers the parameter in the list. */
    Parameter* addParameter (Parameter* parameter);

    /** Empties the list without deleting the parameters (their owner deletes them). */
    void clearWithoutDeleting();

    /** Appends a "parameters" element named like the list, holding the parameters from the
        last to the first. */
    void addToXml (juce::XmlElement& parent, int xmlMode);

    /** Reads the parameters (last to first) from the first "parameters" child that has no
        name or the list's name, else from element itself. */
    void restoreFromXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history);

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    juce::HashMap<juce::String, Parameter*> nameTable { 101 };
    juce::StringArray names;
    juce::OwnedArray<Parameter> parameters;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterList)
};
