/*
 * Supplies the default behaviour of the small interfaces: a lock lookup that climbs the component
 * tree, a preset handed to the object's own XML reader, and a tagged item that reaches its
 * callback before the call returns.
 */
#include "ObjectInterfaces.h"
#include "XmlAble.h"
#include "SimpleTaggedItem.h"

juce::CriticalSection& LockSource::getFallbackLock()
{
    // A function-local static is built on first use, so the lock exists even when another file's
    // static initialiser asks for it first.
    static juce::CriticalSection fallbackLock;
    return fallbackLock;
}

// Made during static initialisation, before anything can ask for it from another thread.
static juce::CriticalSection& fallbackLockAtStartUp = LockSource::getFallbackLock();

juce::CriticalSection& LockSource::findForComponent (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr;
         c != nullptr; c = c->getParentComponent())
        if (auto* source = dynamic_cast<LockSource*> (c))
            return source->getLock();

    return fallbackLockAtStartUp;
}

DraggableObject::~DraggableObject()
{
    masterReference.clear();
}

UISource::~UISource()
{
    masterReference.clear();
}

TaggedItemSource::~TaggedItemSource()
{
    masterReference.clear();
}

void TaggedItemSource::createTaggedItemAsync (std::function<void (std::unique_ptr<SimpleTaggedItem>)> onMade)
{
    std::unique_ptr<SimpleTaggedItem> item (createTaggedItem());

    // Without a callback the new item is deleted when the pointer goes out of scope.
    if (onMade != nullptr)
        onMade (std::move (item));
}

void PresetListListener::presetSelected (PresetListBase*, const juce::XmlElement& preset,
                                         juce::UndoManager* history, int mode)
{
    // The cast runs across to an unrelated base, so an object that is no XmlAble ignores the
    // preset.
    if (auto* xmlAble = dynamic_cast<XmlAble*> (this))
        xmlAble->readXml (preset, mode, history);
}

bool VirtualDragAndDropTarget::isInterestedInDrag (GrandelTreeItemDragAndDropComponent*) { return false; }
void VirtualDragAndDropTarget::itemDropped (int, int, GrandelTreeItemDragAndDropComponent*) {}

bool FileReciever::canReceiveFile (const juce::File&)    { return true; }
void FileReciever::receiveFile (const juce::File&)       {}
juce::File FileReciever::getFile()                       { return {}; }

FileReciever::~FileReciever()
{
    masterReference.clear();
}
