#include "PelsoFileComponent.h"

PelsoFileComponent::PelsoFileComponent (PelsoFile& e)
    : entry (&e),
      chooser ("missingfile", juce::File (e.getPath()), true, false, false, "*", {}, "choose file")
{
    setComponentID ("PelsoFile");
    addAndMakeVisible (chooser);
    chooser.addListener (this);
    e.addChangeListener (this);
}

PelsoFileComponent::~PelsoFileComponent()
{
    // The entry may have been deleted already (the list was cleared while the row lived).
    chooser.removeListener (this);

    if (auto* e = getEntry())
        e->removeChangeListener (this);
}

void PelsoFileComponent::resized()
{
    chooser.setBounds (getLocalBounds());
}

void PelsoFileComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* e = getEntry())
        chooser.setCurrentFile (juce::File (e->getPath()), false, juce::dontSendNotification);
}

PelsoFile* PelsoFileComponent::getEntry() const
{
    return dynamic_cast<PelsoFile*> (entry.get());
}

void PelsoFileComponent::filenameComponentChanged (juce::FilenameComponent* component)
{
    if (auto* e = getEntry())
        e->filenameComponentChanged (component);
}
