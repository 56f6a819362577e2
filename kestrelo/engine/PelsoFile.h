#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"

/** One missing file: the receiver that is to be repaired and the path now proposed for it
    (first the missing path, later the replacement the user picked or a search found).

    The receiver (a tagged item, an audio data client) is held weakly: the items of the result
    list are deleted whenever the list is cleared, and an entry may outlive its item. Applying
    the entry to a receiver that is gone does nothing.
*/
class PelsoFile : public juce::FilenameComponentListener,
                  public juce::ChangeBroadcaster,
                  public FileReciever
{
public:
    /** An entry for the receiver (may be null), with an empty path. */
    explicit PelsoFile (FileReciever* target);
    ~PelsoFile() override;

    /** Takes the chooser's current file when canReceiveFile accepts it. */
    void filenameComponentChanged (juce::FilenameComponent* component) override;

    /** False for an empty path, a missing file or a folder; otherwise what the receiver says
        (true when there is none, or it is gone). */
    bool canReceiveFile (const juce::File& file) override;

    /** Makes the file the proposed path; sends a change message when the path changed. */
    void receiveFile (const juce::File& file) override;

    /** The proposed path. */
    const juce::String& getPath() const noexcept         { return path; }

    /** The receiver, or nullptr when there was none or it has been deleted. */
    FileReciever* getTarget() const noexcept             { return target.get(); }

    /** True when the entry was made for a receiver that has been deleted since. */
    bool hasLostTarget() const noexcept                  { return hadTarget && target == nullptr; }

    /** Hands the proposed path to the receiver and sends a change message; nothing when the
        receiver is gone. Answers true when the path was handed over. */
    bool applyToTarget();

private:
    juce::WeakReference<FileReciever> target;
    const bool hadTarget;
    juce::String path;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFile)
};
