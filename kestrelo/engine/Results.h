#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>
#include <atomic>
#include <functional>
#include <unordered_set>
#include <vector>
#include "SearchQuery.h"
#include "TaggedItem.h"
#include "TaggedItemSelection.h"

class Kestrelo;

/** Deletes items that have left the result set on the message thread, a few thousand per
    message, so that emptying a large set never holds the message thread up for long. */
class RetiredItems : private juce::AsyncUpdater
{
public:
    RetiredItems();
    ~RetiredItems() override;

    /** Takes the items (their weak references are cut at once) and the map of their ids. */
    void retire (juce::OwnedArray<TaggedItem, juce::CriticalSection>& items, juce::HashMap<int, TaggedItem*>& itemsById);

    /** Deletes every retired item now. */
    void deleteAll();

    /** The number of items still waiting to be deleted. */
    int getNumWaiting() const noexcept                   { return waiting.size(); }

    /** How many items one message deletes. */
    static constexpr int itemsPerMessage = 4000;

private:
    void handleAsyncUpdate() override;

    juce::OwnedArray<TaggedItem> waiting;
    juce::OwnedArray<juce::HashMap<int, TaggedItem*>> maps;
};

/** The result set of the current search: the found files as TaggedItems with the ids of
    their tags, found by a worker thread ("kestreloresaultsthread") on a connection of its
    own, and the user's row selection.

    A search is built on the message thread from a snapshot of the model's filters (the SQL
    text and its values); the worker only runs it. Restarting or ending a search interrupts
    the running statement and waits until the worker has ended before anything it uses is
    cleared, so the message thread waits only for as long as SQLite takes to notice the
    interruption.

    The results lock (getLock) guards the items, their ids and their tag lists while a search
    runs.
*/
class Results : public juce::ListBoxModel,
                public juce::ChangeBroadcaster,
                public juce::Thread
{
public:
    explicit Results (Kestrelo& model);
    ~Results() override;

    //==============================================================================
    /** Stops a running search, empties the set and starts a new search. */
    void startSearch();

    /** Stops a running search and starts a new one without emptying the set: items already
        present keep their place. */
    void refreshSearch();

    /** Ends a running search and waits until its worker has ended. */
    void stopSearch();

    /** Waits until a running search has reached its last row (or was stopped); true when no
        search runs any more. */
    bool waitForSearch (int timeoutMs = -1);

    /** Empties the set and the row selection. */
    void clear();

    /** Appends an item (ownership passes) and selects it. */
    void addItem (TaggedItem* item);

    /** Selects every row. */
    void selectAll();

    /** The items of the selected rows, from the last selected row to the first. */
    juce::Array<TaggedItem*> getSelectedItems();

    /** The ids of getSelectedItems, in the same order. */
    juce::Array<int> getSelectedIds();

    /** Marks the files of the selected rows deleted, as the undo step "delete tagged items"
        of the component's history (at once without a history). */
    void deleteSelected (juce::Component* component);

    /** Rebuilds the item selection from the row selection. */
    void updateSelectedItems();

    /** The item of the row last clicked, or nullptr. */
    TaggedItem* getLastClickedItem();

    /** The item at a row (under the results lock), or nullptr. */
    TaggedItem* getItem (int row);

    /** The row of an item, or -1. */
    int getRowOf (TaggedItem* item);

    /** A row click with these modifier keys: plain selects only the row, Ctrl toggles it,
        Shift adds the range from the last clicked row. */
    void handleRowClick (int row, juce::ModifierKeys modifiers);

    //==============================================================================
    const juce::CriticalSection& getLock() const noexcept { return items.getLock(); }
    const juce::SparseSet<int>& getSelectedRows() const noexcept { return selectedRows; }
    TaggedItemSelection& getSelectedItemSet() noexcept   { return selectedItems; }
    int getLastClickedRow() const noexcept               { return lastClickedRow; }

    /** The tag ids of the search running or last run, sorted ascending. */
    const juce::Array<int>& getSelectedTags() const noexcept { return selectedTags; }

    /** The statement of the search running or last run. */
    const SearchQuery& getQuery() const noexcept         { return query; }

    /** The model the set belongs to. */
    Kestrelo& getModel() const noexcept                  { return model; }

    /** The result code that ended the last search's stepping. */
    int getLastResultCode() const noexcept               { return lastResultCode.load(); }

    /** When the last search had taken its last row into the set
        (juce::Time::getMillisecondCounterHiRes). */
    double getLastRowTime() const noexcept               { return lastRowTime.load(); }

    /** The number of searches that ran to their last row. */
    int getNumCompletedSearches() const noexcept         { return numCompleted.load(); }

    //==============================================================================
    /** Makes or rebinds the component of a row: called with the row and the component the
        list box holds for it (or nullptr); answers the component to show. */
    using RowComponentFactory = std::function<juce::Component* (int row, juce::Component* existing)>;

    /** The list that shows the set installs its row components here; an empty function
        leaves rows without components. */
    void setRowComponentFactory (RowComponentFactory factory)  { rowComponentFactory = std::move (factory); }

    //==============================================================================
    int getNumRows() override                            { return numRows.load (std::memory_order_acquire); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int, const juce::MouseEvent&) override {}
    void selectedRowsChanged (int lastRowSelected) override;
    void deleteKeyPressed (int) override                 {}

    /** The worker. */
    void run() override;

private:
    void prepareSearch();

    /** Moves the items and their map out of the set (the set is empty afterwards) and clears
        the row selection. */
    void takeItems (juce::OwnedArray<TaggedItem, juce::CriticalSection>& oldItems,
                    juce::HashMap<int, TaggedItem*>& oldItemsById);
    void startWorker();
    TaggedItem* getItemUnlocked (int row) const          { return items[row]; }

    static int busyHandler (void* results, int attempts);
    static int progressHandler (void* results);

    juce::Array<int> selectedTags;
    RowComponentFactory rowComponentFactory;
    RetiredItems retired;
    juce::OwnedArray<TaggedItem, juce::CriticalSection> items;
    juce::HashMap<int, TaggedItem*> itemsById { 101 };
    TaggedItemSelection selectedItems;
    int lastClickedRow = -1;
    juce::SparseSet<int> selectedRows;
    Kestrelo& model;

    std::atomic<int> numRows { 0 };
    SearchQuery query;
    juce::String databasePath;
    juce::CriticalSection connectionLock;
    sqlite3* workerConnection = nullptr;

    // The worker's connection and its last statement outlive a search, so that the next
    // search on the same file neither opens the file nor reads its schema again. Only the
    // worker touches them while it runs, only the message thread while no worker runs.
    sqlite3* keptConnection = nullptr;
    sqlite3_stmt* keptStatement = nullptr;
    juce::String keptStatementText, keptPath;
    juce::uint64 keptFileId = 0;

    sqlite3* getWorkerConnection();
    void closeKeptConnection();
    std::atomic<int> lastResultCode { SQLITE_OK };
    std::atomic<int> numCompleted { 0 };
    std::atomic<int> lastNumFiles { 0 };
    std::atomic<double> lastRowTime { 0.0 };
    bool refreshing = false;
    juce::WaitableEvent workerDone { true };

    struct FoundRow { int id, tag; double quality; int type; };
    void takeRows (const std::vector<FoundRow>& rows, const juce::Array<juce::String>& typeTexts,
                   std::unordered_set<int>& refreshed);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Results)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Results)
};
