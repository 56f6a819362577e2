/*
 * Swaps in a reloaded set of tags between two synchronous calls to the listeners.
 */
#include "TagCollection.h"

TagCollection::TagCollection() = default;

TagCollection::~TagCollection()
{
    for (auto* l : listeners)
        l->tagsAboutToBeReplaced (*this);
}

void TagCollection::replaceTags (juce::OwnedArray<Tag>& newTags)
{
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->tagsAboutToBeReplaced (*this);

    // After the swap newTags holds the old tags, so clearing it deletes them and leaves the
    // caller's array empty.
    swapWith (newTags);
    newTags.clear (true);

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->tagsReplaced (*this);

    sendChangeMessage();
}

Tag* TagCollection::findTag (int tagId) const
{
    for (auto* t : *this)
        if (t->getId() == tagId)
            return t;

    return nullptr;
}
