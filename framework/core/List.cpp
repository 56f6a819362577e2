/*
 * Implements list operations on top of the virtual item access that concrete lists supply. Button
 * listeners look up a history and forward the click to the list. Adding and moving go through
 * ListItem::setOwnerList, so the item's owner link and the list's contents change together.
 * Clearing does the same through the trash when there is a history, and otherwise removes and
 * deletes items itself.
 */
#include "List.h"
#include "MorvHistory.h"

ListReadInterface::~ListReadInterface()
{
    masterReference.clear();
}

juce::Component* ListReadInterface::createComponentFor (int index)
{
    if (auto* item = getItem (index))
        return item->createComponent();

    return nullptr;
}

int ListReadInterface::indexOf (ListItem* item)
{
    for (int i = getNumItems(); --i >= 0;)
        if (getItem (i) == item)
            return i;

    return -1;
}

juce::Array<ListItem*> ListReadInterface::getAllItems()
{
    juce::Array<ListItem*> all;

    for (int i = 0; i < getNumItems(); ++i)
        all.add (getItem (i));

    return all;
}

//==============================================================================
AddButtonListener::AddButtonListener (List* listToAddTo) : list (listToAddTo) {}

void AddButtonListener::buttonClicked (juce::Button* button)
{
    // The list is held weakly, so a click after its deletion does nothing and begins no
    // transaction.
    if (auto* l = list.get())
        l->addNewItem (MorvHistory::findForComponentAndBeginTransaction ("add item", button));
}

ClearButtonListener::ClearButtonListener (List* listToClear) : list (listToClear) {}

void ClearButtonListener::buttonClicked (juce::Button* button)
{
    if (auto* l = list.get())
        l->clear (MorvHistory::findForComponentAndBeginTransaction ("clear list", button));
}

//==============================================================================
List::List()
{
    addListener = std::make_unique<AddButtonListener> (this);
    clearListener = std::make_unique<ClearButtonListener> (this);
}

List::~List()
{
    masterReference.clear();
}

ListItem* List::addNewItem (MorvHistory* history)
{
    auto* factory = itemFactory.get();

    if (factory == nullptr)
        return nullptr;

    auto* item = factory->createListItem (0);

    if (item != nullptr)
        item->setOwnerList (this, -1, history);

    return item;
}

void List::moveAllItemsTo (List* target, MorvHistory* history)
{
    // Iterates over a copy, because each move can shrink this list.
    for (auto* item : getAllItems())
        if (item != nullptr)
            item->setOwnerList (target, -1, history);
}

void List::clear (MorvHistory* history)
{
    getSelectedItems().deselectAll();

    // Counting down keeps the indexes still to be visited valid. With A, B, C where B refuses, C
    // goes at 2, B stays at 1 and A goes at 0.
    for (int n = getNumItems(); --n >= 0;)
    {
        auto* item = getItem (n);

        if (item == nullptr || ! item->canBeRemoved())
            continue;

        if (history != nullptr)
        {
            item->moveToTrash (history);
        }
        else
        {
            // The item must leave the list before deletion: its owner link is still set, and its
            // destructor asserts that the list no longer holds it.
            removeItem (item);
            delete item;
        }
    }
}
