/*
 * Holds modulation links as list items, builds their rows and takes in dropped links by move or
 * copy. Inserting and removing end in notifyConnectionsChanged, which calls the listeners directly
 * and then sends a change message. Beside the items it keeps two side arrays, the links of the
 * target last collected and the targets waiting for a restore. Inserting an item and completing a
 * drop also update the mute and solo set.
 */
#include "ModulationList.h"
#include "ModulationConnection.h"
#include "ModulationSource.h"
#include "ModulationTarget.h"
#include "DialogService.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"

ModulationList::ModulationList() = default;

ModulationList::~ModulationList()
{
    masterReference.clear();
}

//==============================================================================
bool ModulationList::acceptsConnection (ModulationSource* source, ModulationTarget* target)
{
    // Both pointers are brought to their common base ModulationNode so they can be compared; a
    // node that is source and target at once cannot modulate itself.
    if (target == nullptr || static_cast<ModulationNode*> (source) == static_cast<ModulationNode*> (target))
        return false;

    if (target->getExcludedSources().contains (source))
        return false;

    if (auto* host = dynamic_cast<HostModulationSource*> (source))
        if (host->blocksConnections())
            return false;

    return true;
}

void ModulationList::collectConnectionsToTarget (ModulationTarget* target)
{
    // The result is a snapshot in reverse list order: if items 1 and 3 lead to target, it holds 3,
    // then 1. A link inserted later is not added by insertItem.
    connectionsOfTarget.clearQuick();

    for (int i = getNumItems(); --i >= 0;)
        if (auto* c = dynamic_cast<ModulationConnection*> (getItem (i)))
            if (c->getTarget() == target)
                connectionsOfTarget.add (c);

    sendChangeMessage();
}

void ModulationList::notifyConnectionsChanged()
{
    // Counting down lets a listener remove itself during its call without another being skipped.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->connectionsChanged (this);

    sendChangeMessage();
}

void ModulationList::addPendingTarget (ModulationTarget* target)
{
    pendingTargets.addIfNotAlreadyThere (target);
}

void ModulationList::restorePendingTargets (int xmlMode, juce::UndoManager* history)
{
    // The queue is copied and emptied first, so a target queued again during its restore waits for
    // the next call and does not disturb this loop.
    const auto waiting = pendingTargets;
    pendingTargets.clear();

    for (int i = waiting.size(); --i >= 0;)
        waiting.getUnchecked (i)->restoreModulations (xmlMode, history);
}

void ModulationList::dropConnection (ModulationConnection* connection)
{
    // Links that sit in another list are left alone. The null history means the removal is not
    // recorded for undo.
    if (connection != nullptr && indexOf (connection) >= 0)
        connection->setOwnerList (nullptr, -1, nullptr);
}

//==============================================================================
juce::Component* ModulationList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list box hands over ownership of the old row component. It is replaced each time, since
    // a row holds one link for life and the index may now mean another.
    delete existing;

    if (auto* c = dynamic_cast<ModulationConnection*> (getItem (row)))
        return c->createComponent();

    return nullptr;
}

void ModulationList::removeItem (ListItem* item)
{
    // Comes before the base call because the cast reads the item, which must still be alive, and
    // so that the snapshot keeps no pointer to a removed link.
    connectionsOfTarget.removeAllInstancesOf (dynamic_cast<ModulationConnection*> (item));
    AudioItemList::removeItem (item);
    notifyConnectionsChanged();
}

void ModulationList::insertItem (ListItem* item, int index)
{
    AudioItemList::insertItem (item, index);
    // Runs once the item is in the list and before the listeners are told, so they see the updated
    // set.
    getMuteSoloSet().update();
    notifyConnectionsChanged();
}

void ModulationList::clear (MorvHistory* history)
{
    connectionsOfTarget.clear();
    AudioItemList::clear (history);
}

//==============================================================================
namespace
{
    ModulationConnection* firstDraggedConnection (GrandelTreeItemDragAndDropComponent* payload)
    {
        // Only the last dragged item counts: a link followed by some other item gives nullptr, and
        // the drop then goes to AudioItemList.
        if (payload == nullptr)
            return nullptr;

        const auto items = payload->getAudioItems();
        return items.isEmpty() ? nullptr : dynamic_cast<ModulationConnection*> (items.getLast());
    }
}

bool ModulationList::isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload)
{
    if (firstDraggedConnection (payload) != nullptr)
        return true;

    return AudioItemList::isInterestedInDrag (payload);
}

void ModulationList::itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return;

    auto* history = payload->getDropHistory();

    if (auto* connection = firstDraggedConnection (payload))
    {
        const auto modifiers = payload->getDragModifiers();

        if (modifiers.isRightButtonDown())
        {
            juce::PopupMenu menu;
            menu.addItem (1, "move");
            menu.addItem (2, "copy");

            // The menu answers later, when the list, the link or the history may be gone, so the
            // callback holds them weakly and does not capture the payload. A vanished history
            // still lets the drop proceed, without a transaction.
            juce::WeakReference<ModulationList> self (this);
            juce::WeakReference<ModulationConnection> dragged (connection);
            juce::WeakReference<MorvHistory> dropHistory (history);

            DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options(),
                [self, dragged, dropHistory] (int chosen)
                {
                    // 0 is the result of a menu dismissed without a choice.
                    if (self == nullptr || dragged == nullptr || chosen == 0)
                        return;

                    self->takeDroppedConnection (dragged.get(), chosen == 2, dropHistory.get());
                    self->getMuteSoloSet().update();
                });
            // Nothing has been moved yet, so the update at the end of the method is left to the
            // callback.
            return;
        }

        // Alt is read at the moment of the drop, not from the modifiers stored with the drag.
        takeDroppedConnection (connection, juce::ModifierKeys::currentModifiers.isAltDown(), history);
    }
    else
    {
        AudioItemList::itemDropped (x, y, payload);
    }

    getMuteSoloSet().update();
}

void ModulationList::takeDroppedConnection (ModulationConnection* connection, bool copy, MorvHistory* history)
{
    if (history != nullptr)
        history->beginNewTransaction (copy ? "copy" : "move");

    // A copy leaves the dragged link where it was; a move takes that same link out of its old
    // list.
    if (copy)
        connection->createCopy (this, history);
    else
        connection->setOwnerList (this, -1, history);
}
