#pragma once

#include <JuceHeader.h>
#include <vector>

class TaggedItem;

/** The items of the selected result rows: an ordered set that sends a change message
    whenever its content changes.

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

    /** True when the item is selected. */
    bool isSelected (TaggedItem* item) const             { return members.contains (item); }

    int getNumSelected() const noexcept                  { return items.size(); }

    /** The item at index, or nullptr. */
    TaggedItem* getSelectedItem (int index) const        { return items[index]; }

    const juce::Array<TaggedItem*>& getItemArray() const noexcept  { return items; }

    /** Adds an item at the end unless it is selected already (sending the change message). */
    void addToSelection (TaggedItem* item);

    /** Removes an item (sending the change message when it was selected). */
    void deselect (TaggedItem* item);

    /** Empties the set (sending the change message when it had items). */
    void deselectAll();

    /** Makes the set hold exactly the given items in their order (an item given twice is
        taken once), sending one change message when the content changes. */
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

    juce::Array<TaggedItem*> items;
    PointerSet members;
    juce::Array<TaggedItem*> spareItems;   // setItems refills these, then swaps them in
    PointerSet spareMembers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaggedItemSelection)
};
