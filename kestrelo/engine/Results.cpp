#include "Results.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "SQLiteConnection.h"
#include <ctime>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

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

void RetiredItems::retire (ItemList& items, FoundFiles& files)
{
    if (items.isEmpty() && files.isEmpty())
        return;

    if (items.size() == files.getNumItems())
    {
        // Every item is the item of its row: only the few that ever handed out a weak
        // reference are visited now.
        TaggedItem::detachWeakReferencesOfItemsIn (files);
    }
    else
    {
        // An item that is no row's item (a second item of one id) cannot be found by its
        // row: cut every item's references. Each item lies somewhere else in memory;
        // fetching a few ahead lets those reads overlap instead of waiting for each one.
        constexpr int ahead = 16;
        const int n = items.size();

        for (int i = 0; i < n; ++i)
        {
            if (i + ahead < n)
                items.getUnchecked (i + ahead)->prefetchWeakReferences();

            items.getUnchecked (i)->detachWeakReferences();
        }
    }

    auto* retired = held.add (new Retired());
    retired->items.swapWith (items);
    std::swap (retired->files, files);
    retired->numFiles = juce::jmax (retired->files.size(), retired->items.size());
    retired->generation = ++nextGeneration;
    numWaiting += retired->numFiles;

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

bool RetiredItems::isHandOverLockFree()
{
    if (! lock.tryEnter())
        return false;

    lock.exit();
    return true;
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
        // meanwhile is not slowed down for long. Only this thread changes a released set.
        const int count = juce::jmin (1024, next->items.size());

        for (int i = 0; i < count; ++i)
            delete next->items.getUnchecked (next->items.size() - 1 - i);

        next->items.removeLast (count, false);

        if (next->items.isEmpty())
        {
            // Taken out under the lock, freed outside it: the message thread hands sets
            // over under that lock and must never wait for a free.
            std::unique_ptr<Retired> done;

            {
                const juce::ScopedLock sl (lock);
                done.reset (released.removeAndReturn (released.indexOf (next)));
            }

            if (whileFreeingRows != nullptr)
                whileFreeingRows();

            const int numFiles = done->numFiles;
            done.reset();
            numWaiting -= numFiles;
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
        numWaiting -= retired->numFiles;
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
    files.clear();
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
    query = buildSearchQuery (model.getTagGrit().rarestFirst (selectedTags), model.buildSearchClause (true));
    databasePath = model.getDatabase() != nullptr ? model.getDatabase()->getFilePath() : juce::String();
}

void Results::lookAtFile (const juce::String& path, juce::uint64& fileId, juce::int64& size)
{
   #if JUCE_WINDOWS
    const juce::File file (path);
    fileId = file.getFileIdentifier();
    size = file.existsAsFile() ? file.getSize() : -1;
   #else
    // One look at the file for both (each of juce::File's would take its own).
    struct stat info;

    if (stat (path.toRawUTF8(), &info) == 0)
    {
        fileId = (juce::uint64) info.st_ino;
        size = (juce::int64) info.st_size;
    }
    else
    {
        fileId = 0;
        size = -1;
    }
   #endif
}

void Results::startWorker()
{
    if (databasePath.isEmpty())
        return;

    // The kept connection serves only the file it was opened on. While it is open the file's
    // inode cannot be handed to another file, so a file replaced under the same path always
    // shows a different identifier.
    juce::uint64 fileId = 0;
    juce::int64 fileSize = -1;
    lookAtFile (databasePath, fileId, fileSize);

    if (databasePath != keptPath || fileId != keptFileId)
        closeKeptConnection();

    keptPath = databasePath;
    keptFileId = fileId;

    ++numStarted;

    // A search of a small library ends sooner here than a thread could be started for it.
    if (fileSize >= 0 && fileSize <= callerFileSizeLimit && searchOnCaller())
        return;

    workerDone.reset();

    if (! startThread())
        workerDone.signal();
}

void Results::startSearch()
{
    stopSearch();

    // The old items leave the set at once; they are retired once the new worker is on its
    // way.
    juce::OwnedArray<TaggedItem, juce::CriticalSection> oldItems;
    FoundFiles oldFiles;
    takeItems (oldItems, oldFiles);

    refreshing = false;
    showingSearch = true;
    prepareSearch();
    startWorker();
    retired.retire (oldItems, oldFiles);
}

void Results::refreshSearch()
{
    stopSearch();
    refreshing = true;
    showingSearch = true;
    prepareSearch();
    startWorker();
}

void Results::takeItems (juce::OwnedArray<TaggedItem, juce::CriticalSection>& oldItems, FoundFiles& oldFiles)
{
    const juce::ScopedLock sl (getLock());

    lastClickedRow = -1;
    selectedRows.clear();
    updateSelectedItems();

    oldItems.swapWith (items);
    std::swap (oldFiles, files);
    numRows = 0;
}

void Results::clear()
{
    juce::OwnedArray<TaggedItem, juce::CriticalSection> oldItems;
    FoundFiles oldFiles;
    takeItems (oldItems, oldFiles);
    retired.retire (oldItems, oldFiles);
    showingSearch = false;
}

juce::Array<int> Results::getItemIds()
{
    const juce::ScopedLock sl (getLock());
    juce::Array<int> ids;
    ids.ensureStorageAllocated (files.size());

    for (int row = 0; row < files.size(); ++row)
        ids.add (files.getId (row));

    return ids;
}

void Results::addItem (TaggedItem* item)
{
    if (item == nullptr)
        return;

    {
        const juce::ScopedLock sl (getLock());
        items.add (item);
        int row = files.findRow (item->getId());

        if (row < 0)
            row = files.addRow (item->getId(), item->getQuality(), files.getTypeNumber (item->getStoredType()));

        files.setTags (row, item->getTags());
        files.setItem (row, item);
        numRows = files.size();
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

juce::Array<TaggedItem*> Results::getSelectedItems()
{
    juce::Array<TaggedItem*> result;
    result.ensureStorageAllocated (selectedRows.size());
    forEachRowOf (selectedRows, [&] (int row) { result.add (getItemUnlocked (row)); });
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
    forEachRowOf (selectedRows, [&] (int row) { ids.add (files.getId (row)); });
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
    juce::SparseSet<int> found;

    {
        // Rows beyond the files found so far have no item.
        const juce::ScopedLock sl (getLock());

        if (! selectedRows.isEmpty() && selectedRows.getRange (selectedRows.getNumRanges() - 1).getEnd() <= files.size())
        {
            found = selectedRows;
        }
        else
        {
            for (int r = 0; r < selectedRows.getNumRanges(); ++r)
            {
                const auto range = selectedRows.getRange (r).getIntersectionWith ({ 0, files.size() });

                if (! range.isEmpty())
                    found.addRange (range);
            }
        }
    }

    selectedItems.setRows (found, selectionRows);
}

TaggedItem* Results::getLastClickedItem()
{
    return getItem (lastClickedRow);
}

TaggedItem* Results::getItemUnlocked (int row)
{
    if (row < 0 || row >= files.size())
        return nullptr;

    if (auto* made = files.getItem (row))
        return made;

    auto* item = new TaggedItem (&model, files.getId (row), files.getQuality (row), files.getType (row));
    auto& tags = item->getTags();

    for (auto tag : files.getTags (row))
        tags.add (tag);

    items.add (item);
    files.setItem (row, item);
    return item;
}

TaggedItem* Results::getItem (int row)
{
    const juce::ScopedLock sl (getLock());
    return getItemUnlocked (row);
}

TaggedItem* Results::findMadeItem (int row)
{
    const juce::ScopedLock sl (getLock());
    return row >= 0 && row < files.size() ? files.getItem (row) : nullptr;
}

int Results::getRowOf (TaggedItem* item)
{
    if (item == nullptr)
        return -1;

    const juce::ScopedLock sl (getLock());
    const int row = files.findRow (item->getId());
    return row >= 0 && files.getItem (row) == item ? row : -1;
}

int Results::getRowOfId (int id)
{
    const juce::ScopedLock sl (getLock());
    return files.findRow (id);
}

int Results::getIdAt (int row)
{
    const juce::ScopedLock sl (getLock());
    return row >= 0 && row < files.size() ? files.getId (row) : 0;
}

int Results::getNumMadeItems()
{
    const juce::ScopedLock sl (getLock());
    return items.size();
}

FoundFiles::Tags Results::getTagsUnlocked (int row) const
{
    if (auto* item = files.getItem (row))
        return { item->getTags().begin(), item->getTags().size() };

    return files.getTags (row);
}

void Results::addTagToSelectedFiles (int tagId)
{
    const juce::ScopedLock sl (getLock());

    forEachRowOf (selectedItems.getRows(), [&] (int row)
    {
        files.addTag (row, tagId);

        if (auto* item = files.getItem (row))
            item->getTags().add (tagId);
    });

    for (auto* item : selectedItems.getGivenItems())
        item->getTags().add (tagId);
}

void Results::removeTagFromSelectedFiles (int tagId)
{
    const juce::ScopedLock sl (getLock());

    forEachRowOf (selectedItems.getRows(), [&] (int row)
    {
        files.removeTag (row, tagId);

        if (auto* item = files.getItem (row))
            item->getTags().removeAllInstancesOf (tagId);
    });

    for (auto* item : selectedItems.getGivenItems())
        item->getTags().removeAllInstancesOf (tagId);
}

void Results::setQualityOfFiles (const juce::Array<int>& ids, double quality)
{
    juce::Array<TaggedItem*> told;

    {
        const juce::ScopedLock sl (getLock());

        for (auto id : ids)
        {
            if (const int row = files.findRow (id); row >= 0)
            {
                files.setQuality (row, quality);

                if (auto* item = files.getItem (row))
                    told.addIfNotAlreadyThere (item);
            }
        }
    }

    // The items tell their listeners outside the lock.
    for (int i = told.size(); --i >= 0;)
        told.getUnchecked (i)->setQuality (quality);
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

void Results::runKept (sqlite3* db, sqlite3_stmt*& kept, const char* sql)
{
    if (kept == nullptr && sqlite3_prepare_v2 (db, sql, -1, &kept, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize (kept);
        kept = nullptr;
        sqlite3_exec (db, sql, nullptr, nullptr, nullptr);
        return;
    }

    sqlite3_step (kept);
    sqlite3_reset (kept);
}

void Results::keepStatement (sqlite3_stmt* statement)
{
    if (statement == nullptr)
        return;

    sqlite3_reset (statement);
    keptStatement = statement;
    keptStatementText = query.text;
}

void Results::closeKeptConnection()
{
    for (auto* kept : { &beginStatement, &commitStatement })
    {
        sqlite3_finalize (*kept);
        *kept = nullptr;
    }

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

    // The caller's thread never waits for the file: the worker does.
    if (self->callerDeadlineMs.load (std::memory_order_relaxed) > 0.0
         || self->threadShouldExit() || attempts > SQLiteConnection::busyTimeoutMs)
        return 0;

    juce::Thread::sleep (1);
    return 1;
}

int Results::progressHandler (void* r)
{
    auto* self = static_cast<Results*> (r);
    const auto deadline = self->callerDeadlineMs.load (std::memory_order_relaxed);

    if (deadline > 0.0)
        return juce::Time::getMillisecondCounterHiRes() > deadline ? 1 : 0;

    return self->threadShouldExit() ? 1 : 0;
}

void Results::takeRows (const FoundRow* rows, size_t numFound, const juce::Array<juce::String>& typeTexts,
                        std::vector<int>& typeNumbers, std::vector<bool>& refreshed)
{
    const juce::ScopedLock sl (getLock());

    int row = -1, rowId = 0;
    TaggedItem* item = nullptr;

    // Each id's entry in the table of rows is fetched some rows ahead.
    constexpr size_t fetchAhead = 8;

    for (size_t i = 0; i < juce::jmin (fetchAhead, numFound); ++i)
        files.prefetch (rows[i].id);

    for (size_t i = 0; i < numFound; ++i)
    {
        const auto& found = rows[i];

        if (i + fetchAhead < numFound)
            files.prefetch (rows[i + fetchAhead].id);

        // The rows of one file mostly come one after the other: only a new id needs the
        // index.
        if (row < 0 || found.id != rowId)
        {
            rowId = found.id;

            if ((size_t) found.type >= typeNumbers.size())
                typeNumbers.resize ((size_t) found.type + 1, -1);

            auto& number = typeNumbers[(size_t) found.type];

            if (number < 0)
                number = files.getTypeNumber (typeTexts.getReference (found.type));

            bool added = false;
            row = files.findOrAddRow (found.id, found.quality, number, added);

            if (added)
            {
                if (refreshing)
                {
                    if ((size_t) row >= refreshed.size())
                        refreshed.resize ((size_t) row + 1, false);

                    refreshed[(size_t) row] = true;
                }
            }
            else if (refreshing)
            {
                if ((size_t) row >= refreshed.size())
                    refreshed.resize ((size_t) row + 1, false);

                if (! refreshed[(size_t) row])
                {
                    // A file found again by a refresh gets its tags from the new rows.
                    refreshed[(size_t) row] = true;
                    files.clearTags (row);

                    if (auto* made = files.getItem (row))
                        made->getTags().clearQuick();
                }
            }

            // Most searches have no item yet: the row's entry is not even read then.
            item = files.getNumItems() > 0 ? files.getItem (row) : nullptr;
        }

        files.addTag (row, found.tag);

        if (item != nullptr)
            item->getTags().add (found.tag);
    }

    numRows.store (files.size(), std::memory_order_release);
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
            // Most rows have the type of the row before (the rows of one file come together).
            if (last >= 0 && matches ((size_t) last, data, length))
                return last;

            for (size_t i = 0; i < bytes.size(); ++i)
                if (matches (i, data, length))
                    return last = (int) i;

            bytes.emplace_back (data != nullptr ? data : "", (size_t) length);
            texts.add (SQLiteConnection::textFromUTF8 (data, length));
            return last = (int) bytes.size() - 1;
        }

        bool matches (size_t i, const char* data, int length) const
        {
            return (int) bytes[i].size() == length && (length == 0 || std::memcmp (bytes[i].data(), data, (size_t) length) == 0);
        }

        int last = -1;
    };
}

namespace
{
    /** The CPU time the calling thread has used, in ms. */
    double threadCpuMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }
}

void Results::run()
{
    struct DoneSignal
    {
        juce::WaitableEvent& event;
        ~DoneSignal() { event.signal(); }
    } doneSignal { workerDone };

    sendChangeMessage();
    const auto cpuStart = threadCpuMs();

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
        runKept (db, beginStatement, "BEGIN TRANSACTION");
        rc = readRows (db, statement);
    }

    endSearch (db, statement, rc, cpuStart);
}

bool Results::searchOnCaller()
{
    // Only on the connection an earlier search has opened and warmed; a refresh keeps its
    // items and always runs on the worker.
    auto* db = keptConnection;

    if (db == nullptr || refreshing || callerBudgetMs <= 0.0)
        return false;

    const auto cpuStart = threadCpuMs();
    callerDeadlineMs = juce::Time::getMillisecondCounterHiRes() + callerBudgetMs;

    struct EndDeadline
    {
        std::atomic<double>& deadline;
        ~EndDeadline() { deadline = 0.0; }
    } endDeadline { callerDeadlineMs };

    runKept (db, beginStatement, "BEGIN TRANSACTION");
    sqlite3_stmt* statement = nullptr;
    const int rc = readRows (db, statement);

    if (rc != SQLITE_DONE)
    {
        // Too slow, or the file is locked: the worker starts it over, on the same statement,
        // and the rows read so far go.
        keepStatement (statement);

        if (sqlite3_get_autocommit (db) == 0)
            runKept (db, commitStatement, "COMMIT");

        const juce::ScopedLock sl (getLock());
        files.clear();
        numRows = 0;
        return false;
    }

    ++numOnCaller;
    endSearch (db, statement, rc, cpuStart);
    return true;
}

int Results::readRows (sqlite3* db, sqlite3_stmt*& statement)
{
    int rc = SQLITE_OK;
    const bool onCaller = callerDeadlineMs.load (std::memory_order_relaxed) > 0.0;

    if (keptStatement != nullptr && keptStatementText == query.text)
    {
        statement = keptStatement;
        sqlite3_clear_bindings (statement);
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
        while (rc == SQLITE_BUSY && ! onCaller && ! threadShouldExit());
    }

    keptStatement = nullptr;
    keptStatementText.clear();

    if (rc != SQLITE_OK || statement == nullptr)
        return rc;

    query.bindTo (statement);

    // Rows are taken into the set in small batches, one lock per batch; a batch is handed
    // over early when rows come slowly.
    constexpr size_t batchSize = 256;
    constexpr juce::uint32 maxBatchAgeMs = 20;

    // A search finds no more files than the largest search of the library before it: room
    // for that many spares growing the list and rehashing the map under the results lock,
    // which the message thread would wait for (a search on the caller's thread needs none).
    if (! refreshing && ! onCaller)
    {
        const juce::ScopedLock sl (getLock());
        const int expected = lastNumFiles.load();

        if (files.isEmpty() && expected > 0)
            files.reserve (expected);
    }

    // The message thread hears of new rows at once for the first batch, then at most
    // every messageIntervalMs: each message is handled quickly, but a stream of them
    // would keep JUCE's message loop from reading input until the search ends.
    constexpr juce::uint32 messageIntervalMs = 15;
    bool told = false;
    juce::uint32 lastMessage = 0;

    auto hand = [&] (const FoundRow* rows, size_t numFound, const juce::Array<juce::String>& texts,
                     std::vector<int>& numbers, std::vector<bool>& ids)
    {
        takeRows (rows, numFound, texts, numbers, ids);
        const auto now = juce::Time::getMillisecondCounter();

        if (! told || now - lastMessage >= messageIntervalMs)
        {
            sendChangeMessage();
            told = true;
            lastMessage = now;
        }
    };

    TypeTexts typeTexts;
    std::vector<int> typeNumbers;
    std::vector<bool> refreshed;
    // Each row is written into its place in the batch field by field (a row made aside and
    // copied in would be read back whole while its fields are still being stored).
    std::vector<FoundRow> batch (batchSize);
    size_t numInBatch = 0;
    auto batchStart = juce::Time::getMillisecondCounter();

    // The rows of one file come one after the other and share its quality and type: only
    // a row of another file than the row before needs them read.
    FoundRow previous { 0, 0, 0.0, -1 };

    // On the caller's thread the progress handler ends the step once the time is up.
    while ((onCaller || ! threadShouldExit()) && (rc = sqlite3_step (statement)) == SQLITE_ROW)
    {
        const int id = sqlite3_column_int (statement, 0);

        if (id != previous.id || previous.type < 0)
        {
            const auto* typeBytes = (const char*) sqlite3_column_text (statement, 3);
            const int typeLength = sqlite3_column_bytes (statement, 3);
            previous = { id, 0, sqlite3_column_double (statement, 2), typeTexts.indexOf (typeBytes, typeLength) };
        }

        auto& row = batch[numInBatch++];
        row.id = id;
        row.tag = sqlite3_column_int (statement, 1);
        row.quality = previous.quality;
        row.type = previous.type;

        if (numInBatch >= batchSize
             || ((numInBatch & 15) == 0 && juce::Time::getMillisecondCounter() - batchStart > maxBatchAgeMs))
        {
            hand (batch.data(), numInBatch, typeTexts.texts, typeNumbers, refreshed);
            numInBatch = 0;
            batchStart = juce::Time::getMillisecondCounter();
        }
    }

    if (numInBatch > 0)
        takeRows (batch.data(), numInBatch, typeTexts.texts, typeNumbers, refreshed);

    return rc;
}

void Results::endSearch (sqlite3* db, sqlite3_stmt* statement, int rc, double cpuStart)
{
    lastRowTime = juce::Time::getMillisecondCounterHiRes();
    lastSearchCpuMs = threadCpuMs() - cpuStart;

    // The last rows (and the end of the search) always get their message.
    sendChangeMessage();
    lastResultCode = rc;

    if (rc == SQLITE_DONE)
    {
        lastNumFiles = juce::jmax (lastNumFiles.load(), numRows.load());
        ++numCompleted;
    }

    {
        // Rows found in another order than by file leave gaps among their tags.
        const juce::ScopedLock sl (getLock());
        files.compactTags();
    }

    // A search that ended normally, or was stopped, leaves its connection and statement for
    // the next one; after any other result the next search starts on a fresh connection.
    const bool keep = rc == SQLITE_DONE || rc == SQLITE_ROW || rc == SQLITE_INTERRUPT;

    if (keep)
        keepStatement (statement);
    else
        sqlite3_finalize (statement);

    {
        const juce::ScopedLock sl (connectionLock);
        workerConnection = nullptr;
    }

    runKept (db, commitStatement, "COMMIT");

    // A connection still inside its read transaction would keep showing that snapshot.
    if (! keep || sqlite3_get_autocommit (db) == 0)
        closeKeptConnection();
}
