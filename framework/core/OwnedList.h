#pragma once

#include "List.h"

/** A list that owns its items (deleting the remaining ones, last to first, when it is
    destroyed) and serves as a juce::ListBoxModel with one row per item.

    Removing an item never deletes it: the item changes owner. Listeners hear every insert
    and remove synchronously, last registered first; each also sends one (asynchronous)
    change message.

    The only instantiation is OwnedList<ListItem>.
*/
template <class ItemType>
class OwnedList : public virtual List,
                  public juce::ListBoxModel
{
public:
    /** Told synchronously about every insert and remove. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** After an insert request (also when the item was already in the list). */
        virtual void itemAdded (List* list, ListItem* item) = 0;

        /** After a remove request. */
        virtual void itemRemoved (List* list, ListItem* item) = 0;
    };

    OwnedList() = default;
    ~OwnedList() override;

    //==============================================================================
    ListItem* getItem (int index) override;
    int getNumItems() override                            { return items.size(); }
    int indexOf (ListItem* item) override;

    void insertItem (ListItem* item, int index) override;
    void removeItem (ListItem* item) override;

    //==============================================================================
    int getNumRows() override                             { return getNumItems(); }

    /** Fills a selected row red and draws a black line along the row's bottom pixel row. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                           bool rowIsSelected) override;

    //==============================================================================
    /** Registers a listener (not owned); a listener already registered is not added again. */
    void addListener (Listener* listener)                 { listeners.addIfNotAlreadyThere (listener); }

    /** Unregisters a listener. */
    void removeListener (Listener* listener)              { listeners.removeFirstMatchingValue (listener); }

    /** Deletes every item, last to first, without telling the listeners or sending a change
        message. */
    void deleteAllItemsSilently()                         { items.clear (true); }

private:
    juce::OwnedArray<ItemType> items;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (OwnedList)
};

extern template class OwnedList<ListItem>;

//==============================================================================
/** The list inside each undo history that keeps removed items alive until the history is
    cleared. Being a TrashList is what marks a list as the trash. */
class TrashList : public OwnedList<ListItem>
{
public:
    TrashList() = default;
    ~TrashList() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrashList)
};
