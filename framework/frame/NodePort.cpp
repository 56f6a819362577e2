#include "NodePort.h"
#include "RoutingNode.h"
#include "AudioNode.h"
#include "AudioConnection.h"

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
    auto* c = getConnection (index);
    return c != nullptr ? c->getOtherEnd (this) : nullptr;
}

bool NodePort::isInput() const
{
    auto* node = getOwnerNode();
    return node != nullptr && node->getInputPorts().contains (this);
}

//==============================================================================
AudioPort::AudioPort (PortList& list, int portKind)
    : TypedNodePort<AudioConnection> (list, portKind),
      ownerAudioNode (dynamic_cast<AudioNode*> (list.getOwnerNode()))
{
    buffer.setNumChannels (2);
    buffer.setSize (0);
    setColour (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 255));
}

AudioPort::~AudioPort()
{
    masterReference.clear();
}

bool AudioPort::canConnectTo (NodePort* other)
{
    auto* otherPort = dynamic_cast<AudioPort*> (other);

    if (otherPort == nullptr || otherPort->isConnectedTo (this))
        return false;

    auto* thisNode = getOwnerNode();
    auto* otherNode = otherPort->getOwnerNode();

    if (thisNode == nullptr || otherNode == nullptr)
        return false;

    if (isInput())
        return ! otherPort->isInput() && ! otherNode->dependsOn (thisNode);

    return otherPort->isInput() && ! thisNode->dependsOn (otherNode);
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
            return nb - na;
        }
    } comparator;

    connections.sort (comparator, false);
}

void AudioPort::pushToConnections() noexcept
{
    for (int i = connections.size(); --i >= 0;)
        connections.getUnchecked (i)->push();
}
