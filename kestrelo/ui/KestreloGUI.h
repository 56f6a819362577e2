#pragma once

#include <JuceHeader.h>
#include "SimpleStrecher.h"
#include "LayoutSlotProvider.h"

class Kestrelo;
class SearchArea;
class ResultArea;
class PelsoFileList;

/** The tag browser: the search area (as high as the tag grid plus three units), the result
    area taking what is left, and the preview slot "KestreloPreview" (three units) showing the
    panel of the file clicked last.

    The panel is made again only when the clicked file changes (by id), not on every message
    of the model, the results or the tag grid, and making it never touches what plays. When
    the tag grid changes its number of rows, the search area follows. Shown for the first
    time, the browser asks for the names of a new library's empty tag cells; it shows the
    missing-file dialog when the missing-file list announces entries.
*/
class KestreloGUI : public SimpleStrecher,
                    public LayoutSlotProvider,
                    public juce::ChangeListener
{
public:
    explicit KestreloGUI (Kestrelo* model);
    ~KestreloGUI() override;

    SearchArea& getSearchArea() const noexcept           { return *searchArea; }
    ResultArea& getResultArea() const noexcept           { return *resultArea; }

    /** The preview slot (nullptr only while it is being replaced). */
    juce::Component* getPreviewSlot() const noexcept     { return previewSlot.getComponent(); }

    /** The id of the file whose panel the slot shows, -1 for none. */
    int getShownPreviewId() const noexcept               { return shownPreviewId; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void updatePreviewSlot();
    void followGridRows();
    void askForTagNamesWhenShown();

    juce::ResizableBorderComponent border { this, nullptr };
    juce::WeakReference<Kestrelo> model;
    class ShownWatcher;
    std::unique_ptr<ShownWatcher> shownWatcher;
    juce::WeakReference<PelsoFileList> missingFiles;
    juce::Component::SafePointer<juce::Component> previewSlot;
    SearchArea* searchArea = nullptr;
    ResultArea* resultArea = nullptr;
    int shownPreviewId = -1;
    bool askedForTagNames = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestreloGUI)
};
