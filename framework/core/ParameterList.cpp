/*
 * Owns parameters and finds them by index or name. An owning array, a name array and a lookup
 * table are filled together and emptied together. Saving and restoring walk the array from last to
 * first.
 */
#include "ParameterList.h"

ParameterList::ParameterList() = default;

ParameterSource::~ParameterSource()
{
    masterReference.clear();
}

ParameterList::~ParameterList()
{
    masterReference.clear();
    parameters.clear (true);   // last to first
    names.clear();
    nameTable.clear();
}

juce::String ParameterList::getParameterTitle (int index)
{
    if (auto* p = parameters[index])
        return p->getTitle();

    return {};
}

juce::Array<Parameter*> ParameterList::getParameters() const
{
    juce::Array<Parameter*> all;

    for (auto* p : parameters)
        all.add (p);

    return all;
}

Parameter* ParameterList::getParameterByName (const juce::String& parameterName) const
{
    return nameTable[parameterName];
}

Parameter* ParameterList::addParameter (Parameter* parameter)
{
    if (parameter == nullptr)
        return nullptr;

    const auto parameterName = parameter->getName();

    // Names are unique here: a second object with a name already in the table is deleted and the
    // first one returned, so callers must go on with the result, not their own pointer.
    if (auto* existing = nameTable[parameterName])
    {
        if (existing != parameter)
            delete parameter;

        return existing;
    }

    parameters.add (parameter);
    names.add (parameterName);
    nameTable.set (parameterName, parameter);
    return parameter;
}

void ParameterList::clearWithoutDeleting()
{
    // The objects stay alive, and deleting them is no longer this list's task.
    parameters.clear (false);
    names.clear();
    nameTable.clear();
}

void ParameterList::addToXml (juce::XmlElement& parent, int xmlMode)
{
    auto e = std::make_unique<juce::XmlElement> ("parameters");
    e->setAttribute ("name", getName());

    for (int i = parameters.size(); --i >= 0;)
        parameters.getUnchecked (i)->addToParameterXml (*e, xmlMode, {});

    parent.addChildElement (e.release());
}

void ParameterList::restoreFromXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    const juce::XmlElement* source = nullptr;

    for (auto* child : element.getChildWithTagNameIterator ("parameters"))
    {
        // A group without a name fits any list; the first fit wins.
        if (! child->hasAttribute ("name") || child->getStringAttribute ("name") == getName())
        {
            source = child;
            break;
        }
    }

    // With no fitting group the element itself is used, so a caller may pass the "parameters"
    // element directly.
    if (source == nullptr)
        source = &element;

    for (int i = parameters.size(); --i >= 0;)
        parameters.getUnchecked (i)->restoreFromParameterXml (*source, xmlMode, history, {});
}
