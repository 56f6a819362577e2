#pragma once

#include "List.h"

class ModulationConnection;
class ModulationSource;
class ModulationTarget;

/** The modulation provider of a target: the list of connections between sources and
    targets, which decides whether a source may modulate a target and restores targets whose
    sources did not exist yet when they were read.

    Connections join this list through ListItem::setOwnerList (undoably with a history).
*/
class ModulationList : public virtual List
{
public:
    ~ModulationList() override;

    /** True when source may modulate target. */
    virtual bool acceptsConnection (ModulationSource* source, ModulationTarget* target) = 0;

    /** Rebuilds the list's array of the connections that end at target, then notifies. */
    virtual void collectConnectionsToTarget (ModulationTarget* target) = 0;

    /** Remembers a target that waits for one of its sources (once). */
    virtual void addPendingTarget (ModulationTarget* target) = 0;

    /** Lets every waiting target try again to restore its stored connections. */
    virtual void restorePendingTargets (int xmlMode, juce::UndoManager* history) = 0;

    /** Takes a connection out of the list at once, without a history (not deleting it). */
    virtual void dropConnection (ModulationConnection* connection) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationList)
};
