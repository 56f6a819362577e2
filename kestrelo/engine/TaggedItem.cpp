#include "TaggedItem.h"
#include <unordered_set>
#include "Kestrelo.h"
#include "FoundFiles.h"
#include "SQLBatchStatement.h"
#include "SQLiteConnection.h"
#include "AudioFormatsSeam.h"

TaggedItem::TaggedItem (Kestrelo* m, int itemId, double itemQuality, const juce::String& itemType)
    : id (itemId), quality (itemQuality), model (m)
{
    type = itemType;
}

TaggedItem::TaggedItem (const TaggedItem& other)
    : FileReciever(), SimpleTaggedItem(), UISource()
{
    copyFrom (other);
}

namespace
{
    /** The living items that have handed out a weak reference. Made once and never deleted,
        so that items deleted late in the program's end still find it. */
    struct ItemsWithWeakReferences
    {
        juce::CriticalSection lock;
        std::unordered_set<TaggedItem*> items;

        static ItemsWithWeakReferences& get()
        {
            static auto* list = new ItemsWithWeakReferences();
            return *list;
        }
    };
}

TaggedItem::WeakRefMaster::SharedRef TaggedItem::WeakRefMaster::getSharedPointer (TaggedItem* object)
{
    if (cut)
        return *new SharedPointer (nullptr);

    if (! handedOut)
    {
        auto& list = ItemsWithWeakReferences::get();
        const juce::ScopedLock sl (list.lock);
        list.items.insert (object);
        handedOut = true;
    }

    if (shared == nullptr)
        shared = *new SharedPointer (object);

    return shared;
}

void TaggedItem::WeakRefMaster::clear() noexcept
{
    cut = true;

    if (shared != nullptr)
    {
        shared->clearPointer();
        shared = nullptr;
    }
}

TaggedItem::~TaggedItem()
{
    if (masterReference.handedOut)
    {
        auto& list = ItemsWithWeakReferences::get();
        const juce::ScopedLock sl (list.lock);
        list.items.erase (this);
    }
}

void TaggedItem::detachWeakReferencesOfItemsIn (const FoundFiles& files)
{
    auto& list = ItemsWithWeakReferences::get();
    const juce::ScopedLock sl (list.lock);

    for (auto it = list.items.begin(); it != list.items.end();)
    {
        auto* item = *it;
        const int row = files.findRow (item->id);

        if (row >= 0 && files.getItem (row) == item)
        {
            item->masterReference.clear();
            item->masterReference.handedOut = false;
            it = list.items.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

int TaggedItem::getNumItemsWithWeakReferences()
{
    auto& list = ItemsWithWeakReferences::get();
    const juce::ScopedLock sl (list.lock);
    return (int) list.items.size();
}

void TaggedItem::copyFrom (const TaggedItem& o)
{
    auto& other = const_cast<TaggedItem&> (o);

    // The other's row is read (when it was not yet) before any lock is taken.
    other.ensureLoaded();
    const auto otherFile = other.getFile();
    const auto otherName = other.getName();

    {
        // A running search reads and fills the ids and tag lists of the items it keeps under
        // the results lock.
        auto* owner = model.get() != nullptr ? model.get() : other.model.get();
        const juce::CriticalSection unshared;
        const juce::ScopedLock sl (owner != nullptr ? owner->getResults().getLock() : unshared);

        model = other.model;
        id = other.id;
        tags = other.tags;
        file = otherFile;
        quality = other.quality;
        type = other.type;

        // Reading the file has loaded the other item: this copy holds its row's values now,
        // so it must never read the row again over values that were given to it.
        loaded = other.loaded;
    }

    setName (otherName);
}

//==============================================================================
void TaggedItem::loadRow()
{
    // Marked first: setting the name below must not start another load.
    loaded = true;
    auto* m = model.get();

    juce::StringArray row;

    if (m != nullptr && m->getDatabase() != nullptr
         && m->getDatabase()->readRow ("SELECT path,name,type FROM data WHERE id=?", { id }, row))
        takeRow (row, 0);
}

void TaggedItem::takeRow (const juce::StringArray& row, int first)
{
    const auto& path = row[first];
    file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    setName (row[first + 1]);
    type = row[first + 2];
}

void TaggedItem::loadRows (const juce::Array<TaggedItem*>& items)
{
    constexpr int batch = 64;

    // One statement for every batch: a short batch repeats its first id.
    static const juce::String sql = []
    {
        juce::String text ("SELECT id,path,name,type FROM data WHERE id IN (?");

        for (int i = 1; i < batch; ++i)
            text << ",?";

        return text + ")";
    }();

    juce::Array<TaggedItem*> pending;

    for (auto* item : items)
        if (item != nullptr && ! item->loaded && ! pending.contains (item))
            pending.add (item);

    auto* m = pending.isEmpty() ? nullptr : pending.getFirst()->getModel();

    for (int start = 0; start < pending.size(); start += batch)
    {
        juce::HashMap<int, TaggedItem*> byId (batch * 2);
        juce::Array<juce::var> ids;

        for (int i = start; i < juce::jmin (start + batch, pending.size()); ++i)
        {
            auto* item = pending.getUnchecked (i);

            // Items of another model, or a second item of an id, read their own rows.
            if (m == nullptr || m->getDatabase() == nullptr || item->getModel() != m || byId.contains (item->id))
            {
                item->loadRow();
                continue;
            }

            byId.set (item->id, item);
            ids.add (item->id);
            item->loaded = true;   // first: setting the name must not start another load
        }

        if (ids.isEmpty())
            continue;

        while (ids.size() < batch)
            ids.add (ids.getFirst());

        m->getDatabase()->readRows (sql, ids, [&byId] (const juce::StringArray& row)
        {
            if (auto* item = byId[row[0].getIntValue()])
                item->takeRow (row, 1);
        });
    }
}

bool TaggedItem::storeFile()
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return false;

    ensureLoaded();
    const auto path = file.getFullPathName();

    if (! pathChanged && SimpleTaggedItem::fileExists())
    {
        int found = 0;
        SQLiteConnection connection (m->getDatabase()->getFilePath());
        sqlite3_stmt* statement = nullptr;

        if (connection.isOpen()
             && sqlite3_prepare_v2 (connection.get(), "SELECT id FROM data WHERE path=?", -1, &statement, nullptr) == SQLITE_OK)
        {
            sqlite3_bind_text (statement, 1, path.toRawUTF8(), (int) path.getNumBytesAsUTF8(), SQLITE_TRANSIENT);

            if (sqlite3_step (statement) == SQLITE_ROW)
                found = sqlite3_column_int (statement, 0);
        }

        sqlite3_finalize (statement);
        id = found;
    }

    bool stored = false;

    if (id >= 1)
    {
        SQLBatchStatement update ("UPDATE data SET path=?, name=? WHERE id=?", m->getDatabase());
        stored = update.addRow ({ path, getName(), id }) && update.commit();
    }
    else
    {
        SQLBatchStatement insert ("INSERT INTO data (path,type,name,date) VALUES (?,?,?, current_timestamp )", m->getDatabase());
        const bool added = insert.addRow ({ path, getAudioFormatName (file), getName() });
        const auto newId = insert.getLastInsertRowId();
        stored = added && insert.commit();

        if (stored)
            id = (int) newId;
    }

    if (! stored)
        m->reportWriteFailure ("the file " + path);

    m->getResults().refreshSearch();

    if (stored)
        pathChanged = false;

    return stored;
}

void TaggedItem::receiveFile (const juce::File& newFile)
{
    ensureLoaded();
    const auto previous = file;
    const bool previousChanged = pathChanged;
    file = newFile;
    pathChanged = true;

    if (! storeFile())
    {
        file = previous;
        pathChanged = previousChanged;
    }
}

bool TaggedItem::fileExists()
{
    ensureLoaded();
    const bool exists = SimpleTaggedItem::fileExists();

    // The model lists a row once while its entry waits in the missing-file list; once the
    // dialog has emptied the list, meeting the file again lists it again.
    if (! exists && id >= 1)
        if (auto* m = model.get())
            m->queueMissingFile (id, file);

    return exists;
}

//==============================================================================
TaggedItemHandler* TaggedItem::findHandlerFor (TaggedItem& copy)
{
    auto* m = copy.getModel();

    if (m == nullptr)
        return nullptr;

    auto* filter = m->findTypeFilter (copy.getType());

    if (filter == nullptr)
        return nullptr;

    auto* handler = filter->getHandler();

    if (handler == nullptr || ! handler->canHandleItem (&copy))
        return nullptr;

    return handler;
}

void TaggedItem::sendToHandler()
{
    fileExists();
    TaggedItem copy (*this);

    if (auto* handler = findHandlerFor (copy))
        handler->handleItem (&copy);
}

juce::Component* TaggedItem::createComponent()
{
    TaggedItem copy (*this);

    // Only a question: the preview that sounds now keeps sounding, and a missing file is not
    // listed as missing (a preview, a click or a drag of it is what lists it).
    if (auto* m = copy.getModel())
        if (auto* filter = m->findTypeFilter (copy.getType()))
            if (auto* handler = filter->getHandler(); handler != nullptr && handler->canShowItem (&copy))
                return handler->createComponent();

    return nullptr;
}

void TaggedItem::stopPreview()
{
    if (auto* m = model.get())
        m->stopPreview();
}

juce::String TaggedItem::getIconName()
{
    if (auto* m = model.get())
        if (auto* filter = m->findTypeFilter (type))
            return filter->getDescriptor().getIconName();

    return "star";
}

void TaggedItem::setQuality (double newQuality)
{
    quality = newQuality;
    sendChangeMessage();
}

//==============================================================================
TaggedItem::UndoableChangeAction::UndoableChangeAction (TaggedItem& i, const TaggedItem& values)
    : item (&i)
{
    i.ensureLoaded();
    oldValues = std::make_unique<TaggedItem> (i);
    newValues = std::make_unique<TaggedItem> (values);
}

TaggedItem::UndoableChangeAction::~UndoableChangeAction() = default;

bool TaggedItem::UndoableChangeAction::apply (TaggedItem& values)
{
    // A write that was not stored leaves the item showing what the row holds.
    if (! values.storeFile())
        return false;

    if (auto* i = item.get())
        i->copyFrom (values);
    else if (auto* m = values.getModel())
        m->getResults().startSearch();

    return true;
}

TaggedItem::UndoableDeleteAction::UndoableDeleteAction (const juce::Array<int>& itemIds, Kestrelo* m)
    : model (m), ids (itemIds)
{
}

TaggedItem::UndoableDeleteAction::~UndoableDeleteAction() = default;

bool TaggedItem::UndoableDeleteAction::setDeleted (bool deleted)
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return false;

    bool stored = true;

    {
        SQLBatchStatement batch (deleted ? "UPDATE data SET deleted=1 WHERE id=?"
                                         : "UPDATE data SET deleted=0 WHERE id=?",
                                 m->getDatabase());

        for (auto i : ids)
            stored = batch.addRow ({ i }) && stored;

        stored = batch.commit() && stored;
    }

    if (! stored)
        m->reportWriteFailure (deleted ? "the deletion of files" : "the files brought back");

    m->getResults().startSearch();
    m->getTagGrit().updateCounts (true);
    return stored;
}

//==============================================================================
juce::String getAudioFormatName (const juce::File& file)
{
    for (auto* format : getRegisteredAudioFormats())
        if (format->canHandleFile (file))
            return format->getFormatName();

    return {};
}
