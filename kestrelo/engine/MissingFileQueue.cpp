#include "MissingFileQueue.h"

void queueMissingFile (FileReciever*, const juce::File&)
{
    // The list of missing files and its relocation dialog are not built yet; until they are,
    // a missing file is only left unloaded.
}
