#include "Kestrelo.h"
#include "MissingFileQueue.h"
#include "PelsoFileList.h"
#include "DialogService.h"
#include "TaggedItem.h"
#include "ParameterPropertyComp.h"
#include "DBResetButton.h"
#include "FilePropertyComp.h"
#include "Translate.h"
#include "WindowSystem.h"

//==============================================================================
/** The receiver of a relocated file of one row of one library: it stays with the model, so
    a relocation still reaches the row after the result list (and its items) were replaced,
    and it names the library the row came from, so that it never lands in another one that
    was opened meanwhile. */
class Kestrelo::RowRelocator : public FileReciever
{
public:
    RowRelocator (Kestrelo& m, const juce::String& libraryPath, int rowId)
        : model (m), library (libraryPath), id (rowId) {}

    bool canReceiveFile (const juce::File& file) override    { return file.existsAsFile(); }
    void receiveFile (const juce::File& file) override       { model.relocateRowOf (library, id, file); }

    Kestrelo& model;
    const juce::String library;
    const int id;
};

//==============================================================================
Kestrelo::Listener::~Listener()
{
    if (auto* m = model.get())
        m->removeListener (this);
}

void Kestrelo::Listener::listenTo (Kestrelo* m)
{
    if (auto* old = model.get())
        old->removeListener (this);

    model = m;

    if (m != nullptr)
        m->addListener (this);
}

//==============================================================================
Kestrelo::Kestrelo()
    : player (std::make_unique<AudioFilePlayer>())
{
    initialise (LibrarySchema::getDefaultDatabaseFile());
}

Kestrelo::Kestrelo (const juce::File& databaseFile)
    : player (std::make_unique<AudioFilePlayer>())
{
    initialise (databaseFile);
}

void Kestrelo::initialise (const juce::File& databaseFile)
{
    // The shared pointer behind every weak reference to the model is made here, before any
    // other thread runs: the search worker makes weak references (in the items it finds) while
    // the message thread makes its own, and the first one made creates it without a lock.
    masterReference.getSharedPointer (this);

    database = std::make_unique<SQLLiteDB>();
    database->addClient (this);

    previewHandler = player.get();
    results.addChangeListener (this);

    const auto* texts = Translate::getInstance();
    rating.setDescription (texts->translateText (textSection, "quality"));
    listen.setDescription (texts->translateText (textSection, "autoListen"));
    random.setDescription (texts->translateText (textSection, "random"));

    random.disableUndo();
    random.addListener (this);

    // Ratings are written from the parameter's synchronous notice, so that only the user's
    // edits are written, never the value the selection puts there to show it.
    rating.addListener (this);

    tagGrit.getTagSelection().addChangeListener (this);
    tagGrit.getQuality().addChangeListener (this);
    tagGrit.getUnrated().addChangeListener (this);
    searchText.addChangeListener (this);

    if (! openDatabase (databaseFile))
    {
        if (databaseFile.getFullPathName().isNotEmpty())
            tellLibraryNotOpened (databaseFile.getFullPathName());

        loadTags();
        searchConditionsChanged();
    }
}

void Kestrelo::tellLibraryNotOpened (const juce::String& path)
{
    const auto open = database->getFilePath();
    juce::String text;
    text << "The library \"" << path << "\" could not be opened: it is missing, damaged or no Kestrelo library. "
         << "It was left as it is. ";

    if (open.isNotEmpty())
        text << "The library open instead is \"" << open << "\".";
    else
        text << "No library is open: choose one on the settings page (\"db\" or \"create DB\").";

    DialogService::getCurrent().showMessage ("library not opened", text, nullptr);
}

Kestrelo::~Kestrelo()
{
    results.removeChangeListener (this);
    tagGrit.getTagSelection().removeChangeListener (this);
    tagGrit.getQuality().removeChangeListener (this);
    tagGrit.getUnrated().removeChangeListener (this);
    searchText.removeChangeListener (this);
    random.removeListener (this);
    rating.removeListener (this);

    for (auto* filter : typeFilters)
        filter->removeListener (this);

    cancelPendingUpdate();
    results.stopSearch();
    flushPendingRating();
    cleanupOrphans();

    masterReference.clear();
    relocators.clear();
    database.reset();

    selectedIds.clear();
    listeners.clear();
    previewItem = nullptr;
    typeFilterMap.clear();
    typeFilters.clear();
}

//==============================================================================
void Kestrelo::registerFileTypes()
{
    if (! typeFilters.isEmpty())
        return;

    for (auto& descriptor : TaggedItemTypeDescriptor::createFileTypes())
    {
        auto* filter = typeFilters.add (new ItemTypeFilter (std::move (descriptor)));
        filter->addListener (this);
        filter->setHandler (dynamic_cast<TaggedItemHandler*> (previewHandler.get()));
        typeFilterMap.set (filter->getTypeText(), filter);
    }
}

ItemTypeFilter* Kestrelo::findTypeFilter (const juce::String& typeText) const
{
    return typeFilterMap.contains (typeText) ? typeFilterMap[typeText] : nullptr;
}

void Kestrelo::setPreviewHandler (TaggedItemHandler* handler)
{
    previewHandler = handler;

    for (auto* filter : typeFilters)
        filter->setHandler (handler);
}

void Kestrelo::stopPreview()
{
    if (player != nullptr)
        player->stop();
}

//==============================================================================
bool Kestrelo::openDatabase (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! database->canReceiveFile (file))
        return false;

    return database->setFile (file);
}

bool Kestrelo::prepareDatabaseFile (const juce::File& file)
{
    const auto seed = LibrarySchema::TagSeed::fromDefaultFile (tagGrit.getNumColumns(), tagGrit.getNumRows());
    const auto result = LibrarySchema::check (file, seed);

    if (result.usable && result.tagsTableCreated)
        cellsToName.addArray (result.cellsWithoutName);

    return result.usable;
}

void Kestrelo::createSchema()
{
    if (database->getFilePath().isEmpty())
        return;

    prepareDatabaseFile (juce::File (database->getFilePath()));

    // The names of the empty cells of a new library are asked for while the program shows a
    // window; otherwise they wait until the tag browser asks for them (askForTagNames).
    if (! cellsToName.isEmpty() && WindowSystem::getNumDesktopComponents() > 0)
        triggerAsyncUpdate();
}

void Kestrelo::databaseChanged (SQLLiteDB*)
{
    createSchema();
    loadTags();
    searchConditionsChanged();
}

bool Kestrelo::isExistingLibrary (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0 || ! SQLLiteDB::isAcceptableDatabaseFile (file))
        return false;

    sqlite3* db = nullptr;
    bool complete = sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;

    for (auto& table : LibrarySchema::getTableNames())
    {
        if (! complete)
            break;

        const auto probe = LibrarySchema::getProbeStatement (table);
        sqlite3_stmt* statement = nullptr;
        complete = sqlite3_prepare_v2 (db, probe.toRawUTF8(), (int) probe.getNumBytesAsUTF8(), &statement, nullptr) == SQLITE_OK;
        sqlite3_finalize (statement);
    }

    sqlite3_close (db);
    return complete;
}

//==============================================================================
void Kestrelo::loadTags()
{
    juce::Array<LibraryEdits::TagRow> rows;
    LibraryEdits::readTags (*database, rows);

    juce::OwnedArray<Tag> newTags;

    for (auto& row : rows)
        newTags.add (new Tag (this, row.id, row.col, row.name, row.sort));

    tagCollection.replaceTags (newTags);
    tagGrit.updateCounts (true);
}

DialogService::TextPrompt Kestrelo::createAddTagPrompt()
{
    DialogService::TextPrompt prompt;
    prompt.title = "add tag";
    prompt.icon = juce::MessageBoxIconType::QuestionIcon;
    prompt.textBlock = "add multiple text by dividing texts with a \";\"";
    prompt.editorName = "text";
    prompt.buttons.push_back ({ "ok", 1, { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey) } });
    prompt.buttons.push_back ({ "cancel", 2, { juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::endKey) } });
    return prompt;
}

bool Kestrelo::addTag (const juce::String& name, int column, int sort)
{
    if (name.isEmpty())
    {
        juce::WeakReference<Kestrelo> weakThis (this);

        DialogService::getCurrent().askTextPrompt (createAddTagPrompt(), nullptr,
            [weakThis, column, sort] (int result, juce::String text)
            {
                if (auto* self = weakThis.get())
                {
                    if (result == 1 && text.trim().isNotEmpty())
                    {
                        self->addTag (text, column, sort);
                        self->loadTags();
                    }
                }
            });

        return false;
    }

    if (LibrarySchema::addTags (*database, name, column, sort))
        return true;

    reportWriteFailure ("the tag \"" + name + "\"");
    return false;
}

void Kestrelo::askForTagNames()
{
    if (cellsToName.isEmpty())
        return;

    // All the cells of a new library in one prompt: its names fill them in the grid's order.
    if (askForNamesOfCells (cellsToName))
        cellsToName.clear();
}

bool Kestrelo::askForTagNameAt (int column)
{
    // A cell below the column's last tag (the top one when the column has none).
    int sort = tagGrit.getNumRows() - 1;
    bool any = false;

    for (auto* tag : tagCollection)
        if (tag->getCol() == column)
        {
            sort = any ? juce::jmin (sort, tag->getSort() - 1) : tag->getSort() - 1;
            any = true;
        }

    return askForNamesOfCells ({ LibrarySchema::TagCell { column, sort } });
}

bool Kestrelo::askForNamesOfCells (const juce::Array<LibrarySchema::TagCell>& cells)
{
    // One prompt at a time: a second question while one is open changes nothing.
    if (namingCells || cells.isEmpty())
        return false;

    namingCells = true;
    juce::WeakReference<Kestrelo> weakThis (this);

    DialogService::getCurrent().askTextPrompt (createAddTagPrompt(), nullptr,
        [weakThis, cells] (int result, juce::String text)
        {
            auto* self = weakThis.get();

            if (self == nullptr)
                return;

            self->namingCells = false;

            if (result != 1 || text.trim().isEmpty())
                return;

            // The names in the order they were typed.
            auto names = LibrarySchema::splitTagNames (text);
            std::reverse (names.begin(), names.end());

            if (! LibrarySchema::addTags (*self->database, LibrarySchema::fillCells (names, cells)))
                self->reportWriteFailure ("the tags \"" + names.joinIntoString (";") + "\"");

            self->loadTags();
        });

    return true;
}

//==============================================================================
int Kestrelo::addFiles (const juce::StringArray& paths, const juce::Array<int>& tagIds)
{
    // The worker of the last search must not go on adding its rows to the list of new files.
    results.stopSearch();
    results.clear();

    const auto tags = tagIds.isEmpty() ? tagGrit.getSelectedTagIds() : tagIds;

    LibraryEdits::FileCollector collector (getAudioFormatName);

    for (int i = paths.size(); --i >= 0;)
        if (juce::File::isAbsolutePath (paths[i]))
            collector.collect (juce::File (paths[i]));

    juce::Array<LibraryEdits::AddedFile> added;

    if (! LibraryEdits::addFiles (*database, collector.getFiles(), tags, added))
    {
        reportWriteFailure (juce::String (collector.getFiles().size()) + " files");
        searchConditionsChanged();
        return 0;
    }

    for (auto& file : added)
    {
        auto* item = new TaggedItem (this, file.id, file.quality, file.type);
        item->getTags() = file.wasKnown ? file.tags : tags;
        results.addItem (item);
    }

    results.selectAll();
    tagGrit.updateCounts (true);
    return added.size();
}

bool Kestrelo::importFile (const juce::String& name, const juce::String& type, const juce::String& path,
                           const juce::Array<int>& tagIds)
{
    if (LibraryEdits::importFile (*database, name, type, path, tagIds) < 0)
    {
        reportWriteFailure ("\"" + name + "\"");
        return false;
    }

    results.refreshSearch();
    return true;
}

bool Kestrelo::setQuality (const juce::Array<TaggedItem*>& items, double quality)
{
    juce::Array<int> ids;

    for (auto* item : items)
        ids.add (item->getId());

    if (! LibraryEdits::setQuality (*database, ids, quality))
    {
        reportWriteFailure ("the rating of " + juce::String (ids.size()) + " files");
        return false;
    }

    for (int i = items.size(); --i >= 0;)
        items.getUnchecked (i)->setQuality (quality);

    return true;
}

bool Kestrelo::assignTag (const juce::Array<int>& fileIds, int tagId)
{
    const bool stored = LibraryEdits::assignTag (*database, fileIds, tagId);

    if (! stored)
        reportWriteFailure ("the tag of " + juce::String (fileIds.size()) + " files");

    tagGrit.updateCounts (true);
    return stored;
}

bool Kestrelo::unassignTag (const juce::Array<int>& fileIds, int tagId)
{
    const bool stored = LibraryEdits::unassignTag (*database, fileIds, tagId);

    if (! stored)
        reportWriteFailure ("the tag of " + juce::String (fileIds.size()) + " files");

    tagGrit.updateCounts (true);
    return stored;
}

void Kestrelo::cleanupOrphans()
{
    if (database != nullptr && database->getFilePath().isNotEmpty())
        LibraryEdits::cleanupOrphans (*database);
}

void Kestrelo::reportWriteFailure (const juce::String& what)
{
    ++numWriteErrors;
    lastWriteError = "Could not store " + what + " in the database " + database->getFilePath()
                       + " (the disk may be full, the file read-only or in use by another program).";
    DialogService::getCurrent().showMessage ("write failed", lastWriteError, nullptr);
}

//==============================================================================
void Kestrelo::queueMissingFile (int id, const juce::File& file)
{
    if (id < 1)
        return;

    const auto library = database->getFilePath();
    RowRelocator* relocator = nullptr;

    for (auto* r : relocators)
        if (r->id == id && r->library == library)
            relocator = r;

    // Once while the list holds the row's entry: after the dialog's "cancel" emptied the
    // list, the next miss of the row queues it again.
    auto* list = PelsoFileList::getInstanceWithoutCreating();

    if (relocator != nullptr && list != nullptr && list->holdsEntryFor (relocator))
        return;

    missingFiles.addIfNotAlreadyThere (file);

    if (relocator == nullptr)
        relocator = relocators.add (new RowRelocator (*this, library, id));

    ::queueMissingFile (relocator, file);
}

bool Kestrelo::relocateRow (int id, const juce::File& newFile)
{
    return relocateRowOf (database->getFilePath(), id, newFile);
}

bool Kestrelo::relocateRowOf (const juce::String& library, int id, const juce::File& newFile)
{
    if (library != database->getFilePath())
    {
        // The row belongs to a library that is no longer open here: the new place is written
        // into that library while it is still one; otherwise the relocation is dropped.
        const juce::File libraryFile (library);

        if (! juce::File::isAbsolutePath (library) || ! isExistingLibrary (libraryFile))
            return false;

        SQLLiteDB other (libraryFile.getFullPathName());

        if (LibraryEdits::setPath (other, id, newFile.getFullPathName()))
            return true;

        ++numWriteErrors;
        lastWriteError = "Could not store the new place of " + newFile.getFileName() + " in the database "
                           + library + " (the disk may be full, the file read-only or in use by another program).";
        DialogService::getCurrent().showMessage ("write failed", lastWriteError, nullptr);
        return false;
    }

    const bool stored = LibraryEdits::setPath (*database, id, newFile.getFullPathName());

    if (! stored)
    {
        reportWriteFailure ("the new place of " + newFile.getFileName());
        return false;
    }

    if (auto* item = findItem (id))
    {
        TaggedItem fresh (this, id, item->getQuality(), {});
        fresh.loadRow();
        fresh.getTags() = item->getTags();
        item->copyFrom (fresh);
    }

    // The rows show the new path after a refresh of the search (one for a whole batch of
    // relocations).
    refreshAfterRelocation = true;
    triggerAsyncUpdate();
    return true;
}

TaggedItem* Kestrelo::findItem (int id)
{
    const juce::ScopedLock sl (results.getLock());
    // A found file that has no item yet shows its new path once it gets one.
    return results.findMadeItem (results.getRowOfId (id));
}

//==============================================================================
TaggedItem* Kestrelo::getLastSelectedItem()
{
    return results.getLastClickedItem();
}

void Kestrelo::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void Kestrelo::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void Kestrelo::handleRowClick (int row, juce::ModifierKeys modifiers)
{
    flushPendingRating();
    results.handleRowClick (row, modifiers);

    // A click notices a file that has moved, with automatic listening off too.
    if (auto* clicked = getLastSelectedItem())
        clicked->fileExists();

    selectionChanged (modifiers, true);
}

void Kestrelo::selectionChanged (juce::ModifierKeys modifiers, bool force)
{
    selectedIds.clearQuick();

    // Without a selection the results lock is not needed: the worker may hold it while it
    // takes a batch of rows.
    if (! results.getSelectedRows().isEmpty())
        results.fillSelectedIds (selectedIds);

    // The result set also tells of every batch of rows a search brings; only a change of the
    // selection itself is handled.
    if (! force && selectedIds == lastHandledIds && results.getLastClickedRow() == lastHandledRow)
        return;

    lastHandledIds = selectedIds;
    lastHandledRow = results.getLastClickedRow();

    // An edit of the rating made for the previous selection is written to that selection.
    flushPendingRating();

    auto* item = getLastSelectedItem();

    // With nothing selected the rating shows no file's rating: an edit would rate nothing.
    if (selectedIds.isEmpty())
    {
        const juce::ScopedValueSetter<bool> showing (showingSelectedRating, true);
        rating.setValue (0.0, nullptr);
    }

    // An emptied selection keeps its last clicked row, but there is nothing to preview.
    if (item == nullptr || listen.getValue() == 0.0 || selectedIds.isEmpty())
        return;

    {
        const juce::ScopedValueSetter<bool> showing (showingSelectedRating, true);
        rating.setValue (item->getQuality(), nullptr);
    }

    if (! modifiers.isAltDown())
    {
        if (auto* again = getLastSelectedItem())
        {
            previewItem = again;
            again->sendToHandler();
        }
    }

    if (auto* selected = getLastSelectedItem())
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            TaggedItem copy (*selected);
            listeners.getUnchecked (i)->itemSelected (copy, selectedIds);
        }
    }
}

void Kestrelo::flushPendingRating()
{
    if (! ratingWritePending)
        return;

    ratingWritePending = false;
    const auto ids = pendingRatingIds;
    const auto quality = pendingRating;
    pendingRatingIds.clear();

    if (ids.isEmpty())
        return;

    if (! LibraryEdits::setQuality (*database, ids, quality))
    {
        reportWriteFailure ("the rating of " + juce::String (ids.size()) + " files");

        // The rating shown goes back to what is stored.
        if (auto* item = getLastSelectedItem())
        {
            const juce::ScopedValueSetter<bool> showing (showingSelectedRating, true);
            rating.setValue (item->getQuality(), nullptr);
        }

        return;
    }

    results.setQualityOfFiles (ids, quality);
}

void Kestrelo::handleAsyncUpdate()
{
    flushPendingRating();

    if (std::exchange (refreshAfterRelocation, false))
        results.refreshSearch();

    if (! cellsToName.isEmpty() && WindowSystem::getNumDesktopComponents() > 0)
        askForTagNames();
}

//==============================================================================
SearchClause Kestrelo::buildSearchClause (bool useFilters)
{
    SearchClause clause;
    const auto text = searchText.getName();

    // One allocation for the whole text (it is built on the message thread for every search).
    clause.conditions.preallocateBytes (160 + (size_t) typeFilters.size() * 24);
    clause.conditions << " AND deleted = 0 ";

    bool firstType = true;

    for (auto* filter : typeFilters)
    {
        if (filter->isOn())
        {
            clause.conditions << (firstType ? " AND type IN(" : ",") << ::quoteSqlText (filter->getTypeText());
            firstType = false;
        }
    }

    if (! firstType)
        clause.conditions << ")";

    if (useFilters && text.isNotEmpty())
    {
        // The text is matched as it stands: its own "%" and "_" are no wildcards.
        clause.conditions << " AND name LIKE ? ESCAPE '\\'";
        clause.values.add ("%" + escapeLikePattern (text, '\\') + "%");
    }

    const double q = tagGrit.getQuality().getValue();

    if (useFilters && q > 0.0)
    {
        // A file that was never rated (-1) counts as unrated, like 0 and NULL.
        clause.conditions << " AND (  quality >=" << formatQualityForSql (q);

        if (tagGrit.getUnrated().getValue() != 0.0)
            clause.conditions << " OR quality <= 0 OR quality IS NULL";

        clause.conditions << " )";
    }

    if (useFilters && random.getValue() != 0.0)
        clause.order = SearchOrder::random;
    else if (q != 0.0)
        clause.order = SearchOrder::bestFirst;
    else
        clause.order = SearchOrder::newestFirst;

    return clause;
}

void Kestrelo::refresh()
{
    flushPendingRating();
    loadTags();                     // counts the whole library again too
    results.startSearch();
    tagGrit.updateCounts (true);
}

void Kestrelo::searchConditionsChanged()
{
    flushPendingRating();
    results.startSearch();
    tagGrit.updateCounts (false);
}

void Kestrelo::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &results)
        selectionChanged (WindowSystem::getCurrentModifiers(), false);
    else if (source == &tagGrit.getTagSelection() || source == &tagGrit.getQuality()
              || source == &tagGrit.getUnrated() || source == &searchText)
        searchConditionsChanged();
}

void Kestrelo::parameterChanged (Parameter* changed, juce::UndoManager*)
{
    if (changed == &rating)
    {
        if (showingSelectedRating)
            return;

        // A user's edit: written to the files selected now, once the edits of a burst (a
        // slider drag) have settled.
        pendingRating = rating.getValue();
        pendingRatingIds = results.getSelectedIds();
        ratingWritePending = true;
        triggerAsyncUpdate();
        return;
    }

    searchConditionsChanged();
}

//==============================================================================
void Kestrelo::writeXml (juce::XmlElement& element, int mode)
{
    tagGrit.getRows().addToParameterXml (element, mode, {});
    tagGrit.getCols().addToParameterXml (element, mode, {});
    player->getTuning().addToParameterXml (element, mode, {});
    player->getVolume().addToParameterXml (element, mode, {});
    listen.addToParameterXml (element, mode, {});
    random.addToParameterXml (element, mode, {});
    element.setAttribute ("database", database->getFilePath());
}

void Kestrelo::readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history)
{
    tagGrit.getRows().restoreFromParameterXml (element, mode, history, {});
    tagGrit.getCols().restoreFromParameterXml (element, mode, history, {});
    player->getVolume().restoreFromParameterXml (element, mode, history, {});
    player->getTuning().restoreFromParameterXml (element, mode, history, {});
    listen.restoreFromParameterXml (element, mode, history, {});
    random.restoreFromParameterXml (element, mode, history, {});

    results.startSearch();

    databaseNote.clear();

    if (! element.hasAttribute ("database"))
        return;

    const auto path = element.getStringAttribute ("database");

    if (path == database->getFilePath())
        return;

    // A state may come from another machine or another person: it only chooses among
    // libraries that exist already. New database files are made by the user alone.
    if (! juce::File::isAbsolutePath (path) || ! isExistingLibrary (juce::File (path)))
    {
        databaseNote = "The restored state names the database \"" + path
                         + "\", which is missing or is no Kestrelo library; " + database->getFilePath()
                         + " stays in use.";
        tellLibraryNotOpened (path);
        return;
    }

    if (! openDatabase (juce::File (path)))
    {
        databaseNote = "The database \"" + path + "\" of the restored state could not be opened; "
                         + database->getFilePath() + " stays in use.";
        tellLibraryNotOpened (path);
    }
}

juce::Array<juce::PropertyComponent*> Kestrelo::getPropertyComponents()
{
    juce::Array<juce::PropertyComponent*> properties;
    properties.add (new ParameterPropertyComp (&tagGrit.getCols()));
    properties.add (new ParameterPropertyComp (&tagGrit.getRows()));
    properties.add (new DBResetButton (this));
    properties.add (new FilePropertyComp ("db", database.get(), "*.*", {}, "choose file"));

    if (databaseNote.isNotEmpty())
    {
        auto* note = new juce::TextPropertyComponent (juce::Value (databaseNote), "restored database", 400, true, false);
        note->setComponentID ("DatabaseNote");
        properties.add (note);
    }

    return properties;
}
