/*
 * Checks the tag grid, its tags and the counting behind them against a small SQLite library built
 * anew for each test. A test changes the model or the library file, delivers the messages or waits
 * for the search and the counts, and then compares what the model shows with what SQL reads back
 * from the file. Searches and recounts finish later than the call that causes them, so a number
 * read without such a wait may still be the earlier one. Some tests leave the wait out on purpose,
 * to show what must already hold when the call returns.
 */
#include "SearchTestSupport.h"
#include "TagCounter.h"

using search_test::Library;
using database_test::rows;
using database_test::value;

namespace
{
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the content.
    juce::StringArray namesOf (const TagList& list)
    {
        juce::StringArray names;
        for (auto* t : list)
            names.add (t->getName());
        return names;
    }

    // Selects files by clicking their rows, as a user would. Ids that the current search does not
    // show are passed over, and when none is found no click happens, so the selection from before
    // stays.
    void selectIds (Library& lib, juce::Array<int> ids)
    {
        auto& results = lib.model->getResults();
        bool first = true;

        for (int row = 0; row < results.getNumRows(); ++row)
            if (ids.contains (results.getItem (row)->getId()))
            {
                // The first click has no modifier and replaces the selection; the later ones hold
                // the command key and add to it. With the modifier on the first click too, rows of
                // an earlier selection would remain.
                results.handleRowClick (row, first ? juce::ModifierKeys() : juce::ModifierKeys (juce::ModifierKeys::commandModifier));
                first = false;
            }
    }
}

// Within a column the highest sort comes first: keys has 2, bass 1 and drums 0. The deleted tag
// has sort 3 in column 0, so it would lead the first list if deleted tags were loaded.
TEST (TagGrit, ColumnsListTagsFromTheHighestSort)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    ASSERT_EQ (grid.getLists().size(), 2);
    EXPECT_EQ (namesOf (*grid.getLists()[0]), juce::StringArray ({ "keys", "bass", "drums" }));
    EXPECT_EQ (namesOf (*grid.getLists()[1]), juce::StringArray ({ "vox", "fx" }));
    EXPECT_EQ (lib.model->getTagCollection().size(), 5);

    // The lists follow a change of the column count through a message, hence the pumping before
    // they are read. No tag of the fixture lies in a third column, so that list exists but is
    // empty.
    grid.getCols().setValue (3, nullptr);
    testing_support::pumpMessages (20);
    EXPECT_EQ (grid.getLists().size(), 3);
    EXPECT_TRUE (grid.getLists()[2]->isEmpty());

    grid.getCols().setValue (1, nullptr);
    testing_support::pumpMessages (20);
    // An assertion rather than an expectation, as a wrong count here means the lists were not
    // rebuilt for the smaller grid.
    ASSERT_EQ (grid.getLists().size(), 1);
    EXPECT_EQ (grid.getNumColumns(), 1);
}

TEST (TagGrit, ParametersWithTheirRangesDefaultsAndOptions)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();

    // The fallback is compared twice, with the default and with the current value, so a fresh
    // model must start at its defaults. An empty options text means that the options are not
    // compared.
    struct Case { Parameter* parameter; const char* name; double minimum, maximum, fallback; const char* options; };
    const Case cases[] =
    {
        { &grid.getQuality(), "quality", 0.0, 1.0,  0.0,  "" },
        { &grid.getUnrated(), "unrated", 0.0, 1.0,  0.0,  "on=1|off=0" },
        { &grid.getCols(),    "cols",    1.0, 3.0,  2.0,  "1=1|2=2|3=3" },
        { &grid.getRows(),    "rows",    1.0, 50.0, 15.0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.parameter->getName(), c.name);
        EXPECT_EQ (c.parameter->getMinimum(), c.minimum);
        EXPECT_EQ (c.parameter->getMaximum(), c.maximum);
        EXPECT_EQ (c.parameter->getDefaultValue(), c.fallback);
        EXPECT_EQ (c.parameter->getValue(), c.fallback);

        if (juce::String (c.options).isNotEmpty())
        {
            // Joins the options as name=value in their own order, so a changed order fails as well
            // as a changed value.
            juce::StringArray options;
            for (auto* o : c.parameter->getOptions())
                options.add (o->getName() + "=" + juce::String (o->getValue()));
            EXPECT_EQ (options.joinIntoString ("|"), c.options);
        }
    }

    // The rows have one option for each step from 1 to 50, too many to spell out in the table
    // above.
    EXPECT_EQ (grid.getRows().getNumOptions(), 50);

    // The grid size stays within its steps whatever is asked.
    struct Clamp { SteppedParameter* parameter; double asked, stored; };
    // Values outside the range go to the nearer end, and values between two steps are rounded:
    // 15.5 is stored as 16. The last entry for the columns stores 1, which the checks after the
    // loop rely on.
    const Clamp clamps[] = { { &grid.getCols(), 5, 3 }, { &grid.getCols(), 0, 1 },
                             { &grid.getRows(), 70, 50 }, { &grid.getRows(), 0, 1 }, { &grid.getRows(), 15.5, 16 } };

    for (const auto& c : clamps)
    {
        c.parameter->setValue (c.asked, nullptr);
        EXPECT_EQ (c.parameter->getValue(), c.stored) << c.parameter->getName() << " asked " << c.asked;
    }

    // The number of columns is right at once, while the lists need a delivered message to catch
    // up.
    EXPECT_EQ (grid.getNumColumns(), 1);
    testing_support::pumpMessages (20);
    EXPECT_EQ (grid.getLists().size(), 1);
}

// Loading replaces the tag objects, and the lists hold plain pointers to them. The lists therefore
// have to be renewed within loadTags itself; leaving that to a message would let a repaint or a
// click in between reach a deleted tag.
TEST (TagGrit, ListsNeverPointAtTagsOfAnEarlierLoad)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    // A weak reference turns null when its tag is deleted, which proves that the old objects are
    // really gone and were not reused.
    juce::WeakReference<Tag> before (lib.model->getTagCollection()[0]);

    // Deletes keys behind the model's back, so the reload has a visible effect: the first column
    // shrinks from three tags to two.
    database_test::exec (lib.file, "UPDATE tags SET deleted=1 WHERE id=3");
    lib.model->loadTags();

    // At once, before any message is delivered, every listed tag is one of the new ones.
    EXPECT_EQ (before.get(), nullptr);
    for (auto* list : grid.getLists())
        for (auto* t : *list)
            EXPECT_TRUE (lib.model->getTagCollection().contains (t));

    // Still without a delivered message, so the content of the lists is new as well, not only
    // their pointers.
    EXPECT_EQ (namesOf (*grid.getLists()[0]), juce::StringArray ({ "bass", "drums" }));
}

// The library counts cover the files that are not deleted; the selection counts cover what the
// search finds. The key 0 stands for files without tags, here the files 5 and 7, and an unknown
// tag gives 0.
TEST (TagGrit, CountsOfTheLibraryAndOfTheSearch)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    ASSERT_TRUE (grid.waitForCounts());
    EXPECT_GT (grid.getNumRecounts(), 0);

    // A reference, so the later check of the same object sees the counts after the search and not
    // a copy from before it.
    auto& all = grid.getAllCounts();
    EXPECT_EQ (all.getCount (1), 2);      // kick, snare (the deleted file does not count)
    EXPECT_EQ (all.getCount (4), 2);
    EXPECT_EQ (all.getCount (5), 1);
    EXPECT_EQ (all.getCount (0), 2);      // files without tags
    EXPECT_EQ (all.getCount (99), 0);

    // Two files carry fx, snare and pad, and the text leaves only pad. Pad also carries keys and
    // vox but not drums, hence 1 for vox and 0 for drums.
    lib.selectTags ({ 4 });
    lib.model->getSearchText().setName ("pad");
    // The search is settled before the counts are awaited, because the changed conditions reach it
    // through messages.
    lib.waitForSearch();
    ASSERT_TRUE (grid.waitForCounts());

    auto& search = grid.getSelectionCounts();
    EXPECT_EQ (search.getCount (4), 1);
    EXPECT_EQ (search.getCount (5), 1);
    EXPECT_EQ (search.getCount (1), 0);
    EXPECT_EQ (all.getCount (1), 2);      // the library count ignores selection and text

    // The tag object gives the same two numbers as the grid: one file in the search, two in the
    // library.
    auto* fx = lib.model->getTagCollection().findTag (4);
    EXPECT_EQ (fx->getSelectionCount(), 1);
    EXPECT_EQ (fx->getLibraryCount(), 2);
}

// Orders tag ids by their library count, lowest first. The sort has to be stable, and it neither
// drops repeated ids nor unknown ones: { 4, 99, 1, 5, 99 } has the counts 2, 0, 2, 1, 0 and
// becomes { 99, 99, 5, 4, 1 }, with 4 still before 1.
TEST (TagGrit, SelectedTagsAreSearchedRarestFirstAndTiesKeepTheirOrder)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    // The order depends on the counts, so they must be there first; without them all ids would tie
    // and keep the order given.
    ASSERT_TRUE (grid.waitForCounts());

    // Library counts: 1 and 4 have two files each, 5 has one, 99 none.
    const struct { juce::Array<int> ids, expected; } cases[] = {
        { {}, {} },
        { { 4 }, { 4 } },
        { { 1, 5 }, { 5, 1 } },
        { { 4, 1 }, { 4, 1 } },
        { { 1, 4 }, { 1, 4 } },
        { { 1, 4, 5, 99 }, { 99, 5, 1, 4 } },
        { { 4, 99, 1, 5, 99 }, { 99, 99, 5, 4, 1 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (grid.rarestFirst (c.ids), c.expected) << c.ids.size() << " tags";
}

TEST (TagGrit, ManyRequestsCauseOneRecount)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    // Lets the recounts caused by opening the library run first, or they would be added to the
    // number compared below.
    testing_support::pumpMessages (50);
    const int before = grid.getNumRecounts();

    // All twenty requests are made before a message is delivered, and only the fourth asks for the
    // library pass too.
    for (int i = 0; i < 20; ++i)
        grid.updateCounts (i == 3);

    // Nothing has been counted yet: a request only marks the work, and the next delivered messages
    // do it once for all of them.
    EXPECT_EQ (grid.getNumRecounts(), before);
    testing_support::pumpMessages (50);
    EXPECT_EQ (grid.getNumRecounts(), before + 1);

    // The library pass ran: a new assignment shows in it.
    // A pass of the search alone never shows more results with a tag than the library has:
    // finding more than the library was counted with, it counts the library again first.
    database_test::exec (lib.file, "INSERT INTO tags_files (file,tag) VALUES (7,5)");
    // File 7 had no tags, so vox now has two files where the library was counted with one. A pass
    // of the search alone may meet the second file, which is why the two counts are compared with
    // each other here and not with a number.
    grid.updateCounts (false);
    testing_support::pumpMessages (50);
    EXPECT_LE (grid.getSelectionCounts().getCount (5), grid.getAllCounts().getCount (5));
    // With the library pass asked for, the count must be exact: pad and file 7.
    grid.updateCounts (true);
    testing_support::pumpMessages (50);
    EXPECT_EQ (grid.getAllCounts().getCount (5), 2);
}

TEST (TagGrit, CountsComeFromTheCountingThreadAndOnlyTheNewestRequestIsHandedOn)
{
    Library lib;
    ASSERT_TRUE (lib.model->getTagGrit().waitForCounts());

    // Requests posted faster than they are counted: only the newest one's counts are handed on.
    int ready = 0;
    // Declared after the counter that its callback refers to, so the thread is destroyed first and
    // cannot call into a dead variable.
    TagCountThread thread ([&ready] { ++ready; });
    TagCountThread::Request request;
    request.path = lib.file.getFullPathName();
    request.searchClause = lib.model->buildSearchClause (true);

    for (int generation = 1; generation <= 5; ++generation)
    {
        request.generation = generation;
        // The older requests ask for drums and the last one for fx, so their counts differ. Drums
        // finds kick and snare, giving 2 for drums and 1 for fx; fx finds snare and pad, giving 1
        // for drums and 2 for fx. A stale result would show in the numbers and not only in its
        // generation.
        request.tagIds = { generation == 5 ? 4 : 1 };
        thread.post (request);
    }

    ASSERT_TRUE (thread.waitUntilIdle (10000));
    auto result = thread.takeResult();
    ASSERT_NE (result, nullptr);
    EXPECT_EQ (result->generation, 5);
    EXPECT_TRUE (result->searchCounted);
    EXPECT_EQ (result->searchCounts[4], 2);     // snare and pad carry fx
    EXPECT_EQ (result->searchCounts[1], 1);
    // A result is handed on once; taking it leaves nothing behind.
    EXPECT_EQ (thread.takeResult(), nullptr);
    // How often the callback runs depends on how many requests were overtaken before they were
    // counted, so only the lower limit is fixed.
    EXPECT_GE (ready, 1);

    // The grid shows the counts of the filter last set, however the requests overlapped.
    auto& grid = lib.model->getTagGrit();
    const char* texts[] = { "a", "s", "pad", "k", "" };

    for (auto* text : texts)
    {
        lib.model->getSearchText().setName (text);
        // A single millisecond lets the changes start their work without waiting for it to end, so
        // that searches and counts overlap.
        testing_support::pumpMessages (1);
    }

    lib.selectTags ({ 4 });
    lib.waitForSearch();
    ASSERT_TRUE (grid.waitForCounts());
    // The search for fx finds snare, with drums and fx, and pad, with keys, fx and vox. Every
    // found file has a tag, so the key 0 gives 0.
    EXPECT_EQ (grid.getSelectionCounts().getCount (4), 2);
    EXPECT_EQ (grid.getSelectionCounts().getCount (3), 1);
    EXPECT_EQ (grid.getSelectionCounts().getCount (1), 1);
    EXPECT_EQ (grid.getSelectionCounts().getCount (0), 0);
}

// A count that fails must return false and leave the numbers it was given as they were, so the
// grid goes on showing the last good counts instead of zeros.
TEST (TagGrit, AFailingCountKeepsTheCounts)
{
    Library lib;
    auto& grid = lib.model->getTagGrit();
    testing_support::pumpMessages (50);
    SearchClause broken;
    // The table has no such column, so SQLite rejects the statement.
    broken.conditions = " AND nosuchcolumn = 1";
    EXPECT_FALSE (grid.countTags (grid.getAllCounts(), {}, broken));
    EXPECT_EQ (grid.getAllCounts().getCount (1), 2);

    // Here the clause is valid and the table is missing. This comes last, as nothing in the
    // library can be counted afterwards.
    database_test::exec (lib.file, "DROP TABLE tags_files");
    EXPECT_FALSE (grid.countTags (grid.getAllCounts(), {}, lib.model->buildSearchClause (false)));
    EXPECT_EQ (grid.getAllCounts().getCount (1), 2);
}

//==============================================================================
TEST (Tag, CheckStatesAgainstTheSelection)
{
    // The state is 0 when no selected file has the tag, or none is selected, 1 when some have it
    // and 2 when all have it. With kick and snare selected, drums is on both (2), fx only on snare
    // (1) and vox on neither (0).
    struct Case { juce::Array<int> selected; int tag; int state; const char* icon; };
    const Case cases[] = {
        { {}, 1, 0, "empty" },
        { { 1, 2 }, 1, 2, "checked" },
        { { 1, 2 }, 4, 1, "semiChecked" },
        { { 1, 2 }, 5, 0, "empty" },
        { { 4 }, 5, 2, "checked" },
    };

    Library lib;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tag);
        // The plain click leaves only row 0 selected and the command click takes it out again,
        // which empties the selection. The cases share one library, and selectIds clicks nothing
        // for an empty list, so the selection of the case before would otherwise remain.
        lib.model->getResults().handleRowClick (0, {});
        lib.model->getResults().handleRowClick (0, juce::ModifierKeys (juce::ModifierKeys::commandModifier));
        selectIds (lib, c.selected);
        auto* tag = lib.model->getTagCollection().findTag (c.tag);
        EXPECT_EQ (tag->getCheckState(), c.state);
        EXPECT_EQ (tag->getCheckStateIconName(), juce::String (c.icon));
    }
}

// A toggle looks at the check state: unless all selected files have the tag, it gives it to those
// without it, and otherwise it takes it from all. Pad is never selected here and keeps fx
// throughout.
TEST (Tag, ToggleAssignment)
{
    Library lib;
    auto* fx = lib.model->getTagCollection().findTag (4);

    fx->toggleAssignment();      // nothing selected: nothing assigned
    EXPECT_EQ (value (lib.file, "SELECT count(*) FROM tags_files WHERE tag=4"), "2");

    selectIds (lib, { 1, 2 });   // snare has it, kick not: give it to both
    ASSERT_EQ (fx->getCheckState(), 1);
    fx->toggleAssignment();
    // Snare had fx before and must still have a single row in the table, while kick gains one.
    EXPECT_EQ (rows (lib.file, "SELECT file FROM tags_files WHERE tag=4 ORDER BY file"), juce::StringArray ({ "1", "2", "4" }));
    EXPECT_EQ (fx->getCheckState(), 2);
    EXPECT_EQ (lib.tagsOf (2), juce::Array<int> ({ 1, 4, 4 }));

    fx->toggleAssignment();      // all have it: take it from all
    EXPECT_EQ (rows (lib.file, "SELECT file FROM tags_files WHERE tag=4 ORDER BY file"), juce::StringArray ({ "4" }));
    EXPECT_EQ (fx->getCheckState(), 0);
    EXPECT_EQ (lib.tagsOf (2), juce::Array<int> ({ 1 }));

    // The library count follows by a recount that ends later, so messages are delivered until only
    // pad is left in it.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return fx->getLibraryCount() == 1; }));
}

TEST (Tag, AnAssignmentThatIsNotStoredChangesNoItem)
{
    // Declared before the library, so it is still there to receive messages while the model is
    // being destroyed.
    testing_support::ScriptedDialogs dialogs;
    Library lib;
    auto* fx = lib.model->getTagCollection().findTag (4);

    // Every change of an assignment fails, as on a full disk.
    ASSERT_TRUE (database_test::exec (lib.file,
        "CREATE TRIGGER f1 BEFORE INSERT ON tags_files BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f2 BEFORE DELETE ON tags_files BEGIN SELECT RAISE(ABORT,'full'); END;"));

    // The state decides what the toggle tries: 1 makes it add rows and 2 makes it remove them, so
    // the two cases meet one trigger each.
    struct Case { const char* what; juce::Array<int> selected; int state; };
    const Case cases[] =
    {
        { "giving the tag to kick and snare", { 1, 2 }, 1 },
        { "taking it from snare and pad",     { 2, 4 }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        selectIds (lib, c.selected);
        ASSERT_EQ (fx->getCheckState(), c.state);
        const auto errorsBefore = lib.model->getNumWriteErrors();

        fx->toggleAssignment();

        // One toggle reports one error, although two files are selected.
        EXPECT_EQ (lib.model->getNumWriteErrors(), errorsBefore + 1);
        EXPECT_EQ (fx->getCheckState(), c.state);
        // File and items are both compared with the fixture: an item that took the change although
        // the file refused it would show a tag that is gone after the next load.
        EXPECT_EQ (rows (lib.file, "SELECT file FROM tags_files WHERE tag=4 ORDER BY file"), juce::StringArray ({ "2", "4" }));
        EXPECT_EQ (lib.tagsOf (1), juce::Array<int> ({ 1 }));
        EXPECT_EQ (lib.tagsOf (2), juce::Array<int> ({ 1, 4 }));
        EXPECT_EQ (lib.tagsOf (4), juce::Array<int> ({ 3, 4, 5 }));
    }

    EXPECT_FALSE (dialogs.messages.isEmpty());
}

// The grid keeps the selection as tag ids, and the tag passes its change on directly, so no
// message is delivered before the check.
TEST (Tag, SelectingATagInTheGridSelectsItsId)
{
    Library lib;
    auto* bass = lib.model->getTagCollection().findTag (2);
    bass->setSelected (true, false);
    EXPECT_EQ (lib.model->getTagGrit().getSelectedTagIds(), juce::Array<int> ({ 2 }));
    bass->setSelected (false, false);
    EXPECT_TRUE (lib.model->getTagGrit().getSelectedTagIds().isEmpty());
}

TEST (Tag, RenameUndoAndRenameAfterAReload)
{
    Library lib;
    juce::UndoManager history;
    auto* drums = lib.model->getTagCollection().findTag (1);

    // The copy carries the new name while the listed tag keeps the old one; the action gets both,
    // so it knows the state before and after.
    Tag renamed (*drums);
    renamed.setName ("beats");
    history.beginNewTransaction ("rename tag");
    history.perform (new Tag::UndoableChange (*drums, renamed));
    EXPECT_EQ (drums->getName(), "beats");
    // Column and sort are read too, since saving a name must not move the tag.
    EXPECT_EQ (value (lib.file, "SELECT name || ',' || col || ',' || sort FROM tags WHERE id=1"), "beats,0,0");

    // From here the pointer drums is dangling, so the tag is looked up again below. The action
    // must do the same by id for undo and redo to work.
    lib.model->loadTags();       // the edited tag is gone now
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (value (lib.file, "SELECT name FROM tags WHERE id=1"), "drums");
    EXPECT_EQ (lib.model->getTagCollection().findTag (1)->getName(), "drums");

    ASSERT_TRUE (history.redo());
    EXPECT_EQ (value (lib.file, "SELECT name FROM tags WHERE id=1"), "beats");

    Tag quoted (*lib.model->getTagCollection().findTag (1));
    // The quote would end an SQL text early if it were not escaped or bound.
    quoted.setName ("it's");
    EXPECT_TRUE (quoted.save());
    EXPECT_EQ (value (lib.file, "SELECT name FROM tags WHERE id=1"), "it's");
}

TEST (Tag, ARenameThatIsNotStoredIsReportedAndNoUndoStep)
{
    testing_support::ScriptedDialogs dialogs;
    Library lib;
    ASSERT_TRUE (database_test::exec (lib.file,
        "CREATE TRIGGER full BEFORE UPDATE ON tags BEGIN SELECT RAISE(ABORT,'full'); END;"));

    for (bool reloaded : { false, true })
    {
        SCOPED_TRACE (reloaded ? "after a reload" : "the listed tag");
        juce::UndoManager history;
        auto* drums = lib.model->getTagCollection().findTag (1);
        Tag renamed (*drums);
        renamed.setName ("beats");
        history.beginNewTransaction ("rename tag");
        // Made before the reload, so in the second round the action refers to a tag that no longer
        // exists and has to work through the one loaded since.
        auto* change = new Tag::UndoableChange (*drums, renamed);

        if (reloaded)
            lib.model->loadTags();

        const auto errorsBefore = lib.model->getNumWriteErrors();
        // When an action returns false, the UndoManager deletes it and records no step, so a later
        // undo cannot revert something that never happened.
        EXPECT_FALSE (history.perform (change));
        EXPECT_FALSE (history.canUndo());
        EXPECT_EQ (lib.model->getNumWriteErrors(), errorsBefore + 1);
        EXPECT_EQ (value (lib.file, "SELECT name FROM tags WHERE id=1"), "drums");
        EXPECT_EQ (lib.model->getTagCollection().findTag (1)->getName(), "drums");
    }

    // One message for each of the two rounds.
    EXPECT_EQ (dialogs.messages.size(), 2);
}

TEST (Tag, FlipTagsExchangesPlacesInOneUndoStepThatSurvivesAReload)
{
    // A flip exchanges column and sort and leaves the names with their ids. In the last case drums
    // at 0,0 and vox at 1,1 change places; in the second both have sort 1, so only the columns
    // differ.
    struct Case { int a, b; const char* expected; };
    const Case cases[] = {
        { 1, 3, "1:drums,0,2|2:bass,0,1|3:keys,0,0|4:fx,1,0|5:vox,1,1" },   // one column
        { 2, 5, "1:drums,0,0|2:bass,1,1|3:keys,0,2|4:fx,1,0|5:vox,0,1" },   // same sort, two columns
        { 1, 5, "1:drums,1,1|2:bass,0,1|3:keys,0,2|4:fx,1,0|5:vox,0,0" },   // two columns
    };
    const juce::String original ("1:drums,0,0|2:bass,0,1|3:keys,0,2|4:fx,1,0|5:vox,1,1");

    // Reads the swap from the file, while the next helper reads it from the loaded tags in the
    // same format, so both can be compared with one expected text.
    auto stored = [] (Library& lib)
    {
        return rows (lib.file, "SELECT id || ':' || name || ',' || col || ',' || sort FROM tags WHERE deleted=0 ORDER BY id").joinIntoString ("|");
    };

    auto shown = [] (Library& lib)
    {
        juce::StringArray texts;
        for (int id = 1; id <= 5; ++id)
            if (auto* t = lib.model->getTagCollection().findTag (id))
                texts.add (juce::String (id) + ":" + t->getName() + "," + juce::String (t->getCol()) + "," + juce::String (t->getSort()));
        return texts.joinIntoString ("|");
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        Library lib;
        juce::UndoManager history;

        ASSERT_TRUE (Tag::flip (*lib.model->getTagCollection().findTag (c.a), *lib.model->getTagCollection().findTag (c.b), &history));
        EXPECT_EQ (stored (lib), juce::String (c.expected));
        EXPECT_EQ (shown (lib), juce::String (c.expected));
        // The flip names its own transaction, so the caller does not begin one.
        EXPECT_EQ (history.getUndoDescription(), "flip tags");

        // A reload (a new model on the same file) shows the swap.
        lib.model.reset();
        // The old model is gone before the new one opens the file, so the new one can only know
        // what was stored.
        lib.model = std::make_unique<Kestrelo> (lib.file);
        lib.waitForSearch();
        EXPECT_EQ (shown (lib), juce::String (c.expected));

        // One undo reverts both (the action finds its tags by id in the reloaded grid).
        Library again;
        juce::UndoManager history2;
        ASSERT_TRUE (Tag::flip (*again.model->getTagCollection().findTag (c.a), *again.model->getTagCollection().findTag (c.b), &history2));
        ASSERT_TRUE (history2.undo());
        EXPECT_EQ (stored (again), original);
        EXPECT_EQ (shown (again), original);
        // Both moves were in one transaction; a second step left here would mean that one undo
        // reverts half a swap.
        EXPECT_FALSE (history2.canUndo());
    }
}

//==============================================================================
TEST (TagCounter, GivesTheNumbersOfTheCountQuery)
{
    // Each case changes the search conditions of a fresh library and compares the counter, once
    // with its default split and once with small pieces, with the plain query. The expected
    // numbers come from that query, so a new condition only needs a new row here.
    struct Case { const char* label; std::function<void (Library&)> set; juce::Array<int> ids; bool useFilters; };
    const Case cases[] = {
        { "library", [] (Library&) {}, {}, false },
        { "one tag", [] (Library&) {}, { 4 }, true },
        { "two tags", [] (Library&) {}, { 1, 4 }, true },
        { "three tags", [] (Library&) {}, { 3, 4, 5 }, true },
        { "a tag no file has", [] (Library&) {}, { 6 }, true },
        { "text", [] (Library& l) { l.model->getSearchText().setName ("a"); }, {}, true },
        { "text and tag", [] (Library& l) { l.model->getSearchText().setName ("a"); }, { 4 }, true },
        { "quality and unrated", [] (Library& l) { l.model->getTagGrit().getQuality().setValue (0.5, nullptr);
                                                   l.model->getTagGrit().getUnrated().setValue (1.0, nullptr); }, {}, true },
        { "types", [] (Library& l) { l.filter ("WAV file")->setValue (1.0, nullptr);
                                     l.filter ("Ogg-Vorbis file")->setValue (1.0, nullptr); }, {}, false },
        { "random", [] (Library& l) { l.model->getRandom().setValue (1.0, nullptr); }, { 1 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Library lib;
        c.set (lib);
        // The clause is built straight from the conditions just set, so no search has to run
        // first.
        const auto clause = lib.model->buildSearchClause (c.useFilters);
        auto* db = TagCounter::openConnection (lib.file.getFullPathName());
        ASSERT_NE (db, nullptr);

        juce::HashMap<int, int> fast, split, reference;
        EXPECT_TRUE (TagCounter::count (db, c.ids, clause, fast));
        EXPECT_TRUE (TagCounter::count (db, c.ids, clause, split, 2));   // four threads over ids 1 to 7
        EXPECT_TRUE (TagCounter::countWithQuery (db, c.ids, clause, reference));
        // The caller owns the connection and closes it before the comparisons.
        sqlite3_close (db);

        // The loop below only visits tags of the reference, and reading a missing key gives 0, so
        // an extra tag would go unnoticed without comparing the sizes.
        EXPECT_EQ (fast.size(), reference.size());
        EXPECT_EQ (split.size(), reference.size());
        for (juce::HashMap<int, int>::Iterator i (reference); i.next();)
        {
            EXPECT_EQ (fast[i.getKey()], i.getValue()) << "tag " << i.getKey();
            EXPECT_EQ (split[i.getKey()], i.getValue()) << "tag " << i.getKey();
        }
    }
}

TEST (TagCounter, CountsTheListedFilesWhateverTheSearch)
{
    Library lib;
    // The id 100 lies far from the others, which makes the list { 1, 100 } a scattered one.
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO data (id,name,path,type,deleted) VALUES (100,'far.wav','/lib/far.wav','WAV file',0);"
        "INSERT INTO tags_files (file,tag) VALUES (100,2),(100,5);"));

    // Scattered ids (looked up one by one), close ids (read as one range), repeated ids and
    // ids without a row or without tags.
    const juce::Array<int> cases[] = { { 1, 100 }, { 1, 2, 3, 4 }, { 2, 2, 4 }, { 5, 7 }, { 7, 999 }, {} };

    for (const auto& ids : cases)
    {
        juce::String label ("ids");
        for (auto id : ids)
            label << " " << id;
        SCOPED_TRACE (label);
        auto* db = TagCounter::openConnection (lib.file.getFullPathName());
        ASSERT_NE (db, nullptr);

        juce::HashMap<int, int> counts, expected;
        // A leftover entry that the count has to clear; if it stayed, the sizes would differ.
        counts.set (42, 42);
        ASSERT_TRUE (TagCounter::countFiles (db, ids, counts));
        sqlite3_close (db);

        // A repeated id counts once: { 2, 2, 4 } is snare and pad, giving 2 for fx and 1 each for
        // drums, keys and vox.
        juce::Array<int> unique;
        for (auto id : ids)
            unique.addIfNotAlreadyThere (id);

        for (auto id : unique)
        {
            const auto tags = rows (lib.file, "SELECT tag FROM tags_files WHERE file=" + juce::String (id));

            // An id without assignments goes under the key 0, even if there is no such file: { 7,
            // 999 } gives 2 there.
            if (tags.isEmpty())
                expected.set (0, expected[0] + 1);

            for (auto& tag : tags)
                expected.set (tag.getIntValue(), expected[tag.getIntValue()] + 1);
        }

        EXPECT_EQ (counts.size(), expected.size());
        for (juce::HashMap<int, int>::Iterator i (expected); i.next();)
            EXPECT_EQ (counts[i.getKey()], i.getValue()) << "tag " << i.getKey();
    }
}

TEST (TagGrit, AfterFilesAreAddedTheSearchCountsAreThoseOfTheAddedFiles)
{
    Library lib;
    testing_support::TempFolder audio;
    for (auto name : { "kick.wav", "snare.wav", "hat.wav" })
        database_test::writeWavFile (audio / name);

    auto& grid = lib.model->getTagGrit();

    // The three files are tagged drums; then a search shows one of them.
    ASSERT_EQ (lib.model->addFiles ({ audio.get().getFullPathName() }, { 1 }), 3);
    lib.model->getSearchText().setName ("kick");
    lib.waitForSearch();
    ASSERT_TRUE (grid.waitForCounts());
    EXPECT_EQ (grid.getSelectionCounts().getCount (1), 2) << "kick.wav of the fixture and the new one";

    // The folder again, without tags, while the search shows: the list holds the three files,
    // which carry drums; the counts of the search are theirs until the next search.
    ASSERT_EQ (lib.model->addFiles ({ audio.get().getFullPathName() }, {}), 3);
    // No search is awaited here, as the list shows the added files and not a search.
    ASSERT_TRUE (grid.waitForCounts());
    EXPECT_EQ (grid.getSelectionCounts().getCount (1), 3);
    EXPECT_EQ (grid.getSelectionCounts().getCount (0), 0);
    // Kick and snare of the fixture and the three added files. Adding the folder again made no
    // second entries and took no tags away.
    EXPECT_EQ (grid.getAllCounts().getCount (1), 5);
    EXPECT_FALSE (lib.model->getResults().isShowingSearch());

    for (auto* item : lib.model->getResults().getSelectedItems())
        EXPECT_EQ (item->getTags(), juce::Array<int> ({ 1 })) << item->getId();

    for (auto& tag : lib.model->getTagCollection())
        if (tag->getId() == 1)
        {
            EXPECT_EQ (tag->getCheckState(), 2) << "every selected file carries drums";
        }

    // A different text that finds the same two files, so the count falls from 3 to 2 only because
    // the search has replaced the list of added files.
    lib.model->getSearchText().setName ("kic");     // a new search
    lib.waitForSearch();
    ASSERT_TRUE (grid.waitForCounts());
    EXPECT_TRUE (lib.model->getResults().isShowingSearch());
    EXPECT_EQ (grid.getSelectionCounts().getCount (1), 2) << "the search again";
}
