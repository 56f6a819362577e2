// Preview player: renderNextBlock with three sounding, resampled playbacks at 48 kHz in
// blocks of 512 samples, paced in real time so that the buffering threads keep up: its
// share of the block's real-time budget (limit 1 %) and the heap allocations on the
// rendering thread (limit 0).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include "AllocationCheck.h"
#include "BenchAudioFiles.h"
#include "AudioFilePlayer.h"

namespace
{
    constexpr double deviceRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numPlaybacks = 3;

    void renderThreePlaybacks (benchmark::State& state)
    {
        const auto file = bench::getAudioFile ("wav", 60.0);

        if (file == juce::File())
        {
            state.SkipWithError ("cannot write the audio file");
            return;
        }

        // Stops before measuring if the counter check fails, because a count of zero would
        // otherwise read as a pass.
        if (! bench::allocationCounterWorks (state))
            return;

        AudioFilePlayer player;
        player.prepare (deviceRate, blockSize);
        player.getTuning().setValue (3.0, nullptr);     // 44.1 kHz at 48 kHz, tuned up
        player.setFile (file);

        for (int i = 0; i < numPlaybacks; ++i)
            player.startPlayback (i * 100000, 1.0f);

        // Waits at most 5 seconds for sound. Running out of time does not abort the run; blocks
        // that stay silent show up in the label instead.
        const auto until = juce::Time::getMillisecondCounter() + 5000;

        while (! player.isSounding() && juce::Time::getMillisecondCounter() < until)
            juce::Thread::sleep (5);

        juce::Thread::sleep (50);

        juce::AudioSampleBuffer output (2, blockSize);
        // The playing time of one block: 1000 * 512 / 48000, about 10.67 ms.
        const double budgetMs = 1000.0 * blockSize / deviceRate;
        double totalMs = 0.0, worstMs = 0.0;
        std::size_t allocations = 0;
        bool silent = false;
        auto next = juce::Time::getMillisecondCounterHiRes();

        for (auto _ : state)
        {
            double ms;
            {
                // The counter's scope holds just the render call and the clock readings, so
                // allocations made by the bookkeeping below are not counted.
                testing_support::ScopedAllocationCount count;
                const auto start = juce::Time::getMillisecondCounterHiRes();
                player.renderNextBlock (output);
                ms = juce::Time::getMillisecondCounterHiRes() - start;
                allocations += count.count();
            }

            // One block whose first channel is entirely zero marks the whole run as silent.
            silent = silent || output.getMagnitude (0, 0, blockSize) == 0.0f;
            totalMs += ms;
            worstMs = juce::jmax (worstMs, ms);
            state.SetIterationTime (ms / 1000.0);

            // The deadline advances from the previous deadline, not from the current time, so a
            // sleep that overruns by 2 ms shortens the next wait by 2 ms. When the loop is behind,
            // it renders without sleeping until it has caught up.
            next += budgetMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }

        // Checked after the last block, so a playback that ended during the run also fails it.
        const bool allSounding = player.getNumPlaybacks() == numPlaybacks && ! silent;
        // Mean render time as a percentage of the budget: 0.08 ms of 10.67 ms is 0.75 %.
        const auto share = 100.0 * (totalMs / (double) state.iterations()) / budgetMs;
        state.counters["budget_pct"] = share;
        state.counters["worst_budget_pct"] = 100.0 * worstMs / budgetMs;
        state.counters["allocations"] = (double) allocations;
        // Sounding is judged before the limits, so a cheap run with missing playbacks cannot be
        // reported as ok.
        state.SetLabel ((juce::String (share, 3) + " % of the block budget (limit 1 %), "
                          + juce::String ((juce::int64) allocations) + " allocations (limit 0) "
                          + (! allSounding ? "NOT ALL SOUNDING" : share < 1.0 && allocations == 0 ? "ok" : "OVER")).toStdString());
    }
}

BENCHMARK (renderThreePlaybacks)->UseManualTime()->Iterations (300)->Unit (benchmark::kMicrosecond);
