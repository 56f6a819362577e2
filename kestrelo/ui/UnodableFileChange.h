#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"

/** The undoable switch of a file receiver (the database) to another file: perform hands it
    the new file, undo the file it had when the action was made.

    Each step answers whether the receiver really uses the file afterwards: a receiver that is
    gone or refuses the file makes the step fail, so a refused switch is never recorded in the
    history, and the user is told why.
*/
class UnodableFileChange : public juce::UndoableAction
{
public:
    /** A switch of receiver to newFile; the receiver's file now is the one undo returns to. */
    UnodableFileChange (FileReciever* receiver, const juce::File& newFile);

    bool perform() override;
    bool undo() override;

    const juce::File& getOldFile() const noexcept          { return oldFile; }
    const juce::File& getNewFile() const noexcept          { return newFile; }

    /** Hands file to receiver; true when the receiver uses it afterwards. A refusal is told to
        the user with the receiver's reason. */
    static bool switchTo (FileReciever* receiver, const juce::File& file);

private:
    juce::WeakReference<FileReciever> receiver;
    juce::File oldFile, newFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnodableFileChange)
};
