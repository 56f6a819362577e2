/*
 * Keeps a client's weak reference and the item's own record of its clients in step, and stores the
 * reference as XML. Requests from itemNotice and readXml go through setItem, which reaches
 * setItemDirect at once or by way of an undoable action. An item being destroyed takes another
 * path, itemGone, which neither tells the listeners nor runs itemChanged.
 */
#include "AudioItemClient.h"
#include "AudioItem.h"
#include "AudioItemList.h"
#include "MorvHistory.h"

// oldItem is read from the client here, so the action has to be built before the client's item
// changes.
AudioItemClientItemChangeAction::AudioItemClientItemChangeAction (AudioItemClient* c, AudioItem* to)
    : client (c),
      oldItem (c != nullptr ? c->getItem() : nullptr),
      newItem (to)
{
}

bool AudioItemClientItemChangeAction::perform()
{
    auto* c = client.get();

    if (c == nullptr)
        return false;

    // Calls setItemDirect rather than setItem, since performing or undoing a step must not record
    // another one.
    c->setItemDirect (newItem.get());
    return true;
}

bool AudioItemClientItemChangeAction::undo()
{
    auto* c = client.get();

    if (c == nullptr)
        return false;

    c->setItemDirect (oldItem.get());
    return true;
}

//==============================================================================
AudioItemClient::AudioItemClient (AudioItemList* list)
    : itemList (list)
{
}

AudioItemClient::~AudioItemClient()
{
    // Weak references to the client, such as those in recorded actions, answer nullptr from here
    // on, before the item is told.
    masterReference.clear();

    if (auto* i = item.get())
        i->removeClient (this);
}

void AudioItemClient::setItem (AudioItem* newItem, juce::UndoManager* history)
{
    if (newItem == item.get())
        return;

    if (history != nullptr)
        history->perform (new AudioItemClientItemChangeAction (this, newItem));
    else
        setItemDirect (newItem);
}

void AudioItemClient::setItemDirect (AudioItem* newItem)
{
    if (newItem == item.get())
        return;

    if (auto* old = item.get())
        old->removeClient (this);

    item = newItem;

    if (newItem != nullptr)
        newItem->addClient (this);

    itemChanged();

    const auto toTell = listeners;

    // A callback may add or remove listeners: the loop runs over a copy, and a listener removed by
    // an earlier callback is skipped.
    for (auto* l : toTell)
        if (listeners.contains (l))
            l->referencedItemChanged (this, newItem);

    sendChangeMessage();
}

const juce::XmlElement* AudioItemClient::getItemXml (const juce::XmlElement& clientElement)
{
    return clientElement.getFirstChildElement();
}

AudioItem* AudioItemClient::getItem() const
{
    return item.get();
}

AudioItemList* AudioItemClient::getItemList() const
{
    return itemList.get();
}

void AudioItemClient::setItemList (AudioItemList* newList)
{
    itemList = newList;
}

//==============================================================================
void AudioItemClient::itemNotice (AudioItem* noticed, MorvHistory* history)
{
    if (noticed != item.get())
        setItem (noticed, history);
}

void AudioItemClient::itemGone (AudioItem* gone)
{
    if (gone != nullptr && gone != item.get())
        return;

    item = nullptr;
    itemGoneHook();
    refresh();
    sendChangeMessage();
}

//==============================================================================
void AudioItemClient::writeXml (juce::XmlElement& element, int xmlMode)
{
    if (auto* i = item.get())
    {
        // The embedded element has to stay the first child, because getItemXml takes the first
        // child on reading; a derived class adds its own children after this.
        i->addToParentXml (element, xmlMode);
        element.setAttribute ("refid", i->getIdText());
    }
}

void AudioItemClient::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    auto* embedded = getItemXml (element);

    if (xmlMode == 6)
    {
        if (auto* current = item.get())
        {
            if (embedded != nullptr)
                current->readXml (*embedded, 6, history);

            return;
        }
    }

    auto* list = itemList.get();
    AudioItem* found = nullptr;

    if (element.hasAttribute ("refid") && list != nullptr)
    {
        found = list->findItemById (juce::Uuid (element.getStringAttribute ("refid")));

        if (found != nullptr && (xmlMode == 0 || xmlMode == 2))
        {
            setItem (found, history);
            return;
        }
    }

    // In mode 1 this runs even when "refid" was found: an element with both gives a new copy, and
    // the found item is used only if no copy can be made.
    if (embedded != nullptr && list != nullptr)
    {
        if (auto* copy = list->createItem (dynamic_cast<MorvHistory*> (history), embedded, xmlMode))
        {
            copy->createNewId();
            setItem (copy, history);
            return;
        }
    }

    // Without an embedded element (or when the list makes nothing of it) the client refers
    // to the item found by "refid", or to none.
    setItem (found, history);
}
