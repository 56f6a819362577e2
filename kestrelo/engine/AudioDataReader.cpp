/*
 * Serves audio blocks from a part's samples in memory, holding the part's lock for the whole copy
 * and keeping its own read position from block to block.
 */
#include "AudioDataReader.h"
#include "AudioDataPart.h"

AudioDataReader::AudioDataReader (AudioDataPart& p) : part (p)
{
    juce::ignoreUnused (reverse);
}

AudioDataReader::~AudioDataReader() = default;

juce::int64 AudioDataReader::getTotalLength() const
{
    return (juce::int64) part.getLength();
}

void AudioDataReader::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto& out = *info.buffer;
    const juce::ScopedLock sl (part.getLock());

    const auto& data = part.getSamples();
    const int numSourceChannels = data.getNumChannels();
    left = numSourceChannels > 0 ? data.getReadPointer (0) : nullptr;
    right = numSourceChannels > 1 ? data.getReadPointer (1) : left;

    // With 1000 samples in memory and a length of 1000, position 900 and a block of 512 give 100
    // samples to copy and 412 zeros. Past the end the difference is negative and is limited to 0.
    const auto available = juce::jlimit ((juce::int64) 0, (juce::int64) info.numSamples,
                                         juce::jmin ((juce::int64) data.getNumSamples(), getTotalLength()) - position);
    // A negative position gives a whole block of zeros, because source + position would point
    // before the first sample.
    const int n = position >= 0 ? (int) available : 0;

    for (int c = 0; c < out.getNumChannels(); ++c)
    {
        const float* source = c == 0 ? left
                            : c == 1 ? right
                            : (c < numSourceChannels ? data.getReadPointer (c) : nullptr);

        if (source != nullptr && n > 0)
        {
            out.copyFrom (c, info.startSample, source + position, n);
            out.clear (c, info.startSample + n, info.numSamples - n);
        }
        else
        {
            out.clear (c, info.startSample, info.numSamples);
        }
    }

    position += info.numSamples;
}
