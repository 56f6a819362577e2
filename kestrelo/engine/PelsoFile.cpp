/*
 * Vets a chosen file with the receiver and stores its path as a proposal. The receiver gets the
 * path later, when applyToTarget is called, so picking a file changes nothing in it.
 */
#include "PelsoFile.h"

PelsoFile::PelsoFile (FileReciever* receiver)
    : target (receiver), hadTarget (receiver != nullptr)
{
}

PelsoFile::~PelsoFile() = default;

void PelsoFile::filenameComponentChanged (juce::FilenameComponent* component)
{
    if (component == nullptr)
        return;

    auto chosen = component->getCurrentFile();

    if (canReceiveFile (chosen))
        receiveFile (chosen);
}

bool PelsoFile::canReceiveFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    if (auto* receiver = target.get())
        return receiver->canReceiveFile (file);

    return true;
}

void PelsoFile::receiveFile (const juce::File& file)
{
    auto newPath = file.getFullPathName();

    // Picking the same file twice sends one change message, as the second path equals the stored
    // one.
    if (newPath != path)
    {
        path = newPath;
        sendChangeMessage();
    }
}

bool PelsoFile::applyToTarget()
{
    auto* receiver = target.get();

    if (receiver == nullptr)
        return false;

    receiver->receiveFile (juce::File (path));
    sendChangeMessage();
    return true;
}
