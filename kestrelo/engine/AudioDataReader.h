#pragma once

#include <JuceHeader.h>

class AudioDataPart;

/** Plays the samples of an AudioDataPart: the part's first channel on output channel 0 and
    its second (the first again for a mono part) on channel 1, further output channels from
    the part's channels of the same index. It does not loop; past the end it gives zeros. */
class AudioDataReader : public juce::PositionableAudioSource
{
public:
    explicit AudioDataReader (AudioDataPart& part);
    ~AudioDataReader() override;

    void prepareToPlay (int, double) override            {}
    void releaseResources() override                     {}

    /** Copies the samples from the position under the part's lock, fills the rest with zeros
        and advances the position by the whole block. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override     { return position; }

    /** The part's length. */
    juce::int64 getTotalLength() const override;

    bool isLooping() const override                      { return false; }

private:
    juce::int64 position = 0;
    const float* left = nullptr;
    const float* right = nullptr;
    bool reverse = false;
    AudioDataPart& part;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataReader)
};
