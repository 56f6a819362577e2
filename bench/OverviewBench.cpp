// Peak overview: computing the overview of a 10-minute 44.1 kHz stereo file against a plain
// decode of the same file in the same run (limit 1.2 x), and a new overview of a file whose
// peak file exists (limit 5 ms).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include "BenchAudioFiles.h"
#include "AudioDataOverviewImage.h"
#include "AudioFormatsSeam.h"

namespace
{
    constexpr double tenMinutes = 600.0;

    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    /** Opens the file and reads every sample into float buffers, in large chunks. */
    double plainDecode (const juce::File& file)
    {
        const auto start = nowMs();
        std::unique_ptr<juce::AudioFormatReader> reader (getRegisteredAudioFormats().createReaderFor (file));
        juce::AudioSampleBuffer chunk ((int) reader->numChannels, 65536);

        for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += chunk.getNumSamples())
        {
            const int n = (int) juce::jmin ((juce::int64) chunk.getNumSamples(), reader->lengthInSamples - pos);
            reader->read (&chunk, 0, n, pos, true, true);
            benchmark::DoNotOptimize (chunk.getReadPointer (0));
        }

        return nowMs() - start;
    }

    /** Computes the overview without a peak file, until its thread has written the new one. */
    double computeOverview (const juce::File& file, bool& complete)
    {
        AudioDataOverviewImage::getPeakFileFor (file).deleteFile();
        AudioDataOverviewImage image;

        const auto start = nowMs();
        image.setSource (file, nullptr);
        image.waitForThreadToExit (-1);
        const auto elapsed = nowMs() - start;
        complete = image.isComplete();
        return elapsed;
    }

    /** A new overview of a file whose peak file exists, until it is complete. */
    double cacheHit (const juce::File& file, bool& complete)
    {
        AudioDataOverviewImage image;

        const auto start = nowMs();
        image.setSource (file, nullptr);

        while (! image.isComplete() && image.isThreadRunning())
            juce::Thread::yield();

        const auto elapsed = nowMs() - start;
        complete = image.isComplete() && image.getNumScanned() == image.getLengthInSamples();
        return elapsed;
    }

    void overviewAgainstDecode (benchmark::State& state, const char* extension)
    {
        const auto file = bench::getAudioFile (extension, tenMinutes);

        if (file == juce::File())
        {
            state.SkipWithError ("cannot write the audio file");
            return;
        }

        plainDecode (file);     // into the page cache
        double decodeTotal = 0.0, overviewTotal = 0.0;
        bool allComplete = true;

        for (auto _ : state)
        {
            bool complete = false;
            decodeTotal += plainDecode (file);
            const auto o = computeOverview (file, complete);
            overviewTotal += o;
            allComplete = allComplete && complete;
            state.SetIterationTime (o / 1000.0);
        }

        const auto ratio = overviewTotal / decodeTotal;
        state.counters["decode_ms"] = decodeTotal / (double) state.iterations();
        state.counters["overview_ms"] = overviewTotal / (double) state.iterations();
        state.counters["ratio"] = ratio;
        state.SetLabel ((juce::String ("overview/decode ") + juce::String (ratio, 3) + " (limit 1.200) "
                          + (! allComplete ? "INCOMPLETE" : ratio <= 1.2 ? "ok" : "OVER")).toStdString());
    }

    void peakFileHit (benchmark::State& state, const char* extension)
    {
        const auto file = bench::getAudioFile (extension, tenMinutes);

        if (file == juce::File())
        {
            state.SkipWithError ("cannot write the audio file");
            return;
        }

        bool complete = false;
        computeOverview (file, complete);      // writes the peak file
        double worst = 0.0;
        bool allHits = complete;

        for (auto _ : state)
        {
            bool hit = false;
            const auto ms = cacheHit (file, hit);
            worst = juce::jmax (worst, ms);
            allHits = allHits && hit;
            state.SetIterationTime (ms / 1000.0);
        }

        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 3) + " ms (limit 5 ms) "
                          + (! allHits ? "NO HIT" : worst < 5.0 ? "ok" : "OVER")).toStdString());
    }
}

BENCHMARK_CAPTURE (overviewAgainstDecode, wav, "wav")->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (overviewAgainstDecode, flac, "flac")->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (peakFileHit, wav, "wav")->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (peakFileHit, flac, "flac")->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
