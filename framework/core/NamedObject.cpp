#include "NamedObject.h"

NamedObject::~NamedObject()
{
    masterReference.clear();
}

NamableObject::~NamableObject()
{
    masterReference.clear();
}

void NamableObject::labelTextChanged (juce::Label* label)
{
    if (label != nullptr)
        setName (label->getText (false));
}

SimpleNamableObject::~SimpleNamableObject()
{
    masterReference.clear();
}

void SimpleNamableObject::setName (const juce::String& newName, bool force)
{
    const bool changed = newName != name;
    name = newName;

    if (changed || force)
        nameChanged();
}

void SimpleNamableObject::setNameReadOnly (bool shouldBeReadOnly)
{
    readOnly = shouldBeReadOnly;
    sendChangeMessage();
}
