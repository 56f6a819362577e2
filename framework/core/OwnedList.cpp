/*
 * Stores the items and reports inserts and removes to the listeners, then by change message; the
 * listener loops run backwards over the live array so that a callback may unregister itself or
 * others.
 */
#include "OwnedList.h"

template <class ItemType>
OwnedList<ItemType>::~OwnedList()
{
    // Delete the items while the whole list is still alive: their destructors look at it.
    items.clear (true);
}

template <class ItemType>
ListItem* OwnedList<ItemType>::getItem (int index)
{
    return juce::isPositiveAndBelow (index, items.size()) ? items.getUnchecked (index) : nullptr;
}

template <class ItemType>
int OwnedList<ItemType>::indexOf (ListItem* item)
{
    return items.indexOf (item);
}

template <class ItemType>
void OwnedList<ItemType>::insertItem (ListItem* item, int index)
{
    // A second entry for the same item would be deleted twice by the destructor. A negative index
    // appends.
    if (item != nullptr && ! items.contains (item))
        items.insert (index, item);

    for (int i = listeners.size(); --i >= 0;)
    {
        if (auto* l = listeners[i])
            l->itemAdded (this, item);

        // If 5 listeners shrink to 2 during the call at index 4, i becomes 2 and the next step
        // reads index 1.
        i = juce::jmin (i, listeners.size());
    }

    sendChangeMessage();
}

template <class ItemType>
void OwnedList<ItemType>::removeItem (ListItem* item)
{
    // The false keeps the object alive: only its slot in the array goes.
    if (item != nullptr)
        items.removeObject (item, false);

    for (int i = listeners.size(); --i >= 0;)
    {
        if (auto* l = listeners[i])
            l->itemRemoved (this, item);

        i = juce::jmin (i, listeners.size());
    }

    sendChangeMessage();
}

template <class ItemType>
void OwnedList<ItemType>::paintListBoxItem (int, juce::Graphics& g, int width, int height,
                                            bool rowIsSelected)
{
    if (rowIsSelected)
    {
        g.setColour (juce::Colour (0xffff0000));
        g.fillRect (0, 0, width, height);
    }

    if (width > 0)
    {
        g.setColour (juce::Colour (0xff000000));
        g.drawHorizontalLine (height - 1, 0.0f, (float) width);
    }
}

template class OwnedList<ListItem>;
