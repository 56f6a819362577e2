#include "AudioDragAndDropContainer.h"
#include "AudioDragAndDropTarget.h"
#include "GrandelTreeItemDragAndDropComponent.h"

AudioDragAndDropContainer::AudioDragAndDropContainer() = default;

AudioDragAndDropContainer::~AudioDragAndDropContainer()
{
    for (int i = targets.size(); --i >= 0;)
        targets.getUnchecked (i)->setDragContainer (nullptr);

    masterReference.clear();
}

AudioDragAndDropContainer* AudioDragAndDropContainer::findDragContainer (juce::Component* component)
{
    AudioDragAndDropContainer* outermost = nullptr;

    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* container = dynamic_cast<AudioDragAndDropContainer*> (c))
            outermost = container;

    return outermost;
}

juce::Component* AudioDragAndDropContainer::asComponent()
{
    auto* self = dynamic_cast<juce::Component*> (this);
    jassert (self != nullptr); // the class deriving from the container must be a Component
    return self;
}

void AudioDragAndDropContainer::startDrag (juce::Component* payload, const juce::Image& image)
{
    auto* self = asComponent();

    if (self == nullptr || payload == nullptr)
        return;

    source = payload;
    currentDescription = GrandelTreeItemDragAndDropComponent::sourceDescription;

    juce::Array<juce::Component*> before;

    for (auto* child : self->getChildren())
        before.add (child);

    startDragging (currentDescription, payload, juce::ScaledImage (image), false, nullptr);

    // The image JUCE shows for the drag is the child it has just added; it is kept so that
    // the drag can be ended here when it turns into an operating-system drag.
    dragImage = nullptr;

    if (isDragAndDropActive())
        for (auto* child : self->getChildren())
            if (! before.contains (child))
                dragImage = child;
}

bool AudioDragAndDropContainer::isDragRunning() const
{
    if (isDragAndDropActive() || externalDrag.isActive())
        return true;

    // JUCE's own operating-system drag runs outside our view: it lasts as long as the press
    // that began it.
    if (externalDragFromPress)
    {
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        return mouse.isDragging() && mouse.getLastMouseDownTime() == externalDragPress;
    }

    return false;
}

void AudioDragAndDropContainer::addTarget (AudioDragAndDropTarget* target)
{
    if (target != nullptr)
        targets.addIfNotAlreadyThere (target);
}

void AudioDragAndDropContainer::removeTarget (AudioDragAndDropTarget* target)
{
    targets.removeAllInstancesOf (target);
}

//==============================================================================
bool AudioDragAndDropContainer::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                                                      juce::StringArray& files, bool& canMoveFiles)
{
    if (details.description.toString() != GrandelTreeItemDragAndDropComponent::sourceDescription)
        return true;

    auto* payload = dynamic_cast<GrandelTreeItemDragAndDropComponent*> (details.sourceComponent.get());

    if (payload == nullptr)
        payload = dynamic_cast<GrandelTreeItemDragAndDropComponent*> (source.get());

    if (payload == nullptr)
        return true;

    const auto list = payload->getFilesForExternalDrag();

    // Nothing to hand out: no operating-system drag starts, so the drag goes on inside the
    // program with what it carries.
    if (list.isEmpty())
        return true;

    const bool move = payload->allowsMovingFiles();

    payload->notifyDragEnded();

    {
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }

    if (startSystemFileDrag (list, move))
    {
        // Our own drag has taken over; JUCE is handed no files, and its drag image goes.
        endInternalDragLater();
        return true;
    }

    files = list;
    canMoveFiles = move;
    externalDragFromPress = true;
    externalDragPress = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    return true;
}

bool AudioDragAndDropContainer::startSystemFileDrag (const juce::StringArray& files, bool canMoveFiles)
{
    return externalDrag.start (files, canMoveFiles);
}

void AudioDragAndDropContainer::endInternalDragLater()
{
    // Called from inside the drag image's own mouse handling, so it is ended afterwards: the
    // image ends its drag on Escape, as when the user presses it.
    juce::MessageManager::callAsync ([image = dragImage]
    {
        if (auto* c = image.get())
            c->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
}

void AudioDragAndDropContainer::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (auto* self = asComponent())
        self->setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    currentDescription = details.description;
    const juce::DragAndDropTarget::SourceDetails started (details.description, details.sourceComponent.get(), {});

    for (int i = targets.size(); --i >= 0;)
        if (i < targets.size())
            targets.getUnchecked (i)->dragOfContainerStarted (started);
}

void AudioDragAndDropContainer::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    if (auto* self = asComponent())
        self->setMouseCursor (juce::MouseCursor::NormalCursor);

    for (int i = targets.size(); --i >= 0;)
        if (i < targets.size())
            targets.getUnchecked (i)->dragOfContainerEnded();
}
