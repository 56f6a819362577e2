/*
 * Moves items between lists while keeping three things in step: the item's weak owner link, the
 * list's contents and the list's selection. With a history, setOwnerList calls the advance hooks
 * and performs a MoveListItem; without one, moveDirectly makes the change and calls the hooks that
 * follow it. Position queries ask the owner list each time, so no index is cached.
 */
#include "ListItem.h"
#include "List.h"
#include "OwnedList.h"
#include "MoveListItem.h"
#include "MorvHistory.h"

ListItem::~ListItem()
{
    masterReference.clear();

    if (auto* list = owner.get())
    {
        // A list deletes an item only after taking it out; deleting an item that is still
        // in its list leaves the list with a dangling pointer.
        jassert (list->indexOf (this) < 0);
        list->getSelectedItems().deselect (this);
    }
}

void ListItem::ownerListChanged (List*)                  {}
void ListItem::wasTrashed (MorvHistory*)                 {}
void ListItem::aboutToBeTrashed (MorvHistory*)           {}
void ListItem::handleMouseEvent (const juce::MouseEvent&) {}
void ListItem::ownerAboutToChange (List*, MorvHistory*)  {}

void ListItem::moveToTrash (MorvHistory* history)
{
    if (history != nullptr)
        setOwnerList (&history->getTrashList(), -1, history);
}

List* ListItem::getOwnerList()
{
    return owner.get();
}

void ListItem::setOwnerList (List* newOwner, int index, MorvHistory* history)
{
    if (history == nullptr)
    {
        moveDirectly (newOwner, index);
        return;
    }

    // Casting a null newOwner gives null, so leaving all lists does not count as trashing.
    if (dynamic_cast<TrashList*> (newOwner) != nullptr)
        aboutToBeTrashed (history);

    if (newOwner != getOwnerList())
        ownerAboutToChange (newOwner, history);

    history->perform (new MoveListItem (this, newOwner, history, index));
}

void ListItem::moveDirectly (List* newOwner, int index)
{
    auto* current = getOwnerList();
    // An item at index 1 stays put when asked for 1 in the same list, but moves for -1. Having no
    // list before and after is no move either.
    const bool moved = newOwner != current
                        || (current != nullptr && index != current->indexOf (this));

    if (moved)
    {
        if (current != nullptr)
        {
            // A list's selection holds only its own items: the item would otherwise stay
            // selected there after it left (and after it was deleted from the trash).
            if (newOwner != current)
                current->getSelectedItems().deselect (this);

            // Removal comes before insertion, so index counts positions without this item: moving
            // A to 2 in A, B, C first leaves B, C and then gives B, C, A.
            current->removeItem (this);
        }

        // Set before insertItem, so the new list already sees itself as the item's owner.
        owner = newOwner;

        if (newOwner != nullptr)
            newOwner->insertItem (this, index);

        ownerListChanged (newOwner);
    }

    if (dynamic_cast<TrashList*> (newOwner) != nullptr)
        wasTrashed (nullptr);
}

int ListItem::getIndexInList()
{
    if (auto* list = getOwnerList())
        return list->indexOf (this);

    return -1;
}

ListItem* ListItem::getNextInList()      { return getNeighbourInList (1); }
ListItem* ListItem::getPreviousInList()  { return getNeighbourInList (-1); }

ListItem* ListItem::getNeighbourInList (int step)
{
    auto* list = getOwnerList();

    if (list == nullptr)
        return nullptr;

    const int n = list->getNumItems();

    if (n <= 0)
        return nullptr;

    // Adding n keeps the left operand from going negative. With three items, stepping back from
    // index 0 gives (3 + 0 - 1) % 3 = 2, and stepping on from 2 gives 6 % 3 = 0. A lone item is
    // its own neighbour.
    return list->getItem ((n + list->indexOf (this) + step) % n);
}

bool ListItem::isSelectedInList()
{
    if (auto* list = getOwnerList())
        return list->getSelectedItems().isSelected (this);

    return false;
}

int ListItem::compareListIndex (ListItem* a, ListItem* b)
{
    // A null item counts as -1, so it sorts before items that are in a list.
    const int ia = a != nullptr ? a->getIndexInList() : -1;
    const int ib = b != nullptr ? b->getIndexInList() : -1;
    return ia - ib;
}

//==============================================================================
ListItemFactory::~ListItemFactory()
{
    masterReference.clear();
}
