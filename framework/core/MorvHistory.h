#pragma once

#include <JuceHeader.h>

class TrashList;

/** The undo history: a juce::UndoManager (30000 units, at least 30 transactions kept) that
    also keeps the trash list into which removed list items go, so that undo can bring them
    back.

    Trashed items are deleted only by clearHistory and with the history; clearUndoHistory on
    its own leaves them in the trash.

    Code that edits for the user finds the history of a component with findForComponent,
    begins a named transaction and performs its actions there. The history is used on the
    message thread only and takes no lock itself.
*/
class MorvHistory : public juce::UndoManager
{
public:
    /** Makes an empty history built on lockToUse, or on a lock of its own when that is null. */
    explicit MorvHistory (juce::CriticalSection* lockToUse = nullptr);
    ~MorvHistory() override;

    /** The list that keeps removed items until the history is cleared. */
    TrashList& getTrashList() noexcept                    { return *trashList; }

    /** The lock the history was built on. */
    juce::CriticalSection& getLock() noexcept             { return *lock; }

    /** Clears the undo history, then deletes every item of the trash list (silently: the
        trash list's listeners are not told). */
    void clearHistory();

    //==============================================================================
    /** The history of the nearest HistorySource above component, starting at its parent (the
        component itself is never asked). nullptr when there is none, or when that source
        answers none. */
    static MorvHistory* findForComponent (juce::Component* component);

    /** findForComponent, then begins a new transaction with the given name on the history
        found. */
    static MorvHistory* findForComponentAndBeginTransaction (const juce::String& transactionName,
                                                             juce::Component* component);

    /** Performs the action in the history found for component, taking ownership of it. Without
        a history the action is performed once, deleted, and false is answered whatever the
        action answered. */
    static bool performForComponent (juce::UndoableAction* action, juce::Component* component);

private:
    juce::CriticalSection ownLock;
    juce::CriticalSection* lock;
    std::unique_ptr<TrashList> trashList;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MorvHistory)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvHistory)
};
