/*
 * Answers questions about a group's nodes by casting the items of its list on each call, with no
 * separate node array to keep in step. Flattening recurses through nested groups, and pairing
 * ports leaves the making of each connection to the virtual createConnection.
 */
#include "RoutingNodeGroup.h"
#include "RoutingNode.h"
#include "RoutingConnection.h"

RoutingNodeGroup::~RoutingNodeGroup()
{
    masterReference.clear();
}

int RoutingNodeGroup::getNumNodes()
{
    return getNumItems();
}

RoutingNode* RoutingNodeGroup::getNode (int index)
{
    // Null for an item that is not a routing node, so callers that walk the indices must test the
    // result.
    return dynamic_cast<RoutingNode*> (getItem (index));
}

int RoutingNodeGroup::indexOfNode (RoutingNode* node)
{
    for (int i = getNumNodes(); --i >= 0;)
        if (getNode (i) == node)
            return i;

    return -1;
}

void RoutingNodeGroup::collectLeafNodes (juce::Array<RoutingNode*>& out)
{
    for (int i = getNumNodes(); --i >= 0;)
    {
        auto* node = getNode (i);

        if (node == nullptr)
            continue;

        if (auto* inner = dynamic_cast<RoutingNodeGroup*> (node))
        {
            // A group that lists itself is skipped, which would otherwise recurse without end. The
            // walk runs backwards: a list of A, a group of B and C, then D yields D, C, B, A.
            if (inner != this)
                inner->collectLeafNodes (out);
        }
        else
        {
            out.addIfNotAlreadyThere (node);
        }
    }
}

RoutingConnection* RoutingNodeGroup::createConnection (NodePort*, NodePort*, int)
{
    return nullptr;
}

juce::Array<RoutingConnection*> RoutingNodeGroup::pairPorts (RoutingNode* first, RoutingNode* second)
{
    juce::Array<RoutingConnection*> made;

    if (first == nullptr || second == nullptr)
        return made;

    // The shorter side decides: two outputs and one input give one pair, and the second output
    // stays unconnected.
    const int n = juce::jmin (second->getInputPorts().size(), first->getOutputPorts().size());

    for (int i = 0; i < n; ++i)
        if (auto* c = createConnection (first->getOutputPorts()[i], second->getInputPorts()[i], 1))
            made.add (c);

    return made;
}

juce::String RoutingNodeGroup::getLabel (RoutingNodeGroup* group)
{
    return group != nullptr ? group->getName() : juce::String ("-");
}

void RoutingNodeGroup::restoreFromParentXml (const juce::XmlElement& parent, int mode, juce::UndoManager* history)
{
    const auto before = getId();
    XmlAble::restoreFromParentXml (parent, mode, history);

    // Restoring an equal id sends no message from here.
    if (getId() != before)
        sendChangeMessage();
}
