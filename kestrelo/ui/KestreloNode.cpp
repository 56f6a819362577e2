#include "KestreloNode.h"

KestreloNode::KestreloNode()
    : AudioNode (juce::Uuid())
{
    outputPort.reset (createAudioPort (false, 1));
    outputPort->getBuffer().setNumChannels (2);
    refreshConnections();
    setName ("Kestrelo");
}

KestreloNode::~KestreloNode()
{
    removePort (outputPort.get());
    outputPort.reset();
}

void KestreloNode::prepareToPlay (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
}

void KestreloNode::process()
{
    auto& buffer = outputPort->getBuffer();
    buffer.refreshChannelPointers();
    auto block = buffer.getAsAudioBuffer();

    for (int c = 0; c < juce::jmin (2, buffer.getNumChannelRecords()); ++c)
        ++buffer.getChannel (c)->writeCount;

    for (int c = 0; c < juce::jmin (2, block.getNumChannels()); ++c)
        block.clear (c, 0, block.getNumSamples());
}
