#pragma once

#include "AudioNode.h"
#include "AudioItemList.h"

class AudioGroup;

/** A node with one audio input and one audio output port that stands for a group's boundary
    inside the graph: it passes its input on to its output by reference (the output channels
    point at the input channels' samples, nothing is copied).

    side tells which of its ports faces the group's inside (true: the output port). The node
    belongs to its owning group without standing in the group's own list.
*/
class AudioTransportNode : public AudioNode
{
    MORV_XMLABLE_TYPE ("AudioTransportNode")

public:
    AudioTransportNode (AudioGroup* owningGroup, const juce::String& name, bool side);
    ~AudioTransportNode() override;

    /** The port of the node's side: the output port when side is true, else the input port. */
    void collectPorts (juce::Array<NodePort*>& out) override;

    /** Keeps the owning group whatever list holds the node. */
    void ownerListChanged (List* newOwner) override;

    /** Points each output channel that has an input channel of the same index at that
        channel's samples; extra output channels stay unwritten. Nothing happens while the
        input port has no connections. The samples pass at the input's rate whatever the
        oversampling factor. */
    void process() override;

    AudioPort* getInputPort() const noexcept             { return input.get(); }
    AudioPort* getOutputPort() const noexcept            { return output.get(); }
    bool getSide() const noexcept                        { return side; }

    /** The byte copied from the owning group when the node joins one of its lists. */
    juce::uint8 getNodeFlag() const noexcept             { return nodeFlag; }
    void setNodeFlag (juce::uint8 flag) noexcept         { nodeFlag = flag; }

    AudioGroup* getOwningGroup() const noexcept          { return owningGroup; }

private:
    AudioGroup* owningGroup;
    std::unique_ptr<AudioPort> input, output;
    bool side;
    juce::uint8 nodeFlag = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTransportNode)
};

//==============================================================================
/** The transport nodes of one side of an AudioGroup. Every node that joins the list enters
    the group's node array (copying the group's node flag), every node that leaves it leaves
    that array.

    Both lists of a group carry the same tag: a list finds its own element by its id, else by
    its place among the group's lists (the first list the first element).
*/
class AudioTransportNodeList : public AudioItemList
{
    MORV_XMLABLE_TYPE ("AudioTransportNodeList")

public:
    AudioTransportNodeList (AudioGroup& owner, bool side, int indexInOwner);
    ~AudioTransportNodeList() override;

    /** A new node (owner, empty name, the list's side), owned by the caller. */
    AudioTransportNode* createNode();

    /** The node at index, or nullptr. */
    AudioTransportNode* getNode (int index);

    /** Reads the list's element of parent into the nodes it already has, child by child;
        children beyond the last node are ignored. Nothing is made or removed. */
    void restoreNodes (const juce::XmlElement& parent);

    AudioItem* makeItem (const juce::XmlElement*) override;
    void itemStateChanged (AudioItem*, bool) override    {}
    void audibleItemsChanged (const juce::Array<MuteSoloItem*>&) override  {}
    void insertItem (ListItem* item, int index) override;
    void removeItem (ListItem* item) override;
    juce::XmlElement* findOwnXml (const juce::XmlElement& parent) override;

    bool getSide() const noexcept                        { return side; }

private:
    AudioGroup& owner;
    bool side;
    int indexInOwner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTransportNodeList)
};
