#pragma once

#include <JuceHeader.h>
#include "PelsoFile.h"

/** The relocation dialog's row for one missing file: a file name box with a chooser on the
    entry's path. Files typed or picked go to the entry, which takes them when they are
    acceptable; the row follows the entry's changes. A path that names no existing file is
    tinted. Shows "pelso" when nothing is chosen. */
class PelsoFileComponent : public juce::FilenameComponent,
                           private juce::ChangeListener,
                           private juce::FilenameComponentListener
{
public:
    /** A row on the entry (held weakly: the list may delete it while the row lives). */
    explicit PelsoFileComponent (PelsoFile& entry);
    ~PelsoFileComponent() override;

    /** The tint of a path that names no existing file. */
    void paint (juce::Graphics& g) override;

    /** The row's file name box and chooser (the row itself). */
    juce::FilenameComponent& getChooser() noexcept       { return *this; }

    /** True when the entry's path is empty or names no existing file. */
    bool isTinted() const;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Hands the chosen file to the entry while it lives (the entry is not registered with
        the box itself, which would keep calling it after it was deleted). */
    void filenameComponentChanged (juce::FilenameComponent*) override;
    PelsoFile* getEntry() const;

    juce::WeakReference<FileReciever> entry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFileComponent)
};
