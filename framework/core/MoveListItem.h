#pragma once

#include "ListItem.h"

class List;
class MorvHistory;

/** The undoable move of one list item into a list (or out of every list).

    The item, the lists and the history are held weakly: an action whose item has been
    deleted does nothing and reports failure, and so does one whose target list has been
    deleted since the action was made (the item then stays where it is rather than being
    left without an owner). The undo manager clears its history when an undo or redo step
    fails.

    An item that had no list when the action was made came from the history's trash list:
    undoing the move puts it there.
*/
class MoveListItem : public juce::UndoableAction
{
public:
    /** Records the move of item into newList at newIndex (-1: at the end). */
    MoveListItem (ListItem* item, List* newList, MorvHistory* history, int newIndex);
    ~MoveListItem() override;

    /** Moves the item into the new list; false when the item or that list is gone. */
    bool perform() override;

    /** Moves the item back into its old list at its old index; false when the item or that
        list is gone. */
    bool undo() override;

    /** The index the item had in its old list, -1 when it had none. */
    int getOldIndex() const noexcept                      { return oldIndex; }

    /** The requested index in the new list (-1: at the end). */
    int getNewIndex() const noexcept                      { return newIndex; }

    /** The list of the latest perform or undo, or nullptr. */
    List* getLastTarget() const                           { return lastTarget.get(); }

private:
    bool moveTo (const juce::WeakReference<List>& list, bool listWasGiven, int index);

    int oldIndex = -1;
    int newIndex = -1;
    juce::WeakReference<ListItem> item;
    juce::WeakReference<List> oldList;
    juce::WeakReference<List> newList;
    juce::WeakReference<List> lastTarget;
    juce::WeakReference<MorvHistory> history;
    bool hadOldList = false;
    bool hadNewList = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveListItem)
};
