/*
 * Extends the undo manager with a trash list it owns and finds the history that serves a component
 * through the component's parents. The static helpers build on findForComponent and cope with
 * finding none.
 */
#include "MorvHistory.h"
#include "OwnedList.h"
#include "ObjectInterfaces.h"

MorvHistory::MorvHistory (juce::CriticalSection* lockToUse)
    : juce::UndoManager (30000, 30),
      lock (lockToUse != nullptr ? lockToUse : &ownLock),
      trashList (std::make_unique<TrashList>())
{
}

MorvHistory::~MorvHistory()
{
    masterReference.clear();

    // The items still in the trash go first; the recorded actions hold them only weakly.
    trashList.reset();
}

void MorvHistory::clearHistory()
{
    clearUndoHistory();
    trashList->deleteAllItemsSilently();
}

MorvHistory* MorvHistory::findForComponent (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    // The search starts at the parent, so the component itself is not asked. The nearest
    // HistorySource decides, even if its history is null.
    for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* source = dynamic_cast<HistorySource*> (c))
            return source->getHistory();

    return nullptr;
}

MorvHistory* MorvHistory::findForComponentAndBeginTransaction (const juce::String& transactionName,
                                                               juce::Component* component)
{
    auto* history = findForComponent (component);

    if (history != nullptr)
        history->beginNewTransaction (transactionName);

    return history;
}

bool MorvHistory::performForComponent (juce::UndoableAction* action, juce::Component* component)
{
    if (auto* history = findForComponent (component))
        return history->perform (action);

    // The caller gives up the action either way. Without a history it runs once, is deleted here,
    // and the answer is false even if it succeeded.
    std::unique_ptr<juce::UndoableAction> owned (action);

    if (owned != nullptr)
        owned->perform();

    return false;
}
