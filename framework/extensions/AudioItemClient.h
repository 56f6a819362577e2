#pragma once

#include "XmlAble.h"

class AudioItem;
class AudioItemList;
class MorvHistory;

/** A persisted reference to one item of an AudioItemList.

    The client holds its item and its list weakly: the reference survives neither the item's
    deletion nor the list's. Changing the item through a history is an undoable step; undo
    brings back the previous item when it still exists, and none when it has gone.

    The client's element carries "refid" (the item's id) and the item's own element inside
    it, so that a copy of the item can be made where the referred item does not exist.
    Reading resolves the reference by mode:
    - mode 6 while an item is referred to: the item re-reads its embedded element;
    - modes 0 and 2: the item of the list with that "refid", when there is one;
    - otherwise (mode 1, or no such item): a copy made from the embedded element, with a new
      id; without an embedded element, the item with that "refid" or none.

    Message thread only.
*/
class AudioItemClient : public virtual XmlAble,
                        public virtual juce::ChangeBroadcaster
{
    MORV_XMLABLE_TYPE ("AudioItemClient")

public:
    /** Told, in the order registered, after the client refers to another item. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void referencedItemChanged (AudioItemClient* client, AudioItem* newItem) = 0;
    };

    /** A client that looks up and makes its items in itemList (held weakly). */
    explicit AudioItemClient (AudioItemList* itemList = nullptr);
    ~AudioItemClient() override;

    //==============================================================================
    /** Refers to newItem: with a history as an undoable step of its current transaction,
        without one at once. Nothing when newItem is the current item. */
    virtual void setItem (AudioItem* newItem, juce::UndoManager* history);

    /** The change itself: leaves the old item's clients, joins the new item's, runs
        itemChanged, tells the listeners and sends a change message. */
    virtual void setItemDirect (AudioItem* newItem);

    /** Runs after every change of the referred item; empty here. */
    virtual void itemChanged()                           {}

    /** The first child element of the client's element (the embedded copy of the item), or
        nullptr. */
    virtual const juce::XmlElement* getItemXml (const juce::XmlElement& clientElement);

    //==============================================================================
    /** The referred item, or nullptr. */
    AudioItem* getItem() const;

    /** The list in which items are looked up and made, or nullptr. */
    AudioItemList* getItemList() const;
    void setItemList (AudioItemList* newList);

    void addListener (Listener* l)                       { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l)                    { listeners.removeFirstMatchingValue (l); }

    //==============================================================================
    /** The notice of an item this client listens to: when item differs from the referred
        one, refers to it instead (setItem with the history). An item that goes to the trash
        sends (nullptr, its history), so undoing the removal also restores the reference. */
    virtual void itemNotice (AudioItem* item, MorvHistory* history);

    /** Called by the referred item while it is destroyed: drops the reference, runs
        itemGoneHook and refresh, and sends a change message. */
    void itemGone (AudioItem* item);

    /** Runs after the referred item has gone. */
    virtual void itemGoneHook()                          {}

    /** Brings the client up to date with its item. */
    virtual void refresh()                               {}

    //==============================================================================
    /** With an item: the item's element inside the client's, and "refid". Without: nothing. */
    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

private:
    juce::Array<Listener*> listeners;
    juce::WeakReference<AudioItemList> itemList;
    juce::WeakReference<AudioItem> item;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItemClient)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemClient)
};

//==============================================================================
/** The undoable change of a client's item. Client and items are held weakly: an item that
    has gone meanwhile is restored as none; a client that has gone makes the step fail. */
class AudioItemClientItemChangeAction : public juce::UndoableAction
{
public:
    /** The change of client's item (its current one) to newItem. */
    AudioItemClientItemChangeAction (AudioItemClient* client, AudioItem* newItem);

    bool perform() override;
    bool undo() override;

private:
    juce::WeakReference<AudioItemClient> client;
    juce::WeakReference<AudioItem> oldItem, newItem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemClientItemChangeAction)
};
