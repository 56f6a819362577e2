#include "AudioItemComp.h"
#include "AudioItem.h"

AudioItemComp::AudioItemComp (AudioItem* shown)
    : item (shown)
{
    setComponentID ("AudioItem");

    if (shown != nullptr)
        static_cast<juce::ChangeBroadcaster*> (static_cast<MuteSoloItem*> (shown))->addChangeListener (this);
}

AudioItemComp::~AudioItemComp()
{
    if (auto* i = item.get())
        static_cast<juce::ChangeBroadcaster*> (static_cast<MuteSoloItem*> (i))->removeChangeListener (this);
}

AudioItem* AudioItemComp::getItem() const
{
    return item.get();
}

void AudioItemComp::paint (juce::Graphics& g)
{
    if (auto* i = item.get())
    {
        g.setColour (juce::Colours::white);
        g.drawText (i->getName(), getLocalBounds().reduced (2, 0), juce::Justification::centredLeft, true);
    }
}
