#pragma once

#include "MuteSoloItem.h"
#include "ListItem.h"
#include "NamedObject.h"
#include "ObjectInterfaces.h"
#include "XmlAbleFactory.h"
#include "ContextEditorSource.h"

class OnOffParameter;
class AudioItemList;
class AudioItemClient;
class MorvHistory;

/** The base of every object of the audio graph and of the item lists: an identity with XML
    persistence ("muted", "soloed", "name", "id"), a name the user can edit, membership in an
    item list with undoable removal, mute and solo flags, a "locked" switch that refuses
    removal, presets, drops that replace the item, and a place in the frame's context editor.

    Everything runs on the message thread, except prepareToPlay and releaseResources, which run
    when the host prepares or releases the processor.
*/
class AudioItem : public virtual XmlAbleFactoryProduct,
                  public MuteSoloItem,
                  public XmlAbleListItem,
                  public virtual SimpleNamableObject,
                  public virtual juce::ChangeBroadcaster,
                  public TaggedItemSource,
                  public TaggedItemHandler,
                  public virtual DraggableObject,
                  public virtual PresetListListener,
                  public virtual PresetSource,
                  public ContextEditorSource
{
    MORV_XMLABLE_TYPE ("AudioItem")

public:
    AudioItem();
    ~AudioItem() override;

    //==============================================================================
    /** Tells every client (last first) that this item changed: itemNotice (this, no history). */
    virtual void notifyItemListeners (void* unused);

    /** Kept for subclasses; does nothing. */
    virtual void extraHook()                             {}

    /** Prepares the item for playback at the given rate and block size. */
    virtual void prepareToPlay (double sampleRate, int blockSize) = 0;

    /** Frees what prepareToPlay made; may be called more than once. */
    virtual void releaseResources() = 0;

    /** A copy of the item made by the target list (or the owning list when target is null)
        through the history: a new id and the name followed by " copy". nullptr when there is
        no list or the list makes no item. */
    virtual AudioItem* createCopy (AudioItemList* target, MorvHistory* history);

    /** The state flag. */
    virtual bool getStateFlag()                          { return stateFlag != 0; }

    /** The item's editor: createEditorContent. */
    virtual juce::Component* createEditor()              { return createEditorContent(); }

    /** The item's list row component. */
    virtual juce::Component* createEditorContent()       { return createComponent(); }

    /** Runs when a list has made this item as its new item (AudioItemList::addNewItem);
        does nothing here. */
    virtual void initialiseNewItem()                     {}

    /** Kept for subclasses; false. */
    virtual bool extraQuery()                            { return false; }

    //==============================================================================
    /** Stores a changed flag and tells the owning list's item-state hook. */
    void setStateFlag (bool newState);

    /** Stores the flag and sends a change message. */
    void setMarked (bool shouldBeMarked);
    bool isMarked() const noexcept                       { return marked; }

    /** Appends the client when not yet present, then sends a change message. */
    void addClient (AudioItemClient* client);

    /** Removes every occurrence of the client, then sends a change message. */
    void removeClient (AudioItemClient* client);

    /** The clients in the order they attached. */
    const juce::Array<AudioItemClient*>& getClients() const noexcept  { return clients; }

    /** Listens to the component's moves and parent changes (componentParentHierarchyChanged)
        until the component or this item is deleted, whichever comes first. */
    void listenToComponent (juce::Component* component);

    /** Stops listening to the component. */
    void stopListeningToComponent (juce::Component* component);

    /** Called by an item list when the item joins it: holds the list, joins its mute/solo
        set and prepares at the list's rate and block size. */
    void attachToList (AudioItemList* list);

    /** Makes this item the only selected item of the owning list. */
    void selectInOwningList();

    /** The owning item list, or nullptr. */
    AudioItemList* getOwningList() const;

    /** The "locked" switch: when on, the item refuses removal. */
    OnOffParameter& getLockedParameter() noexcept        { return *locked; }

    /** Whether the item was selected when it last went to the trash. */
    bool wasSelectedWhenTrashed() const noexcept         { return selectedWhenTrashed; }

    //==============================================================================
    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    juce::String getIconName() override                  { return "star"; }

    void ownerListChanged (List* newOwner) override;
    void wasTrashed (MorvHistory* history) override;
    void aboutToBeTrashed (MorvHistory* history) override;
    bool canBeRemoved() override;
    juce::Component* createComponent() override;
    void ownerAboutToChange (List* newOwner, MorvHistory* history) override;
    void handleMouseEvent (const juce::MouseEvent&) override {}

    bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload) override;

    /** Replaces the item by the dropped one of its type, as one undoable transaction
        "replace <name>" in the payload's drop history. Nothing happens (and nothing is
        recorded) unless the item has an owning list, the payload a drop history, the item may
        be removed, the payload holds the XML of an item of this type and the list makes an item
        from it. */
    void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

    SimpleTaggedItem* createTaggedItem() override        { return nullptr; }
    bool canHandleItem (TaggedItemBase* item) override;
    void handleItem (TaggedItemBase*) override           {}

    /** A preset of the item: an element named after the item's tag carrying its attributes,
        written in the given mode. The asking list is not used. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int xmlMode) override;
    juce::String getPresetName() override                { return getName(); }

    juce::Component* createContextEditorComponent() override  { return createEditorContent(); }
    juce::String getContextEditorTypeName() override     { return getTypeName(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override      {}
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

protected:
    /** Writes the item attributes "muted", "soloed", "name", "id". */
    void writeItemAttributes (juce::XmlElement& element);

    /** Reads the item attributes (missing ones keep their current values). */
    void readItemAttributes (const juce::XmlElement& element);

private:
    void stopListeningToComponents();

    std::unique_ptr<OnOffParameter> locked;
    juce::Array<juce::Component::SafePointer<juce::Component>> listenedComponents;
    juce::Array<AudioItemClient*> clients;
    int stateFlag = 1;
    bool marked = false;
    bool selectedWhenTrashed = false;
    juce::WeakReference<AudioItemList> owningList;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItem)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItem)
};
