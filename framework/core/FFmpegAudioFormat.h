#pragma once

#include <JuceHeader.h>

#if JUCE_LINUX || JUCE_BSD

/** The read-only "Windows Media" audio format of the Linux build: files with the extensions
    ".mp3", ".wmv", ".asf", ".wm" and ".wma", decoded through FFmpeg (libavformat, libavcodec,
    libswresample).

    Readers deliver 32-bit float samples at the file's own sample rate and channel count. They
    read in order without seeking again, and reposition sample-exactly (as far as the codec's
    time stamps allow) when asked for any other start. The content decides how a file is
    decoded, not its extension; only the container types of audio files are accepted (MPEG
    audio, ASF, WAV, AIFF, FLAC, Ogg), and a file is never allowed to make the decoder open
    another file or address.

    Bad input (random bytes, truncated or empty files) gives no reader, or silence where the
    data ends early. A file whose length is not stored is scanned once when its reader is
    made. Each reader owns its decoder: one reader is used by one thread at a time, and
    readers on different threads are independent. The format object itself holds no state.
*/
class FFmpegAudioFormat final : public juce::AudioFormat
{
public:
    FFmpegAudioFormat();
    ~FFmpegAudioFormat() override;

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override                          { return true; }
    bool canDoMono() override                            { return true; }
    bool isCompressed() override                         { return true; }

    /** A reader for the stream, or nullptr when FFmpeg cannot decode audio from it. On
        success the reader owns the stream; on failure it is deleted only when
        deleteStreamIfOpeningFails is true. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** Always nullptr: the format is read-only. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override;

    using juce::AudioFormat::createWriterFor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFmpegAudioFormat)
};

#endif
