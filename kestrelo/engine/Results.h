#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>
#include <atomic>
#include <functional>
#include <unordered_set>
#include <vector>
#include "FoundFiles.h"
#include "SearchQuery.h"
#include "TaggedItem.h"
#include "TaggedItemSelection.h"

class Kestrelo;

/** Deletes the items and rows that have left the result set, on a thread of its own
    ("kestrelofreeing"), so that emptying a large set never holds the message thread up: at
    250,000 files the destructors and the frees take milliseconds, and freeing the large
    blocks of a set after many small ones makes the allocator sort every small free block at
    once.

    The weak references of items that ever handed one out are cut at once, on the message
    thread; the other items cannot be reached once they have left the set. They are handed to
    the thread only after every message posted before they were retired has been delivered,
    so no change message of theirs is still on its way. While the set's search runs the thread
    waits (both would take and give memory from the same heap). The thread frees nothing
    while it holds the lock that hands it sets, so handing one over never waits for a free.
*/
class RetiredItems : private juce::Thread
{
public:
    RetiredItems();
    ~RetiredItems() override;

    /** Takes the items and the rows they were made for (both are empty afterwards). The
        weak references of the items are cut at once; items and rows are freed later. */
    void retire (juce::OwnedArray<TaggedItem, juce::CriticalSection>& items, FoundFiles& files);

    /** Deletes every retired item now. */
    void deleteAll();

    /** The number of retired files (rows) still waiting to be freed. */
    int getNumWaiting() const noexcept                   { return numWaiting.load(); }

    /** When set and true, the thread deletes nothing (the set's search is running). */
    std::function<bool()> isBusy;

    /** For tests: called on the thread while it frees the rows of a retired set. */
    std::function<void()> whileFreeingRows;

    /** For tests: true when no thread holds the lock that hands retired sets to the thread. */
    bool isHandOverLockFree();

private:
    using ItemList = juce::OwnedArray<TaggedItem, juce::CriticalSection>;

    /** The items and rows of one retire. */
    struct Retired
    {
        ItemList items;
        FoundFiles files;
        int numFiles = 0;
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

/** The result set of the current search: the found files with the ids of their tags, found
    by a worker thread ("kestreloresaultsthread") on a connection of its own, and the user's
    row selection.

    The worker keeps each found file as a row of plain values (FoundFiles); the TaggedItem of
    a row is made the first time somebody asks for it (getItem), so a search of the whole
    library costs what SQLite takes to deliver its rows, and the rows of files nobody looks
    at cost no item. The row selection and the tags of selected files are kept by row too.

    A search is built on the message thread from a snapshot of the model's filters (the SQL
    text and its values); the worker only runs it. Restarting or ending a search interrupts
    the running statement and waits until the worker has ended before anything it uses is
    cleared, so the message thread waits only for as long as SQLite takes to notice the
    interruption.

    A library of some thousand files is searched on the message thread itself, on the same
    connection, once an earlier search has opened it: starting a thread would take longer
    than the search. That search never waits for a locked file and is given up after a few
    milliseconds; the worker then starts it over.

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

    /** The item at a row (under the results lock; made when the row has none yet), or
        nullptr beyond the rows. */
    TaggedItem* getItem (int row);

    /** The item made for a row so far, or nullptr: makes none. */
    TaggedItem* findMadeItem (int row);

    /** The row of an item, or -1. */
    int getRowOf (TaggedItem* item);

    /** The row of a file id, or -1. */
    int getRowOfId (int id);

    /** The id of the file at a row, or 0 beyond the rows. */
    int getIdAt (int row);

    /** Calls function (const FoundFiles::Tags&) with the tag ids of every selected file
        (an item's own list once it has one), under the results lock, until it answers
        false. */
    template <typename Function>
    void forEachSelectedTagList (Function&& function);

    /** Appends the tag id to the tags of every selected file (also where it is already). */
    void addTagToSelectedFiles (int tagId);

    /** Removes every instance of the tag id from the tags of every selected file. */
    void removeTagFromSelectedFiles (int tagId);

    /** Stores the rating for the found files of these ids (not in the database); their items
        send change messages. */
    void setQualityOfFiles (const juce::Array<int>& ids, double quality);

    /** The number of rows that have an item (for tests and benchmarks). */
    int getNumMadeItems();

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

    /** The CPU time the last search used until its last row, in ms. */
    double getLastSearchCpuMs() const noexcept           { return lastSearchCpuMs.load(); }

    /** The number of files of earlier searches still waiting to be freed. */
    int getNumRetiredWaiting() const noexcept            { return retired.getNumWaiting(); }

    /** What frees the files and items of earlier searches (for tests and benchmarks). */
    RetiredItems& getRetiredItems() noexcept             { return retired; }

    /** The number of searches that ran to their last row. */
    int getNumCompletedSearches() const noexcept         { return numCompleted.load(); }

    /** The number of searches started (each search and each refresh), on a worker or on
        the caller's thread. */
    int getNumStartedSearches() const noexcept           { return numStarted.load(); }

    /** The number of searches that ended on the thread that started them. A small library
        (a file of callerFileSizeLimit bytes at most) is searched there, since that ends
        sooner than a worker could be started, as long as it takes no longer than the
        caller's budget and the file is not locked; the worker takes over any other. */
    int getNumSearchesOnCaller() const noexcept          { return numOnCaller.load(); }

    /** How long a search on the caller's thread may take before the worker starts it over
        (4 ms; 0 leaves every search to the worker). */
    void setCallerBudget (double ms) noexcept            { callerBudgetMs = ms; }

    /** A library file of up to this many bytes (some thousands of files) is searched on the
        caller's thread. */
    static constexpr juce::int64 callerFileSizeLimit = 1 << 20;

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

    /** Moves the items and rows out of the set (the set is empty afterwards) and clears the
        row selection. */
    void takeItems (juce::OwnedArray<TaggedItem, juce::CriticalSection>& oldItems, FoundFiles& oldFiles);
    void startWorker();

    /** The item of a row, made when it has none yet; under the results lock. */
    TaggedItem* getItemUnlocked (int row);

    /** The tags of a row: its item's when it has one. */
    FoundFiles::Tags getTagsUnlocked (int row) const;

    /** Calls function (row) for every row of the set that is found, from the last to the
        first, under the results lock. */
    template <typename Function>
    void forEachRowOf (const juce::SparseSet<int>& rows, Function&& function);

    struct SelectionRows : TaggedItemSelection::RowSource
    {
        explicit SelectionRows (Results& r) : results (r) {}
        TaggedItem* getItemOfRow (int row) override      { return results.getItem (row); }
        int getRowOfItem (TaggedItem* item) override     { return results.getRowOf (item); }
        Results& results;
    };

    static int busyHandler (void* results, int attempts);
    static int progressHandler (void* results);

    juce::Array<int> selectedTags;
    RowComponentFactory rowComponentFactory;
    RetiredItems retired;
    juce::OwnedArray<TaggedItem, juce::CriticalSection> items;   // the items made, in the order they were made
    FoundFiles files;                                              // every found file, by row
    SelectionRows selectionRows { *this };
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

    // Statements kept on the kept connection besides the search's own.
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;

    /** Steps a statement kept on the kept connection, preparing it the first time. */
    static void runKept (sqlite3* db, sqlite3_stmt*& kept, const char* sql);

    sqlite3* getWorkerConnection();
    void closeKeptConnection();

    /** Keeps the search's statement, reset, for the next search of the same query text. */
    void keepStatement (sqlite3_stmt* statement);

    /** The file's identifier (as juce::File::getFileIdentifier gives it) and its size in
        bytes; 0 and -1 when there is no such file. */
    static void lookAtFile (const juce::String& path, juce::uint64& fileId, juce::int64& size);

    /** Runs the search on the calling thread when the kept connection is open, within
        callerBudgetMs and without waiting for the file; true when it ended there, false
        (nothing found kept) when the worker is to run it. */
    bool searchOnCaller();

    /** Prepares (or reuses) and steps the statement of the query inside the open read
        transaction, taking the rows into the set; the last result code. */
    int readRows (sqlite3* db, sqlite3_stmt*& statement);

    /** Records the end of a search, keeps or finalizes its statement and ends the read. */
    void endSearch (sqlite3* db, sqlite3_stmt* statement, int rc, double cpuStart);

    double callerBudgetMs = 4.0;
    std::atomic<int> numOnCaller { 0 };

    // While the caller's thread runs a search: when it gives up (0 otherwise).
    std::atomic<double> callerDeadlineMs { 0.0 };
    std::atomic<int> lastResultCode { SQLITE_OK };
    std::atomic<int> numCompleted { 0 };
    std::atomic<int> numStarted { 0 };
    std::atomic<int> lastNumFiles { 0 };     // the most files a search of this set has found
    std::atomic<double> lastRowTime { 0.0 };
    std::atomic<double> lastSearchCpuMs { 0.0 };
    bool refreshing = false;
    bool showingSearch = true;
    juce::WaitableEvent workerDone { true };

    struct FoundRow { int id, tag; double quality; int type; };

    /** Takes a batch of rows into the set; typeTexts are the worker's texts by the rows'
        type numbers, typeNumbers the set's numbers for them (filled as texts are met). */
    void takeRows (const FoundRow* rows, size_t numFound, const juce::Array<juce::String>& typeTexts,
                   std::vector<int>& typeNumbers, std::vector<bool>& refreshed);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Results)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Results)
};

//==============================================================================
template <typename Function>
void Results::forEachRowOf (const juce::SparseSet<int>& rows, Function&& function)
{
    // One lock for the whole pass (each getItem would take it again).
    const juce::ScopedLock sl (getLock());
    const int numFound = files.size();

    for (int r = rows.getNumRanges(); --r >= 0;)
    {
        const auto range = rows.getRange (r).getIntersectionWith ({ 0, numFound });

        for (int row = range.getEnd(); --row >= range.getStart();)
            function (row);
    }
}

template <typename Function>
void Results::forEachSelectedTagList (Function&& function)
{
    const juce::ScopedLock sl (getLock());
    bool goOn = true;

    forEachRowOf (selectedItems.getRows(), [&] (int row)
    {
        if (goOn)
            goOn = function (getTagsUnlocked (row));
    });

    for (auto* item : selectedItems.getGivenItems())
    {
        if (! goOn)
            break;

        const auto& tags = item->getTags();
        goOn = function (FoundFiles::Tags { tags.begin(), tags.size() });
    }
}
