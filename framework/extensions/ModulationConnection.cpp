#include "ModulationConnection.h"
#include "ModulationSource.h"
#include "ModulationTarget.h"
#include "OwnedList.h"

ModulationConnection::ModulationConnection (ModulationSource* s, ModulationTarget* t, int index)
    : source (s), target (t), targetIndex (index)
{
}

ModulationConnection::~ModulationConnection()
{
    masterReference.clear();

    // A deleted connection must not stay behind in the arrays of its ends.
    if (auto* s = source.get())
        if (s->hasConnection (this))
            s->removeConnection (this);

    if (auto* t = target.get())
    {
        t->removeDependant (this);

        if (t->hasConnection (this))
            t->removeConnection (this);
    }
}

ModulationSource* ModulationConnection::getSource() const   { return source.get(); }
ModulationTarget* ModulationConnection::getTarget() const   { return target.get(); }

void ModulationConnection::ownerListChanged (List* newOwner)
{
    const bool leaving = newOwner == nullptr || dynamic_cast<TrashList*> (newOwner) != nullptr;

    for (ModulationNode* end : { static_cast<ModulationNode*> (source.get()),
                                 static_cast<ModulationNode*> (target.get()) })
    {
        if (end == nullptr)
            continue;

        if (leaving)
            end->removeConnection (this);
        else
            end->addConnection (this);
    }
}
