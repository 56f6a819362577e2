#pragma once

#include "ListItem.h"

class List;

/** The read side of a list: items by index, the selection and the lock that callers
    sharing the list with another thread take. */
class ListReadInterface : public virtual juce::ChangeBroadcaster,
                          public virtual LockSource
{
public:
    ListReadInterface() = default;
    ~ListReadInterface() override;

    /** The item at index, or nullptr. */
    virtual ListItem* getItem (int index) = 0;

    /** The number of items. */
    virtual int getNumItems() = 0;

    /** The selected items (a change broadcaster of its own). */
    virtual juce::SelectedItemSet<ListItem*>& getSelectedItems()  { return selection; }

    /** A new component for the item at index, owned by the caller, or nullptr. */
    virtual juce::Component* createComponentFor (int index);

    /** The last item, or nullptr when the list is empty. */
    virtual ListItem* getLastItem()                       { return getItem (getNumItems() - 1); }

    /** The index of item, searched from the end; -1 when the list does not hold it. */
    virtual int indexOf (ListItem* item);

    /** Every item, first to last. */
    juce::Array<ListItem*> getAllItems();

private:
    juce::SelectedItemSet<ListItem*> selection;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ListReadInterface)
};

//==============================================================================
/** Lets a button add a new item to its list: the click begins the transaction "add item" on
    the history found above the button (if any) and calls List::addNewItem. */
class AddButtonListener : public juce::Button::Listener
{
public:
    explicit AddButtonListener (List* listToAddTo);
    void buttonClicked (juce::Button* button) override;

private:
    juce::WeakReference<List> list;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddButtonListener)
};

/** Lets a button clear its list: the click begins the transaction "clear list" on the
    history found above the button (if any) and calls List::clear. */
class ClearButtonListener : public juce::Button::Listener
{
public:
    explicit ClearButtonListener (List* listToClear);
    void buttonClicked (juce::Button* button) override;

private:
    juce::WeakReference<List> list;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearButtonListener)
};

//==============================================================================
/** An ordered list of ListItems with a selection, a lock and an optional item factory.

    Items join and leave a list only through ListItem::setOwnerList, which calls insertItem
    and removeItem. None of the list's own operations takes the lock: code that shares the
    list with the audio thread takes getLock() around its access. Everything else runs on
    the message thread.
*/
class List : public virtual juce::ChangeBroadcaster,
             public virtual VirtualDragAndDropTarget,
             public ListReadInterface
{
public:
    List();
    ~List() override;

    /** Makes an item with the factory (type 0) and appends it through the history.
        Answers the new item, or nullptr without a factory or when it makes nothing. */
    virtual ListItem* addNewItem (MorvHistory* history);

    /** Moves every item, in their current order, to the end of target. */
    virtual void moveAllItemsTo (List* target, MorvHistory* history);

    /** Deselects everything, then removes every item that agrees to be removed, last to
        first: with a history into its trash list, without one by deleting it. */
    virtual void clear (MorvHistory* history);

    /** Takes item out of the list without deleting it. */
    virtual void removeItem (ListItem* item) = 0;

    /** Puts item into the list at index (negative or beyond the end: at the end). */
    virtual void insertItem (ListItem* item, int index) = 0;

    /** The list's lock, offered to callers; the list itself never takes it. */
    juce::CriticalSection& getLock() override             { return lock; }

    /** The listener that lets any button add an item to this list. */
    juce::Button::Listener* getAddButtonListener() noexcept     { return addListener.get(); }

    /** The listener that lets any button clear this list. */
    juce::Button::Listener* getClearButtonListener() noexcept   { return clearListener.get(); }

    /** Sets the maker of new items (held weakly; nullptr for none). */
    void setItemFactory (ListItemFactory* newFactory)     { itemFactory = newFactory; }

    /** The maker of new items, or nullptr. */
    ListItemFactory* getItemFactory() const               { return itemFactory.get(); }

private:
    std::unique_ptr<AddButtonListener> addListener;
    std::unique_ptr<ClearButtonListener> clearListener;
    juce::WeakReference<ListItemFactory> itemFactory;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (List)
};
