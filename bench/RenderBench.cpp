// Render engine: one block of a graph of eight audio nodes, stereo, 512 samples at 48 kHz,
// rendered inline as the frame does it: its time per block, its share of the block's real-time
// budget (limit 1 %) and the heap allocations on the rendering thread (limit 0). Two graphs:
// two chains of three feeding a mixer that feeds the root (one connection delayed), and one
// with fan-out and fan-in (a source feeding three nodes, whose outputs meet again in twos,
// through cells with gains, a cross-channel cell and a delay).

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include "AllocationCounter.h"   // the test program's counter (tests/support)
#include "AudioRoutingWeb.h"
#include "AudioNode.h"
#include "AudioConnection.h"

namespace
{
    constexpr double deviceRate = 48000.0;
    constexpr int blockSize = 512;

    /** Writes every output channel with the sum of its inputs times 0.5, plus a small square. */
    class MixNode : public AudioNode
    {
    public:
        MixNode (int numInputs) : AudioNode (juce::Uuid())
        {
            for (int i = 0; i < numInputs; ++i)
                inputs.emplace_back (createAudioPort (true, 0));

            output.reset (createAudioPort (false, 1));
        }

        ~MixNode() override
        {
            for (auto& p : inputs)
                removePort (p.get());

            removePort (output.get());
        }

        void process() override
        {
            auto& ob = output->getBuffer();

            for (int c = 0; c < ob.getNumChannels(); ++c)
            {
                auto* och = ob.getChannel (c);
                ++och->writeCount;

                juce::FloatVectorOperations::fill (och->data, level, och->count);

                for (auto& in : inputs)
                    juce::FloatVectorOperations::addWithMultiply (och->data, in->getBuffer().getChannel (c)->data, 0.5f, och->count);
            }

            level = -level;
        }

        std::vector<std::unique_ptr<AudioPort>> inputs;
        std::unique_ptr<AudioPort> output;
        float level = 0.01f;
    };

    using Wires = std::vector<std::unique_ptr<AudioConnection>>;

    /** Connects output of node from to input `input` of node to. */
    AudioConnection& wire (std::vector<std::unique_ptr<MixNode>>& nodes, Wires& wires, int from, int to, int input)
    {
        wires.push_back (std::make_unique<AudioConnection> (nodes[(size_t) from]->output.get(),
                                                            nodes[(size_t) to]->inputs[(size_t) input].get()));
        wires.back()->connect();
        return *wires.back();
    }

    /** Renders the graph whose root is the last node, once per iteration. */
    void measure (benchmark::State& state, std::vector<std::unique_ptr<MixNode>>& nodes)
    {
        for (auto& n : nodes)
            n->updateNeighbours();

        AudioRoutingWeb web;
        web.setRoot (nodes.back().get());
        web.setPlayConfig (deviceRate, blockSize);
        web.rebuildRenderOrder();

        if (web.getJobs().size() != (int) nodes.size())
        {
            state.SkipWithError ("the render order misses nodes");
            return;
        }

        const double budgetMs = 1000.0 * blockSize / deviceRate;
        double totalMs = 0.0, worstMs = 0.0;
        std::size_t allocations = 0;

        for (auto _ : state)
        {
            testing_support::ScopedAllocationCount count;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            web.prepareRenderJobs (blockSize);
            web.renderStage();
            const auto ms = juce::Time::getMillisecondCounterHiRes() - start;
            allocations += count.count();

            totalMs += ms;
            worstMs = juce::jmax (worstMs, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        const auto meanMs = totalMs / (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        const auto share = 100.0 * meanMs / budgetMs;
        state.counters["block_us"] = 1000.0 * meanMs;
        state.counters["budget_pct"] = share;
        state.counters["worst_budget_pct"] = 100.0 * worstMs / budgetMs;
        state.counters["allocations"] = (double) allocations;
        state.SetLabel ((juce::String (1000.0 * meanMs, 2) + " us per block, "
                          + juce::String (share, 3) + " % of the block budget (limit 1 %), "
                          + juce::String ((juce::int64) allocations) + " allocations (limit 0) "
                          + (share < 1.0 && allocations == 0 ? "ok" : "OVER")).toStdString());
    }

    void renderEightNodes (benchmark::State& state)
    {
        std::vector<std::unique_ptr<MixNode>> nodes;

        for (int i : { 0, 1, 1, 0, 1, 1, 2, 1 })   // a1 a2 a3 b1 b2 b3 mixer root
            nodes.push_back (std::make_unique<MixNode> (i));

        Wires wires;
        wire (nodes, wires, 0, 1, 0);  wire (nodes, wires, 1, 2, 0).setDelay (64);  wire (nodes, wires, 2, 6, 0);
        wire (nodes, wires, 3, 4, 0);  wire (nodes, wires, 4, 5, 0);  wire (nodes, wires, 5, 6, 1);
        wire (nodes, wires, 6, 7, 0);

        measure (state, nodes);
        wires.clear();
    }

    void renderFanOutFanIn (benchmark::State& state)
    {
        std::vector<std::unique_ptr<MixNode>> nodes;

        for (int i : { 0, 1, 1, 1, 2, 2, 2, 1 })   // source a b c ab bc mixer root
            nodes.push_back (std::make_unique<MixNode> (i));

        Wires wires;
        wire (nodes, wires, 0, 1, 0).getCell (0, 0)->setGain (0.5f);   // fan-out of the source
        wire (nodes, wires, 0, 2, 0).getCell (0, 1)->setGain (0.25f);  // plus a cross-channel cell
        wire (nodes, wires, 0, 3, 0).setDelay (32);
        wire (nodes, wires, 1, 4, 0);  wire (nodes, wires, 2, 4, 1);    // fan-in in twos
        wire (nodes, wires, 2, 5, 0);  wire (nodes, wires, 3, 5, 1);
        wire (nodes, wires, 4, 6, 0);  wire (nodes, wires, 5, 6, 1);
        wire (nodes, wires, 1, 6, 0);                                   // a also reaches the mixer
        wire (nodes, wires, 6, 7, 0);

        measure (state, nodes);
        wires.clear();
    }
}

BENCHMARK (renderEightNodes)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (renderFanOutFanIn)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
