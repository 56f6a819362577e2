/*
 * Checks how a component finds its MorvHistory, how actions are grouped into transactions, what
 * becomes of trashed items, how much undo is kept and which lock is used. Step actions move a
 * counter up on perform and down on undo, so the counter shows which of them are in effect. Items
 * from list_testing are watched through weak references, which tell an item that was moved to the
 * trash from one that was deleted.
 */
#include "ListTestSupport.h"

using namespace list_testing;

namespace
{
    /** Adds a step to a counter; tells when it is deleted. */
    struct Step : juce::UndoableAction
    {
        // deletedFlag is written by the destructor, so it has to outlive a history that holds the
        // step. The units are what the step reports as its size and matter just to the limit test.
        Step (int& counterToChange, bool* deletedFlag = nullptr, bool succeeds = true, int units = 10)
            : counter (counterToChange), deleted (deletedFlag), result (succeeds), size (units) {}
        ~Step() override                  { if (deleted != nullptr) *deleted = true; }

        // The counter moves even when the step reports failure, so a failed perform still leaves
        // its effect behind.
        bool perform() override           { ++counter; return result; }
        bool undo() override              { --counter; return true; }
        int getSizeInUnits() override     { return size; }

        int& counter;
        bool* deleted;
        bool result;
        int size;
    };

    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override         { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // Delivers pending messages at once, without a running message loop. The count is a
        // running total and is not reset, so callers compare it with an earlier value.
        int flush()                       { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };
}

TEST (History, FindForComponentStartsAtTheParent)
{
    MorvHistory outerHistory, innerHistory;
    HistoryHost outer (&outerHistory), inner (&innerHistory), silent (nullptr);
    juce::Component plain, child, grandChild, underSilent, alone;

    // The tree is outer > plain > inner > child > grandChild, with silent > underSilent as a
    // second branch of outer; alone has no parent.
    outer.addAndMakeVisible (plain);
    plain.addAndMakeVisible (inner);
    inner.addAndMakeVisible (child);
    child.addAndMakeVisible (grandChild);
    outer.addAndMakeVisible (silent);
    silent.addAndMakeVisible (underSilent);

    struct Case { const char* what; juce::Component* component; MorvHistory* expected; };
    // inner holds innerHistory but gets outerHistory, since a component's own answer is skipped.
    // For underSilent the walk stops at silent's null and does not go on to outer.
    const Case cases[] = {
        { "no component",                           nullptr,      nullptr },
        { "a component without ancestors",          &alone,       nullptr },
        { "a source with no source above it",       &outer,       nullptr },
        { "a source below another",                 &inner,       &outerHistory },
        { "a child of the outer source's child",    &plain,       &outerHistory },
        { "the nearest source wins",                &child,       &innerHistory },
        { "further down",                           &grandChild,  &innerHistory },
        { "a source answering none ends the walk",  &underSilent, nullptr },
    };

    for (auto& c : cases)
        EXPECT_EQ (MorvHistory::findForComponent (c.component), c.expected) << c.what;

    // Null is answered when no history is found, so a caller has to test the result before
    // performing on it.
    EXPECT_EQ (MorvHistory::findForComponentAndBeginTransaction ("edit", &alone), nullptr);
    EXPECT_EQ (MorvHistory::findForComponentAndBeginTransaction ("edit", &child), &innerHistory);
}

TEST (History, PerformForComponentWithoutHistoryKeepsTheEffectAndAnswersFalse)
{
    juce::Component alone;
    int counter = 0;
    bool deleted = false;

    // False means "cannot be undone", not "was not done": the step runs, the counter goes from 0
    // to 1, and the step is then deleted because nothing can keep it.
    EXPECT_FALSE (MorvHistory::performForComponent (new Step (counter, &deleted), &alone));
    EXPECT_EQ (counter, 1);
    EXPECT_TRUE (deleted);
    EXPECT_FALSE (MorvHistory::performForComponent (nullptr, &alone));

    MorvHistory history;
    HistoryHost host (&history);
    juce::Component child;
    host.addAndMakeVisible (child);

    deleted = false;
    // Here the history takes ownership, so the step stays alive for the undo, which brings the
    // counter from 2 back to 1.
    EXPECT_TRUE (MorvHistory::performForComponent (new Step (counter, &deleted), &child));
    EXPECT_EQ (counter, 2);
    EXPECT_FALSE (deleted);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (counter, 1);

    EXPECT_FALSE (MorvHistory::performForComponent (new Step (counter, &deleted, false), &child));
    EXPECT_TRUE (deleted) << "a failed perform is not recorded";
    // Both steps share the deleted flag, so canRedo is what shows that the undone step survived
    // the failed one.
    EXPECT_TRUE (history.canRedo()) << "and leaves the history as it was";
}

TEST (History, OneTransactionHoldsBothActionsUnderItsName)
{
    MorvHistory history;
    HistoryHost host (&history);
    juce::Component child;
    host.addAndMakeVisible (child);
    int counter = 0;

    history.beginNewTransaction ("earlier");
    history.perform (new Step (counter));

    auto* found = MorvHistory::findForComponentAndBeginTransaction ("rename", &child);
    ASSERT_EQ (found, &history);
    found->perform (new Step (counter));
    // performForComponent opens no transaction of its own, so this step joins "rename" beside the
    // one performed directly.
    EXPECT_TRUE (MorvHistory::performForComponent (new Step (counter), &child));

    EXPECT_EQ (counter, 3);
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 2);
    EXPECT_EQ (history.getUndoDescription(), "rename");

    ASSERT_TRUE (history.undo());
    // Two of the three steps belong to "rename", so the counter drops from 3 to 1 and "earlier"
    // stays in place.
    EXPECT_EQ (counter, 1) << "one undo takes back both actions";
    EXPECT_EQ (history.getUndoDescription(), "earlier");
    EXPECT_EQ (history.getRedoDescription(), "rename");
}

TEST (History, ClearUndoHistoryKeepsTrashedItemsClearHistoryDeletesThem)
{
    MorvHistory history;
    OwnedList<ListItem> list;
    fill (list, { "A", "B" });
    auto b = juce::WeakReference<ListItem> (list.getItem (1));

    b->moveToTrash (&history);
    // Dropping the undo actions leaves the trash as owner of B, so the weak reference stays set.
    history.clearUndoHistory();
    ASSERT_NE (b.get(), nullptr);
    EXPECT_EQ (b->getOwnerList(), &history.getTrashList());

    juce::StringArray journal;
    Recorder recorder (history.getTrashList(), "trash", journal);
    ChangeCounter changes (history.getTrashList());
    // The move to the trash can leave a message pending. Delivering it first makes the count a
    // baseline, so a higher one later could come just from clearHistory.
    changes.flush();
    const int before = changes.count;

    history.clearHistory();
    EXPECT_EQ (b.get(), nullptr);
    EXPECT_EQ (history.getTrashList().getNumItems(), 0);
    EXPECT_TRUE (journal.isEmpty()) << "the trash's listeners are not told";
    EXPECT_EQ (changes.flush(), before) << "and no change message is sent";
    EXPECT_EQ (names (list), "A");
}

TEST (History, ClearHistoryAfterARemovalLeavesNothingToUndo)
{
    MorvHistory history;
    OwnedList<ListItem> list;
    fill (list, { "A" });
    auto a = juce::WeakReference<ListItem> (list.getItem (0));

    history.beginNewTransaction ("remove");
    a->moveToTrash (&history);
    // Actions and trash have to go together: if the removal stayed undoable, undo would reach for
    // an A that is already deleted.
    history.clearHistory();

    EXPECT_EQ (a.get(), nullptr);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo());
    EXPECT_EQ (list.getNumItems(), 0);
}

TEST (History, DestructionDeletesTheTrashedItems)
{
    OwnedList<ListItem> list;
    fill (list, { "A", "B" });
    juce::WeakReference<ListItem> a (list.getItem (0));

    {
        MorvHistory history;
        a->moveToTrash (&history);
        // A has left the list, so index 0 is now B. Setting its owner through the history involves
        // B in it without trashing it, and B has to survive the history's end.
        list.getItem (0)->setOwnerList (&list, -1, &history);
    }

    EXPECT_EQ (a.get(), nullptr);
    EXPECT_EQ (names (list), "B");
}

TEST (History, KeepsThirtyTransactionsAndThirtyThousandUnits)
{
    struct Case { int unitsPerTransaction; int transactions; int expectedKept; };
    // 70 transactions of 500 units make 35000, so the ten oldest go and 60 remain. 30 of 2000
    // units make 60000, twice the limit, yet the minimum of 30 transactions takes precedence.
    const Case cases[] = {
        { 2000, 40, 30 },   // far over the unit limit: the 30 most recent stay
        { 500,  70, 60 },   // old ones go until 30000 units remain
        { 10,   50, 50 },   // well under the limit: everything stays
    };

    for (auto& c : cases)
    {
        MorvHistory history;
        int counter = 0;

        for (int i = 0; i < c.transactions; ++i)
        {
            // Without a new transaction for each step they would all share one, and a single undo
            // would take back everything.
            history.beginNewTransaction ("step " + juce::String (i));
            history.perform (new Step (counter, nullptr, true, c.unitsPerTransaction));
        }

        int undone = 0;

        // Each successful undo takes back one transaction, so the number of rounds equals the
        // number kept.
        while (history.undo())
            ++undone;

        EXPECT_EQ (undone, c.expectedKept) << c.unitsPerTransaction << " units";
    }
}

TEST (History, UsesTheLockItIsGiven)
{
    // Declared before the histories, so the lock outlives the one that refers to it.
    juce::CriticalSection frameLock;
    MorvHistory withLock (&frameLock), withoutLock;
    EXPECT_EQ (&withLock.getLock(), &frameLock);
    EXPECT_NE (&withoutLock.getLock(), &frameLock);
    EXPECT_NE (&withoutLock.getLock(), &withLock.getLock());
}
