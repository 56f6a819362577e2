/*
 * Stores an identifier and broadcasts a change only when its value differs.
 */
#include "IdObject.h"

void IdObject::setId (const juce::Uuid& newId)
{
    if (newId == id)
        return;

    id = newId;
    sendChangeMessage();
}

void IdObject::createNewId()
{
    setId (juce::Uuid());
}
