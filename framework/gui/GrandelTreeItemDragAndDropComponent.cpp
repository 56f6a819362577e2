/*
 * Collects what is dragged, paints it as a strip of icons, hands itself to the drag container and
 * answers the questions drop targets ask. Tagged items enter as clones owned here, and the object
 * list refers to them weakly beside objects owned elsewhere. The typed getters filter that one
 * list and return it reversed, so callers that need the order of adding walk backwards again. A
 * source normally goes through startDragFrom, which refills the payload and then calls
 * startItemDrag.
 */
#include "GrandelTreeItemDragAndDropComponent.h"
#include "AudioDragAndDropContainer.h"
#include "AudioItem.h"
#include "ModulationSource.h"
#include "MorvHistory.h"
#include "SVGIcon.h"
#include "Tag.h"
#include "TaggedItemBase.h"
#include "TarrowLook.h"

namespace
{
    /** The outline of a named icon of the sheet; empty when the sheet lacks it. */
    juce::Path iconPath (const juce::String& name)
    {
        if (name.isEmpty())
            return {};

        return SVGIcon::getInstance()->getSpritePath (name);
    }

    // False for a default-constructed file too, which is what getItemDataOfType returns when no
    // item matches.
    bool namesExistingFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }
}

GrandelTreeItemDragAndDropComponent::GrandelTreeItemDragAndDropComponent()
{
    // The payload is a component only to paint the drag image, so it lets mouse clicks through.
    setInterceptsMouseClicks (false, false);
}

GrandelTreeItemDragAndDropComponent::~GrandelTreeItemDragAndDropComponent() = default;

//==============================================================================
void GrandelTreeItemDragAndDropComponent::clearDragPayload()
{
    chainElements.clear();
    objects.clear();
    filePaths.clear();
    // Deletes the copied items, so pointers obtained from getTaggedItems must not be kept beyond
    // the next refill.
    clones.clear();
}

void GrandelTreeItemDragAndDropComponent::addItem (TaggedItemBase* item)
{
    if (item == nullptr)
        return;

    // The payload works on its own copy, so the original may be deleted while the drag runs.
    auto copy = item->clone();

    if (copy == nullptr)
        return;

    copy->ensureLoaded();

    if (namesExistingFile (copy->getFile()))
    {
        filePaths.add (item->getFile().getFullPathName());
    }
    else
    {
        juce::XmlDocument document (copy->getFile());
        document.setEmptyTextElementsIgnored (true);

        // A matching root passes to the owned array; a root with any other tag is deleted along
        // with the local pointer.
        if (auto root = document.getDocumentElement())
            if (root->hasTagName (chainElementTag))
                chainElements.add (root.release());
    }

    // The weak reference has to be taken before the move, which leaves copy empty.
    objects.add (juce::WeakReference<DraggableObject> (copy.get()));
    clones.push_back (std::move (copy));
}

void GrandelTreeItemDragAndDropComponent::addObject (DraggableObject* object)
{
    if (object != nullptr)
        objects.add (juce::WeakReference<DraggableObject> (object));
}

void GrandelTreeItemDragAndDropComponent::addAudioItem (AudioItem* item)
{
    if (item != nullptr)
        addObject (static_cast<DraggableObject*> (item));
}

void GrandelTreeItemDragAndDropComponent::addFilePath (const juce::String& path)
{
    if (path.isNotEmpty())
        filePaths.add (path);
}

bool GrandelTreeItemDragAndDropComponent::startItemDrag (juce::Component* source)
{
    auto* container = AudioDragAndDropContainer::findDragContainer (source);

    if (container == nullptr || container->isDragRunning())
        return false;

    // Counts living objects rather than list entries, so a payload whose objects have all been
    // deleted does not start a drag.
    if (filePaths.isEmpty() && getObjects().isEmpty())
        return false;

    const auto image = createDragImage();
    sourceComponent = source;
    container->startDrag (this, image);
    return true;
}

bool GrandelTreeItemDragAndDropComponent::startDragFrom (juce::Component* source, const juce::ModifierKeys& modifiers,
                                                         const std::function<void (GrandelTreeItemDragAndDropComponent&)>& fill)
{
    // Tested before anything is cleared, because the running drag still reads this payload.
    // Without a container the payload is refilled all the same, and startItemDrag then returns
    // false.
    if (auto* container = AudioDragAndDropContainer::findDragContainer (source))
        if (container->isDragRunning())
            return false;

    {
        // Held only while refilling; the drag itself starts after the lock is released.
        const juce::ScopedLock sl (lock);
        clearDragPayload();
        fill (*this);
        setDragModifiers (modifiers);
    }

    return startItemDrag (source);
}

juce::Image GrandelTreeItemDragAndDropComponent::createDragImage()
{
    // An item whose file exists counts twice, as path and as object: with a unit size of 24, one
    // such item gives a 48 x 24 image with its icon in the left square.
    const int squares = filePaths.size() + getObjects().size();
    const int unit = TarrowLook::getInstance()->unitSize;
    setBounds (getX(), getY(), squares * unit, unit);

    if (squares == 0)
        return {};

    juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

void GrandelTreeItemDragAndDropComponent::setDropHistory (MorvHistory* history)
{
    dropHistory = history;
}

MorvHistory* GrandelTreeItemDragAndDropComponent::getDropHistory() const
{
    return dropHistory.get();
}

//==============================================================================
juce::Array<DraggableObject*> GrandelTreeItemDragAndDropComponent::getObjects() const
{
    juce::Array<DraggableObject*> living;

    for (auto& object : objects)
        if (auto* o = object.get())
            living.add (o);

    return living;
}

// Walks from the last entry to the first: objects added as A, B, C come out as C, B, A. A deleted
// object yields a null pointer, which fails the cast and is skipped.
template <class Type>
juce::Array<Type*> GrandelTreeItemDragAndDropComponent::getObjectsOfType() const
{
    juce::Array<Type*> found;

    for (int i = objects.size(); --i >= 0;)
        if (auto* typed = dynamic_cast<Type*> (objects.getReference (i).get()))
            found.add (typed);

    return found;
}

juce::Array<TaggedItemBase*> GrandelTreeItemDragAndDropComponent::getTaggedItems() const        { return getObjectsOfType<TaggedItemBase>(); }
juce::Array<AudioItem*> GrandelTreeItemDragAndDropComponent::getAudioItems() const              { return getObjectsOfType<AudioItem>(); }
juce::Array<TaggedItemSource*> GrandelTreeItemDragAndDropComponent::getTaggedItemSources() const { return getObjectsOfType<TaggedItemSource>(); }
juce::Array<Tag*> GrandelTreeItemDragAndDropComponent::getTags() const                          { return getObjectsOfType<Tag>(); }
juce::Array<ModulationSource*> GrandelTreeItemDragAndDropComponent::getModulationSources() const { return getObjectsOfType<ModulationSource>(); }

int GrandelTreeItemDragAndDropComponent::getNumTags() const
{
    return getTags().size();
}

Tag* GrandelTreeItemDragAndDropComponent::getFirstTag() const
{
    // The list starts with the latest addition, so its first element is the last tag added; an
    // empty array gives nullptr.
    return getTags().getFirst();
}

//==============================================================================
bool GrandelTreeItemDragAndDropComponent::isAcceptedBy (TaggedItemHandler* handler) const
{
    if (handler == nullptr)
        return false;

    const auto items = getTaggedItems();

    // Backwards through a reversed list means first added first; the search ends at the first item
    // the handler accepts.
    for (int i = items.size(); --i >= 0;)
        if (handler->canHandleItem (items.getUnchecked (i)))
            return true;

    return false;
}

juce::Array<TaggedItemBase*> GrandelTreeItemDragAndDropComponent::handTaggedItemsTo (TaggedItemHandler* handler) const
{
    juce::Array<TaggedItemBase*> inOrder;
    const auto items = getTaggedItems();

    for (int i = items.size(); --i >= 0;)
    {
        auto* item = items.getUnchecked (i);

        // The answer is ignored: refused items are returned as well, and without a handler the
        // list is simply put in order.
        if (handler != nullptr)
            handler->canHandleItem (item);

        inOrder.add (item);
    }

    return inOrder;
}

bool GrandelTreeItemDragAndDropComponent::hasItemOfType (const juce::String& type) const
{
    for (auto* item : getTaggedItems())
        if (item->getType() == type)
            return true;

    return false;
}

juce::File GrandelTreeItemDragAndDropComponent::getItemDataOfType (const juce::String& type) const
{
    const auto items = getTaggedItems();

    for (int i = items.size(); --i >= 0;)
        if (items.getUnchecked (i)->getType() == type)
            return items.getUnchecked (i)->getFile();

    return {};
}

std::unique_ptr<juce::XmlElement> GrandelTreeItemDragAndDropComponent::findItemXmlOfType (const juce::String& type) const
{
    const auto file = getItemDataOfType (type);

    if (! namesExistingFile (file))
        return nullptr;

    return juce::XmlDocument::parse (file);
}

juce::StringArray GrandelTreeItemDragAndDropComponent::getFilesForExternalDrag() const
{
    auto files = filePaths;

    // Items with existing files are already in filePaths, so this mainly adds the missing ones:
    // with a present and b missing, the list grows from a to a, b. Objects added through addObject
    // have no clone and contribute nothing.
    for (auto it = clones.rbegin(); it != clones.rend(); ++it)
    {
        const auto path = (*it)->getFile().getFullPathName();

        if (path.isNotEmpty() && ! files.contains (path, false))
            files.add (path);
    }

    return files;
}

void GrandelTreeItemDragAndDropComponent::notifyDragEnded()
{
    const auto items = getTaggedItems();

    // The last element of the reversed list is the first item added; the other items are not told.
    if (! items.isEmpty())
        items.getLast()->stopPreview();
}

//==============================================================================
void GrandelTreeItemDragAndDropComponent::paint (juce::Graphics& g)
{
    g.setColour (TarrowLook::getInstance()->whiteColour);

    const auto h = (float) getHeight();
    const auto living = getObjects();

    // The index counts living objects, so icons close up when one is deleted, and the squares for
    // file paths lie to the right of them.
    for (int i = 0; i < living.size(); ++i)
    {
        auto path = iconPath (living.getUnchecked (i)->getIconName());

        if (path.isEmpty())
            continue;

        // Fits the outline into square i, keeping its proportions; for i = 2 and a height of 24 it
        // starts at x = 48.
        path.applyTransform (path.getTransformToScaleToFit ((float) i * h, 0.0f, h, h, true));
        g.fillPath (path);
    }
}
