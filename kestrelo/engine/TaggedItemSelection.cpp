#include "TaggedItemSelection.h"

TaggedItemSelection::TaggedItemSelection() = default;
TaggedItemSelection::~TaggedItemSelection() = default;

//==============================================================================
void TaggedItemSelection::PointerSet::reset (int expectedSize)
{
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
    members.reset (items.size());

    for (auto* item : items)
        members.insert (item);
}

void TaggedItemSelection::addToSelection (TaggedItem* item)
{
    if (item != nullptr && members.insert (item))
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
}

void TaggedItemSelection::deselectAll()
{
    if (items.isEmpty())
        return;

    items.clearQuick();
    members.reset (0);
    sendChangeMessage();
}

void TaggedItemSelection::setItems (const juce::Array<TaggedItem*>& newItems)
{
    // The same items in the same order (the selection told again): nothing changes.
    if (newItems == items)
        return;

    // The spare array and table are the ones of the selection before last: refilling them
    // needs no new large blocks.
    spareItems.clearQuick();
    spareItems.ensureStorageAllocated (newItems.size());
    spareMembers.reset (newItems.size());

    for (auto* item : newItems)
        if (item != nullptr && spareMembers.insert (item))
            spareItems.add (item);

    if (spareItems == items)
        return;

    items.swapWith (spareItems);
    members.swapWith (spareMembers);
    sendChangeMessage();
}
