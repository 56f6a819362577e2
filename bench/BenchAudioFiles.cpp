/*
 * Generates audio files on demand and remembers them by format and length. getAudioFile looks in
 * the map of a single static Folder and, on a miss, has write fill a new file block by block. The
 * folder is made at the first request and removed when statics are destroyed; nothing here locks
 * the map.
 */
#include "BenchAudioFiles.h"
#include <map>

namespace
{
    struct Folder
    {
        Folder()  { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }

        // The random part keeps two runs at the same time from sharing, and deleting, one folder.
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("kestrelo-bench-" + juce::Uuid().toString()) };
        std::map<juce::String, juce::File> files;
    };

    Folder& getFolder()
    {
        static Folder f;
        return f;
    }

    bool write (const juce::File& file, juce::AudioFormat& format, double seconds)
    {
        constexpr double sampleRate = 44100.0;
        const auto numSamples = (juce::int64) (sampleRate * seconds);
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 16, {}, 0));

        if (writer == nullptr)
            return false;

        // The writer now owns the stream and deletes it. Releasing only after the null check
        // matters: without a writer, the unique_ptr must still free it.
        stream.release();
        // A fixed seed gives the same noise each time.
        juce::Random random (1);
        juce::AudioSampleBuffer block (2, 65536);
        double phase = 0.0;

        for (juce::int64 pos = 0; pos < numSamples; pos += block.getNumSamples())
        {
            // The last block is usually short: 2 s are 88200 samples, so 65536 and then 22664.
            const int n = (int) juce::jmin ((juce::int64) block.getNumSamples(), numSamples - pos);

            for (int i = 0; i < n; ++i)
            {
                // About 220 Hz at 44.1 kHz; with the noise the peak stays near 0.55, clear of
                // clipping.
                phase += 0.0314;
                const auto s = 0.5f * (float) std::sin (phase);
                block.setSample (0, i, s + 0.1f * (random.nextFloat() - 0.5f));
                block.setSample (1, i, -s + 0.1f * (random.nextFloat() - 0.5f));
            }

            if (! writer->writeFromAudioSampleBuffer (block, 0, n))
                return false;
        }

        return true;
    }
}

namespace bench
{
    juce::File getAudioFile (const juce::String& formatExtension, double seconds)
    {
        auto& f = getFolder();
        const auto key = formatExtension + juce::String (seconds);
        auto found = f.files.find (key);

        if (found != f.files.end())
            return found->second;

        const auto file = f.folder.getChildFile ("audio" + juce::String (seconds) + "s." + formatExtension);
        juce::WavAudioFormat wav;
        juce::FlacAudioFormat flac;
        juce::AudioFormat& format = formatExtension == "flac" ? static_cast<juce::AudioFormat&> (flac) : wav;

        // A failed write returns an empty File and leaves no map entry.
        if (! write (file, format, seconds))
            return {};

        f.files[key] = file;
        return file;
    }
}
