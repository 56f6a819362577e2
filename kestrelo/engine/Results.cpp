#include "Results.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "SQLiteConnection.h"
#include <unordered_set>

//==============================================================================
RetiredItems::RetiredItems()
    : juce::Thread ("kestrelofreeing")
{
}

RetiredItems::~RetiredItems()
{
    deleteAll();
    masterReference.clear();
}

void RetiredItems::retire (ItemList& items, IdMap& itemsById)
{
    if (items.isEmpty() && itemsById.size() == 0)
        return;

    const int n = items.size();

    if (n == itemsById.size())
    {
        // Every item is in the map: only the few that ever handed out a weak reference are
        // visited now.
        TaggedItem::detachWeakReferencesOfItemsIn (itemsById);
    }
    else
    {
        // An item that is not in the map (a second item of one id) cannot be found by it:
        // cut every item's references. Each item lies somewhere else in memory; fetching a
        // few ahead lets those reads overlap instead of waiting for each one in turn.
        constexpr int ahead = 16;

        for (int i = 0; i < n; ++i)
        {
            if (i + ahead < n)
                items.getUnchecked (i + ahead)->prefetchWeakReferences();

            items.getUnchecked (i)->detachWeakReferences();
        }
    }

    auto* retired = held.add (new Retired());
    retired->items.swapWith (items);
    retired->map.swapWith (itemsById);
    retired->generation = ++nextGeneration;
    numWaiting += n;

    // Messages are delivered in the order they were posted: when this one arrives, every
    // change message an item posted before it left the set has been delivered.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<RetiredItems> (this), generation = retired->generation]
    {
        if (auto* self = weak.get())
            self->release (generation);
    });
}

void RetiredItems::release (juce::uint32 generation)
{
    {
        const juce::ScopedLock sl (lock);

        while (! held.isEmpty() && held.getFirst()->generation <= generation)
            released.add (held.removeAndReturn (0));
    }

    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);
    else
        notify();
}

void RetiredItems::run()
{
    while (! threadShouldExit())
    {
        if (isBusy != nullptr && isBusy())
        {
            wait (5);
            continue;
        }

        Retired* next = nullptr;

        {
            const juce::ScopedLock sl (lock);
            next = released.getLast();
        }

        if (next == nullptr)
        {
            wait (-1);
            continue;
        }

        // The newest items first, from the end, a piece at a time: a search that starts
        // meanwhile is not slowed down for long.
        const int count = juce::jmin (1024, next->items.size());

        for (int i = 0; i < count; ++i)
            delete next->items.getUnchecked (next->items.size() - 1 - i);

        next->items.removeLast (count, false);
        numWaiting -= count;

        if (next->items.isEmpty())
        {
            // The map only points at the deleted items.
            const juce::ScopedLock sl (lock);
            released.removeObject (next, true);
        }
    }
}

void RetiredItems::deleteAll()
{
    stopThread (-1);

    released.addArray (held);
    held.clear (false);

    for (auto* retired : released)
    {
        numWaiting -= retired->items.size();
        retired->items.clear (true);
    }

    released.clear (true);
}

//==============================================================================
Results::Results (Kestrelo& m)
    : juce::Thread ("kestreloresaultsthread"), model (m)
{
    workerDone.signal();
    retired.isBusy = [this] { return isThreadRunning(); };
}

Results::~Results()
{
    stopSearch();
    closeKeptConnection();
    masterReference.clear();
    selectedRows.clear();
    selectedItems.deselectAll();

    const juce::ScopedLock sl (getLock());
    itemsById.clear();
    items.clear (true);
    numRows = 0;
}

//==============================================================================
void Results::stopSearch()
{
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (connectionLock);

        if (workerConnection != nullptr)
            sqlite3_interrupt (workerConnection);
    }

    waitForSearch (-1);
}

bool Results::waitForSearch (int timeoutMs)
{
    if (! workerDone.wait ((double) timeoutMs))
        return false;

    // The worker has left run(): its thread ends within moments.
    while (isThreadRunning())
        juce::Thread::yield();

    return true;
}

void Results::prepareSearch()
{
    selectedTags = model.getTagGrit().getSelectedTagIds();
    selectedTags.sort();
    query = buildTagFilterQuery (selectedTags, model.buildSearchClause (true));
    databasePath = model.getDatabase() != nullptr ? model.getDatabase()->getFilePath() : juce::String();
}

void Results::startWorker()
{
    if (databasePath.isEmpty())
        return;

    // The kept connection serves only the file it was opened on. While it is open the file's
    // inode cannot be handed to another file, so a file replaced under the same path always
    // shows a different identifier.
    const auto fileId = juce::File (databasePath).getFileIdentifier();

    if (databasePath != keptPath || fileId != keptFileId)
        closeKeptConnection();

    keptPath = databasePath;
    keptFileId = fileId;

    workerDone.reset();
    ++numStarted;

    if (! startThread())
        workerDone.signal();
}

void Results::startSearch()
{
    stopSearch();

    // The old items leave the set at once; they are retired once the new worker is on its
    // way.
    juce::OwnedArray<TaggedItem, juce::CriticalSection> oldItems;
    juce::HashMap<int, TaggedItem*> oldItemsById (101);
    takeItems (oldItems, oldItemsById);

    refreshing = false;
    showingSearch = true;
    prepareSearch();
    startWorker();
    retired.retire (oldItems, oldItemsById);
}

void Results::refreshSearch()
{
    stopSearch();
    refreshing = true;
    showingSearch = true;
    prepareSearch();
    startWorker();
}

void Results::takeItems (juce::OwnedArray<TaggedItem, juce::CriticalSection>& oldItems,
                         juce::HashMap<int, TaggedItem*>& oldItemsById)
{
    const juce::ScopedLock sl (getLock());

    lastClickedRow = -1;
    selectedRows.clear();
    updateSelectedItems();

    oldItems.swapWith (items);
    oldItemsById.swapWith (itemsById);
    numRows = 0;
}

void Results::clear()
{
    juce::OwnedArray<TaggedItem, juce::CriticalSection> oldItems;
    juce::HashMap<int, TaggedItem*> oldItemsById (101);
    takeItems (oldItems, oldItemsById);
    retired.retire (oldItems, oldItemsById);
    showingSearch = false;
}

juce::Array<int> Results::getItemIds()
{
    const juce::ScopedLock sl (getLock());
    juce::Array<int> ids;
    ids.ensureStorageAllocated (items.size());

    for (auto* item : items)
        ids.add (item->getId());

    return ids;
}

void Results::addItem (TaggedItem* item)
{
    if (item == nullptr)
        return;

    {
        const juce::ScopedLock sl (getLock());
        items.add (item);
        itemsById.set (item->getId(), item);
        numRows = itemsById.size();
    }

    selectedItems.addToSelection (item);
    sendChangeMessage();
}

void Results::selectAll()
{
    selectedRows.clear();

    if (getNumRows() > 0)
        selectedRows.addRange ({ 0, getNumRows() });

    sendChangeMessage();
    updateSelectedItems();
}

template <typename Function>
void Results::forEachSelectedItem (Function&& function)
{
    // One lock for the whole pass (items[row] would take it for every row); from the last
    // selected row to the first.
    const juce::ScopedLock sl (getLock());
    auto* const* data = items.begin();
    const int numItems = items.size();

    for (int r = selectedRows.getNumRanges(); --r >= 0;)
    {
        const auto range = selectedRows.getRange (r).getIntersectionWith ({ 0, numItems });

        for (int row = range.getEnd(); --row >= range.getStart();)
            if (auto* item = data[row])
                function (item);
    }
}

juce::Array<TaggedItem*> Results::getSelectedItems()
{
    juce::Array<TaggedItem*> result;
    result.ensureStorageAllocated (selectedRows.size());
    forEachSelectedItem ([&result] (TaggedItem* item) { result.add (item); });
    return result;
}

juce::Array<int> Results::getSelectedIds()
{
    juce::Array<int> ids;
    fillSelectedIds (ids);
    return ids;
}

void Results::fillSelectedIds (juce::Array<int>& ids)
{
    ids.clearQuick();
    ids.ensureStorageAllocated (selectedRows.size());
    forEachSelectedItem ([&ids] (TaggedItem* item) { ids.add (item->getId()); });
}

void Results::deleteSelected (juce::Component* component)
{
    auto* action = new TaggedItem::UndoableDeleteAction (getSelectedIds(), &model);

    if (auto* history = MorvHistory::findForComponent (component))
    {
        history->beginNewTransaction ("delete tagged items");
        history->perform (action, "delete tagged items");
    }
    else
    {
        std::unique_ptr<juce::UndoableAction> owned (action);
        owned->perform();
    }
}

void Results::updateSelectedItems()
{
    selectedItems.setItems (getSelectedItems());
}

TaggedItem* Results::getLastClickedItem()
{
    return getItem (lastClickedRow);
}

TaggedItem* Results::getItem (int row)
{
    const juce::ScopedLock sl (getLock());
    return getItemUnlocked (row);
}

int Results::getRowOf (TaggedItem* item)
{
    const juce::ScopedLock sl (getLock());
    return items.indexOf (item);
}

void Results::handleRowClick (int row, juce::ModifierKeys modifiers)
{
    const bool shift = modifiers.isShiftDown();
    const bool ctrl = modifiers.isCommandDown() || modifiers.isCtrlDown();

    if (! shift && ! ctrl)
        selectedRows.clear();

    if (shift && lastClickedRow >= 0)
        selectedRows.addRange ({ juce::jmin (row, lastClickedRow), juce::jmax (row, lastClickedRow) + 1 });
    else if (selectedRows.contains (row))
        selectedRows.removeRange ({ row, row + 1 });
    else
        selectedRows.addRange ({ row, row + 1 });

    sendChangeMessage();
    lastClickedRow = row;
    updateSelectedItems();
}

//==============================================================================
juce::Component* Results::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // Rows past the end keep what they hold: the list box hides them.
    if (rowComponentFactory == nullptr || row < 0 || row >= getNumRows())
        return existing;

    return rowComponentFactory (row, existing);
}

void Results::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // Through the model, which handles the user's own click even when it selects what is
    // selected already (a second click on a row previews it again).
    model.handleRowClick (row, event.mods);
}

void Results::selectedRowsChanged (int lastRowSelected)
{
    if (lastRowSelected < 0)
    {
        selectedRows.clear();
        updateSelectedItems();
        model.selectionChanged (juce::ModifierKeys::getCurrentModifiersRealtime(), false);
        return;
    }

    model.handleRowClick (lastRowSelected, juce::ModifierKeys::getCurrentModifiersRealtime());
}

//==============================================================================
sqlite3* Results::getWorkerConnection()
{
    if (keptConnection == nullptr)
    {
        keptConnection = openOwnConnection (databasePath);

        if (keptConnection != nullptr)
        {
            sqlite3_busy_handler (keptConnection, busyHandler, this);
            sqlite3_progress_handler (keptConnection, 1000, progressHandler, this);
        }
    }

    return keptConnection;
}

void Results::closeKeptConnection()
{
    sqlite3_finalize (keptStatement);
    keptStatement = nullptr;
    keptStatementText.clear();

    if (keptConnection != nullptr)
        sqlite3_close (keptConnection);

    keptConnection = nullptr;
}

int Results::busyHandler (void* r, int attempts)
{
    auto* self = static_cast<Results*> (r);

    if (self->threadShouldExit() || attempts > SQLiteConnection::busyTimeoutMs)
        return 0;

    juce::Thread::sleep (1);
    return 1;
}

int Results::progressHandler (void* r)
{
    return static_cast<Results*> (r)->threadShouldExit() ? 1 : 0;
}

void Results::takeRows (const std::vector<FoundRow>& rows, const juce::Array<juce::String>& typeTexts,
                        std::unordered_set<int>& refreshed)
{
    {
        const juce::ScopedLock sl (getLock());

        TaggedItem* item = nullptr;

        for (const auto& row : rows)
        {
            // The rows of one file mostly come one after the other: only a new id needs
            // the map.
            if (item == nullptr || row.id != item->getId())
            {
                auto& entry = itemsById.getReference (row.id);

                if (entry == nullptr)
                {
                    entry = new TaggedItem (&model, row.id, row.quality, typeTexts.getReference (row.type));
                    items.add (entry);

                    if (refreshing)
                        refreshed.insert (row.id);
                }
                else if (refreshing && refreshed.insert (row.id).second)
                {
                    // A file found again by a refresh gets its tags from the new rows.
                    entry->getTags().clearQuick();
                }

                item = entry;
            }

            item->getTags().add (row.tag);
        }

        numRows.store (itemsById.size(), std::memory_order_release);
    }
}

namespace
{
    /** The type texts met by one search, each decoded once. */
    struct TypeTexts
    {
        juce::Array<juce::String> texts;
        std::vector<std::string> bytes;

        int indexOf (const char* data, int length)
        {
            for (size_t i = 0; i < bytes.size(); ++i)
                if ((int) bytes[i].size() == length && (length == 0 || std::memcmp (bytes[i].data(), data, (size_t) length) == 0))
                    return (int) i;

            bytes.emplace_back (data != nullptr ? data : "", (size_t) length);
            texts.add (SQLiteConnection::textFromUTF8 (data, length));
            return (int) bytes.size() - 1;
        }
    };
}

void Results::run()
{
    struct DoneSignal
    {
        juce::WaitableEvent& event;
        ~DoneSignal() { event.signal(); }
    } doneSignal { workerDone };

    sendChangeMessage();

    sqlite3* db = getWorkerConnection();

    if (db == nullptr)
    {
        lastResultCode = SQLITE_CANTOPEN;
        return;
    }

    {
        const juce::ScopedLock sl (connectionLock);
        workerConnection = db;
    }

    sqlite3_stmt* statement = nullptr;
    int rc = SQLITE_INTERRUPT;

    if (! threadShouldExit())
    {
        sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);

        if (keptStatement != nullptr && keptStatementText == query.text)
        {
            statement = keptStatement;
            sqlite3_clear_bindings (statement);
            rc = SQLITE_OK;
        }
        else
        {
            sqlite3_finalize (keptStatement);

            do
            {
                sqlite3_finalize (statement);
                statement = nullptr;
                rc = sqlite3_prepare_v2 (db, query.text.toRawUTF8(), (int) query.text.getNumBytesAsUTF8(), &statement, nullptr);
            }
            while (rc == SQLITE_BUSY && ! threadShouldExit());
        }

        keptStatement = nullptr;
        keptStatementText.clear();
    }

    if (rc == SQLITE_OK && statement != nullptr)
    {
        query.bindTo (statement);

        // Rows are taken into the set in small batches, one lock per batch; a batch is handed
        // over early when rows come slowly.
        constexpr size_t batchSize = 256;
        constexpr juce::uint32 maxBatchAgeMs = 20;

        // A search finds no more files than the largest search of the library before it: room
        // for that many spares growing the list and rehashing the map under the results lock,
        // which the message thread would wait for.
        if (! refreshing)
        {
            const juce::ScopedLock sl (getLock());
            const int expected = lastNumFiles.load();

            if (items.isEmpty() && itemsById.size() == 0 && expected > itemsById.getNumSlots())
            {
                items.ensureStorageAllocated (expected);
                itemsById.remapTable (expected);
            }
        }

        // The message thread hears of new rows at once for the first batch, then at most
        // every messageIntervalMs: each message is handled quickly, but a stream of them
        // would keep JUCE's message loop from reading input until the search ends.
        constexpr juce::uint32 messageIntervalMs = 15;
        bool told = false;
        juce::uint32 lastMessage = 0;

        auto hand = [&] (const std::vector<FoundRow>& rows, const juce::Array<juce::String>& texts, std::unordered_set<int>& ids)
        {
            takeRows (rows, texts, ids);
            const auto now = juce::Time::getMillisecondCounter();

            if (! told || now - lastMessage >= messageIntervalMs)
            {
                sendChangeMessage();
                told = true;
                lastMessage = now;
            }
        };

        TypeTexts typeTexts;
        std::unordered_set<int> refreshed;
        std::vector<FoundRow> batch;
        batch.reserve (batchSize);
        auto batchStart = juce::Time::getMillisecondCounter();

        while (! threadShouldExit() && (rc = sqlite3_step (statement)) == SQLITE_ROW)
        {
            const auto* typeBytes = (const char*) sqlite3_column_text (statement, 3);
            const int typeLength = sqlite3_column_bytes (statement, 3);

            batch.push_back ({ sqlite3_column_int (statement, 0),
                               sqlite3_column_int (statement, 1),
                               sqlite3_column_double (statement, 2),
                               typeTexts.indexOf (typeBytes, typeLength) });

            if (batch.size() >= batchSize
                 || ((batch.size() & 15) == 0 && juce::Time::getMillisecondCounter() - batchStart > maxBatchAgeMs))
            {
                hand (batch, typeTexts.texts, refreshed);
                batch.clear();
                batchStart = juce::Time::getMillisecondCounter();
            }
        }

        if (! batch.empty())
            takeRows (batch, typeTexts.texts, refreshed);
    }

    // The last rows (and the end of the search) always get their message.
    sendChangeMessage();

    lastRowTime = juce::Time::getMillisecondCounterHiRes();
    lastResultCode = rc;

    if (rc == SQLITE_DONE)
    {
        lastNumFiles = juce::jmax (lastNumFiles.load(), numRows.load());
        ++numCompleted;
    }

    {
        const juce::ScopedLock sl (getLock());
        items.minimiseStorageOverheads();
    }

    // A search that ended normally, or was stopped, leaves its connection and statement for
    // the next one; after any other result the next search starts on a fresh connection.
    const bool keep = rc == SQLITE_DONE || rc == SQLITE_ROW || rc == SQLITE_INTERRUPT;

    if (keep && statement != nullptr)
    {
        sqlite3_reset (statement);
        keptStatement = statement;
        keptStatementText = query.text;
    }
    else
    {
        sqlite3_finalize (statement);
    }

    {
        const juce::ScopedLock sl (connectionLock);
        workerConnection = nullptr;
    }

    sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);

    // A connection still inside its read transaction would keep showing that snapshot.
    if (! keep || sqlite3_get_autocommit (db) == 0)
        closeKeptConnection();
}
