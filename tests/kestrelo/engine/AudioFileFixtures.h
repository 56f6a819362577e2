#pragma once

// Audio files written by the tests themselves: sines, DC levels and damaged files.

#include <JuceHeader.h>
#include <functional>
#include "AudioFormatsSeam.h"

namespace audio_fixtures
{
    /** The value of channel c at sample i. */
    using Signal = std::function<float (int channel, juce::int64 sample)>;

    inline Signal sine (float amplitude, double periodInSamples)
    {
        return [=] (int, juce::int64 i) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * (double) i / periodInSamples); };
    }

    inline Signal dc (float level)
    {
        return [=] (int, juce::int64) { return level; };
    }

    /** Writes a file with the format given (WAV by default); true when it was written. */
    inline bool writeAudioFile (const juce::File& file, int numChannels, juce::int64 numSamples, const Signal& signal,
                                double sampleRate = 44100.0, int bitsPerSample = 32,
                                juce::AudioFormat* format = nullptr)
    {
        juce::WavAudioFormat wav;
        auto& fmt = format != nullptr ? *format : static_cast<juce::AudioFormat&> (wav);

        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (fmt.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels,
                                                                              bitsPerSample, {}, 0));
        if (writer == nullptr)
            return false;

        stream.release();

        const int blockSize = 65536;
        juce::AudioSampleBuffer block (numChannels, blockSize);

        for (juce::int64 pos = 0; pos < numSamples; pos += blockSize)
        {
            const int n = (int) juce::jmin ((juce::int64) blockSize, numSamples - pos);

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < n; ++i)
                    block.setSample (c, i, signal (c, pos + i));

            if (! writer->writeFromAudioSampleBuffer (block, 0, n))
                return false;
        }

        return true;
    }

    /** Every sample of a file, read back through the registered formats. */
    inline juce::AudioSampleBuffer readAll (const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> r (getRegisteredAudioFormats().createReaderFor (file));

        if (r == nullptr)
            return {};

        juce::AudioSampleBuffer b ((int) r->numChannels, (int) r->lengthInSamples);
        r->read (&b, 0, (int) r->lengthInSamples, 0, true, true);
        return b;
    }

    /** Reads a peak file as WAV, whatever its extension. */
    inline std::unique_ptr<juce::AudioFormatReader> openAsWav (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
    }
}
