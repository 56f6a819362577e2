#pragma once

#include <JuceHeader.h>

/** A float factor multiplied down a tree of chains: a chain's effective factor is its own
    factor times the effective factor of every parent whose on flag is set. Changing a
    factor recomputes the chain and everything below it, then announces the change
    (asynchronously).

    Links are mutual (a parent lists the child, the child lists the parent) and never form a
    cycle; a chain that is destroyed leaves the lists of its parents and children. Message
    thread.
*/
class FactorChain : public juce::ChangeBroadcaster
{
public:
    /** A chain with the given own factor, on, without links. */
    explicit FactorChain (float initialFactor = 1.0f);
    ~FactorChain() override;

    /** Stores the own factor and recomputes. */
    void setFactor (float newFactor);
    float getFactor() const noexcept                     { return factor; }

    /** The own factor times the effective factors of the parents that are on. */
    float getEffectiveFactor() const noexcept            { return effective; }

    /** A parent whose flag is off is skipped by its children. */
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept                           { return on; }

    /** Links parent above this chain (both sides) and recomputes. Refused (false, nothing
        changes) for nullptr, a parent already linked, the chain itself, or a chain below
        this one: the links never form a cycle. */
    bool addParent (FactorChain* parent);

    /** True when other is this chain or lies below it (a child, a child's child, ...). */
    bool isAbove (const FactorChain* other) const;

    /** Unlinks parent and recomputes. */
    void removeParent (FactorChain* parent);

    /** Recomputes the effective factor, then each child's (last first); sends a change
        message. */
    void recompute();

    const juce::Array<FactorChain*>& getParents() const noexcept   { return parents; }
    const juce::Array<FactorChain*>& getChildren() const noexcept  { return children; }

private:
    bool on = true;
    juce::Array<FactorChain*> parents, children;
    float factor;
    float effective;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactorChain)
};
