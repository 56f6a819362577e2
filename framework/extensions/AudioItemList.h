#pragma once

#include "OwnedList.h"
#include "XmlAble.h"
#include <functional>

class AudioItem;
class MuteSoloSet;
class MorvHistory;

/** A list of AudioItems with an item maker, a mute/solo set and the rate and block size its
    items are prepared with. Items that join the list are attached to it
    (AudioItem::attachToList). The list's element holds the elements of its items in list
    order. */
class AudioItemList : public OwnedList<ListItem>,
                      public virtual XmlAble,
                      public ListItemFactory
{
    MORV_XMLABLE_TYPE ("AudioItemList")

public:
    /** Makes a new item, owned by the caller, or nullptr. */
    using ItemMaker = std::function<AudioItem*()>;

    explicit AudioItemList (ItemMaker maker = {});
    ~AudioItemList() override;

    void setItemMaker (ItemMaker maker)                  { itemMaker = std::move (maker); }

    /** Makes an item, lets it read element (when given) with the mode and history, and appends
        it through the history. Answers the item (owned by the list), or nullptr. */
    virtual AudioItem* createItemFromXml (MorvHistory* history, const juce::XmlElement* element, int xmlMode);

    /** A new item from the maker, not yet in the list (for List::addNewItem). */
    ListItem* createListItem (int itemType) override;

    /** Called when an item's state flag changes; does nothing here. */
    virtual void itemStateChanged (AudioItem* item)      { juce::ignoreUnused (item); }

    MuteSoloSet* getMuteSoloSet() const noexcept         { return muteSoloSet; }
    void setMuteSoloSet (MuteSoloSet* set) noexcept      { muteSoloSet = set; }

    double getSampleRate() const noexcept                { return sampleRate; }
    int getBlockSize() const noexcept                    { return blockSize; }

    /** Stores the rate and block size that joining items are prepared with. */
    void setPlayConfig (double newSampleRate, int newBlockSize) noexcept
    {
        sampleRate = newSampleRate;
        blockSize = newBlockSize;
    }

    void insertItem (ListItem* item, int index) override;
    void writeXml (juce::XmlElement& element, int xmlMode) override;

private:
    ItemMaker itemMaker;
    MuteSoloSet* muteSoloSet = nullptr;
    double sampleRate = 0.0;
    int blockSize = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItemList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemList)
};
