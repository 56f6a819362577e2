/*
 * Keeps the child components in step with a list and a set of filters. Change messages from the
 * list or a filter, and calls that add or remove a filter, lead to refreshItems, which works out
 * the wanted items, compares them with the entries shown and rebuilds the children if they differ.
 * Mouse clicks on the background act on the list itself, whose change messages then bring the
 * component up to date.
 */
#include "ListComp.h"
#include "MorvHistory.h"

ListComp::ListComp (ListReadInterface* listToShow, int initialOrientation)
    : list (listToShow)
{
    setOrientation (initialOrientation);

    if (listToShow != nullptr)
        listToShow->addChangeListener (this);

    refreshItems();
}

ListComp::~ListComp()
{
    if (auto* l = list.get())
        l->removeChangeListener (this);

    // The filters are not owned and may live on, so each must forget this listener before it is
    // destroyed.
    for (int i = filters.size(); --i >= 0;)
        filters.getUnchecked (i)->removeChangeListener (this);

    filters.clear();
    clearItems();
}

ListReadInterface* ListComp::getList() const
{
    return list.get();
}

void ListComp::addFilter (Filter* filter)
{
    if (filter == nullptr || filters.contains (filter))
        return;

    filters.add (filter);
    filter->addChangeListener (this);
    refreshItems();
}

void ListComp::removeFilter (Filter* filter)
{
    if (! filters.contains (filter))
        return;

    filter->removeChangeListener (this);
    filters.removeAllInstancesOf (filter);
    refreshItems();
}

juce::Array<ListItem*> ListComp::getShownItems() const
{
    juce::Array<ListItem*> shown;

    // An item deleted since the last refresh yields nullptr here, like a hidden one.
    for (auto& entry : shownItems)
        shown.add (entry.alive.get());

    return shown;
}

void ListComp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshItems();
}

void ListComp::refreshItems()
{
    auto* l = list.get();
    juce::Array<ListItem*> wanted;

    if (l != nullptr)
        wanted = l->getAllItems();

    for (int i = wanted.size(); --i >= 0;)
        for (int f = filters.size(); --f >= 0;)
            if (wanted.getUnchecked (i) != nullptr && ! filters.getUnchecked (f)->isShown (wanted.getUnchecked (i)))
            {
                // Hidden items become nullptr instead of being removed, so an index here is still
                // the item's index in the list. With items A, B, C and B hidden, wanted is { A,
                // nullptr, C } and createComponentFor gets 2, then 0. One refusing filter is
                // enough to hide an item.
                wanted.set (i, nullptr);
                break;
            }

    // Entries are compared through weak references, so an item deleted since (whose address
    // a new item may have taken) counts as changed.
    bool same = wanted.size() == shownItems.size();

    for (int i = 0; same && i < wanted.size(); ++i)
    {
        auto& shown = shownItems.getReference (i);
        same = shown.item == wanted.getUnchecked (i)
                && (shown.item == nullptr || shown.alive.get() != nullptr);
    }

    if (same)
        return;

    // The entries are replaced together with the children, so the next comparison is made against
    // what is really shown.
    shownItems.clearQuick();

    for (auto* item : wanted)
        shownItems.add ({ item, item });

    clearItems();

    for (int i = wanted.size(); --i >= 0;)
        if (wanted.getUnchecked (i) != nullptr && l != nullptr)
            addItem (l->createComponentFor (i));

    updateSize();
}

void ListComp::mouseUp (const juce::MouseEvent& event)
{
    if (event.originalComponent != this)
        return;

    if (auto* l = list.get())
    {
        auto& selection = l->getSelectedItems();

        // With nothing selected a change message still goes out, so the selection's listeners hear
        // of the background click.
        if (selection.getNumSelected() > 0)
            selection.deselectAll();
        else
            selection.sendChangeMessage();
    }
}

void ListComp::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (event.originalComponent != this)
        return;

    // A list that can only be read is not a List, and a double click on it adds nothing.
    if (auto* l = dynamic_cast<List*> (list.get()))
    {
        auto* history = MorvHistory::findForComponent (this);

        if (history != nullptr)
            history->beginNewTransaction ("add item");

        l->addNewItem (history);
    }
}

bool ListComp::keyPressed (const juce::KeyPress&)
{
    return false;
}
