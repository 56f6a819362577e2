#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"

/** A settings row with a file chooser showing a file receiver's file; a chosen file is handed
    to the receiver when it accepts it. */
class FilePropertyComp : public juce::PropertyComponent,
                         private juce::FilenameComponentListener
{
public:
    FilePropertyComp (const juce::String& name, FileReciever* receiver, const juce::String& wildcard,
                      const juce::String& suffix, const juce::String& textWhenNothingSelected);
    ~FilePropertyComp() override;

    void refresh() override;

    juce::FilenameComponent& getChooser() noexcept       { return chooser; }

private:
    void filenameComponentChanged (juce::FilenameComponent*) override;

    juce::WeakReference<FileReciever> receiver;
    juce::FilenameComponent chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilePropertyComp)
};
