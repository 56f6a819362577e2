#pragma once

#include "AudioItem.h"
#include "NodePort.h"
#include <atomic>

class RoutingNodeGroup;

/** A node's rectangle in a graph editor; setting it sends a change message. */
class PositionBroadcaster : public juce::ChangeBroadcaster,
                            public juce::Rectangle<int>
{
public:
    PositionBroadcaster() : juce::Rectangle<int> (0, 0, 0, 0) {}
    ~PositionBroadcaster() override;

    /** Stores the rectangle and sends a change message. */
    void setPosition (juce::Rectangle<int> r);

    /** Parses "x y w h" (juce::Rectangle<int>::fromString), stores it and sends a change
        message. */
    void setFromString (const juce::String& text)        { setPosition (juce::Rectangle<int>::fromString (text)); }

    /** The "position" attribute's text, as setFromString. */
    void setPositionText (const juce::String& text)      { setFromString (text); }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PositionBroadcaster)
};

//==============================================================================
/** An audio item with input and output ports that the render engine orders and renders.

    The neighbour arrays are rebuilt by updateNeighbours, which must run (on the message thread)
    after the connections of the node change. The schedule counter is used while the render
    order is computed; the pending-input counter and the node lock while a block renders on the
    audio thread.
*/
class RoutingNode : public AudioItem
{
    MORV_XMLABLE_TYPE ("RoutingNode")

public:
    /** A node that takes the given id. */
    explicit RoutingNode (const juce::Uuid& nodeId);
    ~RoutingNode() override;

    //==============================================================================
    /** True when node feeds this node, directly or through other nodes, or is this node;
        false when either node is inactive. */
    virtual bool dependsOn (RoutingNode* node);

    /** Every connection of every port, each once. */
    virtual void collectConnections (juce::Array<NodeConnection*>& out);

    /** True: the node takes part in rendering. */
    virtual bool isProcessing()                          { return true; }

    /** "routingnode": the tag the routing-node factory accepts. */
    virtual juce::String getRoutingTypeName()            { return getStaticTypeName().toLowerCase(); }

    /** False here. */
    virtual bool hasSingleChainLink()                    { return false; }

    /** nullptr here. */
    virtual RoutingNode* getChainSuccessor()             { return nullptr; }

    /** The answer of queryNodeImpl. */
    virtual void* queryNode()                            { return queryNodeImpl(); }
    virtual void* queryNodeImpl()                        { return nullptr; }

    /** The port with the given id (outputs first, each list last first), or nullptr. */
    virtual NodePort* findPortById (const juce::Uuid& portId);

    /** All input ports, then all output ports. */
    virtual void collectPorts (juce::Array<NodePort*>& out);

    /** Rebuilds the predecessor and successor arrays from the connections. */
    virtual void updateNeighbours();

    /** Sets the schedule counter to the number of predecessors. */
    virtual void beginSchedule (bool upstreamOfRoot);

    /** Lowers the node's own schedule counter and each successor's by one. */
    virtual void markScheduled();

    /** Sets the pending-input counter to the number of predecessors. Audio thread. */
    virtual void prepareToRender (int blockSize);

    /** Renders one block. Audio thread, under the node lock. */
    virtual void render() = 0;

    /** Appends the nodes feeding this node (each once). */
    virtual void collectPredecessors (juce::Array<RoutingNode*>& out);

    /** Appends the nodes this node feeds (each once). */
    virtual void collectSuccessors (juce::Array<RoutingNode*>& out);

    /** A new editor component for the node's quick editor window, owned by the caller;
        nullptr here (the node then has no quick editor). */
    virtual juce::Component* createQuickEditor()         { return nullptr; }

    /** Brings the node's open quick editor window to front; when it has none, opens one on a
        new createQuickEditor component, placed from the asking component. */
    void showQuickEditor (juce::Component* askingComponent);

    //==============================================================================
    /** Adds this node (unless it is excluded or already there), then every node upstream of
        it, depth first. */
    void collectUpstreamNodes (juce::Array<RoutingNode*>& out, RoutingNode* excluded);

    const juce::Array<RoutingNode*>& getPredecessors() const noexcept  { return predecessors; }
    const juce::Array<RoutingNode*>& getSuccessors() const noexcept    { return successors; }

    PortList& getInputPorts() noexcept                   { return inputPorts; }
    PortList& getOutputPorts() noexcept                  { return outputPorts; }

    PositionBroadcaster& getPosition() noexcept          { return position; }

    bool isMinimized() const noexcept                    { return minimized; }
    void setMinimized (bool shouldBeMinimized) noexcept  { minimized = shouldBeMinimized; }

    RoutingNodeGroup* getGroup() const noexcept          { return group; }
    bool isInActiveGroup() const noexcept                { return inActiveGroup; }

    /** True when the node's jobs may render on several worker threads at once: connections
        then write into this node's inputs under its render lock. Set by the renderer on the
        message thread; false when every job renders on one thread. */
    bool isRenderedConcurrently() const noexcept         { return renderedConcurrently; }
    void setRenderedConcurrently (bool concurrently) noexcept  { renderedConcurrently = concurrently; }

    /** The lock held while the node renders. */
    juce::CriticalSection& getRenderLock() noexcept      { return lock; }

    int getPendingInputs() const noexcept                { return pendingInputs.load (std::memory_order_acquire); }
    int getScheduleCount() const noexcept                { return scheduleCount; }

    /** Lowers the pending-input counter by one (a predecessor has rendered). */
    void decrementPendingInputs() noexcept               { pendingInputs.fetch_sub (1, std::memory_order_acq_rel); }

    /** Lowers the schedule counter by one (a predecessor has been placed). */
    void decrementScheduleCount() noexcept               { --scheduleCount; }

    //==============================================================================
    void prepareToPlay (double, int) override            {}
    void releaseResources() override                     {}
    void ownerListChanged (List* newOwner) override;
    void wasTrashed (MorvHistory* history) override;
    void mouseDown (const juce::MouseEvent&) override    {}
    void mouseUp (const juce::MouseEvent&) override      {}
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void handleMouseEvent (const juce::MouseEvent&) override {}

    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

protected:
    void setPendingInputs (int n) noexcept               { pendingInputs.store (n, std::memory_order_release); }

    /** For nodes that belong to a group without standing in its list. */
    void setGroup (RoutingNodeGroup* owningGroup) noexcept  { group = owningGroup; }

private:
    static juce::String portAttributeName (int listNumber, int index);
    void collectNeighbours (PortList& ports, juce::Array<RoutingNode*>& out);

    PortList inputPorts;
    PortList outputPorts;
    PositionBroadcaster position;
    RoutingNodeGroup* group = nullptr;
    juce::Array<RoutingNode*> predecessors;
    juce::Array<RoutingNode*> successors;
    juce::CriticalSection lock;
    std::atomic<int> pendingInputs { 0 };
    int scheduleCount = 0;
    bool minimized = false;
    bool inActiveGroup = true;
    bool renderedConcurrently = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RoutingNode)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingNode)
};

/** The factory of routing nodes: makes nodes for elements tagged "routingnode". */
using RoutingNodeFactory = XmlAbleFactoryT<RoutingNode>;
