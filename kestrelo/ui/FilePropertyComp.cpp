#include "FilePropertyComp.h"

FilePropertyComp::FilePropertyComp (const juce::String& name, FileReciever* r, const juce::String& wildcard,
                                    const juce::String& suffix, const juce::String& textWhenNothingSelected)
    : juce::PropertyComponent (name),
      receiver (r),
      chooser (name, r != nullptr ? r->getFile() : juce::File(), false, false, true, wildcard, suffix,
               textWhenNothingSelected)
{
    addAndMakeVisible (chooser);
    chooser.addListener (this);
}

FilePropertyComp::~FilePropertyComp()
{
    chooser.removeListener (this);
}

void FilePropertyComp::refresh()
{
    if (auto* r = receiver.get())
        chooser.setCurrentFile (r->getFile(), false, juce::dontSendNotification);
}

void FilePropertyComp::filenameComponentChanged (juce::FilenameComponent*)
{
    auto* r = receiver.get();
    auto file = chooser.getCurrentFile();

    if (r != nullptr && r->canReceiveFile (file))
        r->receiveFile (file);

    refresh();
}
