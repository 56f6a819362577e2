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

void FactorChain::addParent (FactorChain* parent)
{
    if (parent == nullptr || parent == this || parents.contains (parent))
        return;

    parents.add (parent);
    parent->children.addIfNotAlreadyThere (this);
    recompute();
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
