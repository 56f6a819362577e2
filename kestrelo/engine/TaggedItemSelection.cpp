#include "TaggedItemSelection.h"

TaggedItemSelection::TaggedItemSelection() = default;
TaggedItemSelection::~TaggedItemSelection() = default;

void TaggedItemSelection::addToSelection (TaggedItem* item)
{
    if (item != nullptr && members.insert (item).second)
    {
        items.add (item);
        sendChangeMessage();
    }
}

void TaggedItemSelection::deselect (TaggedItem* item)
{
    if (members.erase (item) != 0)
    {
        items.removeFirstMatchingValue (item);
        sendChangeMessage();
    }
}

void TaggedItemSelection::deselectAll()
{
    if (items.isEmpty())
        return;

    items.clearQuick();
    members.clear();
    sendChangeMessage();
}

void TaggedItemSelection::setItems (const juce::Array<TaggedItem*>& newItems)
{
    juce::Array<TaggedItem*> ordered;
    std::unordered_set<TaggedItem*> newMembers;
    ordered.ensureStorageAllocated (newItems.size());
    newMembers.reserve ((size_t) newItems.size());

    for (auto* item : newItems)
        if (item != nullptr && newMembers.insert (item).second)
            ordered.add (item);

    if (ordered == items)
        return;

    items.swapWith (ordered);
    members.swap (newMembers);
    sendChangeMessage();
}
