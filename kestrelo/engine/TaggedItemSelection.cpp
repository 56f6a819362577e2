/*
 * Keeps a selection in two parts: rows that a source turns into items on demand, and an array of
 * items given directly, mirrored by a hash set for quick lookups. Code that changes the array must
 * change the hash set with it. Methods that alter the content finish both parts before they send
 * the change message.
 */
#include "TaggedItemSelection.h"

TaggedItemSelection::TaggedItemSelection() = default;
TaggedItemSelection::~TaggedItemSelection() = default;

//==============================================================================
void TaggedItemSelection::PointerSet::reset (int expectedSize)
{
    // The size stays a power of two because slotOf and the probing mask with size - 1, and it is
    // at least twice the expected count: 20 items give 64 slots.
    size_t capacity = 16;

    while (capacity < (size_t) juce::jmax (0, expectedSize) * 2)
        capacity <<= 1;

    table.assign (capacity, nullptr);
    count = 0;
}

size_t TaggedItemSelection::PointerSet::slotOf (TaggedItem* item) const noexcept
{
    // Fibonacci hashing of the address (its low bits are alignment and say nothing).
    const auto bits = (juce::uint64) reinterpret_cast<juce::pointer_sized_uint> (item) >> 4;
    return (size_t) ((bits * 0x9e3779b97f4a7c15ull) >> 20) & (table.size() - 1);
}

bool TaggedItemSelection::PointerSet::insert (TaggedItem* item)
{
    // Growing before the table passes half full guarantees an empty slot, which is what ends the
    // probe loops. With 16 slots the ninth item triggers it: reset gets 18 and makes 64 slots, and
    // inserting the old pointers again restores count.
    if (table.empty() || (size_t) (count + 1) * 2 > table.size())
    {
        std::vector<TaggedItem*> old;
        old.swap (table);
        reset ((count + 1) * 2);

        for (auto* kept : old)
            if (kept != nullptr)
                insert (kept);
    }

    for (auto slot = slotOf (item);; slot = (slot + 1) & (table.size() - 1))
    {
        if (table[slot] == item)
            return false;

        if (table[slot] == nullptr)
        {
            table[slot] = item;
            ++count;
            return true;
        }
    }
}

bool TaggedItemSelection::PointerSet::contains (TaggedItem* item) const
{
    if (table.empty() || item == nullptr)
        return false;

    for (auto slot = slotOf (item);; slot = (slot + 1) & (table.size() - 1))
    {
        if (table[slot] == item)
            return true;

        if (table[slot] == nullptr)
            return false;
    }
}

//==============================================================================
void TaggedItemSelection::rebuildMembers()
{
    // Blanking one slot of a linearly probed table would cut the chain to entries stored past it,
    // so a removal refills the whole set.
    members.reset (items.size());

    for (auto* item : items)
        members.insert (item);
}

bool TaggedItemSelection::isSelected (TaggedItem* item) const
{
    if (item == nullptr)
        return false;

    if (members.contains (item))
        return true;

    return source != nullptr && ! rows.isEmpty() && rows.contains (source->getRowOfItem (item));
}

TaggedItem* TaggedItemSelection::getSelectedItem (int index) const
{
    if (index < 0)
        return nullptr;

    if (index < rows.size())
    {
        // From the last selected row to the first.
        int remaining = index;

        // With rows 2 to 4 and 8 to 9 selected, index 0 is row 9, index 1 is row 8 and index 2 is
        // row 4; index 5 is the first given item.
        for (int r = rows.getNumRanges(); --r >= 0;)
        {
            const auto range = rows.getRange (r);

            if (remaining < range.getLength())
                return source != nullptr ? source->getItemOfRow (range.getEnd() - 1 - remaining) : nullptr;

            remaining -= range.getLength();
        }

        return nullptr;
    }

    return items[index - rows.size()];
}

void TaggedItemSelection::setRows (const juce::SparseSet<int>& newRows, RowSource& newSource)
{
    if (source == &newSource && rows == newRows && items.isEmpty())
        return;

    // Read before the old content is overwritten, so that going from empty to empty sends no
    // message.
    const bool wasEmpty = getNumSelected() == 0;
    source = &newSource;
    rows = newRows;
    items.clearQuick();
    members.reset (0);

    if (! (wasEmpty && rows.isEmpty()))
        sendChangeMessage();
}

void TaggedItemSelection::addToSelection (TaggedItem* item)
{
    if (item == nullptr)
        return;

    if (source != nullptr)
    {
        if (const int row = source->getRowOfItem (item); row >= 0)
        {
            // An item given through setItems may also have a row here; adding that row too would
            // count it twice.
            if (! rows.contains (row) && ! members.contains (item))
            {
                rows.addRange ({ row, row + 1 });
                sendChangeMessage();
            }

            return;
        }
    }

    if (! isSelected (item) && members.insert (item))
    {
        items.add (item);
        sendChangeMessage();
    }
}

void TaggedItemSelection::deselect (TaggedItem* item)
{
    if (members.contains (item))
    {
        items.removeFirstMatchingValue (item);
        rebuildMembers();
        sendChangeMessage();
    }
    else if (source != nullptr && item != nullptr)
    {
        if (const int row = source->getRowOfItem (item); row >= 0 && rows.contains (row))
        {
            rows.removeRange ({ row, row + 1 });
            sendChangeMessage();
        }
    }
}

void TaggedItemSelection::deselectAll()
{
    if (getNumSelected() == 0)
        return;

    // The source is kept, so addToSelection can still add items as rows afterwards.
    rows.clear();
    items.clearQuick();
    members.reset (0);
    sendChangeMessage();
}

void TaggedItemSelection::setItems (const juce::Array<TaggedItem*>& newItems)
{
    // The same items in the same order (the selection told again): nothing changes.
    if (rows.isEmpty() && newItems == items)
        return;

    const bool hadRows = ! rows.isEmpty();
    rows.clear();

    // The spare array and table are the ones of the selection before last: refilling them
    // needs no new large blocks.
    spareItems.clearQuick();
    spareItems.ensureStorageAllocated (newItems.size());
    spareMembers.reset (newItems.size());

    for (auto* item : newItems)
        if (item != nullptr && spareMembers.insert (item))
            spareItems.add (item);

    // Catches input that differs only by nulls or repeats: A, B, A, null against a held A, B
    // changes nothing.
    if (spareItems == items && ! hadRows)
        return;

    items.swapWith (spareItems);
    members.swapWith (spareMembers);
    sendChangeMessage();
}
