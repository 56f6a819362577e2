/*
 * An item tells its clients of changes, takes its mute/solo set and playback settings from the
 * owning list, and finds its context editor through the components it listens to. XML is the
 * common form for copies, presets and drop replacements. A move between lists passes through
 * ownerAboutToChange, while the old owner is still set, and then ownerListChanged, which records
 * the new list or, for the trash, releases the resources.
 */
#include "AudioItem.h"
#include "AudioItemList.h"
#include "AudioItemClient.h"
#include "AudioItemComp.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "OnOffParameter.h"
#include "OwnedList.h"
#include "Preset.h"
#include "TaggedItemBase.h"

AudioItem::AudioItem()
    : locked (std::make_unique<OnOffParameter> ("locked", false))
{
    locked->setIconName ("lock");
}

AudioItem::~AudioItem()
{
    // Components this item listens to may outlive it (a row whose item was deleted from the
    // trash): they must not call it any more.
    stopListeningToComponents();

    // The loop runs over a copy, because a client that calls removeClient from itemGone changes
    // clients while the indexes are in use.
    const auto toTell = clients;

    for (int i = toTell.size(); --i >= 0;)
        toTell.getUnchecked (i)->itemGone (this);

    // Weak references are cut only after the clients were told, so they still resolve during
    // itemGone.
    masterReference.clear();
    owningList = nullptr;
    locked.reset();
}

//==============================================================================
void AudioItem::notifyItemListeners (void*)
{
    const auto toTell = clients;

    for (int i = toTell.size(); --i >= 0;)
        toTell.getUnchecked (i)->itemNotice (this, nullptr);
}

AudioItem* AudioItem::createCopy (AudioItemList* target, MorvHistory* history)
{
    juce::XmlElement element (getTagName());
    writeXml (element, 1);

    auto* list = target != nullptr ? target : getOwningList();

    if (list == nullptr)
        return nullptr;

    auto* copy = list->createItem (history, &element, 4);

    if (copy != nullptr)
    {
        // The XML written above carries this item's id, so without a new one two items would share
        // it. An item named Pad yields "Pad copy".
        copy->createNewId();
        copy->setName (copy->getName() + " copy");
    }

    return copy;
}

//==============================================================================
void AudioItem::setStateFlag (bool newState)
{
    // An unchanged value ends here, so the list hears only of real changes; setMarked, by
    // contrast, sends its message every time.
    if ((stateFlag != 0) == newState)
        return;

    stateFlag = newState ? 1 : 0;

    if (auto* list = owningList.get())
        list->itemStateChanged (this, false);
}

void AudioItem::setMarked (bool shouldBeMarked)
{
    marked = shouldBeMarked;
    sendChangeMessage();
}

void AudioItem::addClient (AudioItemClient* client)
{
    clients.addIfNotAlreadyThere (client);
    sendChangeMessage();
}

void AudioItem::removeClient (AudioItemClient* client)
{
    clients.removeAllInstancesOf (client);
    sendChangeMessage();
}

void AudioItem::listenToComponent (juce::Component* component)
{
    if (component == nullptr || listenedComponents.contains (component))
        return;

    component->addComponentListener (this);
    listenedComponents.add (component);
}

void AudioItem::stopListeningToComponent (juce::Component* component)
{
    if (component == nullptr)
        return;

    component->removeComponentListener (this);
    listenedComponents.removeAllInstancesOf (component);
}

void AudioItem::stopListeningToComponents()
{
    // An entry whose component is already gone reads null and is skipped.
    for (auto& c : listenedComponents)
        if (auto* component = c.getComponent())
            component->removeComponentListener (this);

    listenedComponents.clear();
}

void AudioItem::componentBeingDeleted (juce::Component& component)
{
    listenedComponents.removeAllInstancesOf (&component);
}

void AudioItem::attachToList (AudioItemList* list)
{
    // A null list only drops the link: the mute/solo set and the prepared state stay as they were.
    owningList = list;

    if (list != nullptr)
    {
        setMuteSoloSet (&list->getMuteSoloSet());
        prepareToPlay (list->getSampleRate(), list->getBlockSize());
    }
}

void AudioItem::selectInOwningList()
{
    if (auto* list = owningList.get())
        list->getSelectedItems().selectOnly (this);
}

AudioItemList* AudioItem::getOwningList() const
{
    return owningList.get();
}

//==============================================================================
void AudioItem::writeItemAttributes (juce::XmlElement& element)
{
    writeMuteSoloAttributes (element);
    element.setAttribute ("name", getName());
    element.setAttribute ("id", getIdText());
}

void AudioItem::readItemAttributes (const juce::XmlElement& element)
{
    readMuteSoloAttributes (element);
    // The current values serve as defaults, so an element without name or id leaves both
    // unchanged. A stored id is taken over as it stands.
    setName (element.getStringAttribute ("name", getName()));
    setId (juce::Uuid (element.getStringAttribute ("id", getIdText())));
}

void AudioItem::writeXml (juce::XmlElement& element, int)
{
    writeItemAttributes (element);
}

void AudioItem::readXml (const juce::XmlElement& element, int, juce::UndoManager*)
{
    readItemAttributes (element);
    sendChangeMessage();
}

//==============================================================================
void AudioItem::ownerListChanged (List* newOwner)
{
    // For the trash, owningList is left pointing at the list the item came from;
    // ownerAboutToChange relies on it to select the item there on its way back. Another owner that
    // is no AudioItemList, null included, sets the link to null.
    if (newOwner != nullptr && dynamic_cast<TrashList*> (newOwner) != nullptr)
    {
        wasTrashed (nullptr);
        return;
    }

    auto* list = dynamic_cast<AudioItemList*> (newOwner);
    owningList = list;
    notifyItemListeners (list);
}

void AudioItem::wasTrashed (MorvHistory*)
{
    releaseResources();
}

void AudioItem::aboutToBeTrashed (MorvHistory* history)
{
    const auto toTell = clients;

    // Clients can tell this notice by its arguments: notifyItemListeners passes the item and no
    // history, this one the history and no item.
    for (int i = toTell.size(); --i >= 0;)
        toTell.getUnchecked (i)->itemNotice (nullptr, history);
}

bool AudioItem::canBeRemoved()
{
    return ! (locked->getValue() > 0.0);
}

juce::Component* AudioItem::createComponent()
{
    return new AudioItemComp (this);
}

void AudioItem::ownerAboutToChange (List* newOwner, MorvHistory*)
{
    // Leaving the trash is tested first, then entering it; a move between two ordinary lists does
    // neither. The selection is noted at this point because the item has not yet left its old
    // list.
    if (dynamic_cast<TrashList*> (getOwnerList()) != nullptr)
    {
        restoreContextEditor();

        if (selectedWhenTrashed)
            selectInOwningList();
    }
    else if (dynamic_cast<TrashList*> (newOwner) != nullptr)
    {
        selectedWhenTrashed = isSelectedInList();
        leaveContextEditor();
    }
}

//==============================================================================
bool AudioItem::isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload)
{
    return payload != nullptr && payload->hasItemOfType (getTagName());
}

void AudioItem::itemDropped (int, int, GrandelTreeItemDragAndDropComponent* payload)
{
    // Everything that could refuse the replacement is checked before anything changes, and
    // the new item is made through the same history as the removal: undoing the transaction
    // takes the new item out and brings this one back.
    if (payload == nullptr)
        return;

    auto* history = payload->getDropHistory();
    auto* list = getOwningList();

    if (history == nullptr || list == nullptr || ! canBeRemoved())
        return;

    auto element = payload->findItemXmlOfType (getTagName());

    if (element == nullptr)
        return;

    history->beginNewTransaction ("replace " + getName());

    // The new item is made before the removal, so that this one stays in place when the list makes
    // none.
    if (list->createItem (history, element.get(), 0) == nullptr)
        return;

    moveToTrash (history);
}

bool AudioItem::canHandleItem (TaggedItemBase* item)
{
    return item != nullptr && item->getType() == getTypeName();
}

std::unique_ptr<Preset> AudioItem::createPreset (PresetListBase*, int xmlMode)
{
    // createXml supplies the element the preset is built from. writeXml then writes again in the
    // asked mode, and setAttribute replaces the values of attributes already there.
    auto fresh = createXml();
    auto preset = std::make_unique<Preset> (*fresh);
    fresh.reset();
    writeXml (*preset, xmlMode);
    return preset;
}

//==============================================================================
void AudioItem::mouseDown (const juce::MouseEvent& event)
{
    attachToContextEditorAbove (event.originalComponent);
}

void AudioItem::componentParentHierarchyChanged (juce::Component& component)
{
    // After a change of parents the component may sit under a different context editor, so the
    // attachment is looked up anew.
    reattachToContextEditorAbove (&component);
}
