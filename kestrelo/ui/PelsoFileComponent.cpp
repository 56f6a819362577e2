/*
 * Keeps one file name box and one missing-file entry in step in both directions. A file chosen in
 * the box goes to the entry, and a change message from the entry puts its path back into the box
 * and redraws the tint. The entry is looked up anew for each use, since it can vanish before the
 * row does.
 */
#include "PelsoFileComponent.h"
#include "TarrowLook.h"

PelsoFileComponent::PelsoFileComponent (PelsoFile& e)
    : juce::FilenameComponent ({}, juce::File (e.getPath()), true,
                               juce::File (e.getPath()).isDirectory(), false, {}, {}, "pelso"),
      entry (&e)
{
    setComponentID ("PelsoFile");

    // The name box lets the row's tint show through.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);

    addListener (this);
    e.addChangeListener (this);
}

PelsoFileComponent::~PelsoFileComponent()
{
    // The entry may have been deleted already (the list was cleared while the row lived).
    removeListener (this);

    if (auto* e = getEntry())
        e->removeChangeListener (this);
}

bool PelsoFileComponent::isTinted() const
{
    auto* e = getEntry();
    return e == nullptr || e->getPath().isEmpty() || ! juce::File (e->getPath()).existsAsFile();
}

void PelsoFileComponent::paint (juce::Graphics& g)
{
    if (isTinted())
        g.fillAll (TarrowLook::getInstance()->accentGlowColour);
}

void PelsoFileComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Set without notification, otherwise the box would report the entry's own path back to it
    // through filenameComponentChanged.
    if (auto* e = getEntry())
        setCurrentFile (juce::File (e->getPath()), false, juce::dontSendNotification);

    repaint();
}

PelsoFile* PelsoFileComponent::getEntry() const
{
    // Gives nullptr once the entry is deleted, so callers test the result each time.
    return dynamic_cast<PelsoFile*> (entry.get());
}

void PelsoFileComponent::filenameComponentChanged (juce::FilenameComponent* component)
{
    if (auto* e = getEntry())
        e->filenameComponentChanged (component);
}
