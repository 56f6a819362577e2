#pragma once

#include <JuceHeader.h>
#include "SQLLiteDB.h"
#include "OnOffParameter.h"
#include "SimpleParameter.h"
#include "ParameterInterfaces.h"
#include "PropertySource.h"
#include "LayoutStore.h"
#include "XmlAble.h"
#include "AudioFilePlayer.h"
#include "ItemTypeFilter.h"
#include "LibraryEdits.h"
#include "LibrarySchema.h"
#include "Results.h"
#include "DialogService.h"
#include "TagCollection.h"
#include "TagGrit.h"

/** The tag library model: the database file, the result set of the current search, the tags
    and their grid, the preview player, the file-type switches, the search text and the
    rating, "listen" and "random" parameters.

    It decides when a search restarts (any filter changes), when tags are counted again, when
    a rating is written and when a selected file is previewed:

    - the rating shows the rating of the last clicked file; only an edit of the rating by the
      user writes it, to every selected file (selecting files never changes stored ratings);
    - with "listen" on, clicking a file shows its rating and previews it, unless Alt was held;
    - every write that fails is reported through the dialog service, and what is shown stays
      what is stored.

    It persists "rows", "cols", "tun", "vol", "listen", "random" and the "database" path. A
    restored state only switches to a database file that exists and already holds the
    library's tables; anything else keeps the current file, is told to the user (which file
    was not opened, which one is open) and is noted on the settings page.
*/
class Kestrelo : public juce::ChangeListener,
                 public SQLLiteDBClient,
                 public PropertySource,
                 public ParameterListener,
                 public juce::FilenameComponentListener,
                 public LayoutStore,
                 public virtual XmlAble,
                 private juce::AsyncUpdater
{
    MORV_XMLABLE_TYPE ("Kestrelo")

public:
    /** The section of the text table that holds the texts of the model and its tag grid. */
    static constexpr const char* textSection = "Kestrelo";

    /** Told when the selection of the result list chose a file. */
    class Listener
    {
    public:
        virtual ~Listener();

        /** The selected file (a copy) and the ids of all selected files. */
        virtual void itemSelected (TaggedItem& item, const juce::Array<int>& selectedIds) = 0;

        /** Follows the model it was added to, so it can take itself off when it goes. */
        void listenTo (Kestrelo* model);

    private:
        juce::WeakReference<Kestrelo> model;
    };

    /** Opens (or creates) the default database, seeds the tags of a new one and starts the
        first search. */
    Kestrelo();

    /** A model on the given database file instead of the default one. */
    explicit Kestrelo (const juce::File& databaseFile);

    ~Kestrelo() override;

    //==============================================================================
    /** Registers the switches of the five file types (FLAC, WAV, AIFF, OGG, Windows Media),
        once, with the preview player as their handler. */
    void registerFileTypes();

    /** Switches to the database file (creating it and its tables when needed); the current
        file stays when the file cannot be used. True when switched. */
    bool openDatabase (const juce::File& file);

    /** Makes sure the current file has the library's tables (nothing is ever dropped). */
    void createSchema();

    /** Re-reads every tag that is not deleted into the tag collection. */
    void loadTags();

    /** Asks the user once for the names of the cells of a new library that the default tag
        file left empty ("add tag"; several names divided by ";" fill the cells in the grid's
        order, each trimmed); a cancel leaves them empty, to be named one by one later
        (askForTagNameAt). The model asks by itself while the program shows a window; the tag
        browser calls this when it is shown. Nothing happens while a prompt is open. */
    void askForTagNames();

    /** Asks for the name of an empty cell of the grid column ("add tag"): the name, or the
        names divided by ";", go below the column's last tag, in the order typed. False when
        a prompt is open already. */
    bool askForTagNameAt (int column);

    /** The "add tag" prompt: a question with a hint on splitting names at ";", the text
        editor "text", "ok" (1: Return, Space) and "cancel" (2: Escape, End). */
    static DialogService::TextPrompt createAddTagPrompt();

    /** The cells of a new library still waiting for a name. */
    const juce::Array<LibrarySchema::TagCell>& getCellsToName() const noexcept { return cellsToName; }

    /** True when the file exists and is an SQLite database that holds the library's tables;
        it is only read. */
    static bool isExistingLibrary (const juce::File& file);

    //==============================================================================
    /** Adds tags named by the text (split at ";", an empty name becomes "unnamed") in the
        column with the sort value. An empty text asks the user (the "add tag" prompt of the
        dialog service). The tags are reloaded after a prompt; otherwise the caller does it.
        Answers true when tags were stored (false for a prompt, which answers later). */
    bool addTag (const juce::String& name, int column, int sort);

    /** Adds the audio files and everything under the folders, with the tags (the tag grid's
        selected tags when none are given). The search is stopped, the result list then
        holds exactly the added files, all selected. Nothing is added when the write fails
        (and that is reported). Answers the number of files added. */
    int addFiles (const juce::StringArray& paths, const juce::Array<int>& tagIds);

    /** Takes in one file dropped on a tag (see LibraryEdits::importFile), then refreshes the
        search. True when stored. */
    bool importFile (const juce::String& name, const juce::String& type, const juce::String& path,
                     const juce::Array<int>& tagIds);

    /** Writes the rating to the items; their shown rating changes only when it was stored. */
    bool setQuality (const juce::Array<TaggedItem*>& items, double quality);

    /** Gives the tag to the files; then the library is recounted. True when stored. */
    bool assignTag (const juce::Array<int>& fileIds, int tagId);

    /** Takes the tag from the files; then the library is recounted. True when stored. */
    bool unassignTag (const juce::Array<int>& fileIds, int tagId);

    /** Removes assignments of files or tags that have no row. */
    void cleanupOrphans();

    /** The text with every single quote doubled. */
    static juce::String quoteSqlText (const juce::String& text)  { return LibraryEdits::quoteSqlText (text); }

    //==============================================================================
    /** A click on a result row with the modifier keys of its mouse event: the row selection
        changes, and the selection handling runs with these keys (Alt: rate without preview). */
    void handleRowClick (int row, juce::ModifierKeys modifiers);

    /** Takes the row selection into the model; with these keys the selected file is rated and
        previewed (Alt: rated without preview). Unless force is set nothing happens while the
        selection and the last clicked row are those handled last (as after each batch of rows
        a search brings). */
    void selectionChanged (juce::ModifierKeys modifiers, bool force);

    /** The file of the row last clicked, or nullptr. */
    TaggedItem* getLastSelectedItem();

    /** The ids of the selected files, from the last selected row to the first. */
    const juce::Array<int>& getSelectedIds() const noexcept  { return selectedIds; }

    /** The file last handed to the preview player by the selection, or nullptr. */
    TaggedItem* getPreviewItem() const noexcept          { return previewItem.get(); }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================
    /** The condition and order of the search (useFilters) or of the library counts (without
        the search text, the quality filter and the random order). */
    SearchClause buildSearchClause (bool useFilters);

    /** The search and the counts of the search start again. */
    void searchConditionsChanged();

    /** Reads the library again as it is now (another program may have changed it): the
        tags, the search and both counts of every tag. */
    void refresh();

    /** The switch of the files whose type text this is, or nullptr. */
    ItemTypeFilter* findTypeFilter (const juce::String& typeText) const;

    /** Points the preview handler of every file type at the handler (the player by default). */
    void setPreviewHandler (TaggedItemHandler* handler);

    /** Stops the preview player. */
    void stopPreview();

    /** Puts a missing file of a row on the list of missing files (once while the list holds
        the row's entry); relocating it writes the new path into that row. */
    void queueMissingFile (int id, const juce::File& file);

    /** The missing files queued so far, in the order they were found. */
    const juce::Array<juce::File>& getMissingFiles() const noexcept { return missingFiles; }

    /** Writes a new path (and its file name as the name) into a row, and shows it in the
        item of that row when the result list has one; the search is then refreshed (once
        for the relocations made together). True when stored. */
    bool relocateRow (int id, const juce::File& newFile);

    /** Writes a new path into a row of the named library: the open one as relocateRow does,
        another one (that was open when the file was found missing) only while that file is
        still a library, through a connection of its own; otherwise nothing is written. True
        when stored. */
    bool relocateRowOf (const juce::String& libraryPath, int id, const juce::File& newFile);

    //==============================================================================
    SQLLiteDB* getDatabase() noexcept                    { return database.get(); }
    Results& getResults() noexcept                       { return results; }
    TagCollection& getTagCollection() noexcept           { return tagCollection; }
    TagGrit& getTagGrit() noexcept                       { return tagGrit; }
    SimpleNamableObject& getSearchText() noexcept        { return searchText; }
    SimpleParameter& getRating() noexcept                { return rating; }
    OnOffParameter& getListen() noexcept                 { return listen; }
    OnOffParameter& getRandom() noexcept                 { return random; }
    AudioFilePlayer& getPlayer() noexcept                { return *player; }
    const juce::OwnedArray<ItemTypeFilter>& getTypeFilters() const noexcept { return typeFilters; }

    /** What the last restore of the state said about the database file it named (empty
        when it was taken, or nothing was restored). Shown on the settings page. */
    const juce::String& getDatabaseNote() const noexcept { return databaseNote; }

    /** The last write failure reported (empty when none). */
    const juce::String& getLastWriteError() const noexcept { return lastWriteError; }

    /** The number of write failures reported so far. */
    int getNumWriteErrors() const noexcept               { return numWriteErrors; }

    //==============================================================================
    juce::String getPropertySectionName() override       { return "Kestrelo"; }
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;

    /** The rows of the settings page (cols, rows, "create DB", the database file, and a
        note when a restored state named a file that was not taken). */
    juce::Array<juce::PropertyComponent*> createProperties()  { return getPropertyComponents(); }

    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    bool prepareDatabaseFile (const juce::File& file) override;
    void databaseChanged (SQLLiteDB*) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (Parameter* changed, juce::UndoManager* history) override;
    void filenameComponentChanged (juce::FilenameComponent*) override {}

    /** Writes a rating edit that is still waiting (edits made in a burst are written once). */
    void flushPendingRating();

    /** Counts a write that was not stored and tells the user what was lost. */
    void reportWriteFailure (const juce::String& what);

private:
    class RowRelocator;

    void initialise (const juce::File& databaseFile);

    /** Tells the user that a library file could not be opened, and which one is open. */
    void tellLibraryNotOpened (const juce::String& path);

    bool askForNamesOfCells (const juce::Array<LibrarySchema::TagCell>& cells);
    void handleAsyncUpdate() override;
    TaggedItem* findItem (int id);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Kestrelo)

    std::unique_ptr<AudioFilePlayer> player;
    Results results { *this };
    TagCollection tagCollection;
    TagGrit tagGrit { *this };
    SimpleParameter rating { "quality", 0.0, 1.0, 0.0 };
    OnOffParameter listen { "listen", true };
    OnOffParameter random { "random", false };
    SimpleNamableObject searchText;
    juce::HashMap<juce::String, ItemTypeFilter*> typeFilterMap { 101 };
    juce::OwnedArray<ItemTypeFilter> typeFilters;
    juce::WeakReference<TaggedItem> previewItem;
    juce::Array<Listener*> listeners;
    juce::Array<int> selectedIds;

    juce::WeakReference<UISource> previewHandler;
    juce::Array<juce::File> missingFiles;
    bool refreshAfterRelocation = false;
    juce::OwnedArray<RowRelocator> relocators;

    juce::Array<LibrarySchema::TagCell> cellsToName;
    bool namingCells = false;
    juce::String databaseNote, lastWriteError;
    int numWriteErrors = 0;

    bool showingSelectedRating = false;
    bool ratingWritePending = false;
    double pendingRating = 0.0;
    juce::Array<int> pendingRatingIds;
    int lastHandledRow = -2;
    juce::Array<int> lastHandledIds;

    std::unique_ptr<SQLLiteDB> database;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kestrelo)
};
