#pragma once

#include "ListItem.h"
#include "NamedObject.h"
#include "ObjectInterfaces.h"
#include "NodeConnection.h"

class RoutingNodeGroup;
class MorvHistory;
class RoutingWebRenderer;

/** The general edge of the node graph: it joins a source (output) port to a target (input)
    port, persists as a "connection" element with "sourceid" and "targetid", and is connected
    while it stands in a list that is not a trash list.

    Entering a list connects it, entering none or a trash list disconnects it; in both cases
    both nodes rebuild their neighbours (target first) and the group's render web rebuilds its
    order. Removal from the user interface goes through the undo history as "remove
    connection", so undo brings the connection back connected.

    Whoever makes a connection gives it both ports and calls setNodes before adding it to a
    list. Message thread, except transfer (audio thread).
*/
class RoutingConnection : public NodeConnection,
                          public virtual ListItem,
                          public virtual SimpleNamableObject,
                          public virtual DraggableObject
{
public:
    /** The menu id of "remove" in the connection's popup menu. */
    static constexpr int removeMenuId = 6000;

    RoutingConnection (NodePort* source, NodePort* target);
    ~RoutingConnection() override;

    //==============================================================================
    /** Connects or disconnects as the new owner asks, then refreshes the graph. */
    void ownerListChanged (List* newOwner) override;

    /** With the right button: a menu with "remove", which removes the connection through
        the undo history of the clicked component. */
    void handleMouseEvent (const juce::MouseEvent& event) override;

    /** A new "connection" element with "sourceid" and "targetid". */
    virtual std::unique_ptr<juce::XmlElement> createXml();

    /** Reads what createXml wrote beyond the ids; nothing here. */
    virtual void readXml (const juce::XmlElement& element);

    /** Joins both ports. */
    virtual void connect() = 0;

    /** Leaves both ports. */
    virtual void disconnect() = 0;

    /** Stores the nodes at both ends, as the concrete connection needs them. */
    virtual void setNodes (RoutingNode* upstream, RoutingNode* downstream) = 0;

    /** Carries one block from the source port to the target port. Audio thread. */
    virtual void transfer() noexcept = 0;

    /** Forgets the port that node owns (the target port first). */
    virtual void forgetNode (RoutingNode* node);

    /** Both nodes rebuild their neighbours (target first), then the group's render web, when
        there is one, rebuilds its order. */
    void refreshGraph();

    /** Removes the connection through the undo history found from component, as the
        transaction "remove connection"; nothing without a group with a render web or without
        a history. True when it was moved to the trash. */
    bool removeThroughHistory (juce::Component* component);

    /** What the popup menu's choice does (0: dismissed). */
    void menuItemChosen (int itemId, juce::Component* component);

    //==============================================================================
    NodePort* getSourcePort() const override             { return source; }
    NodePort* getTargetPort() const override             { return target; }
    RoutingNode* getSourceNode() const;
    RoutingNode* getTargetNode() const;

    void forgetPort (NodePort* port) override;

    RoutingNodeGroup* getGroup() const noexcept          { return group; }
    void setGroup (RoutingNodeGroup* newGroup) noexcept  { group = newGroup; }

    juce::String getIconName() override                  { return "star"; }

protected:
    /** The render web to rebuild, when the connection has one (the group's). */
    virtual RoutingWebRenderer* getRenderWeb() const;

    NodePort* source = nullptr;
    NodePort* target = nullptr;

private:
    RoutingNodeGroup* group = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RoutingConnection)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingConnection)
};
