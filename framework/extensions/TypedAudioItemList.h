#pragma once

#include "AudioItemList.h"
#include "AudioItem.h"

/** An item list that keeps, among its items of type T, the ones that are active: their
    state flag is set and the list's mute/solo set found them audible. Code that renders or
    evaluates the list walks only the active items, holding the list's lock (getLock) while
    it does; every change of the active items is made under that lock and followed by a
    change message on the list.

    The derived class enters the list's items of type T, in list order, into the typed items
    (setTypedItems or collectTypedItems), for instance after each insert and remove.

    T must derive from AudioItem.
*/
template <class T>
class TypedAudioItemList : public AudioItemList
{
public:
    using AudioItemList::AudioItemList;

    /** The list's items of type T, in list order. */
    const juce::Array<T*>& getTypedItems() const noexcept     { return typedItems; }

    /** The active items, in typed-item order. Read them under getLock(). */
    const juce::Array<T*>& getActiveItems() const noexcept    { return activeItems; }

    /** The active items become the typed items that are in audible and whose state flag is
        set. */
    void audibleItemsChanged (const juce::Array<MuteSoloItem*>& audible) override
    {
        juce::Array<T*> next;

        for (auto* t : typedItems)
            if (audible.contains (static_cast<MuteSoloItem*> (t)) && t->getStateFlag())
                next.add (t);

        setActiveItems (next);
    }

    /** The item leaves the active items when its state flag is clear, it is not audible or it
        is leaving the list; otherwise it joins them (at its place among the typed items). */
    void itemStateChanged (AudioItem* item, bool leaving) override
    {
        auto* typed = dynamic_cast<T*> (item);

        if (typed == nullptr)
            return;

        auto next = activeItems;

        if (leaving || ! item->getStateFlag() || ! item->isAudible())
            next.removeAllInstancesOf (typed);
        else if (! next.contains (typed))
            next.insert (activeIndexFor (typed), typed);

        setActiveItems (next);
    }

protected:
    /** Replaces the typed items and brings the active items up to date with the members'
        audible flags of the last update. */
    void setTypedItems (const juce::Array<T*>& newTypedItems)
    {
        juce::Array<T*> next;

        for (auto* t : newTypedItems)
            if (t->isAudible() && t->getStateFlag() && t->getMuteSoloSet() == &getMuteSoloSet())
                next.add (t);

        auto typed = newTypedItems;

        {
            const juce::ScopedLock sl (getLock());
            typedItems.swapWith (typed);
            activeItems.swapWith (next);
        }

        sendChangeMessage();
    }

    /** Enters every item of type T, in list order, as the typed items. */
    void collectTypedItems()
    {
        juce::Array<T*> found;

        for (int i = 0; i < getNumItems(); ++i)
            if (auto* t = dynamic_cast<T*> (getItem (i)))
                found.add (t);

        setTypedItems (found);
    }

private:
    /** Hands the new active items over under the list lock (a swap: no allocation, no
        freeing while a renderer waits; the old array is freed afterwards), then sends a change
        message. Only the message thread writes the active items, so it may read them
        unlocked. */
    void setActiveItems (juce::Array<T*>& next)
    {
        {
            const juce::ScopedLock sl (getLock());
            activeItems.swapWith (next);
        }

        sendChangeMessage();
    }

    /** Where t goes among the active items so that they keep the typed items' order (the end
        for an item that is not a typed item). */
    int activeIndexFor (T* t) const
    {
        const int rank = typedItems.indexOf (t);

        if (rank < 0)
            return activeItems.size();

        for (int i = 0; i < activeItems.size(); ++i)
            if (typedItems.indexOf (activeItems.getUnchecked (i)) > rank)
                return i;

        return activeItems.size();
    }

    juce::Array<T*> typedItems;
    juce::Array<T*> activeItems;
};
