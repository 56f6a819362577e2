/*
 * Runs the nodes of an audio graph block by block. prepareRenderJobs sizes each job's outputs and
 * clears the write counts, then renderJobs has each job silence its unwritten inputs and process.
 * Input samples must be supplied between these two calls, with the channel's writeCount raised.
 */
#include "GraphStandIn.h"

AudioPort::AudioPort (AudioNode* owner, int portKind)
    : ownerAudioNode (owner), kind (portKind)
{
    buffer.setNumChannels (2);
    buffer.setSize (0);
}

AudioPort::~AudioPort()
{
    masterReference.clear();
}

RoutingNode* AudioPort::getOwnerNode() const noexcept
{
    return ownerAudioNode;
}

//==============================================================================
void AudioNode::prepareToRender (int n)
{
    // Sizing also points each record back at its own storage.
    for (int i = audioOutputs.size(); --i >= 0;)
        audioOutputs.getUnchecked (i)->getBuffer().setSize (n);

    for (auto* p : audioInputs)
        p->getBuffer().resetWriteCounts();

    for (auto* p : audioOutputs)
        p->getBuffer().resetWriteCounts();

    pendingInputs = 0;
}

void AudioNode::render()
{
    for (int i = audioInputs.size(); --i >= 0;)
    {
        auto& b = audioInputs.getUnchecked (i)->getBuffer();

        // A count of 0 means nobody wrote the channel in this block, so old samples would
        // otherwise reach process.
        for (int c = b.getNumChannels(); --c >= 0;)
            if (auto* record = b.getChannel (c))
                if (record->writeCount == 0 && record->data != nullptr && record->count > 0)
                    juce::FloatVectorOperations::clear (record->data, record->count);
    }

    process();
    --pendingInputs;
}

//==============================================================================
void AudioRoutingWeb::rebuildRenderOrder()
{
    if (root == nullptr)
        return;

    const juce::ScopedLock sl (rendererLock);
    jobs.clearQuick();
    jobs.add (root);
}

void AudioRoutingWeb::prepareRenderJobs (int n)
{
    currentBlockSize = n;
    nextJob = 0;

    for (int i = jobs.size(); --i >= 0;)
        jobs.getUnchecked (i)->prepareToRender (n);
}

void AudioRoutingWeb::renderJobs()
{
    while (nextJob < jobs.size())
    {
        auto* job = jobs.getUnchecked (nextJob);
        const juce::ScopedLock sl (job->getNodeLock());
        // A further call in the same block finds no job left, until prepareRenderJobs sets nextJob
        // back to 0.
        ++nextJob;
        job->render();
    }
}
