/*
 * Keeps the node's connection array and passes active and highlight changes on to the connections
 * in it. Array edits run inside a ScopedLinkChange, which takes locks only for a target that has a
 * reader, and the connectionAdded and connectionRemoved hooks are called after those locks are
 * released. Loops that change connections walk a copy and check each pointer against the live
 * array first.
 */
#include "ModulationNode.h"
#include "ModulationConnection.h"
#include "ModulationSource.h"
#include "ModulationTarget.h"
#include "MorvHistory.h"

ModulationNode::ModulationNode() = default;

ModulationNode::~ModulationNode()
{
    // Weak references to this node turn null here, before its members are destroyed.
    masterReference.clear();
}

void ModulationNode::getNodeName (juce::String& nameOut)
{
    if (auto* o = owner.get())
        nameOut = o->getName();
    else
        nameOut = SimpleNamableObject::getName();
}

void ModulationNode::prepare (double, int) {}

void ModulationNode::addConnection (ModulationConnection* connection)
{
    if (connection == nullptr || connections.contains (connection))
        return;

    {
        const ModulationTarget::ScopedLinkChange change (asTarget());
        connections.add (connection);
    }

    connectionAdded (connection);
}

void ModulationNode::removeConnection (ModulationConnection* connection)
{
    {
        const ModulationTarget::ScopedLinkChange change (asTarget());
        connections.removeAllInstancesOf (connection);
    }

    connectionRemoved (connection);
}

ModulationTarget* ModulationNode::asTarget() noexcept
{
    // ModulationTarget's constructor sets the flag, which is what makes this unchecked downcast
    // valid.
    return target ? static_cast<ModulationTarget*> (this) : nullptr;
}

void ModulationNode::removeAllConnections (juce::UndoManager* history)
{
    auto* morvHistory = dynamic_cast<MorvHistory*> (history);

    if (morvHistory == nullptr)
        return;

    // Trashing one connection may take others out of the array, so a pointer from the copy is used
    // only while the live array still holds it.
    const auto all = connections;

    for (int i = all.size(); --i >= 0;)
        if (connections.contains (all.getUnchecked (i)))
            all.getUnchecked (i)->moveToTrash (morvHistory);
}

void ModulationNode::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    const auto all = connections;

    for (int i = all.size(); --i >= 0;)
    {
        auto* c = all.getUnchecked (i);

        if (! connections.contains (c))
            continue;

        c->setPoly (shouldBeActive);
    }
}

void ModulationNode::setConnectionsHighlighted (bool shouldBeHighlighted)
{
    const auto all = connections;

    for (int i = all.size(); --i >= 0;)
    {
        auto* c = all.getUnchecked (i);

        if (! connections.contains (c) || c->isHighlighted() == shouldBeHighlighted)
            continue;

        c->setHighlighted (shouldBeHighlighted);
    }
}

bool ModulationNode::isAnyConnectionHighlighted() const
{
    for (auto* c : connections)
        if (c->isHighlighted())
            return true;

    return false;
}
