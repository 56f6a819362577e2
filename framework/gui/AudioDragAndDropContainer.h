#pragma once

#include <JuceHeader.h>
#include "X11FileDragSource.h"

class AudioDragAndDropTarget;

/** The framework's drag container; every editor window is one.

    It starts the drags of the drag payload under the description "morvdndsource", tells the
    drop targets that joined it when a drag starts and ends, and, when the mouse leaves the
    program with a drag, hands the payload's file paths to the operating system as an ordinary
    file drag: offered for copying, and for moving too when the drag began with the right
    button. On Linux that drag is our own XDND drag (see X11FileDragSource); elsewhere, and as
    a fallback, JUCE's.

    The class deriving from it must also be a juce::Component.
*/
class AudioDragAndDropContainer : public juce::DragAndDropContainer,
                                  public juce::Timer,
                                  public juce::FileDragAndDropTarget
{
public:
    AudioDragAndDropContainer();
    ~AudioDragAndDropContainer() override;

    /** The outermost drag container among the component and all its parents, or nullptr. */
    static AudioDragAndDropContainer* findDragContainer (juce::Component* component);

    /** Starts dragging the payload component with its image, under "morvdndsource". */
    void startDrag (juce::Component* payload, const juce::Image& image);

    /** True while a drag of this container shows its image, and while the file drag that
        one turned into is under way (until the button that began it is released). */
    bool isDragRunning() const;

    /** The drop targets that joined the container, in the order they joined. */
    const juce::Array<AudioDragAndDropTarget*>& getTargets() const noexcept  { return targets; }

    /** Called by a target that joins or leaves. */
    void addTarget (AudioDragAndDropTarget* target);
    void removeTarget (AudioDragAndDropTarget* target);

    /** The description of the drag under way (or of the last one). */
    const juce::var& getCurrentDescription() const noexcept  { return currentDescription; }

    //==============================================================================
    /** For "morvdndsource": the payload's files for the operating system. Only when that list
        is not empty is the preview of the first dragged item stopped and the payload cleared;
        an empty list leaves the drag going on inside the program as it was. The files may be
        moved when the drag began with the right button. Always true. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles) override;

    /** Shows the dragging hand and tells every target, last joined first, whether it is
        interested in the drag. */
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;

    /** Restores the cursor and tells every target, last joined first, that the drag ended. */
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;

    void timerCallback() override                        {}

    /** The container itself takes no files from the operating system. */
    bool isInterestedInFileDrag (const juce::StringArray&) override  { return false; }
    void filesDropped (const juce::StringArray&, int, int) override  {}

    /** The operating-system drag of the last drag that left the program (Linux). */
    X11FileDragSource& getExternalDragSource() noexcept  { return externalDrag; }

protected:
    /** Starts the operating system's file drag of the files that shouldDropFilesWhenDraggedExternally
        hands out; false leaves the files to JUCE's own external drag. By default our own XDND
        drag (see X11FileDragSource). */
    virtual bool startSystemFileDrag (const juce::StringArray& files, bool canMoveFiles);

private:
    juce::Component* asComponent();
    void endInternalDragLater();

    juce::var currentDescription;
    juce::WeakReference<juce::Component> source, dragImage;
    juce::Array<AudioDragAndDropTarget*> targets;
    X11FileDragSource externalDrag;
    juce::Time externalDragPress;
    bool externalDragFromPress = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDragAndDropContainer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDragAndDropContainer)
};
