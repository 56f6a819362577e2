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

/** Deletes the items that have left the result set, on a thread of its own
    ("kestrelofreeing"), so that emptying a large set never holds the message thread up: at
    250,000 items the destructors take tens of milliseconds, and freeing the large blocks of
    a set after its many small ones makes the allocator sort every small free block at once.

    The weak references of items that ever handed one out are cut at once, on the message
    thread; the other items cannot be reached once they have left the set. They are handed to
    the thread only after every message posted before they were retired has been delivered,
    so no change message of theirs is still on its way. While the set's search runs the thread
    waits (both would take and give memory from the same heap).
*/
class RetiredItems : private juce::Thread
{
public:
    RetiredItems();
    ~RetiredItems() override;

    /** Takes the items and the map of their ids. The weak references of the items are cut
        at once; the items are deleted later. */
    void retire (juce::OwnedArray<TaggedItem, juce::CriticalSection>& items, juce::HashMap<int, TaggedItem*>& itemsById);

    /** Deletes every retired item now. */
    void deleteAll();

    /** The number of items still waiting to be deleted. */
    int getNumWaiting() const noexcept                   { return numWaiting.load(); }

    /** When set and true, the thread deletes nothing (the set's search is running). */
    std::function<bool()> isBusy;

private:
    using ItemList = juce::OwnedArray<TaggedItem, juce::CriticalSection>;
    using IdMap = juce::HashMap<int, TaggedItem*>;

    /** The items and map of one retire. */
    struct Retired
    {
        ItemList items;
        IdMap map { 101 };
        juce::uint32 generation = 0;
    };

    void release (juce::uint32 generation);
    void run() override;

    juce::OwnedArray<Retired> held;        // message thread: until their marker arrives
    juce::uint32 nextGeneration = 0;

    juce::CriticalSection lock;
    juce::OwnedArray<Retired> released;    // for the thread
    std::atomic<int> numWaiting { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (RetiredItems)
    JUCE_DECLARE_NON_COPYABLE (RetiredItems)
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

    /** Empties the set and the row selection; until the next search the set holds the items
        added to it (isShowingSearch is false). */
    void clear();

    /** True while the set holds the rows of a search (started or refreshed), false while it
        holds items added to it after clear. */
    bool isShowingSearch() const noexcept                { return showingSearch; }

    /** The ids of every item of the set, in row order. */
    juce::Array<int> getItemIds();

    /** Appends an item (ownership passes) and selects it. */
    void addItem (TaggedItem* item);

    /** Selects every row. */
    void selectAll();

    /** The items of the selected rows, from the last selected row to the first. */
    juce::Array<TaggedItem*> getSelectedItems();

    /** The ids of getSelectedItems, in the same order. */
    juce::Array<int> getSelectedIds();

    /** Fills the array with getSelectedIds (keeping its storage). */
    void fillSelectedIds (juce::Array<int>& ids);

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

    /** The number of items of earlier searches still waiting to be deleted. */
    int getNumRetiredWaiting() const noexcept            { return retired.getNumWaiting(); }

    /** The number of searches that ran to their last row. */
    int getNumCompletedSearches() const noexcept         { return numCompleted.load(); }

    /** The number of workers started (each search and each refresh starts one). */
    int getNumStartedSearches() const noexcept           { return numStarted.load(); }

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

    /** Calls the function with the item of every selected row, under the results lock. */
    template <typename Function>
    void forEachSelectedItem (Function&& function);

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
    std::atomic<int> numStarted { 0 };
    std::atomic<int> lastNumFiles { 0 };     // the most files a search of this set has found
    std::atomic<double> lastRowTime { 0.0 };
    bool refreshing = false;
    bool showingSearch = true;
    juce::WaitableEvent workerDone { true };

    struct FoundRow { int id, tag; double quality; int type; };
    void takeRows (const std::vector<FoundRow>& rows, const juce::Array<juce::String>& typeTexts,
                   std::unordered_set<int>& refreshed);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Results)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Results)
};
