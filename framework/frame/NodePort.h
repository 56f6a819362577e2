#pragma once

#include "AudioItem.h"
#include "NodeConnection.h"
#include "MultiClientAudioSampleBuffer.h"

class RoutingNode;
class AudioNode;
class NodePort;
class AudioConnection;
class MidiConnection;

/** The ports of one side (inputs or outputs) of a RoutingNode. The list does not own its
    ports; a port joins it when built and leaves it when destroyed. */
class PortList
{
public:
    /** A list owned by node (a member of it, so it never outlives the node); isInputList
        tells the node's side. */
    PortList (RoutingNode* node, bool isInputList);
    ~PortList();

    int size() const noexcept                            { return ports.size(); }
    NodePort* operator[] (int index) const noexcept      { return ports[index]; }
    NodePort* getUnchecked (int index) const noexcept    { return ports.getUnchecked (index); }
    bool contains (const NodePort* port) const noexcept  { return ports.contains (const_cast<NodePort*> (port)); }
    int indexOf (const NodePort* port) const noexcept    { return ports.indexOf (const_cast<NodePort*> (port)); }

    /** The node the list belongs to, or nullptr. */
    RoutingNode* getOwnerNode() const;

    /** 0 for the input list, 1 for the output list. */
    int getListNumber() const noexcept                   { return inputs ? 0 : 1; }
    bool isInputList() const noexcept                    { return inputs; }

    void add (NodePort* port)                            { ports.add (port); }
    void removeAllInstancesOf (NodePort* port)           { ports.removeAllInstancesOf (port); }

private:
    juce::Array<NodePort*> ports;
    RoutingNode* owner;
    bool inputs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PortList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortList)
};

//==============================================================================
/** A connection point of a node: it belongs to one of the node's port lists and keeps the
    connections that start or end at it. */
class NodePort : public AudioItem
{
public:
    /** A port with a new id, appended to list; kind 1 marks a node's main output. */
    NodePort (PortList& list, int kind);
    ~NodePort() override;

    /** True when a connection between this port and other is allowed. */
    virtual bool canConnectTo (NodePort* other) = 0;

    /** The number of connections at the port. */
    virtual int getNumConnections() = 0;

    /** The connection at index (0 to getNumConnections() - 1, not checked). */
    virtual NodeConnection* getConnection (int index) = 0;

    /** Reserved; -1. */
    virtual juce::uint32 reservedNumber()                { return 0xffffffffu; }

    /** True when a connection joins this port and other. */
    virtual bool isConnectedTo (NodePort* other);

    /** Orders the connections; does nothing here. */
    virtual void sortConnections()                       {}

    /** The far end of connection index. */
    NodePort* getConnectedPort (int index);

    int getKind() const noexcept                         { return kind; }
    juce::Colour getColour() const noexcept              { return colour; }
    void setColour (juce::Colour newColour) noexcept     { colour = newColour; }

    /** The port list the port was made for, or nullptr. */
    PortList* getPortList() const                        { return portList.get(); }

    /** The node the port belongs to, or nullptr. */
    RoutingNode* getOwnerNode() const                    { return ownerNode.get(); }

    /** True when the port stands in its owner node's input list. */
    bool isInput() const;

    void prepareToPlay (double, int) override            {}
    void releaseResources() override                     {}

    /** "jack": what a dragged port shows. */
    juce::String getIconName() override                  { return "jack"; }

protected:
    /** True when other is a port on the opposite side that is not yet connected to this one
        and a connection would not close a cycle. */
    bool mayJoin (NodePort* other);

private:
    int kind;
    juce::Colour colour { (juce::uint32) 0 };
    juce::WeakReference<PortList> portList;
    juce::WeakReference<RoutingNode> ownerNode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodePort)
};

//==============================================================================
/** A port whose connections are of one type (not owned). */
template <class ConnectionType>
class TypedNodePort : public NodePort
{
public:
    TypedNodePort (PortList& list, int portKind) : NodePort (list, portKind) {}

    int getNumConnections() override                     { return connections.size(); }
    NodeConnection* getConnection (int index) override   { return connections.getUnchecked (index); }

    /** The connection at index, typed. */
    ConnectionType* getTypedConnection (int index)       { return connections.getUnchecked (index); }

    /** Called by a connection when it joins or leaves the port. */
    void addConnection (ConnectionType* c)               { connections.addIfNotAlreadyThere (c); }
    void removeConnection (ConnectionType* c)            { connections.removeAllInstancesOf (c); }

    /** Hands the port's data to every connection, last first. Audio thread. */
    void pushToConnections() noexcept
    {
        for (int i = connections.size(); --i >= 0;)
            connections.getUnchecked (i)->transfer();
    }

protected:
    /** Tells every connection still naming the port that it goes (from the destructor of
        the concrete port). */
    void releaseConnections()
    {
        for (int i = connections.size(); --i >= 0;)
            connections.getUnchecked (i)->forgetPort (this);

        connections.clearQuick();
    }

    juce::Array<ConnectionType*> connections;
};

//==============================================================================
/** A port that carries a multi-channel audio buffer (two channels when built). */
class AudioPort : public TypedNodePort<AudioConnection>
{
public:
    AudioPort (PortList& list, int kind);
    ~AudioPort() override;

    /** False unless other is an AudioPort on the opposite side that is not yet connected to
        this one, and the connection would not close a cycle. */
    bool canConnectTo (NodePort* other) override;

    /** For a port of kind 1: connections whose target port has more connections first. */
    void sortConnections() override;

    /** The buffer's channel count. */
    int getNumChannels() const noexcept                  { return buffer.getNumChannels(); }

    /** The port's audio. */
    MultiClientAudioSampleBuffer<float>& getBuffer() noexcept  { return buffer; }

    /** The owner node as an AudioNode, or nullptr. */
    AudioNode* getOwnerAudioNode() const noexcept        { return ownerAudioNode; }

private:
    MultiClientAudioSampleBuffer<float> buffer;
    AudioNode* ownerAudioNode = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioPort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPort)
};

//==============================================================================
/** A port that carries MIDI: its buffer and write count, and the MIDI connections that
    start or end at it. */
class MidiPort : public TypedNodePort<MidiConnection>
{
public:
    MidiPort (PortList& list, int portKind);
    ~MidiPort() override;

    /** False unless other is a MidiPort on the opposite side that is not yet connected to
        this one, and the connection would not close a cycle. */
    bool canConnectTo (NodePort* other) override;

    juce::MidiBuffer midi;
    int writeCount = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiPort)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPort)
};
