#pragma once

#include <JuceHeader.h>
#include "GrandelDragAndDropTarget.h"
#include "IconButton.h"

class PresetListBase;
class MorvHistory;
class SnapshotListGUI;

/** The preset bar: the strip through which the user works with one preset list.

    From left to right: load (opens a preset file), previous, the name button (the current
    preset's name; opens the preset menu), next, save, the snapshot buttons and the snapshot
    button (a click takes a snapshot, a right click opens the snapshot menu). Save and
    snapshot buttons are shown only while the list has a preset source.

    Dragging the bar (or its name or snapshot button) drags the preset list; a dragged preset
    file of the list's type dropped on the bar is loaded (transaction "load preset"). The bar
    follows the list's and the history's change messages, so that undo and redo refresh it.
    Message thread only.
*/
class PresetListGUI : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeListener,
                      public GrandelDragAndDropTarget
{
public:
    /** The id of the snapshot menu's "clear" item. */
    static constexpr int clearSnapshotsId = 10000;

    /** A bar for the list (held weakly). */
    explicit PresetListGUI (PresetListBase* list);
    ~PresetListGUI() override;

    /** The list shown, or nullptr once it is gone. */
    PresetListBase* getPresetList() const;

    /** The history the bar listens to (found when it entered a hierarchy), or nullptr. */
    MorvHistory* getHistory() const;

    IconButton& getLoadButton() noexcept                 { return loadButton; }
    IconButton& getPreviousButton() noexcept             { return previousButton; }
    IconButton& getNextButton() noexcept                 { return nextButton; }
    IconButton& getSaveButton() noexcept                 { return saveButton; }
    IconButton& getSnapshotButton() noexcept             { return snapshotButton; }
    juce::TextButton& getNameButton() noexcept           { return nameButton; }
    SnapshotListGUI& getSnapshotList() noexcept          { return *snapshotList; }

    /** The snapshot menu: one item per snapshot, newest first, with the id and number n and
        the text "n. time", ticked when it holds the current preset's state, with the icon
        "delete" (deleteMode) or "snapshot"; then a separator and clearSnapshotsId "clear". */
    juce::PopupMenu buildSnapshotMenu (bool deleteMode) const;

    /** What a choice of the snapshot menu does, for the snapshots as they are now:
        clearSnapshotsId deletes every snapshot; another snapshot number deletes that snapshot
        (deleteMode) or recalls it in a new transaction "load snapshot"; 0 (dismissed) and
        unknown ids do nothing. The menu itself hands over the number that the chosen
        snapshot has when the answer comes (none when it is gone). */
    void handleSnapshotMenuResult (int id, bool deleteMode);

    //==============================================================================
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    /** Refreshes the buttons from the list: previous/next active, the name (dimmed while the
        state differs from the last file), save and snapshot buttons shown with a source. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Lays the bar out again when the snapshot row changes its size. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** True when the payload holds a dragged tagged item of the list's type. */
    bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload) override;

    /** Loads the first dragged preset file of the list's type; foreign or broken files are
        refused by the list, and a drag without such an item changes nothing. */
    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

private:
    bool isFromSnapshotButton (const juce::MouseEvent& event) const;
    void showSnapshotMenu (bool deleteMode);

    std::unique_ptr<SnapshotListGUI> snapshotList;
    IconButton snapshotButton { "snapshot" }, loadButton { "load" }, saveButton { "save" },
               nextButton { "right" }, previousButton { "left" };
    juce::TextButton nameButton;
    juce::WeakReference<PresetListBase> list;
    juce::WeakReference<MorvHistory> history;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListGUI)
};
