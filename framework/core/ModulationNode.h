#pragma once

#include "NamedObject.h"
#include "IdObject.h"
#include "ObjectInterfaces.h"

class ModulationConnection;
class ModulationTarget;

/** The base of every node that takes part in modulation: every parameter (as a
    ModulationTarget) and every modulation source. It keeps the connections that start or
    end at the node (not owned), an active flag and a buffer of per-sample modulation values
    that sources size and fill.

    Everything here runs on the message thread; the node's lock is offered to subclasses and
    never taken by this class. A target's array changes are made under the locks of the
    target's link reader (ModulationTarget::ScopedLinkChange).
*/
class ModulationNode : public virtual juce::ChangeBroadcaster,
                       public virtual SimpleNamableObject,
                       public virtual IdObject,
                       public virtual IconSource
{
public:
    ModulationNode();
    ~ModulationNode() override;

    /** Per-sample modulation values of one block; sources size it in prepare. */
    struct ModulationBuffer
    {
        float lastIndex = -1.0f;            ///< count - 1, as a float
        int count = 0;                      ///< values in use
        double* data = nullptr;             ///< first value in use (inside storage)
        int capacity = 0;                   ///< values the storage holds
        juce::HeapBlock<double> storage;
    };

    //==============================================================================
    /** Writes the node's name into nameOut: the owner's name while an owner is set and
        alive, else the node's own name. */
    virtual void getNodeName (juce::String& nameOut);

    /** Prepares the node for blocks of blockSize samples; does nothing here. */
    virtual void prepare (double sampleRate, int blockSize);

    /** Kept for subclasses; answers nullptr. */
    virtual void* reservedQuery()                        { return nullptr; }

    /** Kept for subclasses; does nothing. */
    virtual void nodeHookA()                             {}

    /** Kept for subclasses; does nothing. */
    virtual void nodeHookB()                             {}

    /** True for modulation targets. */
    virtual bool isTarget()                              { return target; }

    /** The active flag (setActive). */
    virtual bool isActive()                              { return active; }

    /** Called after a connection joined the node's array. */
    virtual void connectionAdded (ModulationConnection*) {}

    /** Called after a connection left the node's array. */
    virtual void connectionRemoved (ModulationConnection*) {}

    //==============================================================================
    /** Adds a connection unless the node has it, then calls connectionAdded. */
    void addConnection (ModulationConnection* connection);

    /** Removes every occurrence of a connection, then calls connectionRemoved. */
    void removeConnection (ModulationConnection* connection);

    /** A copy of the connection array. */
    juce::Array<ModulationConnection*> getConnections() const   { return connections; }

    /** True when the node's array holds the connection. */
    bool hasConnection (ModulationConnection* connection) const   { return connections.contains (connection); }

    /** True when the node has at least one connection. */
    bool hasConnections() const noexcept                  { return ! connections.isEmpty(); }

    /** Moves every connection, last to first, into the trash list of history (a MorvHistory);
        without one nothing happens. */
    void removeAllConnections (juce::UndoManager* history);

    /** Sets the active flag, then the poly flag of every connection (last to first), which
        refreshes itself and sends a change message. */
    void setActive (bool shouldBeActive);

    /** Sets the highlight of every connection whose flag differs (last to first) and sends
        change messages from its source, its target and itself. Sliders call it on mouse
        enter and exit; without connections nothing happens. */
    void setConnectionsHighlighted (bool shouldBeHighlighted);

    /** True when any connection is highlighted. */
    bool isAnyConnectionHighlighted() const;

    /** The origin flag: sliders draw the value bar from the origin value when it is set. */
    bool hasOrigin() const noexcept                       { return originFlag; }
    void setOriginFlag (bool shouldHaveOrigin) noexcept   { originFlag = shouldHaveOrigin; }

    /** An optional owner whose name stands for the node's name (held weakly). */
    void setOwner (NamedObject* newOwner)                 { owner = newOwner; }
    NamedObject* getOwner() const                         { return owner.get(); }

    /** The node's own lock (never taken by the modulation base). */
    juce::CriticalSection& getNodeLock() noexcept         { return lock; }

    /** The per-sample modulation values. */
    ModulationBuffer& getModulationBuffer() noexcept      { return buffer; }

protected:
    /** This node as a ModulationTarget (the target flag is set), else nullptr. */
    ModulationTarget* asTarget() noexcept;

    /** Set by ModulationTarget. */
    void setTargetFlag (bool isATarget) noexcept          { target = isATarget; }

private:
    bool originFlag = false;
    ModulationBuffer buffer;
    juce::WeakReference<NamedObject> owner;
    juce::CriticalSection lock;
    juce::Array<ModulationConnection*> connections;
    bool active = false;
    bool target = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationNode)
    JUCE_DECLARE_NON_COPYABLE (ModulationNode)
};
