#pragma once

// Compressed test files made by the test itself, with FFmpeg's own encoders (Linux builds,
// where FFmpeg is linked).

#include <JuceHeader.h>

#if JUCE_LINUX || JUCE_BSD

namespace testing_support
{
    /** What to encode: one sine per channel. */
    struct SineFile
    {
        int sampleRate = 44100;
        juce::Array<double> frequencies { 440.0, 1000.0 };   // one per channel
        float amplitude = 0.5f;
        int numSamples = 44100;

        bool variableBitRate = false;
        bool writeLengthHeader = true;   // MPEG audio: the Xing/LAME header that states the length
        bool windowsMediaAudio = false;  // WMA v2 in ASF (".wma") instead of the usual choice

        /** The sample value of channel c at sample i. */
        float valueAt (int channel, int i) const;
    };

    /** The encoder/container pair used for test files: MP3 (libmp3lame, ".mp3") when
        FFmpeg has it, else WMA v2 in ASF (".wma"); empty when neither is there. */
    juce::String compressedTestExtension();

    /** Encodes the sine into folder/baseName + compressedTestExtension() (".wma" when the
        description asks for Windows Media audio); returns the file, or a non-existent file when
        encoding failed (reason in errorMessage). */
    juce::File writeCompressedSine (const juce::File& folder, const juce::String& baseName,
                                    const SineFile& wanted, juce::String* errorMessage = nullptr);

    /** Writes the sine into the file through one of JUCE's formats (WAV, AIFF, FLAC, Ogg-Vorbis),
        with the given bit depth and the format's quality option index. */
    bool writeSine (juce::AudioFormat& format, const juce::File& file, const SineFile& wanted,
                    int bitsPerSample = 16, int quality = 0);

    /** Writes the sine as 16-bit WAV (through JUCE) into the file. */
    bool writeWavSine (const juce::File& file, const SineFile& wanted);

    /** Frequency of a decoded channel estimated from its zero crossings. */
    double estimateFrequency (const float* samples, int numSamples, double sampleRate);

    /** Peak amplitude estimated from the RMS of a sine. */
    double estimateSineAmplitude (const float* samples, int numSamples);
}

#endif
