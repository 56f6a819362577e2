/*
 * Decides whether a drag interests a drop target and turns files dropped from the operating system
 * into a payload for payloadDropped. The container and the target point at each other, so joining
 * and leaving go through setDragContainer, which keeps both sides in step. When a drag starts, the
 * container has the target work out its interest once; the stored flags then serve painting until
 * the drag ends.
 */
#include "AudioDragAndDropTarget.h"
#include "AudioDragAndDropContainer.h"
#include "GrandelDragAndDropTarget.h"
#include "GrandelTreeItemDragAndDropComponent.h"

namespace
{
    /** The files of a "browserfiles" drag: those selected in the file browser it came from. */
    juce::StringArray browserFilesOf (const juce::DragAndDropTarget::SourceDetails& details)
    {
        juce::StringArray files;

        // A source that is no file browser, or that has gone, gives an empty list.
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (details.sourceComponent.get()))
            for (int i = 0; i < browser->getNumSelectedFiles(); ++i)
                files.add (browser->getSelectedFile (i).getFullPathName());

        return files;
    }
}

AudioDragAndDropTarget::AudioDragAndDropTarget() = default;

AudioDragAndDropTarget::~AudioDragAndDropTarget()
{
    if (auto* c = container.get())
        c->removeTarget (this);

    masterReference.clear();
}

//==============================================================================
bool AudioDragAndDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    const bool browserFiles = description == "browserfiles";
    // Read afresh on each call, since the selection in the same browser may have changed since the
    // cached answer.
    const auto files = browserFiles ? browserFilesOf (details) : juce::StringArray();

    if (cache.valid && cache.component.get() == details.sourceComponent.get()
        && cache.description.toString() == description
        && (! browserFiles || cache.files == files))
        return cache.answer;

    cache.description = description;
    cache.component = details.sourceComponent.get();
    cache.files = files;

    if (browserFiles)
        cache.answer = (acceptsBrowserFiles() || acceptsPluginChainElements()) && isInterestedInFileDrag (files);
    else if (description == GrandelTreeItemDragAndDropComponent::chainElementTag)
        cache.answer = acceptsPluginChainElements();
    else
        cache.answer = false;

    cache.valid = true;
    return cache.answer;
}

void AudioDragAndDropTarget::itemDropped (const SourceDetails&)
{
    // Objects, browser files and chain elements are recognised, but no drop of them changes
    // anything here.
}

//==============================================================================
bool AudioDragAndDropTarget::acceptsDroppedFile (const juce::File& file)
{
    return file.existsAsFile();
}

juce::StringArray AudioDragAndDropTarget::checkDroppedFiles (const juce::StringArray& files)
{
    juce::StringArray taken;

    // The test for an absolute path comes first, because a juce::File is not meant to be built
    // from a relative one.
    for (auto& path : files)
        if (juce::File::isAbsolutePath (path) && acceptsDroppedFile (juce::File (path)))
            taken.addIfNotAlreadyThere (juce::File (path).getFullPathName());

    return taken;
}

void AudioDragAndDropTarget::filesDropped (const juce::StringArray& files, int x, int y)
{
    const auto taken = checkDroppedFiles (files);

    if (taken.isEmpty())
        return;

    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();

    {
        // The lock covers clearing and filling, so another thread that takes it never sees half a
        // list. It is released before payloadDropped runs.
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();

        for (int i = taken.size(); --i >= 0;)
            payload->addFilePath (taken[i]);
    }

    payloadDropped (x, y, payload);
}

//==============================================================================
void AudioDragAndDropTarget::setDragContainer (AudioDragAndDropContainer* newContainer)
{
    auto* old = container.get();

    if (old == newContainer)
        return;

    // The container's destructor also comes through here, with nullptr, while its weak reference
    // is still live. The target then leaves the array which that destructor is walking, which is
    // why it walks from the end.
    if (old != nullptr)
        old->removeTarget (this);

    container = newContainer;

    if (newContainer != nullptr)
        newContainer->addTarget (this);
}

AudioDragAndDropContainer* AudioDragAndDropTarget::getDragContainer() const
{
    return container.get();
}

DropZone* AudioDragAndDropTarget::getHoveredZone() const
{
    return hoveredZone.get();
}

void AudioDragAndDropTarget::dragOfContainerStarted (const SourceDetails& details)
{
    dragging = true;
    // The call is virtual, so a subclass's own test decides the flag.
    interested = isInterestedInDragSource (details);
    hoveredZone = nullptr;

    if (auto* o = owner.get())
        o->repaint();
}

void AudioDragAndDropTarget::dragOfContainerEnded()
{
    interested = false;
    dragging = false;

    if (auto* o = owner.get())
        o->repaint();
}
