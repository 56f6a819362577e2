#pragma once

// The least of the audio graph that the processor frame and the product need while the graph
// itself is being written: a port buffer of channel records, a node with audio output ports,
// and a render engine that renders one root node inline. The names and operations are the
// graph's own, so the frame compiles unchanged once this file is replaced by the graph.

#include <JuceHeader.h>

/** One channel of a MultiClientAudioSampleBuffer: storage that only grows, a data pointer
    (into the storage, or at memory lent for one block) and a write count for the block. */
struct AudioChannelRecord
{
    AudioChannelRecord() = default;

    /** Makes the record hold n valid samples (allocates only when n exceeds the capacity). */
    void resize (int n)
    {
        n = juce::jmax (0, n);

        if (capacity < n)
        {
            storage.free();
            storage.allocate ((size_t) n, false);
            capacity = n;
        }

        data = storage.get();
        count = juce::jmin (capacity, n);
        lastIndex = (float) (count - 1);
    }

    float lastIndex = -1.0f;
    int count = 0;
    float* data = nullptr;
    int capacity = 0;
    juce::HeapBlock<float> storage;
    int writeCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioChannelRecord)
};

/** The audio of a port: channel records, a channel count and a sample count. */
template <typename SampleType>
class MultiClientAudioSampleBuffer
{
public:
    MultiClientAudioSampleBuffer()                         { channels.add (new AudioChannelRecord())->resize (0); }
    virtual ~MultiClientAudioSampleBuffer() = default;

    int getNumChannels() const noexcept                    { return channelCount; }
    void setNumChannels (int newCount) noexcept            { channelCount = juce::jmax (0, newCount); }
    int getNumSamples() const noexcept                     { return sampleCount; }
    void setNumSamples (int n) noexcept                    { sampleCount = juce::jmax (0, n); }
    int getNumChannelRecords() const noexcept              { return channels.size(); }
    AudioChannelRecord* getChannel (int i) const noexcept  { return channels[i]; }

    void ensureChannelRecords()
    {
        while (channels.size() < channelCount)
            channels.add (new AudioChannelRecord());
    }

    void setSize (int n)
    {
        ensureChannelRecords();
        sampleCount = juce::jmax (0, n);

        for (int i = channels.size(); --i >= 0;)
            channels.getUnchecked (i)->resize (sampleCount);
    }

    void resetWriteCounts() noexcept
    {
        for (auto* c : channels)
            c->writeCount = 0;
    }

    void refreshChannelPointers()
    {
        const int n = juce::jmin (channelCount, channels.size());

        if (pointerCapacity < n)
        {
            channelPointers.free();
            channelPointers.calloc ((size_t) n);
            pointerCapacity = n;
        }

        for (int i = 0; i < n; ++i)
            channelPointers[i] = channels.getUnchecked (i)->data;
    }

    juce::AudioBuffer<SampleType> getAsAudioBuffer() noexcept
    {
        return juce::AudioBuffer<SampleType> (channelPointers.get(),
                                              juce::jmin (channelCount, pointerCapacity),
                                              sampleCount);
    }

private:
    juce::HeapBlock<SampleType*> channelPointers;
    int pointerCapacity = 0;
    int sampleCount = 0;
    int channelCount = 1;
    juce::OwnedArray<AudioChannelRecord> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiClientAudioSampleBuffer)
};

class RoutingNode;
class AudioNode;

/** A connection point of a node that carries a two-channel audio buffer. */
class AudioPort
{
public:
    AudioPort (AudioNode* owner, int kind);
    ~AudioPort();

    MultiClientAudioSampleBuffer<float>& getBuffer() noexcept   { return buffer; }
    int getNumChannels() const noexcept                        { return buffer.getNumChannels(); }
    RoutingNode* getOwnerNode() const noexcept;
    int getPortKind() const noexcept                           { return kind; }

private:
    MultiClientAudioSampleBuffer<float> buffer;
    AudioNode* ownerAudioNode;
    int kind;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioPort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPort)
};

/** A node of the graph that the render engine orders and renders. */
class RoutingNode
{
public:
    RoutingNode() = default;
    virtual ~RoutingNode() = default;

    virtual void prepareToPlay (double sampleRate, int blockSize)   { juce::ignoreUnused (sampleRate, blockSize); }
    virtual void releaseResources()                                 {}

    /** Before the block: sizes the outputs and clears the write counts. */
    virtual void prepareToRender (int blockSize)                     { juce::ignoreUnused (blockSize); pendingInputs = 0; }

    /** Renders the block. */
    virtual void render() = 0;

    juce::CriticalSection& getNodeLock() noexcept                   { return nodeLock; }

    int pendingInputs = 0;

private:
    juce::CriticalSection nodeLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RoutingNode)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingNode)
};

/** A routing node that processes audio blocks into its output ports. */
class AudioNode : public RoutingNode
{
public:
    AudioNode() = default;
    ~AudioNode() override = default;

    void prepareToRender (int blockSize) override;
    void render() override;

    /** The node's own audio work for one block. */
    virtual void process() = 0;

    juce::Array<AudioPort*> audioInputs, audioOutputs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioNode)
};

/** The render engine of the frame's graph: the root node, the jobs and inline rendering. */
class AudioRoutingWeb
{
public:
    AudioRoutingWeb() = default;
    ~AudioRoutingWeb() = default;

    void setRoot (RoutingNode* newRoot) noexcept           { root = newRoot; }
    RoutingNode* getRoot() const noexcept                  { return root; }

    void setSampleRate (double newRate) noexcept           { sampleRate = newRate; }
    void setBlockSize (int newSize) noexcept               { blockSize = newSize; }
    double getSampleRate() const noexcept                  { return sampleRate; }
    int getBlockSize() const noexcept                      { return blockSize; }

    /** Orders the nodes below the root (here: the root alone). */
    void rebuildRenderOrder();

    /** Starts a block of n samples: every job's render preparation. */
    void prepareRenderJobs (int n);

    /** Renders every job of the block on the calling thread. */
    void renderJobs();

    /** One render stage: inline on the calling thread (no render threads exist). */
    void renderStage()                                     { if (renderingEnabled) renderJobs(); }

    bool isRenderingEnabled() const noexcept               { return renderingEnabled; }
    int getNumJobs() const noexcept                        { return jobs.size(); }
    juce::CriticalSection& getRendererLock() noexcept      { return rendererLock; }

private:
    RoutingNode* root = nullptr;
    double sampleRate = 0.0;
    int blockSize = 0;
    juce::Array<RoutingNode*> jobs;
    int nextJob = 0;
    int currentBlockSize = 0;
    bool renderingEnabled = true;
    juce::CriticalSection rendererLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRoutingWeb)
};
