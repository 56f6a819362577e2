#pragma once

#include <JuceHeader.h>
#include "IconButton.h"
#include "MorvCommandTarget.h"

class MorvHistory;

/** The undo/redo strip of the frame toolbar: two icon buttons that undo and redo the last
    transaction of a history, enabled only while there is something to undo or redo, whose
    tooltips ("undo: ...", "redo: ...") name what they would revert or repeat. A "clear"
    button empties the history after the user confirms.

    It also answers the commands 200 (undo) and 201 (redo), which press the same buttons.
    The strip takes the edit lock found for it (LockSource) around undo, redo and clearing.

    Side by side when wider than high, otherwise redo above undo. Message thread only.
*/
class MiniHistoryGUI : public juce::Component,
                       public juce::ChangeListener,
                       public juce::Button::Listener,
                       public MorvCommandTarget
{
public:
    /** A strip on history (not owned; it must outlive the strip). */
    explicit MiniHistoryGUI (MorvHistory* history);
    ~MiniHistoryGUI() override;

    /** Follows the history: enabled states, texts and tooltips of both buttons. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** None: commands the strip does not answer go no further from it. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override      { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;

    /** Fills 200 and 201; any other id is left as it was. */
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;

    /** 200 and 201 press the undo or the redo button (a posted click); false for other ids. */
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    IconButton& getUndoButton() noexcept                  { return *undoButton; }
    IconButton& getRedoButton() noexcept                  { return *redoButton; }
    juce::TextButton& getClearButton() noexcept           { return clearButton; }

    /** The confirmation asked before the history is cleared. */
    static constexpr const char* clearTitle = "clear history";
    static constexpr const char* clearMessage = "after this you can not undo or redo anything! procceed?";

private:
    void askToClear();

    std::unique_ptr<IconButton> undoButton, redoButton;
    juce::TextButton clearButton { "clear" };
    juce::WeakReference<MorvHistory> history;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MiniHistoryGUI)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniHistoryGUI)
};
