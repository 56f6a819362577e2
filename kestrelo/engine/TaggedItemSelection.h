#pragma once

#include <JuceHeader.h>
#include <vector>

class TaggedItem;

/** The items of the selected result rows: an ordered set that sends a change message
    whenever its content changes.

    The result set keeps it as the rows it selects (setRows): their items are made only when
    somebody asks for one of them, so selecting all of a large set costs no item per row.
    Items can also be given one by one or as an array.

    Membership is kept in a hash set beside the ordered array, so selecting all of a large
    result set costs time in proportion to its size (juce::SelectedItemSet looks items up
    one by one in its array, which makes filling it quadratic). The hash set is one flat
    table without an allocation per item, so refilling it with 100,000 items takes well
    under a millisecond.
*/
class TaggedItemSelection : public juce::ChangeBroadcaster
{
public:
    TaggedItemSelection();
    ~TaggedItemSelection() override;

    /** The rows of a result set, for a selection kept as rows. */
    class RowSource
    {
    public:
        virtual ~RowSource() = default;

        /** The item of the row (made when it has none yet), or nullptr. */
        virtual TaggedItem* getItemOfRow (int row) = 0;

        /** The row of the item, or -1. */
        virtual int getRowOfItem (TaggedItem* item) = 0;
    };

    /** True when the item is selected. */
    bool isSelected (TaggedItem* item) const;

    int getNumSelected() const noexcept                  { return rows.size() + items.size(); }

    /** The item at index, or nullptr: the selected rows' items from the last row to the
        first, then the items given one by one. */
    TaggedItem* getSelectedItem (int index) const;

    /** The selected rows (of the row source given to setRows). */
    const juce::SparseSet<int>& getRows() const noexcept { return rows; }

    /** The items given by item rather than by row, in the order given. */
    const juce::Array<TaggedItem*>& getGivenItems() const noexcept  { return items; }

    /** Makes the set hold exactly the items of these rows of the source (an item is made
        only when asked for), sending one change message when the content changes. */
    void setRows (const juce::SparseSet<int>& newRows, RowSource& source);

    /** Adds an item at the end unless it is selected already (sending the change message);
        an item of the row source is added as its row. */
    void addToSelection (TaggedItem* item);

    /** Removes an item (sending the change message when it was selected). */
    void deselect (TaggedItem* item);

    /** Empties the set (sending the change message when it had items). */
    void deselectAll();

    /** Makes the set hold exactly the given items in their order (an item given twice is
        taken once) and no rows, sending one change message when the content changes. */
    void setItems (const juce::Array<TaggedItem*>& newItems);

private:
    /** A set of pointers in one open-addressed table (linear probing, at most half full). */
    class PointerSet
    {
    public:
        /** Empties the set and makes room for that many pointers. */
        void reset (int expectedSize);
        /** Adds the pointer; false when it was there already. */
        bool insert (TaggedItem* item);
        bool contains (TaggedItem* item) const;
        int size() const noexcept                        { return count; }
        void swapWith (PointerSet& other) noexcept       { table.swap (other.table); std::swap (count, other.count); }

    private:
        size_t slotOf (TaggedItem* item) const noexcept;
        std::vector<TaggedItem*> table;
        int count = 0;
    };

    void rebuildMembers();

    juce::SparseSet<int> rows;
    RowSource* source = nullptr;
    juce::Array<TaggedItem*> items;
    PointerSet members;
    juce::Array<TaggedItem*> spareItems;   // setItems refills these, then swaps them in
    PointerSet spareMembers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaggedItemSelection)
};
