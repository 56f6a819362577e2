/*
 * An entry is filled first and changes owner only if the list exists; otherwise it is freed.
 */
#include "MissingFileQueue.h"
#include "PelsoFileList.h"

void queueMissingFile (FileReciever* target, const juce::File& missingFile)
{
    auto entry = std::make_unique<PelsoFile> (target);
    entry->receiveFile (missingFile);

    if (auto* list = PelsoFileList::getInstance())
        list->add (entry.release());
}
