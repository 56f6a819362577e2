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

// Not inline, on purpose. g++ 12 at -O2 and above miscompiles this forwarding call when it is
// inlined into code that knows the dynamic type of the object: for a class that reaches
// juce::ChangeBroadcaster as a virtual base before it reaches this class (every AudioItem:
// MuteSoloItem brings the broadcaster in through XmlAble and IdObject first), held by value
// as a member, the compiler's devirtualisation finds no target for the virtual call below and
// replaces it with __builtin_unreachable, so the caller runs off into whatever code follows.
// Kept out of line, the call below is made on an object of unknown type and stays virtual.
void SimpleNamableObject::setName (const juce::String& newName)
{
    setName (newName, false);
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
