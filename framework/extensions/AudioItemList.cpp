#include "AudioItemList.h"
#include "AudioItem.h"
#include "MorvHistory.h"

AudioItemList::AudioItemList (ItemMaker maker)
    : itemMaker (std::move (maker))
{
    setItemFactory (this);
}

AudioItemList::~AudioItemList()
{
    masterReference.clear();
}

AudioItem* AudioItemList::createItemFromXml (MorvHistory* history, const juce::XmlElement* element, int xmlMode)
{
    if (! itemMaker)
        return nullptr;

    auto* item = itemMaker();

    if (item == nullptr)
        return nullptr;

    if (element != nullptr)
        item->readXml (*element, xmlMode, history);

    item->setOwnerList (this, -1, history);
    return item;
}

ListItem* AudioItemList::createListItem (int)
{
    return itemMaker ? itemMaker() : nullptr;
}

void AudioItemList::insertItem (ListItem* item, int index)
{
    OwnedList<ListItem>::insertItem (item, index);

    if (auto* audioItem = dynamic_cast<AudioItem*> (item))
        audioItem->attachToList (this);
}

void AudioItemList::writeXml (juce::XmlElement& element, int xmlMode)
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* x = dynamic_cast<XmlAble*> (getItem (i)))
            x->addToParentXml (element, xmlMode);
}
