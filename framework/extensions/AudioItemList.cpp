/*
 * Makes, stores, prepares and restores audio items, and presents them to menus, list boxes and
 * drag and drop. Creation from XML, from the menu, from a dropped preset or by addNewItem meets in
 * createItem, which leaves it to the derived makeItem to build the object. Joining and leaving run
 * through insertItem and removeItem, which hold the lock and keep the mute/solo set and the
 * selection in line with the contents.
 */
#include "AudioItemList.h"
#include "AudioItem.h"
#include "DialogService.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "TaggedItemBase.h"
#include "TarrowLook.h"

AudioItemList::AudioItemList (bool shouldRequireItem)
    : requiresItem (shouldRequireItem),
      muteSoloSet (std::make_unique<MuteSoloSet>())
{
    setItemFactory (this);
    muteSoloSet->addListener (this);
}

AudioItemList::~AudioItemList()
{
    // The derived parts are gone already: nothing may reach the list's pure hooks any more.
    muteSoloSet->removeListener (this);
    // A menu answer that arrives later then finds no list, and chooseItem's callback hands back
    // the current item.
    masterReference.clear();
}

//==============================================================================
AudioItem* AudioItemList::createItem (MorvHistory* history, const juce::XmlElement* element, int xmlMode)
{
    auto* item = makeItem (element);

    if (item == nullptr)
        return nullptr;

    // The item reads its element before it joins, so it enters the list with its stored state
    // already in place.
    if (element != nullptr)
        item->readXml (*element, xmlMode, history);

    item->setOwnerList (this, -1, history);
    return item;
}

void AudioItemList::selectItem (AudioItem* item)
{
    if (item != nullptr)
        getSelectedItems().selectOnly (item);
}

bool AudioItemList::canCreateItemFrom (const juce::XmlElement& child)
{
    return ! child.hasTagName ("selecteditems");
}

juce::String AudioItemList::getItemTypeName()
{
    return AudioItem::getStaticTypeName();
}

// Yields nullptr for an entry that is a ListItem but not an AudioItem, which is why the loops here
// test the result.
AudioItem* AudioItemList::getAudioItem (int index)
{
    return dynamic_cast<AudioItem*> (getItem (index));
}

// With three items the entries get ids 5, 4 and 3, followed by 2 and 1. Id 0 stays free because
// JUCE reports a dismissed menu as 0. chooseItem decodes these numbers, so both must change
// together.
juce::PopupMenu AudioItemList::createItemMenu (AudioItem* current)
{
    juce::PopupMenu menu;

    for (int i = getNumItems(); --i >= 0;)
        if (auto* item = getAudioItem (i))
            menu.addItem (i + 3, item->getName(), true, item == current);

    if (! requiresItem)
        menu.addItem (2, "none", true, current == nullptr);

    menu.addSeparator();
    menu.addItem (1, "new");
    return menu;
}

void AudioItemList::chooseItem (AudioItem* current, std::function<void (AudioItem*)> onChosen)
{
    // The answer comes later: the list, the current item and the offered items may all be
    // gone by then, so each is held weakly and an item is taken by what was offered, not by
    // its index at answer time.
    juce::Array<juce::WeakReference<AudioItem>> offered;

    // Null entries are kept, so that position and menu id stay matched: id 4 is offered[1],
    // whatever has happened to the list since.
    for (int i = 0; i < getNumItems(); ++i)
        offered.add (getAudioItem (i));

    juce::WeakReference<AudioItemList> self (this);
    juce::WeakReference<AudioItem> currentItem (current);

    DialogService::getCurrent().showMenu (createItemMenu (current), juce::PopupMenu::Options(),
        [self, currentItem, offered, onChosen] (int result)
        {
            // Starts as the answer for the cases not handled below: a dismissed menu, a list that
            // has gone, or an offered item deleted meanwhile.
            AudioItem* chosen = currentItem.get();

            if (auto* list = self.get())
            {
                if (result == 1)
                    chosen = list->createItem (nullptr, nullptr, 0);
                else if (result == 2)
                    chosen = nullptr;
                else if (result >= 3 && result - 3 < offered.size())
                    if (auto* item = offered.getReference (result - 3).get())
                        chosen = item;
            }

            if (onChosen != nullptr)
                onChosen (chosen);
        });
}

AudioItem* AudioItemList::getFirstSelectedItem()
{
    auto& selected = getSelectedItems();

    for (int i = 0; i < selected.getNumSelected(); ++i)
        if (auto* item = dynamic_cast<AudioItem*> (selected.getSelectedItem (i)))
            return item;

    return nullptr;
}

// Should two items share an id, the one with the higher index is found.
AudioItem* AudioItemList::findItemById (const juce::Uuid& wanted)
{
    for (int i = getNumItems(); --i >= 0;)
        if (auto* item = getAudioItem (i))
            if (item->getId() == wanted)
                return item;

    return nullptr;
}

AudioItem* AudioItemList::getDefaultItem()
{
    return requiresItem ? getAudioItem (0) : nullptr;
}

AudioItem* AudioItemList::makeNewItem()
{
    return makeItem (nullptr);
}

void AudioItemList::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Kept for items that join later, which are prepared with these values when they are attached.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    for (int i = getNumItems(); --i >= 0;)
        if (auto* item = getAudioItem (i))
            item->prepareToPlay (newSampleRate, newBlockSize);
}

void AudioItemList::releaseResources()
{
    for (int i = getNumItems(); --i >= 0;)
        if (auto* item = getAudioItem (i))
            item->releaseResources();
}

//==============================================================================
void AudioItemList::setSoloedAll (bool shouldBeSoloed)
{
    // A copy of the selection, so the loop is undisturbed if setting a flag changes what is
    // selected.
    const auto selected = getSelectedItems().getItemArray();

    for (int i = selected.size(); --i >= 0;)
        if (auto* item = dynamic_cast<AudioItem*> (selected.getUnchecked (i)))
            item->setSoloed (shouldBeSoloed);
}

void AudioItemList::setMutedAll (bool shouldBeMuted)
{
    const auto selected = getSelectedItems().getItemArray();

    for (int i = selected.size(); --i >= 0;)
        if (auto* item = dynamic_cast<AudioItem*> (selected.getUnchecked (i)))
            item->setMuted (shouldBeMuted);
}

// With a required item, a list of one refuses (1 > 1 is false), while a list of two can agree.
// removeItem does not ask this itself, so a caller that must respect the rule checks first.
bool AudioItemList::canBeRemoved (ListItem* item)
{
    return item != nullptr
        && indexOf (item) >= 0
        && item->canBeRemoved()
        && getNumItems() > (requiresItem ? 1 : 0);
}

//==============================================================================
ListItem* AudioItemList::createListItem (int)
{
    return makeNewItem();
}

ListItem* AudioItemList::addNewItem (MorvHistory* history)
{
    // Only a transaction that this attempt opened is rolled back when nothing is made (a
    // derived createItem may record steps and still fail). UndoManager::undoCurrentTransaction-
    // Only alone would undo the user's previous step whenever no transaction had been begun
    // for this one.
    const bool transactionPending = history != nullptr && history->getNumActionsInCurrentTransaction() == 0;

    auto* item = createItem (history, nullptr, 0);

    if (item == nullptr)
    {
        // If the open transaction already held two steps, transactionPending is false and a failed
        // attempt leaves that transaction alone.
        if (transactionPending && history->getNumActionsInCurrentTransaction() > 0)
            history->undoCurrentTransactionOnly();

        return nullptr;
    }

    item->initialiseNewItem();
    selectItem (item);
    return item;
}

void AudioItemList::insertItem (ListItem* item, int index)
{
    const juce::ScopedLock sl (getLock());

    // Attached before the base class inserts it, so the item has its mute/solo set and playback
    // settings by the time it is part of the list.
    if (auto* audioItem = dynamic_cast<AudioItem*> (item))
        audioItem->attachToList (this);

    OwnedList<ListItem>::insertItem (item, index);
}

void AudioItemList::removeItem (ListItem* item)
{
    const juce::ScopedLock sl (getLock());

    // Removal comes first, so itemStateChanged finds a list that no longer holds the item. The
    // item itself has to survive this call, as it is used below and not deleted here.
    OwnedList<ListItem>::removeItem (item);

    if (auto* audioItem = dynamic_cast<AudioItem*> (item))
    {
        // An item that already belongs to another set keeps it.
        if (audioItem->getMuteSoloSet() == muteSoloSet.get())
            audioItem->setMuteSoloSet (nullptr);

        itemStateChanged (audioItem, true);
    }

    getSelectedItems().deselect (item);
}

//==============================================================================
void AudioItemList::writeXml (juce::XmlElement& element, int xmlMode)
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* x = dynamic_cast<XmlAble*> (getItem (i)))
            x->addToParentXml (element, xmlMode);
}

void AudioItemList::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* undoManager)
{
    // An undo manager that is not a MorvHistory becomes nullptr here, and the replacement is then
    // not recorded.
    auto* history = dynamic_cast<MorvHistory*> (undoManager);

    clear (history);

    for (auto* child : element.getChildIterator())
        if (canCreateItemFrom (*child))
            createItem (history, child, xmlMode);

    auto& selected = getSelectedItems();
    selected.deselectAll();

    // Each value is a list position, so this has to wait until the items exist: 2 selects the
    // third item, and an entry without a value selects the first.
    if (auto* entries = element.getChildByName ("selecteditems"))
        if (xmlMode == 0)
            for (auto* entry : entries->getChildIterator())
                if (auto* item = getAudioItem (entry->getIntAttribute ("value", 0)))
                    selected.addToSelection (item);

    muteSoloSet->update();
    sendChangeMessage();
}

//==============================================================================
bool AudioItemList::isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload)
{
    return payload != nullptr && payload->hasItemOfType (getItemTypeName());
}

void AudioItemList::itemDropped (int, int, GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return;

    // Every dragged preset of the item type, last first, each its own step; a file that is
    // not XML is skipped.
    const auto dragged = payload->handTaggedItemsTo (this);

    for (int i = dragged.size(); --i >= 0;)
        if (auto* tagged = dragged.getUnchecked (i); tagged != nullptr && tagged->getType() == getItemTypeName())
            if (auto root = juce::XmlDocument::parse (tagged->getFile()))
                loadPreset (*root, payload->getDropHistory());
}

void AudioItemList::loadPreset (const juce::XmlElement& root, MorvHistory* dropHistory)
{
    if (dropHistory != nullptr)
        dropHistory->beginNewTransaction ("load preset");

    createItem (dropHistory, &root, 1);
}

bool AudioItemList::canHandleItem (TaggedItemBase* item)
{
    return item != nullptr && item->getType() == getItemTypeName();
}

//==============================================================================
void AudioItemList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    auto* item = getAudioItem (row);

    if (item == nullptr)
        return;

    auto* look = TarrowLook::getInstance();

    if (selected)
    {
        g.setColour (look->accentColour);
        g.fillRect (0, 0, width, height);
    }

    g.setColour (look->whiteColour);
    // Rows count from 0, so a first item named Kick shows as "0 Kick".
    g.drawText (juce::String (row) + " " + item->getName(), 0, 0, width, height,
                juce::Justification::centredLeft, true);
}

juce::Component* AudioItemList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* item = getAudioItem (row);

    if (item == nullptr)
        return existing;

    // The list box hands over the old component and takes ownership of the returned one, so
    // without this delete each refresh would leak a component.
    delete existing;
    return item->createComponent();
}

void AudioItemList::selectedRowsChanged (int lastRowSelected)
{
    if (auto* item = getAudioItem (lastRowSelected))
        selectItem (item);
}
