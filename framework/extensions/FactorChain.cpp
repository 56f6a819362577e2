#include "FactorChain.h"

FactorChain::FactorChain (float initialFactor)
    : factor (initialFactor), effective (initialFactor)
{
}

FactorChain::~FactorChain()
{
    for (auto* p : parents)
        p->children.removeAllInstancesOf (this);

    for (auto* c : children)
        c->parents.removeAllInstancesOf (this);
}

void FactorChain::setFactor (float newFactor)
{
    factor = newFactor;
    recompute();
}

void FactorChain::setOn (bool shouldBeOn)
{
    on = shouldBeOn;

    for (int i = children.size(); --i >= 0;)
        children.getUnchecked (i)->recompute();
}

bool FactorChain::isAbove (const FactorChain* other) const
{
    // Depth first over the children, each chain visited once (the links form a graph in
    // which a chain can be reached along several paths).
    juce::Array<const FactorChain*> visited, pending;
    pending.add (this);

    while (! pending.isEmpty())
    {
        auto* c = pending.removeAndReturn (pending.size() - 1);

        if (c == other)
            return true;

        if (visited.contains (c))
            continue;

        visited.add (c);

        for (auto* child : c->children)
            pending.add (child);
    }

    return false;
}

bool FactorChain::addParent (FactorChain* parent)
{
    // A parent below this chain (or the chain itself) would close a cycle, around which a
    // recomputation would run for ever.
    if (parent == nullptr || parents.contains (parent) || isAbove (parent))
        return false;

    parents.add (parent);
    parent->children.addIfNotAlreadyThere (this);
    recompute();
    return true;
}

void FactorChain::removeParent (FactorChain* parent)
{
    if (parent == nullptr || ! parents.contains (parent))
        return;

    parents.removeAllInstancesOf (parent);
    parent->children.removeAllInstancesOf (this);
    recompute();
}

void FactorChain::recompute()
{
    effective = factor;

    for (int i = parents.size(); --i >= 0;)
        if (parents.getUnchecked (i)->on)
            effective *= parents.getUnchecked (i)->effective;

    for (int i = children.size(); --i >= 0;)
        children.getUnchecked (i)->recompute();

    sendChangeMessage();
}
