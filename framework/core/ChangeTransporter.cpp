/*
 * Relays incoming change notices, first as a posted message, then by direct calls.
 */
#include "ChangeTransporter.h"

ChangeTransporter::~ChangeTransporter() = default;

void ChangeTransporter::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();

    for (int i = listeners.size(); --i >= 0;)
    {
        if (auto* l = listeners[i])
            l->changeTransported (this);

        // A callback may remove listeners: if five shrink to two, i drops from 4 to 2 and the loop
        // continues at 1.
        i = juce::jmin (i, listeners.size());
    }
}
