#pragma once

#include <JuceHeader.h>

class AudioDragAndDropContainer;
class GrandelTreeItemDragAndDropComponent;
class DropZone;

/** The base of every drop target: a JUCE drag-and-drop target and operating-system file drop
    target that knows the drag container it joined.

    The container sets the interested and dragging flags when a drag starts and clears them
    when it ends; GrandelDragAndDropTarget uses them to paint its drop zones.

    Files dropped from the operating system are outside input: the default filesDropped hands
    on only the paths that acceptsDroppedFile takes (by default existing files, no folders),
    and an overriding receiver checks its paths the same way (checkDroppedFiles).
*/
class AudioDragAndDropTarget : public juce::DragAndDropTarget,
                               public juce::FileDragAndDropTarget,
                               public juce::ComponentListener
{
public:
    AudioDragAndDropTarget();

    /** Leaves its container. */
    ~AudioDragAndDropTarget() override;

    //==============================================================================
    /** The base interest test, cached per description and source component (and file list
        for "browserfiles"): "browserfiles" asks isInterestedInFileDrag when the target takes
        browser files or chain elements, "pluginchainelement" answers
        acceptsPluginChainElements, anything else false. */
    bool isInterestedInDragSource (const SourceDetails& details) override;

    /** The base drop: changes nothing. */
    void itemDropped (const SourceDetails& details) override;

    bool shouldDrawDragImageWhenOver() override          { return true; }

    /** True (the framework itself never asks). */
    virtual bool acceptsObjectDrags()                    { return true; }

    /** True: drags of chain elements interest the target. */
    virtual bool acceptsPluginChainElements()            { return true; }

    /** True: drags of browser files interest the target. */
    virtual bool acceptsBrowserFiles()                   { return true; }

    /** The drop handler: the payload dropped at (x, y) in the owner's coordinates. */
    virtual void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) = 0;

    /** Does nothing (the framework itself never calls it). */
    virtual void positionHook (int, int)                 {}

    //==============================================================================
    /** True: the target is offered every operating-system file drag. */
    bool isInterestedInFileDrag (const juce::StringArray&) override  { return true; }

    /** Files from the operating system: the paths that acceptsDroppedFile takes, last first,
        become the payload's file paths (the payload is cleared first), then payloadDropped.
        When no path is taken nothing happens. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Whether a file dropped from the operating system is of a kind this target takes; by
        default an existing file that is not a folder. Receivers narrow or widen it. */
    virtual bool acceptsDroppedFile (const juce::File& file);

    /** The dropped paths that acceptsDroppedFile takes, in their order, each file once.
        Paths that are not absolute are never taken. */
    juce::StringArray checkDroppedFiles (const juce::StringArray& files);

    //==============================================================================
    /** Leaves the old container and joins the new one (nothing when it is the same). */
    void setDragContainer (AudioDragAndDropContainer* container);
    AudioDragAndDropContainer* getDragContainer() const;

    /** The component the target paints on and whose history and lock a drop uses. */
    juce::Component* getOwner() const noexcept           { return owner.get(); }

    /** The answer of the interest test for the drag under way. */
    bool isInterested() const noexcept                   { return interested; }

    /** True while a drag of the container is under way. */
    bool isDragging() const noexcept                     { return dragging; }

    /** The drop zone under the mouse, or nullptr. */
    DropZone* getHoveredZone() const;

    /** Called by the container when one of its drags starts and ends. */
    void dragOfContainerStarted (const SourceDetails& details);
    void dragOfContainerEnded();

protected:
    juce::WeakReference<juce::Component> owner;
    juce::WeakReference<DropZone> hoveredZone;
    bool interested = false, dragging = false;

private:
    juce::WeakReference<AudioDragAndDropContainer> container;

    struct InterestCache
    {
        bool valid = false, answer = false;
        juce::var description;
        juce::WeakReference<juce::Component> component;
        juce::StringArray files;
    };

    InterestCache cache;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDragAndDropTarget)
    JUCE_DECLARE_NON_COPYABLE (AudioDragAndDropTarget)
};
