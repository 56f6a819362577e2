/*
 * Runs database-backed items against a small library that each test creates for itself, and
 * compares their answers with what the table holds. An item knows its model and row id and reads
 * its row when a value is first needed, so many tests change the row directly and then look at
 * which value the item gives. Edits go through undoable actions, receiveFile() or storeFile(),
 * which write the row; a search then replaces the result items. After lib.search() or
 * lib.waitForSearch() an item therefore has to be fetched again with itemWithId(), as earlier
 * pointers no longer hold.
 */
#include "SearchTestSupport.h"
#include "MorvHistory.h"

using search_test::Library;
using database_test::rows;
using database_test::value;

namespace
{
    /** A preview handler that takes existing files and remembers what it was given. */
    struct RecordingHandler : public TaggedItemHandler
    {
        bool canHandleItem (TaggedItemBase* item) override
        {
            ++asked;
            return item->getFile().existsAsFile();
        }

        // Keeps the file name and not the item, so the record stays readable after a search has
        // replaced the items.
        void handleItem (TaggedItemBase* item) override  { handled.add (item->getFile().getFileName()); }

        juce::Component* createComponent() override      { return new juce::Component ("preview"); }

        int asked = 0;
        juce::StringArray handled;
    };

    // Scans the current results only, so an id that is marked deleted gives nullptr even though
    // its row exists. The results own the item returned; use it only until the next search.
    TaggedItem* itemWithId (Library& lib, int id)
    {
        auto& results = lib.model->getResults();

        for (int row = 0; row < results.getNumRows(); ++row)
            if (results.getItem (row)->getId() == id)
                return results.getItem (row);

        return nullptr;
    }

    /** Gives the fixture's file id a real audio file in the test folder. */
    juce::File giveRealFile (Library& lib, int id, const juce::String& name)
    {
        auto f = lib.folder / name;
        database_test::writeWavFile (f);
        // Quotes in the path are doubled for the SQL text, so a folder named it's becomes it''s.
        // Only the path changes: the stored type stays, and an item that has already loaded its
        // row keeps the old path.
        database_test::exec (lib.file, "UPDATE data SET path='" + f.getFullPathName().replace ("'", "''") + "' WHERE id=" + juce::String (id));
        return f;
    }
}

TEST (TaggedItem, RowIsLoadedOnceAndOnlyWhenAsked)
{
    Library lib;
    auto* kick = itemWithId (lib, 1);
    ASSERT_NE (kick, nullptr);
    EXPECT_FALSE (kick->isLoaded());
    // The icon is chosen from the type text the item was given when made, so asking for it must
    // not cause a read.
    EXPECT_EQ (kick->getIconName(), "wav");
    EXPECT_FALSE (kick->isLoaded());

    EXPECT_EQ (kick->getFile().getFullPathName(), "/lib/kick.wav");
    EXPECT_EQ (kick->getName(), "kick.wav");
    EXPECT_TRUE (kick->isLoaded());

    // Changes the row without the item's knowledge. The old name afterwards proves that the second
    // getName() did not read again.
    database_test::exec (lib.file, "UPDATE data SET name='changed' WHERE id=1");
    EXPECT_EQ (kick->getName(), "kick.wav");
    EXPECT_EQ (kick->getType(), "WAV file");

    // No row has the id 999. The fruitless read still counts as loading, and the item answers with
    // an empty file.
    TaggedItem lost (lib.model.get(), 999, 0.0, "");
    EXPECT_EQ (lost.getFile(), juce::File());
    EXPECT_TRUE (lost.isLoaded());
    EXPECT_EQ (lost.getIconName(), "star");
}

TEST (TaggedItem, RowsAreReadOnOneKeptConnectionThatNeverMakesAFile)
{
    Library lib;
    auto* kick = itemWithId (lib, 1);
    auto* snare = itemWithId (lib, 2);
    auto* bass = itemWithId (lib, 3);
    ASSERT_TRUE (kick != nullptr && snare != nullptr && bass != nullptr);

    EXPECT_EQ (kick->getName(), "kick.wav");
    EXPECT_EQ (snare->getFile().getFullPathName(), "/lib/snare.wav");

    // The library is moved away: the read finds nothing, and no empty file takes its place.
    const auto moved = lib.folder / "moved.db";
    ASSERT_TRUE (lib.file.moveFileTo (moved));
    // bass has not been asked for anything yet, so this call has to read, and it does so while the
    // file is away.
    EXPECT_EQ (bass->getName(), "");
    EXPECT_FALSE (lib.file.exists());

    // Back in place (a new file at the path), rows are read from it again.
    ASSERT_TRUE (moved.moveFileTo (lib.file));
    // A fresh item for the same id, so that nothing bass may have kept can supply the answer.
    TaggedItem again (lib.model.get(), 3, 0.0, "");
    EXPECT_EQ (again.getName(), "bass.flac");
    EXPECT_EQ (again.getType(), "FLAC file");

    juce::StringArray row;
    // A statement that cannot run is reported through the result, false here, while a found row
    // gives true and fills the array with its columns.
    EXPECT_FALSE (lib.model->getDatabase()->readRow ("SELECT nosuchcolumn FROM data", {}, row));
    EXPECT_TRUE (lib.model->getDatabase()->readRow ("SELECT name FROM data WHERE id=?", { 7 }, row));
    EXPECT_EQ (row, juce::StringArray ("random noise.wav"));
}

TEST (TaggedItem, RowsLoadedTogetherEqualRowsLoadedOneByOne)
{
    Library lib;

    // Every id of the library and one that is not there, some twice, in more than one read.
    juce::OwnedArray<TaggedItem> together, alone;
    juce::Array<TaggedItem*> batch;

    // Twelve rounds of eight ids make 96 items; the null and the repeated first item bring the
    // batch to 98 entries.
    for (int round = 0; round < 12; ++round)
    {
        for (int id = 1; id <= 8; ++id)
        {
            together.add (new TaggedItem (lib.model.get(), id, 0.0, ""));
            alone.add (new TaggedItem (lib.model.get(), id, 0.0, ""));
            batch.add (together.getLast());
        }
    }

    batch.add (nullptr);
    batch.add (batch.getFirst());
    TaggedItem::loadRows (batch);

    for (int i = 0; i < together.size(); ++i)
    {
        auto* t = together[i];
        auto* a = alone[i];
        EXPECT_TRUE (t->isLoaded());
        // Must come before the getters below, since the first of them loads the single item.
        EXPECT_FALSE (a->isLoaded());
        EXPECT_EQ (t->getName(), a->getName()) << t->getId();
        EXPECT_EQ (t->getFile(), a->getFile()) << t->getId();
        EXPECT_EQ (t->getType(), a->getType()) << t->getId();
    }

    EXPECT_EQ (together[0]->getName(), "kick.wav");
    EXPECT_EQ (together[7]->getName(), "");     // id 8 is not in the library

    // A moved library: the items count as loaded and stay empty, and no file is made.
    TaggedItem late (lib.model.get(), 2, 0.0, "");
    const auto moved = lib.folder / "moved.db";
    ASSERT_TRUE (lib.file.moveFileTo (moved));
    TaggedItem::loadRows ({ &late });
    EXPECT_TRUE (late.isLoaded());
    EXPECT_EQ (late.getName(), "");
    EXPECT_FALSE (lib.file.exists());

    // Hides the imported rows() helper for the rest of this test.
    int rows = 0;
    ASSERT_TRUE (moved.moveFileTo (lib.file));
    // The callback runs once per row and the result is the row count. It is 7 because the row
    // marked deleted is counted as well.
    EXPECT_EQ (lib.model->getDatabase()->readRows ("SELECT id FROM data ORDER BY id", {}, [&] (const juce::StringArray&) { ++rows; }), 7);
    EXPECT_EQ (rows, 7);
    // A failing statement gives -1, which keeps it apart from a query that finds no rows.
    EXPECT_EQ (lib.model->getDatabase()->readRows ("SELECT nosuchcolumn FROM data", {}, [] (const juce::StringArray&) {}), -1);
}

TEST (TaggedItem, IconNamesByTypeText)
{
    Library lib;
    struct Case { const char* type; const char* icon; };
    // The texts matched are format names, so the description "OGG supported file" falls back to
    // "star". So does the empty text, although row 1 is a WAV file: the icon does not consult the
    // row.
    const Case cases[] = { { "WAV file", "wav" }, { "FLAC file", "flac" }, { "AIFF file", "aiff" },
                           { "Ogg-Vorbis file", "ogg" }, { "Windows Media", "win" },
                           { "OGG supported file", "star" }, { "", "star" } };

    for (const auto& c : cases)
        EXPECT_EQ (TaggedItem (lib.model.get(), 1, 0.0, c.type).getIconName(), juce::String (c.icon)) << c.type;
}

TEST (TaggedItem, FileExistsTellsTheTruthAndQueuesAMissingFileOnce)
{
    Library lib;
    const auto real = giveRealFile (lib, 3, "bass.wav");
    lib.search();

    auto* kick = itemWithId (lib, 1);
    // Asked twice on purpose: both answers must be false, but the path may enter the missing list
    // only once.
    EXPECT_FALSE (kick->fileExists());
    EXPECT_FALSE (kick->fileExists());
    EXPECT_EQ (lib.model->getMissingFiles().size(), 1);
    EXPECT_EQ (lib.model->getMissingFiles()[0].getFullPathName(), "/lib/kick.wav");

    EXPECT_TRUE (itemWithId (lib, 3)->fileExists());
    EXPECT_EQ (lib.model->getMissingFiles().size(), 1);

    // A new search makes new items; the same missing file is not listed twice.
    lib.search();
    EXPECT_FALSE (itemWithId (lib, 1)->fileExists());
    EXPECT_EQ (lib.model->getMissingFiles().size(), 1);
}

TEST (TaggedItem, PreviewThroughTheHandlerOfItsType)
{
    Library lib;
    RecordingHandler handler;
    lib.model->setPreviewHandler (&handler);
    giveRealFile (lib, 4, "pad.ogg");
    giveRealFile (lib, 1, "kick.wav");
    lib.search();

    // The handler is found by the stored format name, not by the file's extension or content; the
    // file behind this row is written as WAV.
    itemWithId (lib, 4)->sendToHandler();     // stored as "Ogg-Vorbis file"
    itemWithId (lib, 1)->sendToHandler();
    itemWithId (lib, 2)->sendToHandler();     // missing: refused and listed
    EXPECT_EQ (handler.handled, juce::StringArray ({ "pad.ogg", "kick.wav" }));
    EXPECT_EQ (lib.model->getMissingFiles().size(), 1);

    // The caller owns the component that createComponent() returns.
    std::unique_ptr<juce::Component> panel (itemWithId (lib, 1)->createComponent());
    EXPECT_NE (panel, nullptr);

    // Made before the update but not yet loaded, so it reads the new type when sent. Its file does
    // exist, which leaves the unknown type as the reason for the refusal, and the count stays at
    // 2.
    TaggedItem unknownType (lib.model.get(), 1, 0.0, "");
    database_test::exec (lib.file, "UPDATE data SET type='something else' WHERE id=1");
    unknownType.sendToHandler();
    EXPECT_EQ (handler.handled.size(), 2);
}

TEST (TaggedItem, TheModelsOwnPlayerPreviewsTheItem)
{
    Library lib;
    const auto kick = giveRealFile (lib, 1, "kick.wav");
    lib.search();
    auto& player = lib.model->getPlayer();
    player.prepare (44100.0, 512);

    // Sent first, while the player is still idle, so that a wrong start could not be hidden by an
    // earlier preview.
    itemWithId (lib, 2)->sendToHandler();     // missing: nothing plays
    EXPECT_FALSE (player.isPlaying());

    itemWithId (lib, 1)->sendToHandler();
    EXPECT_EQ (player.getFile(), kick);
    EXPECT_TRUE (player.isPlaying());
    // Nothing in this test pulls audio blocks from the player, so it counts as playing while its
    // position is still 0.
    EXPECT_EQ (player.getPosition(), 0);
}

TEST (TaggedItem, RenameIsStoredAndUndone)
{
    Library lib;
    giveRealFile (lib, 1, "kick.wav");
    lib.search();
    juce::UndoManager history;
    auto* kick = itemWithId (lib, 1);

    // The edit is made on a copy; the action receives the untouched item and the changed one, and
    // so knows both states.
    TaggedItem renamed (*kick);
    renamed.setName ("it's a kick");
    history.beginNewTransaction ("rename tagged item");
    // The UndoManager takes ownership of the action and performs it at once. The apostrophe in the
    // new name shows that the text reaches the row unharmed.
    history.perform (new TaggedItem::UndoableChangeAction (*kick, renamed));

    EXPECT_EQ (value (lib.file, "SELECT name FROM data WHERE id=1"), "it's a kick");
    lib.waitForSearch();
    EXPECT_EQ (itemWithId (lib, 1)->getName(), "it's a kick");

    lib.search();                 // the edited item is gone: undo still writes the row
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (value (lib.file, "SELECT name FROM data WHERE id=1"), "kick.wav");
    lib.waitForSearch();
    EXPECT_EQ (itemWithId (lib, 1)->getName(), "kick.wav");
}

TEST (TaggedItem, ReceivingAFileKeepsTheId)
{
    Library lib;
    auto* kick = itemWithId (lib, 1);
    const auto moved = lib.folder / "moved kick.wav";
    // For an item that has a row, this writes the new path straight away, with no call to
    // storeFile(). The file itself is never created here.
    kick->receiveFile (moved);
    EXPECT_EQ (kick->getId(), 1);
    EXPECT_EQ (value (lib.file, "SELECT path FROM data WHERE id=1"), moved.getFullPathName());
    // Lets the search that follows the write finish before the library is destroyed.
    lib.waitForSearch();
}

TEST (TaggedItem, StoringAnUnknownPathInsertsARow)
{
    Library lib;
    const auto f = lib.folder / "new's.wav";
    database_test::writeWavFile (f);

    TaggedItem fresh (lib.model.get(), 0, 0.0, "");
    fresh.receiveFile (f);
    fresh.setName ("new's.wav");
    TaggedItem copy (fresh);
    copy.storeFile();             // looks the path up: not there, so a row is inserted

    // The library's own ids end at 7, so a larger one shows that a new row was made and that its
    // id was put into the copy.
    EXPECT_GT (copy.getId(), 7);
    // In SQL a null operand makes the whole || text null, so this one comparison also proves that
    // type, name and quality are all set.
    EXPECT_EQ (value (lib.file, "SELECT type || '|' || name || '|' || quality || '|' || (date IS NOT NULL) FROM data WHERE id=" + juce::String (copy.getId())),
               "WAV file|new's.wav|-1|1");
    lib.waitForSearch();
    // None of these three files exists, so the name comes from the extension alone. Case is
    // ignored, as song.MP3 shows, and an unknown extension gives an empty text.
    EXPECT_EQ (getAudioFormatName (lib.folder / "nothing.xyz"), "");
    EXPECT_EQ (getAudioFormatName (lib.folder / "song.MP3"), "Windows Media");
    EXPECT_EQ (getAudioFormatName (lib.folder / "voice.wma"), "Windows Media");
}

TEST (TaggedItem, DeleteUndoAndDeleteSelectedWithoutHistory)
{
    Library lib;
    juce::UndoManager history;
    history.beginNewTransaction ("delete tagged items");
    history.perform (new TaggedItem::UndoableDeleteAction ({ 1, 2, 3 }, lib.model.get()));
    // Row 6 is marked deleted from the start, so it appears here although the action did not name
    // it.
    EXPECT_EQ (rows (lib.file, "SELECT id FROM data WHERE deleted=1 ORDER BY id"), juce::StringArray ({ "1", "2", "3", "6" }));
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4 }));
    // The tag counts are refreshed later than the write, so the test pumps messages until the
    // count arrives. It drops from 2 to 0 and returns to 2 after the undo.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return lib.model->getTagGrit().getAllCounts().getCount (1) == 0; }));

    ASSERT_TRUE (history.undo());
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4, 3, 2, 1 }));
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return lib.model->getTagGrit().getAllCounts().getCount (1) == 2; }));

    juce::Component row;
    lib.model->getResults().handleRowClick (0, {});
    // This component has no parent that offers a history, so the deletion is carried out directly.
    // Row 0 is id 7, since the results list the highest id first.
    lib.model->getResults().deleteSelected (&row);
    EXPECT_EQ (value (lib.file, "SELECT deleted FROM data WHERE id=7"), "1");
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 5, 4, 3, 2, 1 }));
}

TEST (TaggedItem, DeleteSelectedIsOneStepOfTheComponentsHistory)
{
    // Offers its history to the components inside it. The clicked row is its child, and that is
    // how deleteSelected() gets to this history.
    struct Holder : public juce::Component, public HistorySource
    {
        MorvHistory* getHistory() override               { return &history; }
        MorvHistory history;
    };

    Library lib;
    Holder holder;
    juce::Component row;
    holder.addAndMakeVisible (row);

    auto& results = lib.model->getResults();
    results.handleRowClick (0, {});
    // With the command modifier the click adds to the selection, so rows 0 and 1, ids 7 and 5, are
    // deleted together.
    results.handleRowClick (1, juce::ModifierKeys (juce::ModifierKeys::commandModifier));
    results.deleteSelected (&row);

    EXPECT_EQ (holder.history.getUndoDescription(), "delete tagged items");
    EXPECT_EQ (rows (lib.file, "SELECT id FROM data WHERE deleted=1 ORDER BY id"), juce::StringArray ({ "5", "6", "7" }));
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 4, 3, 2, 1 }));

    // One undo brings both rows back. Row 6 stays deleted because it was not part of this step.
    ASSERT_TRUE (holder.history.undo());
    EXPECT_EQ (rows (lib.file, "SELECT id FROM data WHERE deleted=1 ORDER BY id"), juce::StringArray ({ "6" }));
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4, 3, 2, 1 }));
}

TEST (TaggedItem, WritesThatFailAreReportedAndTheItemKeepsWhatIsStored)
{
    testing_support::ScriptedDialogs dialogs;
    Library lib;
    giveRealFile (lib, 1, "kick.wav");
    lib.search();
    auto* kick = itemWithId (lib, 1);
    ASSERT_NE (kick, nullptr);
    const auto storedPath = value (lib.file, "SELECT path FROM data WHERE id=1");

    // Every change of a file row fails, as on a full disk.
    ASSERT_TRUE (database_test::exec (lib.file,
        "CREATE TRIGGER full BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT,'full'); END;"));

    struct Case { const char* name; std::function<bool()> edit; };
    // All three edits end in an UPDATE of the data table, even the deletion, which only sets a
    // column, so the one trigger stops each of them.
    const Case cases[] =
    {
        { "rename", [&]
          {
              TaggedItem renamed (*kick);
              renamed.setName ("snare.wav");
              juce::UndoManager history;
              history.beginNewTransaction ("rename tagged item");
              const bool done = history.perform (new TaggedItem::UndoableChangeAction (*kick, renamed));
              // An action whose perform() fails is not kept by the UndoManager, so there is
              // nothing to undo.
              EXPECT_FALSE (history.canUndo());
              return done;
          } },
        { "relocate", [&]
          {
              kick->receiveFile (lib.folder / "elsewhere.wav");
              // The outcome is judged by the path the item shows: true would mean that it took
              // over a path the table does not hold.
              return kick->getFile().getFullPathName() != storedPath;
          } },
        { "delete", [&]
          {
              juce::UndoManager history;
              history.beginNewTransaction ("delete tagged items");
              return history.perform (new TaggedItem::UndoableDeleteAction ({ 1 }, lib.model.get()));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken anew for each case, so that every failed edit must add exactly one error and one
        // message.
        const auto errorsBefore = lib.model->getNumWriteErrors();
        const auto messagesBefore = dialogs.messages.size();
        EXPECT_FALSE (c.edit());
        EXPECT_EQ (lib.model->getNumWriteErrors(), errorsBefore + 1);
        EXPECT_EQ (dialogs.messages.size(), messagesBefore + 1);
        EXPECT_EQ (kick->getName(), "kick.wav");
        EXPECT_EQ (kick->getFile().getFullPathName(), storedPath);
        EXPECT_EQ (value (lib.file, "SELECT name FROM data WHERE id=1"), "kick.wav");
        EXPECT_EQ (value (lib.file, "SELECT path FROM data WHERE id=1"), storedPath);
        EXPECT_EQ (value (lib.file, "SELECT deleted FROM data WHERE id=1"), "0");
        lib.waitForSearch();
        // The edits capture kick by reference, so renewing the pointer here gives the next case a
        // live item after the search.
        kick = itemWithId (lib, 1);
        ASSERT_NE (kick, nullptr);
    }
}
