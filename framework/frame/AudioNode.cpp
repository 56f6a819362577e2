/*
 * A node renders a block in two steps: prepareToRender sizes the port buffers and zeroes the write
 * counts, then render silences inputs nobody wrote to, runs process, pushes the outputs into the
 * connections and counts down its successors. The write counts link the steps, since they tell
 * fresh input from leftovers. The latency methods find the longest path into a node and set
 * connection delays that even out the targets' latencies.
 */
#include "AudioNode.h"
#include "AudioConnection.h"
#include "MidiConnection.h"

AudioNode::AudioNode (const juce::Uuid& nodeId)
    : RoutingNode (nodeId)
{
}

AudioNode::~AudioNode()
{
    masterReference.clear();
}

void AudioNode::prepareToRender (int blockSize)
{
    // When sizesOutputBuffers is false the output storage is left alone, but the write counts
    // below are reset either way.
    if (sizesOutputBuffers)
        for (int i = audioOutputs.size(); --i >= 0;)
        {
            auto& b = audioOutputs.getUnchecked (i)->getBuffer();
            b.setSize (blockSize);
            b.refreshChannelPointers();
        }

    // Inputs get storage of the block length as well, so that connections have room to
    // write into and unwritten channels can be zeroed. A frame that lends host memory to an
    // input port does so after this step.
    for (int i = audioInputs.size(); --i >= 0;)
    {
        auto& b = audioInputs.getUnchecked (i)->getBuffer();
        b.setSize (blockSize);
        b.refreshChannelPointers();
    }

    // Needed for each block: with a count left from the last one, render would take old samples
    // for new input and not clear them.
    for (auto* p : audioInputs)    p->getBuffer().resetWriteCounts();
    for (auto* p : audioOutputs)   p->getBuffer().resetWriteCounts();
    for (auto* p : midiInputs)     p->writeCount = 0;
    for (auto* p : midiOutputs)    p->writeCount = 0;

    RoutingNode::prepareToRender (blockSize);
}

void AudioNode::render()
{
    for (int i = audioInputs.size(); --i >= 0;)
    {
        auto& b = audioInputs.getUnchecked (i)->getBuffer();

        for (int c = b.getNumChannelRecords(); --c >= 0;)
        {
            auto* ch = b.getChannel (c);

            // The test is per channel: when one of two channels was written, just the other is
            // zeroed.
            if (ch->writeCount == 0)
                ch->clear();
        }
    }

    for (auto* p : midiInputs)
        if (p->writeCount == 0)
            p->midi.clear();

    process();

    for (int i = audioOutputs.size(); --i >= 0;)
        audioOutputs.getUnchecked (i)->pushToConnections();

    for (int i = midiOutputs.size(); --i >= 0;)
        midiOutputs.getUnchecked (i)->pushToConnections();

    decrementPendingInputs();

    const auto& next = getSuccessors();

    // Successors count down after the pushes above, so this node's output has been handed on
    // before their pending count drops.
    for (int i = next.size(); --i >= 0;)
        next.getUnchecked (i)->decrementPendingInputs();
}

bool AudioNode::hasSingleChainLink()
{
    return getSuccessors().size() == 1 && getPredecessors().size() == 1;
}

RoutingNode* AudioNode::getChainSuccessor()
{
    juce::Array<RoutingNode*> next;
    collectSuccessors (next);
    // getFirst on an empty array gives nullptr, the answer for a node without successors.
    return next.getFirst();
}

int AudioNode::getTotalLatency()
{
    // A node met again while its own latency is being summed stands in a cycle: it adds
    // nothing more, so the walk ends.
    if (summingLatency)
        return 0;

    const juce::ScopedValueSetter<bool> guard (summingLatency, true);
    int longest = 0;

    for (int i = getInputPorts().size(); --i >= 0;)
    {
        auto* port = getInputPorts().getUnchecked (i);

        for (int j = port->getNumConnections(); --j >= 0;)
        {
            auto* c = port->getConnection (j);
            auto* source = c != nullptr && c->getSourcePort() != nullptr ? c->getSourcePort()->getOwnerNode() : nullptr;

            // Branches are compared, not added: sources with totals of 128 and 32 and an own
            // latency of 64 give 192. A connection from the node to itself is skipped.
            if (auto* audioSource = dynamic_cast<AudioNode*> (source))
                if (audioSource != this)
                    longest = juce::jmax (longest, audioSource->getTotalLatency());
        }
    }

    return longest + getLatency();
}

void AudioNode::alignInputLatencies()
{
    for (int i = audioInputs.size(); --i >= 0;)
    {
        auto* port = audioInputs.getUnchecked (i);

        // The source sets the delays of all its audio outputs, including those that lead to other
        // nodes.
        for (int j = port->getNumConnections(); --j >= 0;)
            if (auto* source = dynamic_cast<AudioNode*> (port->getTypedConnection (j)->getSourceNode()))
                source->alignLatencies();
    }
}

void AudioNode::alignLatencies()
{
    // The largest latency among the direct targets must be known before a delay is set. With
    // targets of 0 and 256 the delays become 256 and 0. A target that is no AudioNode counts as 0,
    // and no delay turns out negative.
    int longest = 0;

    for (auto* port : audioOutputs)
        for (int j = port->getNumConnections(); --j >= 0;)
            if (auto* target = dynamic_cast<AudioNode*> (port->getTypedConnection (j)->getTargetNode()))
                longest = juce::jmax (longest, target->getLatency());

    for (int i = audioOutputs.size(); --i >= 0;)
    {
        auto* port = audioOutputs.getUnchecked (i);

        for (int j = port->getNumConnections(); --j >= 0;)
        {
            auto* c = port->getTypedConnection (j);
            auto* target = dynamic_cast<AudioNode*> (c->getTargetNode());
            c->setDelayOfAllCells (longest - (target != nullptr ? target->getLatency() : 0));
        }
    }
}

void AudioNode::refreshConnections()
{
    // The cast lets only audio ports through, so MIDI connections are not refreshed here.
    for (auto* list : { &getInputPorts(), &getOutputPorts() })
        for (int i = list->size(); --i >= 0;)
            if (auto* port = dynamic_cast<AudioPort*> (list->getUnchecked (i)))
                for (int j = port->getNumConnections(); --j >= 0;)
                    port->getConnection (j)->refresh();
}

AudioPort* AudioNode::createAudioPort (bool input, int kind)
{
    auto* port = new AudioPort (input ? getInputPorts() : getOutputPorts(), kind);

    if (input)
        audioInputs.add (port);
    else
        audioOutputs.add (port);

    return port;
}

void AudioNode::removePort (NodePort* port)
{
    // A cast to the wrong kind gives nullptr, which matches no audio port, so the caller need not
    // say which kind it passes. The port itself is not deleted here.
    audioInputs.removeAllInstancesOf (dynamic_cast<AudioPort*> (port));
    audioOutputs.removeAllInstancesOf (dynamic_cast<AudioPort*> (port));
    midiInputs.removeAllInstancesOf (dynamic_cast<MidiPort*> (port));
    midiOutputs.removeAllInstancesOf (dynamic_cast<MidiPort*> (port));
}
