#pragma once

#include "RoutingNode.h"

/** A routing node that processes one block of audio per render call.

    Its ports stand both in its port lists and in four typed arrays (not owned: the concrete
    node class creates and deletes its ports). A block runs: prepareToRender (sizes the port
    buffers, clears the write counts), then render (zeroes unwritten inputs, process, pushes
    the outputs to their connections, counts itself and its successors down).

    After prepareToRender has sized the buffers for a block length, render and later
    prepareToRender calls for that length or less allocate nothing.
*/
class AudioNode : public RoutingNode
{
    MORV_XMLABLE_TYPE ("AudioNode")

public:
    explicit AudioNode (const juce::Uuid& nodeId);
    ~AudioNode() override;

    /** Sizes the port buffers to blockSize (storage only grows), resets every write count
        and sets the pending-input counter. Audio thread (or the prepare step). */
    void prepareToRender (int blockSize) override;

    /** Zeroes unwritten input channels, processes, pushes outputs, counts down. Audio thread,
        under the node lock. */
    void render() override;

    bool hasSingleChainLink() override;
    RoutingNode* getChainSuccessor() override;

    /** The node's own latency in samples (0). */
    virtual int getLatency()                             { return 0; }

    /** The largest total latency of the audio nodes feeding the inputs, plus getLatency. */
    virtual int getTotalLatency();

    /** Aligns the delays of the connections arriving at the inputs (alignLatencies on each
        source node). */
    virtual void alignInputLatencies();

    /** The node's own audio work for one block. */
    virtual void process() = 0;

    /** Sets the connection delays of this node's outputs so that every target hears them
        with the same total delay. */
    void alignLatencies();

    /** Refreshes the connections of every audio port (inputs, then outputs, last first). */
    void refreshConnections();

    /** Creates an audio port in the input or output list and the matching typed array; the
        caller owns it. */
    AudioPort* createAudioPort (bool input, int kind);

    /** Adds a port made elsewhere to the typed arrays. */
    void addAudioInput (AudioPort* port)                 { audioInputs.addIfNotAlreadyThere (port); }
    void addAudioOutput (AudioPort* port)                { audioOutputs.addIfNotAlreadyThere (port); }
    void addMidiInput (MidiPort* port)                   { midiInputs.addIfNotAlreadyThere (port); }
    void addMidiOutput (MidiPort* port)                  { midiOutputs.addIfNotAlreadyThere (port); }

    /** Takes a port out of the typed arrays (before the caller deletes it). */
    void removePort (NodePort* port);

    const juce::Array<AudioPort*>& getAudioInputs() const noexcept   { return audioInputs; }
    const juce::Array<AudioPort*>& getAudioOutputs() const noexcept  { return audioOutputs; }

    OverSampledBuffer& getOverSampledBuffer() noexcept   { return overSampledBuffer; }

    /** True: prepareToRender sizes the output buffers. */
    bool sizesOutputBuffers = true;

private:
    OverSampledBuffer overSampledBuffer;
    juce::Array<AudioPort*> audioInputs;
    juce::Array<AudioPort*> audioOutputs;
    juce::Array<MidiPort*> midiInputs;
    juce::Array<MidiPort*> midiOutputs;
    bool summingLatency = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioNode)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioNode)
};
