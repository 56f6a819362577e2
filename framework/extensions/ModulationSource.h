#pragma once

#include "ModulationNode.h"

class ModulationTarget;
class ModulationConnection;

/** A node whose output modulates targets. The modulation base of the parameters finds
    sources by their id text and asks them for the connection to a target.

    Subclasses size the node's modulation buffer to the block size and zero it in prepare.
*/
class ModulationSource : public ModulationNode
{
public:
    ~ModulationSource() override;

    /** Makes the connection from this source to (target, target index), owned by the caller
        until it joins a connection list, or nullptr when the source refuses. */
    virtual ModulationConnection* createConnection (ModulationTarget* target, int targetIndex) = 0;

    /** Sets the marked flag of the source (a fresh source made from a menu or a stored
        element is marked) and sends a change message. */
    virtual void setMarked (bool shouldBeMarked) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSource)
};
