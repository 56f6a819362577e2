#pragma once

#include "RoutingNodeGroup.h"
#include "AudioTransportNode.h"

class AudioConnection;

/** The audio form of a node group: its nodes, two lists of transport nodes (one per side of
    the group) and the audio connections between its nodes.

    It persists the two lists (first, then second) and the connections, under
    "audioconnections", in their order; connections are restored after the nodes, so that
    the ports already carry their stored ids. The group owns its connections; one removed
    through the undo history goes to the history's trash and comes back on undo.

    Message thread.
*/
class AudioGroup : public RoutingNodeGroup,
                   private OwnedList<ListItem>::Listener
{
    MORV_XMLABLE_TYPE ("AudioGroup")

public:
    AudioGroup();
    ~AudioGroup() override;

    //==============================================================================
    int getNumNodes() override                           { return nodes.size(); }
    RoutingNode* getNode (int index) override            { return nodes[index]; }

    /** A connection of source (an audio output) to target (an audio input) owned by the
        group and connected, or nullptr when the ports cannot be connected. */
    RoutingConnection* createConnection (NodePort* source, NodePort* target, int reason) override;

    /** The port with that id, searching the nodes from the last, or nullptr. */
    NodePort* findPortById (const juce::Uuid& portId);

    /** The group's connections, in list order. */
    const juce::Array<AudioConnection*>& getConnections() const noexcept  { return connections; }

    /** The list that owns the connections. */
    OwnedList<ListItem>& getConnectionList() noexcept    { return connectionList; }

    /** Puts a node made elsewhere into the group's own list (and node array). */
    void addNode (RoutingNode* node);

    AudioTransportNodeList& getFirstNodeList() noexcept  { return firstNodes; }
    AudioTransportNodeList& getSecondNodeList() noexcept { return secondNodes; }

    /** When set, reading restores only the nodes the lists already hold. */
    void setRestoreNodesOnly (bool nodesOnly) noexcept   { restoreNodesOnly = nodesOnly; }

    juce::uint8 getNodeFlag() const noexcept             { return nodeFlag; }
    void setNodeFlag (juce::uint8 flag) noexcept         { nodeFlag = flag; }

    /** Called by the node lists. */
    void transportNodeAdded (AudioTransportNode* node, bool side);
    void transportNodeRemoved (AudioTransportNode* node, bool side);

    //==============================================================================
    void insertItem (ListItem* item, int index) override;
    void removeItem (ListItem* item) override;

    void addToParentXml (juce::XmlElement& parent, int mode) override;
    void restoreFromParentXml (const juce::XmlElement& parent, int mode, juce::UndoManager* history) override;
    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

private:
    void itemAdded (List*, ListItem*) override           { collectConnections(); }
    void itemRemoved (List*, ListItem*) override         { collectConnections(); }
    void collectConnections();

    /** Every connection goes: into the history's trash, or (without one) disconnected and
        deleted. */
    void removeAllConnections (juce::UndoManager* history);

    juce::Array<RoutingNode*> nodes;
    juce::Array<AudioConnection*> connections;
    bool restoreNodesOnly = false;
    juce::uint8 nodeFlag = 0;
    AudioTransportNodeList firstNodes { *this, true, 0 };
    AudioTransportNodeList secondNodes { *this, false, 1 };
    OwnedList<ListItem> connectionList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioGroup)
};
