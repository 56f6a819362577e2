#pragma once

#include <JuceHeader.h>

/** Base of every identified object: a random version-4 UUID, written as 32 lower-case
    hexadecimal digits (the "id" attribute). A change of id sends one change message. */
class IdObject : public virtual juce::ChangeBroadcaster
{
public:
    IdObject() = default;
    ~IdObject() override = default;

    /** The current id. */
    juce::Uuid getId() const noexcept                    { return id; }

    /** The id as written to XML: 32 lower-case hexadecimal digits. */
    juce::String getIdText() const                       { return id.toString(); }

    /** Stores a new id; sends a change message when it differs from the current one. */
    void setId (const juce::Uuid& newId);

    /** Gives the object a fresh random id (and sends a change message). */
    void createNewId();

private:
    juce::Uuid id;

    JUCE_DECLARE_WEAK_REFERENCEABLE (IdObject)
};
