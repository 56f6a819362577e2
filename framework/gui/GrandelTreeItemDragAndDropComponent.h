#pragma once

#include <functional>

#include <JuceHeader.h>
#include "MorvSingleton.h"
#include "ObjectInterfaces.h"

class MorvHistory;
class AudioItem;
class Tag;
class ModulationSource;

/** The one drag payload of the program: what a drag inside the program carries.

    A drag source takes the lock, clears the payload, adds what it drags (copies of tagged
    items, framework objects, file paths) and calls startItemDrag, which paints the drag image
    and hands the payload to the outermost drag container above the source under the
    description "morvdndsource". Drop targets read the payload through the typed getters;
    when the drag leaves the program the container asks getFilesForExternalDrag for the
    paths it hands to the operating system.

    Objects are held weakly: one that is deleted during or after a drag (a tag removed by a
    reload, an item removed from its list) simply drops out of the payload. Copies of tagged
    items are owned by the payload.

    The drag modifiers, the source component and the drop history survive clearDragPayload;
    the next drag or drop overwrites them. Message thread only; the lock serialises the
    clearing and refilling by drag sources.
*/
class GrandelTreeItemDragAndDropComponent : public juce::Component,
                                            public juce::DeletedAtShutdown,
                                            public MorvSingleton<GrandelTreeItemDragAndDropComponent>
{
public:
    /** The description every drag of the payload carries. */
    static constexpr const char* sourceDescription = "morvdndsource";

    /** The root tag of a dragged file that holds a chain element. */
    static constexpr const char* chainElementTag = "pluginchainelement";

    GrandelTreeItemDragAndDropComponent();
    ~GrandelTreeItemDragAndDropComponent() override;

    //==============================================================================
    /** The lock a drag source holds while it clears and refills the payload. */
    juce::CriticalSection& getLock() noexcept            { return lock; }

    /** Deletes the chain elements and the copies of tagged items and empties the file paths
        and the objects. Drag modifiers, source component and drop history stay. */
    void clearDragPayload();

    /** Adds a copy of the item (loaded), and the item's path when its file exists; a missing
        file whose path holds a chain element keeps that element instead. */
    void addItem (TaggedItemBase* item);

    /** Appends an object (held weakly). */
    void addObject (DraggableObject* object);

    /** Appends an audio item as object. */
    void addAudioItem (AudioItem* item);

    /** Appends the full path of a dragged file. */
    void addFilePath (const juce::String& path);

    /** Starts the drag from source: paints the image and hands the payload to the outermost
        drag container above the source. False, changing nothing, when there is no container,
        a drag of that container is running, or the payload holds nothing. */
    bool startItemDrag (juce::Component* source);

    /** What a drag source does when the mouse drags it: under the lock, empties the payload,
        lets fill add what is dragged and keeps the event's modifiers, then starts the drag
        (see startItemDrag). Nothing (false) while a drag of the container above source runs:
        the payload stays as it was filled for it. */
    bool startDragFrom (juce::Component* source, const juce::ModifierKeys& modifiers,
                        const std::function<void (GrandelTreeItemDragAndDropComponent&)>& fill);

    /** Sizes the payload to one unit square per file path and object (one unit high) and
        paints the drag image of that size. */
    juce::Image createDragImage();

    //==============================================================================
    /** The modifiers (mouse buttons included) of the event that started the drag. */
    void setDragModifiers (const juce::ModifierKeys& modifiers) noexcept  { dragModifiers = modifiers.getRawFlags(); }
    juce::ModifierKeys getDragModifiers() const noexcept  { return juce::ModifierKeys (dragModifiers); }

    /** True when the drag was started with the right button: a drop outside the program may
        then also move the files. */
    bool allowsMovingFiles() const noexcept              { return getDragModifiers().isRightButtonDown(); }

    /** The component that started the drag (nullptr once it is gone). */
    juce::Component* getSourceComponent() const noexcept { return sourceComponent.get(); }

    /** The drop target component the drag was last offered to (held weakly; nullptr once it
        is gone). */
    void setComponentUnderDrag (juce::Component* component)  { componentUnderDrag = component; }
    juce::Component* getComponentUnderDrag() const noexcept  { return componentUnderDrag.get(); }

    /** The history the drop is recorded in (held weakly). */
    void setDropHistory (MorvHistory* history);
    MorvHistory* getDropHistory() const;

    //==============================================================================
    /** The living objects, in the order added. */
    juce::Array<DraggableObject*> getObjects() const;

    /** The dragged file paths, in the order added. */
    const juce::StringArray& getFilePaths() const noexcept  { return filePaths; }

    /** The chain elements read from dragged items. */
    const juce::OwnedArray<juce::XmlElement>& getPluginChainElements() const noexcept  { return chainElements; }

    /** The objects of each kind, last added first. */
    juce::Array<TaggedItemBase*> getTaggedItems() const;
    juce::Array<AudioItem*> getAudioItems() const;
    juce::Array<TaggedItemSource*> getTaggedItemSources() const;
    juce::Array<Tag*> getTags() const;
    juce::Array<ModulationSource*> getModulationSources() const;

    /** The number of dragged tags. */
    int getNumTags() const;

    /** The last tag added, or nullptr. */
    Tag* getFirstTag() const;

    //==============================================================================
    /** True when the handler accepts any dragged tagged item (tried from the first added). */
    bool isAcceptedBy (TaggedItemHandler* handler) const;

    /** Offers every tagged item, first added first, to the handler's canHandleItem and returns
        them all in that order. */
    juce::Array<TaggedItemBase*> handTaggedItemsTo (TaggedItemHandler* handler) const;

    /** True when a dragged tagged item has exactly that type text. */
    bool hasItemOfType (const juce::String& type) const;

    /** The file of the first added tagged item of that type; a file with an empty path when
        there is none. */
    juce::File getItemDataOfType (const juce::String& type) const;

    /** A new element parsed from the file of the first added tagged item of that type, or
        nullptr (no such item, or its file holds no XML). */
    std::unique_ptr<juce::XmlElement> findItemXmlOfType (const juce::String& type) const;

    /** The paths handed to the operating system when the drag leaves the program: the file
        paths, then the path of every dragged tagged item (last added first) that is not yet
        listed, missing files included. */
    juce::StringArray getFilesForExternalDrag() const;

    /** The drag is over: stops the preview of the first tagged item added. */
    void notifyDragEnded();

    //==============================================================================
    /** The drag image: the icon of each object, in white, one square each in the order
        added; file paths leave their squares empty. */
    void paint (juce::Graphics& g) override;

private:
    juce::CriticalSection lock;
    int dragModifiers = 0;
    juce::OwnedArray<juce::XmlElement> chainElements;
    juce::WeakReference<juce::Component> sourceComponent;
    juce::WeakReference<juce::Component> componentUnderDrag;
    juce::WeakReference<MorvHistory> dropHistory;
    juce::Array<juce::WeakReference<DraggableObject>> objects;
    juce::StringArray filePaths;
    std::vector<std::unique_ptr<TaggedItemBase>> clones;

    template <class Type>
    juce::Array<Type*> getObjectsOfType() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrandelTreeItemDragAndDropComponent)
};
