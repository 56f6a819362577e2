#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"

/** A settings row with a file chooser for a file receiver (the "db" row of the database).

    A chosen file that the receiver accepts becomes its file as the undoable step "change file"
    of the history found for the row (directly without one). The row always shows the file
    the receiver uses, by its file name, with the whole path as its help and tooltip: a refused
    file is taken back out of it (the user is told why), and it follows undo and redo of the
    switch.
*/
class FilePropertyComp : public juce::PropertyComponent,
                         private juce::FilenameComponentListener,
                         private juce::ChangeListener
{
public:
    FilePropertyComp (const juce::String& name, FileReciever* receiver, const juce::String& wildcard,
                      const juce::String& suffix, const juce::String& textWhenNothingSelected);
    ~FilePropertyComp() override;

    /** Shows the receiver's file. */
    void refresh() override;

    juce::FilenameComponent& getChooser() noexcept       { return chooser; }

private:
    void filenameComponentChanged (juce::FilenameComponent*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { refresh(); }

    juce::WeakReference<FileReciever> receiver;
    juce::FilenameComponent chooser;
    juce::ChangeBroadcaster* receiverNotices = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePropertyComp)
};
