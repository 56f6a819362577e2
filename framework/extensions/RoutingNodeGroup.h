#pragma once

#include "OwnedList.h"
#include "XmlAble.h"
#include "NamedObject.h"

class RoutingNode;
class NodePort;
class RoutingConnection;
class AudioRoutingWeb;

/** A list of routing nodes that forms one sub-graph. It answers which nodes it holds,
    flattens nested groups into their leaf nodes, makes connections between the ports of two
    nodes and names the render web its nodes and connections report to. It carries an active
    flag, which the nodes read when the render order is computed.

    It persists only its "type" and "id". Message thread.
*/
class RoutingNodeGroup : public OwnedList<ListItem>,
                         public virtual NamableObject,
                         public virtual XmlAble
{
    MORV_XMLABLE_TYPE ("RoutingNodeGroup")

public:
    RoutingNodeGroup() = default;
    ~RoutingNodeGroup() override;

    //==============================================================================
    /** The nodes of the group: here the list's items that are routing nodes. */
    virtual int getNumNodes();
    virtual RoutingNode* getNode (int index);

    /** indexOfNode (node) >= 0. */
    virtual bool containsNode (RoutingNode* node)        { return indexOfNode (node) >= 0; }

    /** The node's index (compared from the last down), or -1. */
    virtual int indexOfNode (RoutingNode* node);

    /** Appends every node of the group that is not itself a group, each once; a nested group
        adds its own leaf nodes instead of itself. */
    virtual void collectLeafNodes (juce::Array<RoutingNode*>& out);

    /** A connection of source to target made by the group, or nullptr (here always). */
    virtual RoutingConnection* createConnection (NodePort* source, NodePort* target, int reason);

    /** Connects first's outputs to second's inputs, index by index, as far as both have
        ports; answers the connections made. */
    virtual juce::Array<RoutingConnection*> pairPorts (RoutingNode* first, RoutingNode* second);

    /** The group's name, or "-" without a group. */
    static juce::String getLabel (RoutingNodeGroup* group);

    //==============================================================================
    /** The render web of the graph the group belongs to, or nullptr. */
    AudioRoutingWeb* getRenderWeb() const noexcept       { return renderWeb; }
    virtual void setRenderWeb (AudioRoutingWeb* web)     { renderWeb = web; }

    bool isActive() const noexcept                       { return active; }
    void setActive (bool shouldBeActive) noexcept        { active = shouldBeActive; }

    juce::String getName() override                      { return name; }
    void setName (const juce::String& newName) override  { name = newName; sendChangeMessage(); }

    /** Takes the element's "id"; an id that differs replaces the group's and is announced. */
    void restoreFromParentXml (const juce::XmlElement& parent, int mode, juce::UndoManager* history) override;

    /** Writes the element with "type" and "id" only. */
    void writeXml (juce::XmlElement&, int) override      {}
    void readXml (const juce::XmlElement&, int, juce::UndoManager*) override {}

private:
    AudioRoutingWeb* renderWeb = nullptr;
    juce::String name;
    bool active = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RoutingNodeGroup)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingNodeGroup)
};
