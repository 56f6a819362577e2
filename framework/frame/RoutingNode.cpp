/*
 * Turns the connections at a node's ports into arrays of neighbouring nodes, and orders, counts
 * and walks the graph by those arrays. After a connection changes, updateNeighbours must run
 * first; beginSchedule and prepareToRender then take their counts from the predecessors, and
 * markScheduled passes progress on to the successors. The rest keeps the node's quick editor
 * windows in step with its life and stores position, minimized state and port ids as XML.
 */
#include "RoutingNode.h"
#include "RoutingNodeGroup.h"
#include "QuickEditorWindow.h"

PositionBroadcaster::~PositionBroadcaster()
{
    masterReference.clear();
}

void PositionBroadcaster::setPosition (juce::Rectangle<int> r)
{
    static_cast<juce::Rectangle<int>&> (*this) = r;
    // Sent even when the rectangle is unchanged. Delivery is asynchronous, so several quick moves
    // may reach listeners as one message, and they should read the position then.
    sendChangeMessage();
}

//==============================================================================
RoutingNode::RoutingNode (const juce::Uuid& nodeId)
    : inputPorts (this, true),
      outputPorts (this, false)
{
    setId (nodeId);
}

RoutingNode::~RoutingNode()
{
    closeQuickEditorsOf (this);
    masterReference.clear();
}

//==============================================================================
bool RoutingNode::dependsOn (RoutingNode* node)
{
    // An inactive node also cuts the paths through it, since the recursion asks this again at each
    // step. With A feeding B and B feeding C, C depends on A only while all three are active.
    if (node == nullptr || ! node->isActive() || ! isActive())
        return false;

    if (node == this || predecessors.contains (node))
        return true;

    // No record of visited nodes is kept, so the search relies on the graph having no cycles.
    for (int i = predecessors.size(); --i >= 0;)
        if (predecessors.getUnchecked (i)->dependsOn (node))
            return true;

    return false;
}

void RoutingNode::collectConnections (juce::Array<NodeConnection*>& out)
{
    juce::Array<NodePort*> ports;
    collectPorts (ports);

    for (int i = ports.size(); --i >= 0;)
    {
        auto* port = ports.getUnchecked (i);

        // The array is not cleared first, so calls on several nodes can share it; a connection met
        // again from its other end is added once.
        for (int j = port->getNumConnections(); --j >= 0;)
            out.addIfNotAlreadyThere (port->getConnection (j));
    }
}

NodePort* RoutingNode::findPortById (const juce::Uuid& portId)
{
    for (auto* list : { &outputPorts, &inputPorts })
        for (int i = list->size(); --i >= 0;)
            if (list->getUnchecked (i)->getId() == portId)
                return list->getUnchecked (i);

    return nullptr;
}

void RoutingNode::collectPorts (juce::Array<NodePort*>& out)
{
    for (int i = 0; i < inputPorts.size(); ++i)
        out.add (inputPorts.getUnchecked (i));

    for (int i = 0; i < outputPorts.size(); ++i)
        out.add (outputPorts.getUnchecked (i));
}

void RoutingNode::updateNeighbours()
{
    // The collect methods only append, so both arrays are emptied first; clearQuick keeps their
    // storage for the refill.
    predecessors.clearQuick();
    successors.clearQuick();
    collectPredecessors (predecessors);
    collectSuccessors (successors);
}

void RoutingNode::beginSchedule (bool upstreamOfRoot)
{
    // Predecessors are counted as nodes, not cables: two connections from one node count as 1,
    // matching the single decrement that node gives in markScheduled.
    scheduleCount = predecessors.size();
    inActiveGroup = group != nullptr && group->isActive() && upstreamOfRoot;
}

void RoutingNode::markScheduled()
{
    // The node's own decrement tells placed from ready: with two predecessors the count goes 2, 1,
    // 0 as they are placed, then -1 when this node is placed itself.
    --scheduleCount;

    for (int i = successors.size(); --i >= 0;)
        successors.getUnchecked (i)->decrementScheduleCount();
}

void RoutingNode::prepareToRender (int)
{
    // The counter is used up by decrementPendingInputs, so it is set anew for each block, before a
    // predecessor can report; a later store would overwrite those decrements.
    setPendingInputs (predecessors.size());
}

void RoutingNode::collectNeighbours (PortList& ports, juce::Array<RoutingNode*>& out)
{
    for (int i = ports.size(); --i >= 0;)
    {
        auto* port = ports.getUnchecked (i);

        for (int j = port->getNumConnections(); --j >= 0;)
        {
            auto* c = port->getConnection (j);
            auto* far = c != nullptr ? c->getOtherEnd (port) : nullptr;
            auto* node = far != nullptr ? far->getOwnerNode() : nullptr;

            // Nodes that are not processing stay out of the arrays and so out of both counters,
            // which would otherwise wait for them.
            if (node != nullptr && node->isProcessing())
                out.addIfNotAlreadyThere (node);
        }
    }
}

void RoutingNode::collectPredecessors (juce::Array<RoutingNode*>& out)
{
    collectNeighbours (inputPorts, out);
}

void RoutingNode::collectSuccessors (juce::Array<RoutingNode*>& out)
{
    collectNeighbours (outputPorts, out);
}

void RoutingNode::collectUpstreamNodes (juce::Array<RoutingNode*>& out, RoutingNode* excluded)
{
    // The excluded node is left out of the result but still walked through, so passing the
    // starting node itself yields just what lies above it.
    if (this != excluded)
    {
        if (out.contains (this))
            return;   // already collected, and so is everything above it

        out.add (this);
    }

    for (int i = predecessors.size(); --i >= 0;)
        predecessors.getUnchecked (i)->collectUpstreamNodes (out, excluded);
}

//==============================================================================
void RoutingNode::ownerListChanged (List* newOwner)
{
    // The cast gives nullptr when the new owner is no group or there is none, so the old group is
    // forgotten too.
    group = dynamic_cast<RoutingNodeGroup*> (newOwner);

    // Whichever list now holds the node, its editor windows belong to its old place.
    closeQuickEditorsOf (this);
}

void RoutingNode::wasTrashed (MorvHistory*)
{
    // Called here, the virtual releaseResources reaches the concrete node's version; from this
    // class's destructor it would reach only the empty one.
    releaseResources();
    closeQuickEditorsOf (this);
}

void RoutingNode::mouseDoubleClick (const juce::MouseEvent& event)
{
    showQuickEditor (event.originalComponent);
}

void RoutingNode::showQuickEditor (juce::Component* askingComponent)
{
    if (QuickEditorWindow::bringToFront (this))
        return;

    if (auto* editor = createQuickEditor())
        QuickEditorWindow::openFor (this, editor, askingComponent);
}

//==============================================================================
juce::String RoutingNode::portAttributeName (int listNumber, int index)
{
    // List number 2 and index 0 give "portid_2_0". The name holds the port's place, so reordering
    // a node's ports makes earlier saved ids land on different ports.
    return "portid_" + juce::String (listNumber) + "_" + juce::String (index);
}

void RoutingNode::writeXml (juce::XmlElement& element, int)
{
    writeItemAttributes (element);
    element.setAttribute ("position", position.toString());
    element.setAttribute ("minimized", minimized ? "1" : "0");

    for (auto* list : { &outputPorts, &inputPorts })
        for (int i = list->size(); --i >= 0;)
            element.setAttribute (portAttributeName (list->getListNumber(), i),
                                  list->getUnchecked (i)->getIdText());
}

void RoutingNode::readXml (const juce::XmlElement& element, int, juce::UndoManager*)
{
    readItemAttributes (element);
    // Listeners are called later from the message loop, so when this runs on the message thread
    // they already see the position and port ids read below.
    sendChangeMessage();

    // Unlike the port ids, these two fall back to fixed values when their attributes are missing:
    // an empty rectangle at 0, 0 and not minimized.
    position.setFromString (element.getStringAttribute ("position"));
    minimized = element.getBoolAttribute ("minimized", false);

    // A port whose attribute is missing or holds no id (32 hexadecimal digits) keeps the id it
    // has: reading such text as an id would give several ports one id.
    for (auto* list : { &outputPorts, &inputPorts })
        for (int i = list->size(); --i >= 0;)
        {
            const auto text = element.getStringAttribute (portAttributeName (list->getListNumber(), i));
            // Both the plain and the dashed form are accepted: 36 characters with four dashes come
            // down to the 32 digits tested next.
            const auto digits = text.removeCharacters ("-");

            if (digits.length() != 32 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
                continue;

            const juce::Uuid portId (digits);

            if (! portId.isNull())
                list->getUnchecked (i)->setId (portId);
        }
}
