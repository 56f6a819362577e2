/*
 * Notes where an item sits when the action is made, so that perform and undo are one weakly
 * guarded move run towards opposite lists.
 */
#include "MoveListItem.h"
#include "List.h"
#include "OwnedList.h"
#include "MorvHistory.h"

MoveListItem::MoveListItem (ListItem* itemToMove, List* targetList, MorvHistory* historyToUse, int index)
    : newIndex (index),
      item (itemToMove),
      newList (targetList),
      history (historyToUse)
{
    List* current = itemToMove != nullptr ? itemToMove->getOwnerList() : nullptr;

    if (current != nullptr)
    {
        oldList = current;
        oldIndex = current->indexOf (itemToMove);
    }
    else if (historyToUse != nullptr)
    {
        oldList = &historyToUse->getTrashList();
    }

    // Recorded now because a weak reference to a deleted list later reads as null, just like a
    // list that was never given.
    hadOldList = oldList.get() != nullptr;
    hadNewList = targetList != nullptr;
}

MoveListItem::~MoveListItem() = default;

bool MoveListItem::moveTo (const juce::WeakReference<List>& list, bool listWasGiven, int index)
{
    auto* target = list.get();

    if (item.get() == nullptr || (listWasGiven && target == nullptr))
        return false;

    lastTarget = target;
    item->setOwnerList (target, index, nullptr);
    // Reads the weak reference again: success means that the item still exists after the move.
    return item.get() != nullptr;
}

bool MoveListItem::perform()
{
    return moveTo (newList, hadNewList, newIndex);
}

bool MoveListItem::undo()
{
    return moveTo (oldList, hadOldList, oldIndex);
}
