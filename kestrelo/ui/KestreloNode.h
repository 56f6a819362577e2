#pragma once

#include "AudioNode.h"
#include "NodePort.h"
#include "Kestrelo.h"

/** The tag library model as a node of the frame's audio graph: a Kestrelo model that is also
    an AudioNode with one two-channel output port, into which the preview player mixes its
    sounding files every block. The frame takes the port as its output, so the node is the
    render root.

    The framework interfaces both halves bring along are virtual bases: the node has one
    change broadcaster, one id and one XML identity. Its element is "kestrelonode" (type
    "kestrelonode") and holds what the model writes: "database" and the six parameters.

    Construction: the node part (a new id), then the model (which opens or creates its
    database and starts the first search), then the output port, the name "Kestrelo" and the
    five file-type switches. Destruction deletes the port, then the model, then the node part.

    Threads: process runs on the audio thread under the frame lock and the node's lock, and
    takes the player's lock; everything else runs on the message thread.
*/
class KestreloNode : public AudioNode,
                     public Kestrelo
{
    MORV_XMLABLE_TYPE ("KestreloNode")

public:
    /** Makes KestreloNodes for routing-node elements; nothing in the product uses one. */
    class Factory : public RoutingNodeFactory
    {
    public:
        /** True for an element tagged exactly "routingnode". */
        bool canCreateFrom (const juce::XmlElement& element) override;

        /** "Kestrelo". */
        juce::String getFactoryName() override             { return "Kestrelo"; }

        /** The factory's name: "Kestrelo". */
        juce::String getName() override                    { return getFactoryName(); }

        /** A new KestreloNode, owned by the caller. */
        XmlAbleFactoryProduct* createObject() override;

        /** A new KestreloNode linked to this factory, owned by the caller. */
        RoutingNode* createTyped (const juce::XmlElement* element) override;
    };

    /** Opens (or creates) the default library; see the class notes for the order. */
    KestreloNode();
    ~KestreloNode() override;

    /** The output port (two channels). */
    AudioPort* getOutputPort() const noexcept             { return outputPort.get(); }

    //==============================================================================
    /** Hands the rate and block size to the preview player (AudioFilePlayer::prepare). */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Nothing: the player keeps what it has until it is prepared again. */
    void releaseResources() override                       {}

    /** Writes one block of the preview player's output into the port: both channels are
        marked written and cleared, then the player adds its playbacks. Allocates nothing.
        Audio thread. */
    void process() override;

    //==============================================================================
    /** The model's state ("database" and the six parameters). */
    void writeXml (juce::XmlElement& element, int xmlMode) override   { Kestrelo::writeXml (element, xmlMode); }
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override
    {
        Kestrelo::readXml (element, xmlMode, history);
    }

private:
    std::unique_ptr<AudioPort> outputPort;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestreloNode)
};
