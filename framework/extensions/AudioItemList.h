#pragma once

#include "OwnedList.h"
#include "XmlAble.h"
#include "ObjectInterfaces.h"
#include "MuteSoloSet.h"
#include <functional>

class AudioItem;
class MorvHistory;

/** An owned, persisted and selectable list of AudioItems with a mute/solo set of its own.

    Every item that joins the list is attached to it (AudioItem::attachToList): it holds the
    list weakly, becomes a member of the list's mute/solo set and is prepared with the list's
    sample rate and block size; leaving the list takes it out of the set and the selection.

    The list is also a list-box model (one row per item, the item's own row component), a
    drop target for preset files of its item type, and the maker of the item menu through
    which a reference chooses its item. The list's element holds the elements of its items in
    list order; a "selecteditems" child is read (never written) to restore the selection.

    Derived classes make the items (makeItem) and follow the items' state flags and
    audibility (itemStateChanged, audibleItemsChanged). Everything runs on the message thread;
    insertItem and removeItem hold the list's lock.
*/
class AudioItemList : public OwnedList<ListItem>,
                      public virtual XmlAble,
                      public ListItemFactory,
                      public TaggedItemHandler,
                      public virtual PresetListListener,
                      public MuteSoloSet::Listener
{
    MORV_XMLABLE_TYPE ("AudioItemList")

public:
    /** An empty list; requiresItem says whether the list must keep at least one item (it
        then offers no "none" in its menu and answers its first item as the default). */
    explicit AudioItemList (bool requiresItem = false);
    ~AudioItemList() override;

    //==============================================================================
    /** Makes an item (makeItem), lets it read element (when given) with the mode and
        history, and appends it through the history (undoable when one is given). Answers
        the item, now owned by the list, or nullptr when none was made. */
    virtual AudioItem* createItem (MorvHistory* history, const juce::XmlElement* element, int xmlMode);

    /** A new item of the list's type, owned by the caller, or nullptr. */
    virtual AudioItem* makeItem (const juce::XmlElement* element) = 0;

    /** Makes item the only selected item. */
    virtual void selectItem (AudioItem* item);

    /** True for every child element of the list's element that describes an item (all but
        "selecteditems"). */
    virtual bool canCreateItemFrom (const juce::XmlElement& child);

    /** Called by an item whose state flag changed (leaving false), and when an item leaves. */
    virtual void itemStateChanged (AudioItem* item, bool leaving) = 0;

    /** The type name of the items: dropped presets of this type are loaded. */
    virtual juce::String getItemTypeName();

    /** Shows the item menu (createItemMenu) through the dialog service and later hands the
        choice to onChosen: "new" makes and appends an item (no undo step), "none" answers
        nullptr, an item answers that item, and a dismissed menu (or a chosen item that has
        gone meanwhile) answers current. */
    virtual void chooseItem (AudioItem* current, std::function<void (AudioItem*)> onChosen);

    /** The first item of the selection, or nullptr. */
    virtual AudioItem* getFirstSelectedItem();

    /** The item with that id (searched from the last item), or nullptr. */
    virtual AudioItem* findItemById (const juce::Uuid& id);

    /** The first item when the list requires one, else nullptr. */
    virtual AudioItem* getDefaultItem();

    /** makeItem without an element. */
    virtual AudioItem* makeNewItem();

    /** Stores the rate and block size, then prepares every item with them (last first). */
    virtual void prepareToPlay (double newSampleRate, int newBlockSize);

    /** Releases every item's resources (last first). */
    virtual void releaseResources();

    //==============================================================================
    /** The item menu: one entry per item, last item first (id = index + 3, ticked when it is
        current), then "none" (id 2) unless the list requires an item, a separator and
        "new" (id 1). */
    juce::PopupMenu createItemMenu (AudioItem* current);

    /** Sets the solo flag of every selected item, last selected first. */
    void setSoloedAll (bool shouldBeSoloed);

    /** Sets the mute flag of every selected item, last selected first. */
    void setMutedAll (bool shouldBeMuted);

    /** Whether item may be taken out of the list by the user: it is in the list, it agrees
        (ListItem::canBeRemoved) and the list keeps an item when it requires one. */
    bool canBeRemoved (ListItem* item);

    double getSampleRate() const noexcept                { return sampleRate; }
    int getBlockSize() const noexcept                    { return blockSize; }
    MuteSoloSet& getMuteSoloSet() noexcept               { return *muteSoloSet; }
    bool isItemRequired() const noexcept                 { return requiresItem; }
    void setItemRequired (bool shouldRequireItem) noexcept  { requiresItem = shouldRequireItem; }

    //==============================================================================
    /** createItem with no history, element or mode; the item is not yet in the list when
        List::addNewItem takes it, so it is appended by the caller. */
    ListItem* createListItem (int itemType) override;

    /** createItem through the history. When nothing is made, whatever the attempt recorded
        in the history is rolled back and nullptr is answered; otherwise the new item's
        initialiseNewItem hook runs and it becomes the only selected item. */
    ListItem* addNewItem (MorvHistory* history) override;

    void insertItem (ListItem* item, int index) override;
    void removeItem (ListItem* item) override;

    /** Appends the element of every item, in list order. */
    void writeXml (juce::XmlElement& element, int xmlMode) override;

    /** Replaces the items by those of the element (the old ones go through the history's
        trash), restores the selection from "selecteditems" in mode 0 only, updates the
        mute/solo set and sends a change message. */
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

    //==============================================================================
    /** True when the payload carries a preset of the list's item type. */
    bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload) override;

    /** Loads every dragged preset of the item type (last dragged first) as a new item in
        mode 1, each as a transaction "load preset" in the payload's drop history when it
        carries one. */
    void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

    /** True for a tagged item whose type is the list's item type. */
    bool canHandleItem (TaggedItemBase* item) override;
    void handleItem (TaggedItemBase*) override           {}

    //==============================================================================
    /** Fills a selected row with the accent colour, then draws the row number and the item's
        name. */
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

    /** The item's own row component (the existing one is deleted). */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    /** Selects the row's item alone. */
    void selectedRowsChanged (int lastRowSelected) override;

    void listBoxItemClicked (int, const juce::MouseEvent&) override  {}
    void deleteKeyPressed (int) override                 {}

protected:
    /** The item at index when it is an AudioItem, else nullptr. */
    AudioItem* getAudioItem (int index);

private:
    /** Makes an item from a dragged preset's root element. */
    void loadPreset (const juce::XmlElement& root, MorvHistory* dropHistory);

    double sampleRate = 0.0;
    int blockSize = 0;
    bool requiresItem = false;
    std::unique_ptr<MuteSoloSet> muteSoloSet;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItemList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemList)
};
