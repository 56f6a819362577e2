#pragma once

#include "Object.h"
#include "NamedObject.h"
#include "XmlAble.h"
#include "ObjectInterfaces.h"

class List;
class MorvHistory;

/** An object that belongs to at most one List at a time and knows that list (weakly).

    An item changes lists only through setOwnerList. Without a history the move happens at
    once; with one it is recorded as an undoable MoveListItem, and removing the item means
    moving it into the history's trash list, where it stays alive until the history is
    cleared.

    All operations run on the message thread.
*/
class ListItem : public virtual VirtualDragAndDropTarget,
                 public virtual juce::ChangeBroadcaster,
                 public virtual NamableObject,
                 public virtual Object
{
public:
    ListItem() = default;
    ~ListItem() override;

    //==============================================================================
    /** Called after the item has joined a new list (or none). */
    virtual void ownerListChanged (List* newOwner);

    /** Removes the item through the history: a move into the history's trash list. Without
        a history nothing happens. */
    virtual void moveToTrash (MorvHistory* history);

    /** Called after a direct move into a trash list (also when the item was already there). */
    virtual void wasTrashed (MorvHistory* history);

    /** Called before an undoable move into a trash list. */
    virtual void aboutToBeTrashed (MorvHistory* history);

    /** False when the item refuses to be removed by List::clear. */
    virtual bool canBeRemoved()                          { return true; }

    /** A mouse event on the item's component. */
    virtual void handleMouseEvent (const juce::MouseEvent& event);

    /** A new component for the item, owned by the caller, or nullptr. */
    virtual juce::Component* createComponent()           { return nullptr; }

    /** Called before an undoable move to another list (not before undo or redo). */
    virtual void ownerAboutToChange (List* newOwner, MorvHistory* history);

    /** The list the item belongs to; nullptr when none or when that list no longer exists. */
    virtual List* getOwnerList();

    //==============================================================================
    /** Moves the item into newOwner (nullptr: no list) at index (-1: at the end).

        With a history the move is performed as an undoable action in the history's current
        transaction; without one it happens at once. An item already in newOwner is moved
        when index differs from its current index, so -1 re-appends it.
    */
    void setOwnerList (List* newOwner, int index, MorvHistory* history);

    /** The item's index in its list, -1 without a list. */
    int getIndexInList();

    /** The next item of the list, wrapping around to the first; nullptr without a list. */
    ListItem* getNextInList();

    /** The previous item of the list, wrapping around to the last; nullptr without a list. */
    ListItem* getPreviousInList();

    /** True when the item's list has it selected. */
    bool isSelectedInList();

    /** a's list index minus b's (an item without a list counts as -1): the order of items
        sorted by their position in their lists. */
    static int compareListIndex (ListItem* a, ListItem* b);

private:
    /** The item step places after this one (wrapping round), or null outside a non-empty list. */
    ListItem* getNeighbourInList (int step);
    void moveDirectly (List* newOwner, int index);

    juce::WeakReference<List> owner;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ListItem)
};

//==============================================================================
/** The base of list items that persist themselves as one XML element. */
class XmlAbleListItem : public virtual ListItem,
                        public virtual XmlAble
{
};

//==============================================================================
/** Makes new items for List::addNewItem. */
class ListItemFactory
{
public:
    /** A new item owned by the caller, or nullptr. */
    virtual ListItem* createListItem (int itemType) = 0;

    virtual ~ListItemFactory();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ListItemFactory)
};
