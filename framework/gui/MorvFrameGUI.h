#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"
#include "AudioDragAndDropContainer.h"

class MorvFrame;

/** The frame's editor as the host sees it: the product's editor filling the window, sized
    from the frame's guiw and guih, writing the size back when the host or the user resizes
    it. It answers the frame's undo history and lock to the components inside it, and it is
    the drag container of everything inside it.

    The toolbar and the status bar join it once the editor layer provides them.
*/
class MorvFrameGUI : public juce::AudioProcessorEditor,
                     public AudioDragAndDropContainer,
                     public HistorySource,
                     public LockSource
{
public:
    explicit MorvFrameGUI (MorvFrame& frame);
    ~MorvFrameGUI() override;

    /** The frame's undo history (nullptr once the frame is gone). */
    MorvHistory* getHistory() override;

    /** The frame lock (the fallback lock once the frame is gone). */
    juce::CriticalSection& getLock() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The product's editor, or nullptr when the product made none. */
    juce::Component* getProductEditor() const noexcept    { return productEditor.get(); }

private:
    juce::WeakReference<MorvFrame> frame;
    std::unique_ptr<juce::Component> productEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvFrameGUI)
};
