#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"

/** Queues an entry for a file that was not found, with the receiver to repair (not owned),
    on the program's list of missing files. */
void queueMissingFile (FileReciever* target, const juce::File& missingFile);
