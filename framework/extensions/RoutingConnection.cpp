/*
 * Holds a graph edge's two port pointers and turns a change of owning list into a connect or
 * disconnect, followed by a refresh of nodes and render order. Either pointer can become null
 * through forgetPort or forgetNode, so the accessors and the XML writer test for null first. A
 * removal starts at a right click, passes through the asynchronous menu and ends in the trash by
 * way of the undo history.
 */
#include "RoutingConnection.h"
#include "RoutingNodeGroup.h"
#include "AudioRoutingWeb.h"
#include "MorvHistory.h"
#include "OwnedList.h"

RoutingConnection::RoutingConnection (NodePort* sourcePort, NodePort* targetPort)
    : source (sourcePort), target (targetPort)
{
}

RoutingConnection::~RoutingConnection()
{
    // Makes outstanding weak references read null, which the pending menu callback in
    // handleMouseEvent relies on.
    masterReference.clear();
}

RoutingNode* RoutingConnection::getSourceNode() const
{
    return source != nullptr ? source->getOwnerNode() : nullptr;
}

RoutingNode* RoutingConnection::getTargetNode() const
{
    return target != nullptr ? target->getOwnerNode() : nullptr;
}

void RoutingConnection::forgetPort (NodePort* port)
{
    // Two separate tests, so a port that stands at both ends is dropped from both.
    if (port == target)
        target = nullptr;

    if (port == source)
        source = nullptr;
}

void RoutingConnection::forgetNode (RoutingNode* node)
{
    if (node == nullptr)
        return;

    // Asks the ports for their owner, so they must still exist when this is called.
    if (target != nullptr && target->getOwnerNode() == node)
        target = nullptr;
    else if (source != nullptr && source->getOwnerNode() == node)
        source = nullptr;
}

RoutingWebRenderer* RoutingConnection::getRenderWeb() const
{
    return group != nullptr ? group->getRenderWeb() : nullptr;
}

void RoutingConnection::ownerListChanged (List* newOwner)
{
    ListItem::ownerListChanged (newOwner);

    // The join or leave comes before refreshGraph, so the neighbours and render order are rebuilt
    // from the new state.
    if (newOwner == nullptr || dynamic_cast<TrashList*> (newOwner) != nullptr)
        disconnect();
    else
        connect();

    refreshGraph();
}

void RoutingConnection::refreshGraph()
{
    if (auto* node = getTargetNode())
        node->updateNeighbours();

    if (auto* node = getSourceNode())
        node->updateNeighbours();

    if (auto* web = getRenderWeb())
        web->rebuildRenderOrder();
}

std::unique_ptr<juce::XmlElement> RoutingConnection::createXml()
{
    auto e = std::make_unique<juce::XmlElement> ("connection");
    e->setAttribute ("sourceid", source != nullptr ? source->getIdText() : juce::String());
    e->setAttribute ("targetid", target != nullptr ? target->getIdText() : juce::String());
    return e;
}

void RoutingConnection::readXml (const juce::XmlElement&)
{
}

bool RoutingConnection::removeThroughHistory (juce::Component* component)
{
    // Tested before the history lookup because that call also begins a transaction.
    if (getRenderWeb() == nullptr || component == nullptr)
        return false;

    auto* history = MorvHistory::findForComponentAndBeginTransaction ("remove connection", component);

    if (history == nullptr)
        return false;

    moveToTrash (history);
    return true;
}

void RoutingConnection::menuItemChosen (int itemId, juce::Component* component)
{
    if (itemId == removeMenuId)
        removeThroughHistory (component);
}

void RoutingConnection::handleMouseEvent (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    juce::PopupMenu menu;
    menu.addItem (removeMenuId, "remove");

    // The menu returns at once and the choice arrives later, when the connection or the component
    // may be gone. A deleted connection skips the callback; a deleted component arrives as null,
    // which removeThroughHistory turns down.
    juce::Component::SafePointer<juce::Component> clicked (event.eventComponent);
    juce::WeakReference<RoutingConnection> self (this);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (event.eventComponent),
                        [self, clicked] (int chosen)
                        {
                            if (auto* c = self.get())
                                c->menuItemChosen (chosen, clicked.getComponent());
                        });
}
