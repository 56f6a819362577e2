#include "KestreloNode.h"

KestreloNode::KestreloNode()
{
    outputPort = std::make_unique<AudioPort> (this, 1);
    audioOutputs.add (outputPort.get());
}

KestreloNode::~KestreloNode()
{
    audioOutputs.clear();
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
