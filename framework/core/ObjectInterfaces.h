#pragma once

#include <JuceHeader.h>
#include <functional>
#include <memory>

class MorvHistory;
class Product;
class TaggedItemBase;
class SimpleTaggedItem;
class Preset;
class PresetListBase;
class GrandelTreeItemDragAndDropComponent;

/** An object that names its icon in the icon sheet. */
class IconSource
{
public:
    virtual ~IconSource() = default;

    /** The name of the object's icon in the icon sheet. */
    virtual juce::String getIconName() = 0;
};

/** Marks objects that the drag payload may carry. The payload holds them weakly, so an
    object deleted while it is dragged (a tag removed by a reload) drops out of the drag. */
class DraggableObject : public virtual IconSource
{
public:
    ~DraggableObject() override;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DraggableObject)
};

/** A component that answers the undo history for the components below it. */
class HistorySource
{
public:
    /** The history in which edits made below this component are recorded (may be null). */
    virtual MorvHistory* getHistory() = 0;
    virtual ~HistorySource() = default;
};

/** An object that offers the lock that guards it. */
class LockSource
{
public:
    virtual ~LockSource() = default;

    /** The lock that guards this object. */
    virtual juce::CriticalSection& getLock() = 0;

    /** The lock of a component: that of its nearest LockSource ancestor, starting at its
        parent (never the component itself), else the process-wide fallback lock. */
    static juce::CriticalSection& findForComponent (juce::Component* component);

    /** The lock answered for components without a LockSource ancestor. */
    static juce::CriticalSection& getFallbackLock();
};

/** An object that answers the product it belongs to. */
class ProductSource
{
public:
    virtual ~ProductSource() = default;
    virtual Product* getProduct() = 0;
};

/** An object that makes its own user-interface component on request. */
class UISource : public virtual juce::ChangeBroadcaster
{
public:
    ~UISource() override;

    /** A new component for this object, owned by the caller (may be null). */
    virtual juce::Component* createComponent() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (UISource)
};

/** Something that can take a tagged item (a preview player, an importer). */
class TaggedItemHandler : public UISource
{
public:
    juce::Component* createComponent() override          { return nullptr; }

    /** True when the handler can take the item. */
    virtual bool canHandleItem (TaggedItemBase* item) = 0;

    /** True when the handler's panel can show the item. Unlike canHandleItem, asking has no
        effect on the handler (a player keeps playing); by default the answer of canHandleItem. */
    virtual bool canShowItem (TaggedItemBase* item)      { return canHandleItem (item); }

    /** Takes the item. */
    virtual void handleItem (TaggedItemBase* item) = 0;
};

/** An object that can make a tagged item for a drag. */
class TaggedItemSource
{
public:
    virtual ~TaggedItemSource();

    /** A new tagged item owned by the caller, or null. */
    virtual SimpleTaggedItem* createTaggedItem() = 0;

    /** Makes a tagged item that may need the user's answer first (a preset saved through a
        file chooser) and hands it to onMade later, on the message thread; null when none was
        made. By default onMade gets createTaggedItem() at once. */
    virtual void createTaggedItemAsync (std::function<void (std::unique_ptr<SimpleTaggedItem>)> onMade);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (TaggedItemSource)
};

/** An object that can store its state as a preset. */
class PresetSource
{
public:
    virtual ~PresetSource() = default;

    /** A new preset holding the object's state, owned by the caller (see Preset about
        deleting presets). list is the preset list that asks (may be null); mode is the XML
        mode the state is written in (1 for presets and snapshots). */
    virtual std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) = 0;

    /** The name a new preset gets (empty by default). */
    virtual juce::String getPresetName()                 { return {}; }
};

/** An object that takes presets. By default a preset is read by the object's own XML reader,
    straight from the preset element (the object's id is not touched). */
class PresetListListener
{
public:
    virtual ~PresetListListener() = default;

    /** Applies a preset: calls readXml (preset, mode, history) when this object is an XmlAble. */
    virtual void presetSelected (PresetListBase* list, const juce::XmlElement& preset,
                                 juce::UndoManager* history, int mode);

    /** True when this listener takes presets. */
    virtual bool acceptsPresets()                        { return true; }
};

/** Lets an object that is no component answer drags over the component that shows it. */
class VirtualDragAndDropTarget
{
public:
    virtual ~VirtualDragAndDropTarget() = default;

    /** True when the object wants the payload dropped on it. */
    virtual bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload);

    /** A drop of the payload at the position given in the showing component. */
    virtual void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload);

    /** Told what the showing component's drop target is told about the drag's position;
        does nothing here. */
    virtual void dragPositionHook (int, int)             {}
};

/** Interface of objects that accept files. */
class FileReciever
{
public:
    /** True when the object would accept the file (any file by default). */
    virtual bool canReceiveFile (const juce::File& file);

    /** Hands a file to the object (does nothing by default). */
    virtual void receiveFile (const juce::File& file);

    /** The file the object holds now (a file with an empty path by default). */
    virtual juce::File getFile();

    /** Why the last file offered was refused, as a sentence for the user; empty when it was
        taken or nothing is known (the default). */
    virtual juce::String getFileProblem() const            { return {}; }

    virtual ~FileReciever();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (FileReciever)
};
