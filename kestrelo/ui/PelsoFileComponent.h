#pragma once

#include <JuceHeader.h>
#include "PelsoFile.h"

/** The relocation dialog's row for one missing file: a file chooser on the entry's path whose
    changes go to the entry. */
class PelsoFileComponent : public juce::Component,
                           private juce::ChangeListener,
                           private juce::FilenameComponentListener
{
public:
    explicit PelsoFileComponent (PelsoFile& entry);
    ~PelsoFileComponent() override;

    void resized() override;

    /** The chooser (for tests and the dialog). */
    juce::FilenameComponent& getChooser() noexcept       { return chooser; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void filenameComponentChanged (juce::FilenameComponent*) override;

    PelsoFile* getEntry() const;

    juce::WeakReference<FileReciever> entry;
    juce::FilenameComponent chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFileComponent)
};
