// Oversampling: a stereo block of 512 frames at 48 kHz up to the oversampled rate and back
// down, at 4x through half-band all-pass stages and at 2x through the windowed-sinc FIR
// (16 taps), as a chain element converts it (float channels to frames of doubles and back).
// Beside each figure, JUCE's own juce::dsp::Oversampling doing the same factor with the same
// kind of filter (polyphase IIR half-band stages, equiripple half-band FIR; maximum quality)
// on the same signal, in the same run, in float and in double. The heap allocations on the
// processing thread are counted (limit 0). The same again for a whole chain element (its
// float-buffer path: both sampler locks, the modulation fill, the conversion of the buffer
// into frames and back, the dry path at a dry level of 0.5 and an empty kernel).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <memory>
#include "AllocationCounter.h"   // the test program's counter (tests/support)
#include "MultiOverSampler.h"
#include "MultiFXChainElement.h"
#include <functional>

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 512;

    void fillSignal (juce::AudioBuffer<float>& buffer, int block)
    {
        juce::Random random (block);

        for (int k = 0; k < blockSize; ++k)
        {
            const double t = (double) (block * blockSize + k) / hostRate;
            buffer.setSample (0, k, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * t) + 0.05 * (random.nextFloat() - 0.5f)));
            buffer.setSample (1, k, (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 5003.0 * t) + 0.05 * (random.nextFloat() - 0.5f)));
        }
    }

    template <typename Sample>
    struct JuceOversampler
    {
        JuceOversampler (int stages, juce::dsp::Oversampling<float>::FilterType type)
            : oversampling (2, (size_t) stages, static_cast<typename juce::dsp::Oversampling<Sample>::FilterType> (type), true, false),
              buffer (2, blockSize)
        {
            oversampling.initProcessing ((size_t) blockSize);
        }

        void process (const juce::AudioBuffer<float>& signal)
        {
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < blockSize; ++k)
                    buffer.setSample (c, k, (Sample) signal.getSample (c, k));

            juce::dsp::AudioBlock<Sample> block (buffer);
            oversampling.processSamplesUp (block);
            oversampling.processSamplesDown (block);
        }

        juce::dsp::Oversampling<Sample> oversampling;
        juce::AudioBuffer<Sample> buffer;
    };

    /** Times ours (a block of float channels processed in place) beside JUCE's oversampling
        of the same factor and kind on the same signal. */
    void compareWith (benchmark::State& state, const std::function<void (juce::AudioBuffer<float>&)>& ours,
                      int latency, juce::dsp::Oversampling<float>::FilterType juceType, int juceStages)
    {
        JuceOversampler<float> juceFloat (juceStages, juceType);
        JuceOversampler<double> juceDouble (juceStages, juceType);

        juce::AudioBuffer<float> signal (2, blockSize), oursBuffer (2, blockSize);
        double oursMs = 0.0, juceMs = 0.0, juceDoubleMs = 0.0;
        std::size_t allocations = 0;
        int block = 0;

        for (auto _ : state)
        {
            fillSignal (signal, block++);
            oursBuffer.makeCopyOf (signal, true);

            auto start = juce::Time::getMillisecondCounterHiRes();
            {
                testing_support::ScopedAllocationCount count;
                ours (oursBuffer);
                allocations += count.count();
            }
            const auto oursOnce = juce::Time::getMillisecondCounterHiRes() - start;

            start = juce::Time::getMillisecondCounterHiRes();
            juceFloat.process (signal);
            const auto juceOnce = juce::Time::getMillisecondCounterHiRes() - start;

            start = juce::Time::getMillisecondCounterHiRes();
            juceDouble.process (signal);
            juceDoubleMs += juce::Time::getMillisecondCounterHiRes() - start;

            oursMs += oursOnce;
            juceMs += juceOnce;
            state.SetIterationTime (oursOnce / 1000.0);
        }

        const auto n = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        const double oursUs = 1000.0 * oursMs / n, juceUs = 1000.0 * juceMs / n, juceDoubleUs = 1000.0 * juceDoubleMs / n;
        state.counters["ours_us"] = oursUs;
        state.counters["juce_us"] = juceUs;
        state.counters["juce_double_us"] = juceDoubleUs;
        state.counters["allocations"] = (double) allocations;
        state.SetLabel ((juce::String (oursUs, 2) + " us per block vs JUCE " + juce::String (juceUs, 2) + " us (float), "
                          + juce::String (juceDoubleUs, 2) + " us (double); latency "
                          + juce::String (latency) + " vs JUCE " + juce::String (juceFloat.oversampling.getLatencyInSamples(), 1)
                          + " host frames; "
                          + juce::String ((juce::int64) allocations) + " allocations (limit 0) "
                          + (allocations == 0 ? "ok" : "OVER")).toStdString());
    }

    /** The sampler's renderer alone. */
    void compare (benchmark::State& state, double ratio, double mode, juce::dsp::Oversampling<float>::FilterType juceType, int juceStages)
    {
        MultiOverSampler sampler;
        sampler.setTaps (16);
        sampler.setRatio (ratio);
        sampler.setMode (mode);
        MultiOverSampler::Renderer renderer (&sampler);
        renderer.reserve (blockSize);
        sampler.setSampleRate (hostRate);

        FrameBlock host, high, back;
        host.reserve (blockSize);
        back.reserve (blockSize);
        high.reserve (blockSize * sampler.getFactor());

        compareWith (state, [&] (juce::AudioBuffer<float>& ours)
        {
            host.fromChannels (ours.getReadPointer (0), ours.getReadPointer (1), blockSize);
            renderer.processUp (host, high);
            renderer.processDown (high, back);
            back.toChannels (ours.getWritePointer (0), ours.getWritePointer (1));
        }, sampler.getLatency(), juceType, juceStages);
    }

    /** A whole chain element (empty kernel) on its float-buffer path. */
    void compareElement (benchmark::State& state, double ratio, double mode, juce::dsp::Oversampling<float>::FilterType juceType, int juceStages)
    {
        MultiFXChainElement element;
        element.getOversampler().setRatio (ratio);
        element.getOversampler().setMode (mode);
        element.getDryLevel().setValue (0.5, nullptr);
        element.prepareToPlay (hostRate, blockSize);

        compareWith (state, [&] (juce::AudioBuffer<float>& ours) { element.process (ours); },
                     element.getOversamplingLatency(), juceType, juceStages);
    }

    void oversampleHalfBand4x (benchmark::State& state)
    {
        compare (state, 2.0, 0.0, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, 2);
    }

    void oversampleFir2x (benchmark::State& state)
    {
        compare (state, 1.0, 1.0, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, 1);
    }

    void oversampleElementHalfBand4x (benchmark::State& state)
    {
        compareElement (state, 2.0, 0.0, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, 2);
    }

    void oversampleElementFir2x (benchmark::State& state)
    {
        compareElement (state, 1.0, 1.0, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, 1);
    }
}

BENCHMARK (oversampleHalfBand4x)->UseManualTime()->Iterations (3000)->Unit (benchmark::kMicrosecond);
BENCHMARK (oversampleFir2x)->UseManualTime()->Iterations (3000)->Unit (benchmark::kMicrosecond);
BENCHMARK (oversampleElementHalfBand4x)->UseManualTime()->Iterations (3000)->Unit (benchmark::kMicrosecond);
BENCHMARK (oversampleElementFir2x)->UseManualTime()->Iterations (3000)->Unit (benchmark::kMicrosecond);
