/*
 * Hands the audio of a node's input port on to its output port, and manages the lists in which a
 * group keeps such nodes. A list passes its side flag to the nodes it makes and to its owner,
 * which hears of each node that joins or leaves. Saved settings are read back into nodes that
 * already exist.
 */
#include "AudioTransportNode.h"
#include "AudioGroup.h"

AudioTransportNode::AudioTransportNode (AudioGroup* group, const juce::String& nodeName, bool nodeSide)
    : AudioNode (juce::Uuid()),
      owningGroup (group),
      input (createAudioPort (true, 0)),
      output (createAudioPort (false, 1)),
      side (nodeSide)
{
    setGroup (group);
    refreshConnections();
    setName (nodeName);
}

AudioTransportNode::~AudioTransportNode()
{
    removePort (input.get());
    removePort (output.get());
}

void AudioTransportNode::collectPorts (juce::Array<NodePort*>& out)
{
    // A node whose side is true offers its output port, any other its input port; process uses
    // both either way.
    out.add (side ? static_cast<NodePort*> (output.get()) : static_cast<NodePort*> (input.get()));
}

void AudioTransportNode::ownerListChanged (List* newOwner)
{
    AudioNode::ownerListChanged (newOwner);
    // Set again after the base class has reacted to the new owner, so the node stays in the group
    // it was built with.
    setGroup (owningGroup);
}

void AudioTransportNode::process()
{
    if (input->getNumConnections() == 0)
        return;

    // Until samples are converted between rates, an oversampled node passes them at the
    // input's rate as well: never hand out buffers that nothing has filled.
    auto& from = input->getBuffer();
    auto& to = output->getBuffer();
    // Bounded by channels and records, so the index is valid for both. With one input and two
    // output channels, c = 1 is skipped and c = 0 is passed on.
    const int available = juce::jmin (from.getNumChannels(), from.getNumChannelRecords());

    for (int c = juce::jmin (to.getNumChannels(), to.getNumChannelRecords()); --c >= 0;)
    {
        if (c >= available)
            continue;   // no input channel: left unwritten, so whoever reads it hears silence

        auto* source = from.getChannel (c);
        auto* record = to.getChannel (c);
        record->data = source->data;
        record->count = source->count;
        record->lastIndex = (float) (record->count - 1);
        ++record->writeCount;
    }

    to.setNumSamples (from.getNumSamples());
}

//==============================================================================
AudioTransportNodeList::AudioTransportNodeList (AudioGroup& ownerGroup, bool listSide, int index)
    : owner (ownerGroup), side (listSide), indexInOwner (index)
{
}

AudioTransportNodeList::~AudioTransportNodeList()
{
    // The nodes go before the list stops being one: their removal still reaches the owner.
    for (int i = getNumItems(); --i >= 0;)
        if (auto* item = getItem (i))
        {
            // removeItem reaches the pure itemStateChanged and the owner, so it must run while
            // this class is still intact and the owner alive.
            removeItem (item);
            delete item;
        }
}

AudioTransportNode* AudioTransportNodeList::createNode()
{
    return new AudioTransportNode (&owner, {}, side);
}

AudioTransportNode* AudioTransportNodeList::getNode (int index)
{
    return dynamic_cast<AudioTransportNode*> (getItem (index));
}

AudioItem* AudioTransportNodeList::makeItem (const juce::XmlElement*)
{
    return createNode();
}

void AudioTransportNodeList::insertItem (ListItem* item, int index)
{
    AudioItemList::insertItem (item, index);

    if (auto* node = dynamic_cast<AudioTransportNode*> (item))
    {
        node->setNodeFlag (owner.getNodeFlag());
        owner.transportNodeAdded (node, side);
    }
}

void AudioTransportNodeList::removeItem (ListItem* item)
{
    AudioItemList::removeItem (item);

    if (auto* node = dynamic_cast<AudioTransportNode*> (item))
        owner.transportNodeRemoved (node, side);
}

// An id match wins wherever it stands. Otherwise the element is taken by place: with indexInOwner
// 1, the second child with this tag; nullptr when there are fewer.
juce::XmlElement* AudioTransportNodeList::findOwnXml (const juce::XmlElement& parent)
{
    const auto tag = getTagName();
    const auto ownId = getIdText();
    juce::XmlElement* byPlace = nullptr;
    int place = 0;

    for (auto* child : parent.getChildWithTagNameIterator (tag))
    {
        if (child->getStringAttribute ("id") == ownId)
            return child;

        if (place++ == indexInOwner)
            byPlace = child;
    }

    return byPlace;
}

void AudioTransportNodeList::restoreNodes (const juce::XmlElement& parent)
{
    auto* own = findOwnXml (parent);

    if (own == nullptr)
        return;

    int index = 0;

    for (auto* child : own->getChildIterator())
    {
        // Matches children to nodes by position and makes no nodes: with three children and two
        // nodes the third child is ignored, with one child the second node keeps its state.
        auto* node = getNode (index++);

        if (node == nullptr)
            break;

        node->readXml (*child, 0, nullptr);
    }
}
