// Peak overview: computing the overview of a 10-minute 44.1 kHz stereo file against a plain
// decode of the same file (limit 1.2 x), and the time a peak-file hit takes (limit 5 ms).

#include <JuceHeader.h>
#include <algorithm>
#include <cstdio>
#include "BenchRegistry.h"
#include "AudioDataOverviewImage.h"
#include "AudioFormatsSeam.h"

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr juce::int64 numSamples = (juce::int64) (sampleRate * 600.0);
    constexpr int runs = 5;

    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    double median (std::vector<double> v)
    {
        std::sort (v.begin(), v.end());
        return v[v.size() / 2];
    }

    bool writeTestFile (const juce::File& file, juce::AudioFormat& format)
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 16, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release();
        juce::Random random (1);
        juce::AudioSampleBuffer block (2, 65536);
        double phase = 0.0;

        for (juce::int64 pos = 0; pos < numSamples; pos += block.getNumSamples())
        {
            const int n = (int) juce::jmin ((juce::int64) block.getNumSamples(), numSamples - pos);

            for (int i = 0; i < n; ++i)
            {
                phase += 0.0314;
                const auto s = 0.5f * (float) std::sin (phase);
                block.setSample (0, i, s + 0.1f * (random.nextFloat() - 0.5f));
                block.setSample (1, i, -s + 0.1f * (random.nextFloat() - 0.5f));
            }

            writer->writeFromAudioSampleBuffer (block, 0, n);
        }

        return true;
    }

    /** Opens the file and reads every sample into float buffers, in large chunks. */
    double plainDecode (const juce::File& file)
    {
        const auto start = nowMs();
        std::unique_ptr<juce::AudioFormatReader> reader (getRegisteredAudioFormats().createReaderFor (file));
        juce::AudioSampleBuffer chunk ((int) reader->numChannels, 65536);
        float sink = 0.0f;

        for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += chunk.getNumSamples())
        {
            const int n = (int) juce::jmin ((juce::int64) chunk.getNumSamples(), reader->lengthInSamples - pos);
            reader->read (&chunk, 0, n, pos, true, true);
            sink += chunk.getSample (0, 0);
        }

        juce::ignoreUnused (sink);
        return nowMs() - start;
    }

    /** Computes the overview without a peak file, until its thread has written the new one. */
    double computeOverview (const juce::File& file)
    {
        AudioDataOverviewImage::getPeakFileFor (file).deleteFile();
        AudioDataOverviewImage image;

        const auto start = nowMs();
        image.setSource (file, nullptr);
        image.waitForThreadToExit (-1);
        const auto elapsed = nowMs() - start;

        if (! image.isComplete())
            std::printf ("   (overview not complete!)\n");

        return elapsed;
    }

    /** A new overview of a file whose peak file exists, until it is complete. */
    double cacheHit (const juce::File& file)
    {
        AudioDataOverviewImage image;

        const auto start = nowMs();
        image.setSource (file, nullptr);

        while (! image.isComplete() && image.isThreadRunning())
            juce::Thread::yield();

        const auto elapsed = nowMs() - start;

        if (! image.isComplete())
            std::printf ("   (peak file not used!)\n");

        return elapsed;
    }

    void runFor (const char* label, juce::AudioFormat& format, const juce::String& extension)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("kestrelo-bench-" + juce::Uuid().toString());
        folder.createDirectory();
        const auto file = folder.getChildFile ("tenminutes" + extension);

        if (! writeTestFile (file, format))
        {
            std::printf ("%s: cannot write the test file\n", label);
            folder.deleteRecursively();
            return;
        }

        plainDecode (file);      // bring the file into the page cache

        std::vector<double> decode, overview, hit;

        for (int i = 0; i < runs; ++i)
        {
            decode.push_back (plainDecode (file));
            overview.push_back (computeOverview (file));
        }

        for (int i = 0; i < 4 * runs; ++i)
            hit.push_back (cacheHit (file));

        const auto d = median (decode), o = median (overview), h = median (hit);
        std::printf ("%-5s 10 min stereo 44.1 kHz: plain decode %8.1f ms | overview %8.1f ms | ratio %.3f (limit 1.200) %s\n",
                     label, d, o, o / d, o / d <= 1.2 ? "ok" : "OVER");
        std::printf ("%-5s peak-file hit: %.3f ms (limit 5 ms) %s\n", label, h, h < 5.0 ? "ok" : "OVER");
        std::fflush (stdout);

        folder.deleteRecursively();
    }

    void overviewBenchmark()
    {
        juce::WavAudioFormat wav;
        juce::FlacAudioFormat flac;
        runFor ("WAV", wav, ".wav");
        runFor ("FLAC", flac, ".flac");
    }
}

KESTRELO_BENCHMARK ("overview", overviewBenchmark)
