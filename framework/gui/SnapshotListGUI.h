#pragma once

#include <JuceHeader.h>
#include "ContentSizedComponent.h"

class PresetListBase;

/** The snapshots of a preset list as a row of numbered square buttons, the newest leftmost.

    Each button is named and labelled with its snapshot's number (1 for the oldest) and shows
    the snapshot's "time" as tooltip. A mouse-up on a button recalls that snapshot (in a new
    transaction "load snapshot" of the history found for the row, when there is one); with
    Alt held it deletes the snapshot instead. The row takes the total width of its buttons and
    follows the list's change messages. Message thread only.
*/
class SnapshotListGUI : public ContentSizedComponent,
                        public juce::ChangeListener
{
public:
    /** A row for the list (held weakly). */
    explicit SnapshotListGUI (PresetListBase* list);
    ~SnapshotListGUI() override;

    /** The list shown, or nullptr once it is gone. */
    PresetListBase* getPresetList() const;

    /** Recalls, or with Alt deletes, the snapshot of the button the mouse was released on. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Makes one button per snapshot again and takes their total width. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Keeps the buttons square when the row's height changes. */
    void resized() override;

private:
    juce::WeakReference<PresetListBase> list;
    int buttonSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotListGUI)
};
