#pragma once

#include "AudioNode.h"
#include "NodePort.h"

/** The product's node in the frame's graph: one two-channel output port, which the frame
    takes as its output, so the node is the render root.

    Each block it marks both channels of its port as written and fills them; until the preview
    player mixes into it, the block is silence.
*/
class KestreloNode : public AudioNode
{
public:
    KestreloNode();
    ~KestreloNode() override;

    /** The output port (two channels). */
    AudioPort* getOutputPort() const noexcept             { return outputPort.get(); }

    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void releaseResources() override                       {}
    void process() override;

    double getSampleRate() const noexcept                  { return sampleRate; }
    int getBlockSize() const noexcept                      { return blockSize; }

private:
    std::unique_ptr<AudioPort> outputPort;
    double sampleRate = 0.0;
    int blockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestreloNode)
};
