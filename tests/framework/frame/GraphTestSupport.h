#pragma once

// Small concrete graph objects for the tests: a plain audio item, and an audio node with a
// chosen number of audio inputs and outputs whose processing writes every output channel
// with the sum of its input channel plus the node's own offset.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "AudioItem.h"
#include "AudioNode.h"
#include "AudioConnection.h"

namespace graph_test
{
    class TestItem : public AudioItem
    {
    public:
        explicit TestItem (const juce::String& itemName = "item")  { setName (itemName); }

        void prepareToPlay (double rate, int block) override      { preparedRate = rate; preparedBlock = block; }
        void releaseResources() override                           { ++releases; }

        double preparedRate = -1.0;
        int preparedBlock = -1;
        int releases = 0;
    };

    class TestNode : public AudioNode
    {
    public:
        TestNode (const juce::String& nodeName, int numInputs, int numOutputs, float ownOffset = 1.0f)
            : AudioNode (juce::Uuid()), offset (ownOffset)
        {
            setName (nodeName);

            for (int i = 0; i < numInputs; ++i)
                inputs.emplace_back (createAudioPort (true, 0));

            for (int i = 0; i < numOutputs; ++i)
                outputs.emplace_back (createAudioPort (false, i == 0 ? 1 : 0));
        }

        ~TestNode() override
        {
            for (auto& p : inputs)  removePort (p.get());
            for (auto& p : outputs) removePort (p.get());
        }

        void process() override
        {
            ++processCount;

            if (renderLog != nullptr)
                renderLog->push_back (this);

            for (auto& out : outputs)
            {
                auto& ob = out->getBuffer();

                for (int c = 0; c < ob.getNumChannels(); ++c)
                {
                    auto* och = ob.getChannel (c);
                    ++och->writeCount;

                    for (int s = 0; s < och->count; ++s)
                    {
                        float v = offset;

                        for (auto& in : inputs)
                            if (auto* ich = in->getBuffer().getChannel (c))
                                if (s < ich->count)
                                    v += ich->data[s];

                        och->data[s] = v;
                    }
                }
            }
        }

        AudioPort* in (int i = 0)   { return inputs[(size_t) i].get(); }
        AudioPort* out (int i = 0)  { return outputs[(size_t) i].get(); }

        float offset;
        int processCount = 0;
        std::vector<RoutingNode*>* renderLog = nullptr;
        std::vector<std::unique_ptr<AudioPort>> inputs, outputs;
    };

    /** Connections made by a test, deleted before the nodes. */
    struct Wiring
    {
        ~Wiring()                            { clear(); }

        /** A checked connection of a's output to b's input, with both nodes' neighbours
            updated; false when it is refused. */
        bool connect (TestNode& a, TestNode& b, int outIndex = 0, int inIndex = 0)
        {
            auto c = AudioConnection::connect (a.out (outIndex), b.in (inIndex));

            if (c == nullptr)
                return false;

            connections.push_back (std::move (c));
            a.updateNeighbours();
            b.updateNeighbours();
            return true;
        }

        /** An unchecked connection (may close a cycle). */
        void force (TestNode& a, TestNode& b, int outIndex = 0, int inIndex = 0)
        {
            connections.push_back (std::make_unique<AudioConnection> (a.out (outIndex), b.in (inIndex)));
            connections.back()->connect();
            a.updateNeighbours();
            b.updateNeighbours();
        }

        void clear()                         { connections.clear(); }

        std::vector<std::unique_ptr<AudioConnection>> connections;
    };
}
