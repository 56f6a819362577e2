/*
 * Switches a receiver to a file in either direction through one shared function, with the old file
 * noted at construction. The receiver is asked again after each hand-over, because only its own
 * answer shows whether the file was taken.
 */
#include "UnodableFileChange.h"
#include "DialogService.h"

UnodableFileChange::UnodableFileChange (FileReciever* r, const juce::File& file)
    : receiver (r),
      oldFile (r != nullptr ? r->getFile() : juce::File()),
      newFile (file)
{
}

bool UnodableFileChange::perform()
{
    return switchTo (receiver.get(), newFile);
}

bool UnodableFileChange::undo()
{
    return switchTo (receiver.get(), oldFile);
}

bool UnodableFileChange::switchTo (FileReciever* r, const juce::File& file)
{
    if (r == nullptr)
        return false;

    r->receiveFile (file);

    if (r->getFile() == file)
        return true;

    auto reason = r->getFileProblem();

    // A receiver without a stated reason still yields a message that names the file.
    if (reason.isEmpty())
        reason = "\"" + file.getFullPathName() + "\" was not taken.";

    DialogService::getCurrent().showMessage ("change file", "The file stays " + r->getFile().getFullPathName() + ".\n" + reason, nullptr);
    return false;
}
