#pragma once

#include <JuceHeader.h>

class AudioItem;

/** The row component of an AudioItem: shows the item's name (held weakly). */
class AudioItemComp : public juce::Component,
                      private juce::ChangeListener
{
public:
    explicit AudioItemComp (AudioItem* item);
    ~AudioItemComp() override;

    /** The item shown, or nullptr when it has gone. */
    AudioItem* getItem() const;

    void paint (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override  { repaint(); }

    juce::WeakReference<AudioItem> item;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemComp)
};
