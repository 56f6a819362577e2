#include "TaggedItem.h"
#include "Kestrelo.h"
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

TaggedItem::~TaggedItem() = default;

void TaggedItem::copyFrom (const TaggedItem& o)
{
    auto& other = const_cast<TaggedItem&> (o);

    model = other.model;
    id = other.id;
    tags = other.tags;
    file = other.getFile();
    setName (other.getName());
    quality = other.quality;
    type = other.type;

    // Reading the file has loaded the other item: this copy holds its row's values now, so
    // it must never read the row again over values that were given to it.
    loaded = other.loaded;
}

//==============================================================================
void TaggedItem::loadRow()
{
    // Marked first: setting the name below must not start another load.
    loaded = true;
    auto* m = model.get();

    if (m != nullptr && m->getDatabase() != nullptr)
    {
        SQLiteConnection connection (m->getDatabase()->getFilePath());

        if (connection.isOpen())
        {
            const juce::String sql ("SELECT path,name,type FROM data WHERE id='" + juce::String (id) + "'");
            sqlite3_stmt* statement = nullptr;

            if (sqlite3_prepare_v2 (connection.get(), sql.toRawUTF8(), (int) sql.getNumBytesAsUTF8(), &statement, nullptr) == SQLITE_OK
                 && sqlite3_step (statement) == SQLITE_ROW)
            {
                const auto path = SQLiteConnection::columnText (statement, 0);
                file = path.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
                setName (SQLiteConnection::columnText (statement, 1));
                type = SQLiteConnection::columnText (statement, 2);
            }

            sqlite3_finalize (statement);
        }
    }
}

void TaggedItem::storeFile()
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return;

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

    if (id >= 1)
    {
        SQLBatchStatement update ("UPDATE data SET path=?, name=? WHERE id=?", m->getDatabase());
        update.addRow ({ path, getName(), id });
        update.commit();
    }
    else
    {
        SQLBatchStatement insert ("INSERT INTO data (path,type,name,date) VALUES (?,?,?, current_timestamp )", m->getDatabase());
        insert.addRow ({ path, getAudioFormatName (file), getName() });
        const auto newId = insert.getLastInsertRowId();

        if (insert.commit())
            id = (int) newId;
    }

    m->getResults().refreshSearch();
    pathChanged = false;
}

void TaggedItem::receiveFile (const juce::File& newFile)
{
    ensureLoaded();
    file = newFile;
    pathChanged = true;
    storeFile();
}

bool TaggedItem::fileExists()
{
    ensureLoaded();
    const bool exists = SimpleTaggedItem::fileExists();

    if (! exists && id >= 1 && ! missingQueued)
    {
        if (auto* m = model.get())
        {
            m->queueMissingFile (id, file);
            missingQueued = true;
        }
    }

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
    fileExists();
    TaggedItem copy (*this);

    if (auto* handler = findHandlerFor (copy))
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

void TaggedItem::UndoableChangeAction::apply (TaggedItem& values)
{
    values.storeFile();

    if (auto* i = item.get())
        i->copyFrom (values);
    else if (auto* m = values.getModel())
        m->getResults().startSearch();
}

TaggedItem::UndoableDeleteAction::UndoableDeleteAction (const juce::Array<int>& itemIds, Kestrelo* m)
    : model (m), ids (itemIds)
{
}

TaggedItem::UndoableDeleteAction::~UndoableDeleteAction() = default;

void TaggedItem::UndoableDeleteAction::setDeleted (bool deleted)
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return;

    {
        SQLBatchStatement batch (deleted ? "UPDATE data SET deleted=1 WHERE id=?"
                                         : "UPDATE data SET deleted=0 WHERE id=?",
                                 m->getDatabase());

        for (auto i : ids)
            batch.addRow ({ i });

        batch.commit();
    }

    m->getResults().startSearch();
    m->getTagGrit().updateCounts (true);
}

//==============================================================================
juce::String getAudioFormatName (const juce::File& file)
{
    for (auto* format : getRegisteredAudioFormats())
        if (format->canHandleFile (file))
            return format->getFormatName();

    return {};
}
