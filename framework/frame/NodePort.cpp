/*
 * Links ports into their node's lists and decides which ports may be joined. A port enters its
 * list while being built and holds list and node weakly, so it can be destroyed after either of
 * them. canConnectTo checks the type of the other port, then mayJoin checks sides, duplicates and
 * cycles. The concrete destructors detach the connections before the base destructor leaves the
 * list.
 */
#include "NodePort.h"
#include "RoutingNode.h"
#include "AudioNode.h"
#include "AudioConnection.h"
#include "MidiConnection.h"

PortList::PortList (RoutingNode* node, bool isInputList)
    : owner (node), inputs (isInputList)
{
}

PortList::~PortList()
{
    masterReference.clear();
}

RoutingNode* PortList::getOwnerNode() const
{
    return owner;
}

//==============================================================================
NodePort::NodePort (PortList& list, int portKind)
    : kind (portKind),
      portList (&list),
      ownerNode (list.getOwnerNode())
{
    createNewId();
    list.add (this);
}

NodePort::~NodePort()
{
    if (auto* list = portList.get())
        list->removeAllInstancesOf (this);

    portList = nullptr;
    ownerNode = nullptr;
}

bool NodePort::isConnectedTo (NodePort* other)
{
    for (int i = getNumConnections(); --i >= 0;)
        if (auto* c = getConnection (i))
            if (c->getOtherEnd (this) == other)
                return true;

    return false;
}

NodePort* NodePort::getConnectedPort (int index)
{
    // The index must be in range: getConnection does not check it.
    auto* c = getConnection (index);
    return c != nullptr ? c->getOtherEnd (this) : nullptr;
}

bool NodePort::mayJoin (NodePort* other)
{
    if (other == nullptr || other == this || other->isConnectedTo (this))
        return false;

    auto* thisNode = getOwnerNode();
    auto* otherNode = other->getOwnerNode();

    if (thisNode == nullptr || otherNode == nullptr)
        return false;

    // The output's node must not already depend on the input's node: with A feeding B, B's output
    // is refused at A's input.
    if (isInput())
        return ! other->isInput() && ! otherNode->dependsOn (thisNode);

    return other->isInput() && ! thisNode->dependsOn (otherNode);
}

bool NodePort::isInput() const
{
    auto* node = getOwnerNode();
    // A port whose node is gone answers false, the same as an output.
    return node != nullptr && node->getInputPorts().contains (this);
}

//==============================================================================
AudioPort::AudioPort (PortList& list, int portKind)
    : TypedNodePort<AudioConnection> (list, portKind),
      ownerAudioNode (dynamic_cast<AudioNode*> (list.getOwnerNode()))
{
    // The channel count comes first because setSize adds the missing records: the buffer starts
    // with one and grows to two.
    buffer.setNumChannels (2);
    buffer.setSize (0);
    setColour (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 255));
}

AudioPort::~AudioPort()
{
    releaseConnections();
    masterReference.clear();
}

bool AudioPort::canConnectTo (NodePort* other)
{
    return dynamic_cast<AudioPort*> (other) != nullptr && mayJoin (other);
}

void AudioPort::sortConnections()
{
    if (getKind() != 1)
        return;

    struct MoreTargetConnectionsFirst
    {
        static int compareElements (AudioConnection* a, AudioConnection* b)
        {
            const int na = a->getTargetPort() != nullptr ? a->getTargetPort()->getNumConnections() : 0;
            const int nb = b->getTargetPort() != nullptr ? b->getTargetPort()->getNumConnections() : 0;
            // Positive when b's target has more connections, so b goes first: 1 against 3 gives 2.
            return nb - na;
        }
    } comparator;

    // Passing false lets connections with equal counts change places.
    connections.sort (comparator, false);
}

//==============================================================================
MidiPort::MidiPort (PortList& list, int portKind)
    : TypedNodePort<MidiConnection> (list, portKind)
{
}

MidiPort::~MidiPort()
{
    releaseConnections();
    masterReference.clear();
}

bool MidiPort::canConnectTo (NodePort* other)
{
    return dynamic_cast<MidiPort*> (other) != nullptr && mayJoin (other);
}
