// The product's node: KestreloNode::process with three sounding, resampled previews at 48 kHz in
// blocks of 512 samples, paced in real time so that the buffering threads keep up: its share of
// the block's real-time budget (limit 1 %) and the heap allocations on the rendering thread
// (limit 0), beside the preview player's renderNextBlock on the same playbacks in the same run
// (the node's own work is what lies between the two).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "AllocationCheck.h"
#include "BenchAudioFiles.h"
#include "KestreloNode.h"
#include "ScratchUserFolder.h"

namespace
{
    constexpr double deviceRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numPlaybacks = 3;

    void productNodeThreePreviews (benchmark::State& state)
    {
        const auto file = bench::getAudioFile ("wav", 60.0);

        if (file == juce::File())
        {
            state.SkipWithError ("cannot write the audio file");
            return;
        }

        if (! bench::allocationCounterWorks (state))
            return;

        bench::ScratchUserFolder userFolder;
        KestreloNode node;

        // Prepared as the frame prepares it: the player, then the port for the block.
        node.prepareToPlay (deviceRate, blockSize);
        node.prepareToRender (blockSize);

        auto& player = node.getPlayer();
        player.getTuning().setValue (3.0, nullptr);     // 44.1 kHz at 48 kHz, tuned up
        player.setFile (file);

        for (int i = 0; i < numPlaybacks; ++i)
            player.startPlayback (i * 100000, 1.0f);

        const auto until = juce::Time::getMillisecondCounter() + 5000;

        while (! player.isSounding() && juce::Time::getMillisecondCounter() < until)
            juce::Thread::sleep (5);

        juce::Thread::sleep (50);

        auto& port = node.getOutputPort()->getBuffer();
        juce::AudioSampleBuffer playerOnly (2, blockSize);
        const double budgetMs = 1000.0 * blockSize / deviceRate;
        double nodeMs = 0.0, worstMs = 0.0, playerMs = 0.0;
        std::size_t allocations = 0;
        bool silent = false;
        auto next = juce::Time::getMillisecondCounterHiRes();

        int round = 0;

        // The baseline: the player alone on the same playbacks, one block before or after
        // (in turns, so that neither always finds the other's data in the cache).
        auto renderPlayerAlone = [&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            player.renderNextBlock (playerOnly);
            playerMs += juce::Time::getMillisecondCounterHiRes() - start;
        };

        for (auto _ : state)
        {
            const bool playerFirst = (++round % 2) == 0;

            if (playerFirst)
                renderPlayerAlone();

            double ms;
            {
                testing_support::ScopedAllocationCount count;
                const auto start = juce::Time::getMillisecondCounterHiRes();
                port.resetWriteCounts();
                node.process();
                ms = juce::Time::getMillisecondCounterHiRes() - start;
                allocations += count.count();
            }

            silent = silent || juce::FloatVectorOperations::findMaximum (port.getChannel (0)->data, blockSize) == 0.0f;
            nodeMs += ms;
            worstMs = juce::jmax (worstMs, ms);
            state.SetIterationTime (ms / 1000.0);

            if (! playerFirst)
                renderPlayerAlone();

            next += 2.0 * budgetMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }

        const auto iterations = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        const bool allSounding = player.getNumPlaybacks() == numPlaybacks && ! silent;
        const auto share = 100.0 * (nodeMs / iterations) / budgetMs;
        state.counters["node_pct"] = share;
        state.counters["player_pct"] = 100.0 * (playerMs / iterations) / budgetMs;
        state.counters["worst_budget_pct"] = 100.0 * worstMs / budgetMs;
        state.counters["allocations"] = (double) allocations;
        state.SetLabel ((juce::String (share, 3) + " % of the block budget (limit 1 %), "
                          + juce::String ((juce::int64) allocations) + " allocations (limit 0) "
                          + (! allSounding ? "NOT ALL SOUNDING" : share < 1.0 && allocations == 0 ? "ok" : "OVER")).toStdString());

        player.stop();
    }
}

BENCHMARK (productNodeThreePreviews)->UseManualTime()->Iterations (300)->Unit (benchmark::kMicrosecond);
