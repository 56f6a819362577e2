/*
 * Checks a sample library's search from the SQL text it builds up to the rows, selection and tag
 * lists it shows. The SearchClause tests compare query texts and values and run two query builders
 * against each other; the ResultSet and RowSelection tests drive a Library fixture, whose model
 * turns text, type, quality and random settings into a clause and fills a result set from it.
 * Searches may run on a worker thread, so rows are read after search(), waitForSearch() or a
 * pumped check. Changed settings also start a search by themselves through the message loop.
 * Several tests open a second SQLite connection to change the data, hold a lock or give an
 * independent answer.
 */
#include "SearchTestSupport.h"
#include <map>
#include <tuple>
#include <vector>
#include <algorithm>
#include "Results.h"
#include "SQLiteConnection.h"

using search_test::Library;

namespace
{
    // The table fills this by position, so a new member must be placed with care: the inputs come
    // first, then the expected text and its bound values.
    struct ClauseCase
    {
        const char* label;
        const char* text;
        // Format names of the switches to turn on; a switch that is not named here is turned off.
        juce::StringArray typesOn;
        double quality;
        // With useFilters false the clause keeps the types and the order by quality, but leaves
        // out the name and quality conditions and the random order, as the last table row shows.
        bool unrated, random, useFilters;
        const char* expected;
        // One entry for each ? in the expected text, with the surrounding % signs and the escapes
        // already in place.
        juce::StringArray values;
    };

    // Writes every input, defaults included, because the cases share one Library: a setting left
    // alone would carry over from the case before.
    void apply (Library& lib, const ClauseCase& c)
    {
        lib.model->getSearchText().setName (c.text);

        for (auto* f : lib.model->getTypeFilters())
            f->setValue (c.typesOn.contains (f->getTypeText()) ? 1.0 : 0.0, nullptr);

        lib.model->getTagGrit().getQuality().setValue (c.quality, nullptr);
        lib.model->getTagGrit().getUnrated().setValue (c.unrated ? 1.0 : 0.0, nullptr);
        lib.model->getRandom().setValue (c.random ? 1.0 : 0.0, nullptr);
    }
}

TEST (SearchClause, TextsForATableOfInputs)
{
    Library lib;

    const ClauseCase cases[] = {
        { "nothing set", "", {}, 0.0, false, false, true,
          " AND deleted = 0  ORDER BY id DESC", {} },
        { "unrated alone adds nothing", "", {}, 0.0, true, false, true,
          " AND deleted = 0  ORDER BY id DESC", {} },
        { "search text is a bound value", "kick", {}, 0.0, false, false, true,
          " AND deleted = 0  AND name LIKE ? ESCAPE '\\' ORDER BY id DESC", { "%kick%" } },
        { "a quote stays in the value", "it's", {}, 0.0, false, false, true,
          " AND deleted = 0  AND name LIKE ? ESCAPE '\\' ORDER BY id DESC", { "%it's%" } },
        { "quality filter", "", {}, 0.6, false, false, true,
          " AND deleted = 0  AND (  quality >=0.6 ) ORDER BY quality DESC", {} },
        { "quality filter with unrated", "", {}, 1.0, true, false, true,
          " AND deleted = 0  AND (  quality >=1 OR quality <= 0 OR quality IS NULL ) ORDER BY quality DESC", {} },
        { "random", "", {}, 0.6, false, true, true,
          " AND deleted = 0  AND (  quality >=0.6 ) ORDER BY random()", {} },
        { "the word random is only a text", "random", {}, 0.0, false, false, true,
          " AND deleted = 0  AND name LIKE ? ESCAPE '\\' ORDER BY id DESC", { "%random%" } },
        { "wildcards and the escape character are escaped", "k_c%\\", {}, 0.0, false, false, true,
          " AND deleted = 0  AND name LIKE ? ESCAPE '\\' ORDER BY id DESC", { "%k\\_c\\%\\\\%" } },
        { "types by format name", "", { "WAV file", "Ogg-Vorbis file" }, 0.0, false, false, true,
          " AND deleted = 0  AND type IN('WAV file','Ogg-Vorbis file') ORDER BY id DESC", {} },
        { "library form keeps types, drops the rest", "kick", { "FLAC file" }, 0.6, true, true, false,
          " AND deleted = 0  AND type IN('FLAC file') ORDER BY quality DESC", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        apply (lib, c);
        // The clause is built straight from the current settings, so the test needs no finished
        // search for it.
        const auto clause = lib.model->buildSearchClause (c.useFilters);
        EXPECT_EQ (clause.getText(), juce::String (c.expected));

        juce::StringArray values;
        for (auto& v : clause.values)
            values.add (v.toString());
        EXPECT_EQ (values, c.values);
    }
}

TEST (SearchClause, QueryTextsWithAndWithoutTags)
{
    // The clause is filled by hand, which tests the query builders apart from the model. Its order
    // is left at the default, and the first expected text shows that this is newest first.
    SearchClause clause;
    clause.conditions = " AND deleted = 0 ";

    // Without tags a LEFT JOIN keeps files that have no tag, and WHERE 1=1 gives the conditions,
    // which start with AND, something to follow.
    EXPECT_EQ (buildTagFilterQuery ({}, clause).text,
               "SELECT id AS file,tags_files.tag AS tag,quality,type FROM data LEFT JOIN tags_files ON tags_files.file = data.id WHERE 1=1  AND deleted = 0  ORDER BY id DESC");

    // Here the conditions follow the ON term of the join, so their leading AND fits without a
    // WHERE. They stand in the innermost query, before any tag is compared.
    const juce::String inner ("SELECT file,tag,quality,type FROM tags_files JOIN data ON data.id = tags_files.file  AND deleted = 0 ");
    const juce::String wrap ("SELECT distinct(moreTags.file) AS file , moreTags.tag as tag, t.quality, t.type FROM (");
    const juce::String tail (") t JOIN tags_files AS moreTags ON t.file = moreTags.file WHERE t.tag = ");

    // Each wrapped layer keeps the files with one tag and joins tags_files again to get all their
    // tags back, so that the next layer can test another one. For { 2, 5 } the inner layer tests 5
    // and the outer one 2. Without the second join only rows with tag 5 would reach the outer test
    // and nothing would match.
    EXPECT_EQ (buildTagFilterQuery ({ 2, 5 }, clause).text,
               wrap + wrap + inner + tail + "5" + tail + "2" + " ORDER BY file DESC");

    clause.order = SearchOrder::random;
    const auto randomText = buildTagFilterQuery ({ 3 }, clause).text;
    EXPECT_EQ (randomText, wrap + inner + tail + "3 ORDER BY random()");
    // Equal first and last positions mean that the text holds a single ORDER BY, so the random
    // order replaces the default one and is not added to it.
    EXPECT_EQ (randomText.indexOf ("ORDER BY"), randomText.lastIndexOf ("ORDER BY"));

    // The clause still asks for random order here, yet the count query has no ORDER BY, since the
    // order of the rows does not change a count.
    EXPECT_EQ (buildTagCountQuery ({ 3 }, clause).text,
               "SELECT t.tag,count(t.file) FROM (" + wrap + inner + tail + "3) t GROUP BY t.tag;");
    // Files without a tag come out of the LEFT JOIN with a NULL tag, and GROUP BY gathers those
    // into one group of their own.
    EXPECT_EQ (buildTagCountQuery ({}, clause).text,
               "SELECT t.tag,count(t.file) FROM (SELECT id AS file,tags_files.tag AS tag,quality,type FROM data LEFT JOIN tags_files ON tags_files.file = data.id WHERE 1=1  AND deleted = 0 ) t GROUP BY t.tag;");
}

TEST (SearchClause, QualityTextsUseTheShortStandardForm)
{
    // Numbers keep at most six significant digits and lose trailing zeros, so 1.0 gives "1" and
    // 0.123456789 is rounded to 0.123457. The clause tests above depend on this form.
    EXPECT_EQ (formatQualityForSql (0.6), "0.6");
    EXPECT_EQ (formatQualityForSql (1.0), "1");
    EXPECT_EQ (formatQualityForSql (0.123456789), "0.123457");
    EXPECT_EQ (quoteSqlText ("it's"), "'it''s'");
}

//==============================================================================
TEST (ResultSet, NewestFirstWithTagsAndUntaggedFilesUnderZero)
{
    // No search is started here: the fixture is expected to arrive with a finished one.
    Library lib;
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4, 3, 2, 1 }));
    EXPECT_EQ (lib.model->getResults().getNumRows(), 6);
    EXPECT_EQ (lib.tagsOf (4), juce::Array<int> ({ 3, 4, 5 }));
    // A file without tags reports the single tag 0, which stands in for the NULL of the LEFT JOIN.
    EXPECT_EQ (lib.tagsOf (5), juce::Array<int> ({ 0 }));
    EXPECT_EQ (lib.tagsOf (7), juce::Array<int> ({ 0 }));
    EXPECT_EQ (lib.model->getResults().getLastResultCode(), SQLITE_DONE);

    // Row 2 holds id 4 in the order checked above. The item gets its type and quality from the row
    // alone and has not loaded anything yet.
    auto* item = lib.model->getResults().getItem (2);
    EXPECT_EQ (item->getStoredType(), "Ogg-Vorbis file");
    EXPECT_EQ (item->getQuality(), -1.0);
    EXPECT_FALSE (item->isLoaded());
}

TEST (ResultSet, FiltersFindTheRightFiles)
{
    struct Case { const char* label; std::function<void (Library&)> set; juce::Array<int> ids; };

    // File 2 has the tags 1 and 4, and file 4 has 3, 4 and 5, so { 4, 1 } leaves only file 2. The
    // quality filter sorts by quality, which is why 3 stands before 1. With unrated on, files 7, 4
    // and 5 follow, while file 2 stays out: its quality lies above 0 and below 0.5 and so meets
    // none of the three conditions.
    const Case cases[] = {
        { "two tags are ANDed", [] (Library& l) { l.selectTags ({ 4, 1 }); }, { 2 } },
        { "one tag", [] (Library& l) { l.selectTags ({ 4 }); }, { 4, 2 } },
        { "three tags", [] (Library& l) { l.selectTags ({ 3, 4, 5 }); }, { 4 } },
        { "a quote in the text", [] (Library& l) { l.model->getSearchText().setName ("it's"); }, { 5 } },
        { "a quote cannot end the literal", [] (Library& l) { l.model->getSearchText().setName ("' OR 1=1 --"); }, {} },
        { "quality filter", [] (Library& l) { l.model->getTagGrit().getQuality().setValue (0.5, nullptr); }, { 3, 1 } },
        { "quality filter with unrated takes never rated files", [] (Library& l)
            { l.model->getTagGrit().getQuality().setValue (0.5, nullptr);
              l.model->getTagGrit().getUnrated().setValue (1.0, nullptr); }, { 3, 1, 7, 4, 5 } },
        { "the OGG switch finds OGG files", [] (Library& l) { l.filter ("Ogg-Vorbis file")->setValue (1.0, nullptr); }, { 4 } },
        { "the Windows Media switch alone", [] (Library& l) { l.filter ("Windows Media")->setValue (1.0, nullptr); }, {} },
        { "the word random keeps the order", [] (Library& l) { l.model->getSearchText().setName ("random"); }, { 7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A new Library for each case, because the setters change only what the case needs and
        // rely on defaults for the rest.
        Library lib;
        c.set (lib);
        lib.search();
        EXPECT_EQ (lib.ids(), c.ids);
        EXPECT_EQ (lib.model->getResults().getLastResultCode(), SQLITE_DONE);
    }

    // A file found by its tags must still show its full tag list: the outer filter is on one tag,
    // but the tag 1 and the tag 4 both have to be there.
    Library lib;
    lib.selectTags ({ 4, 1 });
    lib.search();
    EXPECT_EQ (lib.tagsOf (2), juce::Array<int> ({ 1, 4 }));
}

TEST (ResultSet, SearchTextIsMatchedLiterally)
{
    // Sample names are full of underscores: each text must find exactly the names that
    // contain it (ignoring the case of ASCII letters, as LIKE does).
    const juce::StringArray names { "kick.wav", "k_ck.wav", "kXck.wav", "100%_snare.wav", "100x_snare.wav",
                                    "back\\slash.wav", "backslash.wav", "Kick_Hard.wav", "a%b_c\\d.wav" };
    // As a wildcard "_" would make "k_ck" match kXck.wav too; taken literally it finds k_ck.wav
    // alone. "k\s" finds back\slash.wav but not backslash.wav, "KICK" finds kick.wav and
    // Kick_Hard.wav, and the empty text finds all nine names.
    const juce::StringArray texts { "k_ck", "_", "%", "100%", "100%_", "\\", "k\\s", "\\%", "KICK",
                                    "%_\\", "b_c", "", "nothing" };

    Library lib;
    juce::String insert ("INSERT INTO data (id,name,path,type,quality,deleted) VALUES ");

    for (int i = 0; i < names.size(); ++i)
        insert << (i > 0 ? "," : "") << "(" << (100 + i) << "," << quoteSqlText (names[i]) << ",'/lib/x"
               << i << ".wav','WAV file',0,0)";

    // The fixture's own rows are removed first, so the expected ids follow from the list of names
    // alone.
    ASSERT_TRUE (database_test::exec (lib.file, "DELETE FROM tags_files; DELETE FROM data; " + insert));

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.toStdString());
        lib.model->getSearchText().setName (text);
        lib.search();

        juce::Array<int> expected;

        // Counts down so that the highest id comes first, as in the newest-first order of the
        // result set. For "KICK" this gives 107, then 100.
        for (int i = names.size(); --i >= 0;)
            if (text.isEmpty() || names[i].containsIgnoreCase (text))
                expected.add (100 + i);

        EXPECT_EQ (lib.ids(), expected);
    }
}

TEST (ResultSet, RandomOrderWithAndWithoutTags)
{
    // One random result proves nothing about its order, so the found ids are sorted before the
    // comparison and the query text is checked for random() instead.
    Library lib;
    lib.model->getRandom().setValue (1.0, nullptr);
    lib.search();
    auto found = lib.ids();
    found.sort();
    EXPECT_EQ (found, juce::Array<int> ({ 1, 2, 3, 4, 5, 7 }));
    EXPECT_TRUE (lib.model->getResults().getQuery().text.contains ("random()"));

    // The same check with a tag selected, since a search with tags is built from another form of
    // query.
    lib.selectTags ({ 4 });
    lib.search();
    found = lib.ids();
    found.sort();
    EXPECT_EQ (found, juce::Array<int> ({ 2, 4 }));
    EXPECT_TRUE (lib.model->getResults().getQuery().text.contains ("random()"));
}

TEST (ResultSet, FilterChangesRestartTheSearch)
{
    Library lib;
    // Nothing calls search() in this test: the change of a setting has to start it. That happens
    // through messages, so the result is awaited by a pumped check.
    lib.model->getSearchText().setName ("kick");
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return lib.ids() == juce::Array<int> ({ 1 }); }));

    // Two changes in a row must end in one state that honours both: the FLAC switch with an empty
    // text gives file 3. Results of searches in between are passed over by the check.
    lib.filter ("FLAC file")->setValue (1.0, nullptr);
    lib.model->getSearchText().setName ("");
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return lib.ids() == juce::Array<int> ({ 3 }); }));
}

TEST (ResultSet, RestartsAndDestructionEndTheWorkerFirst)
{
    Library lib;
    // The name is compared letter by letter, so a change of its spelling must be made here as
    // well.
    EXPECT_EQ (lib.model->getResults().getThreadName(), "kestreloresaultsthread");

    // Restarts come without any wait between them, and every seventh round, from 0 up to the last
    // one at 49, adds a refresh on top of the restart.
    for (int i = 0; i < 50; ++i)
    {
        lib.model->getResults().startSearch();
        if (i % 7 == 0)
            lib.model->getResults().refreshSearch();
    }

    // Rows or tags left by an earlier worker would show up here as repeated ids or as a doubled
    // tag list for file 4.
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4, 3, 2, 1 }));
    EXPECT_EQ (lib.tagsOf (4), juce::Array<int> ({ 3, 4, 5 }));

    // The model goes away right after a start. A worker still running at that moment must have
    // ended before the data it writes to is destroyed.
    lib.model->getResults().startSearch();
    lib.model.reset();
}

TEST (ResultSet, RefreshKeepsItemsWithoutRepeatingTheirTags)
{
    Library lib;
    // The address is kept to show that a refresh goes on using the same item for a file that is
    // found again, where clear() or a new search would retire it.
    auto* first = lib.model->getResults().getItem (0);
    lib.model->getResults().refreshSearch();
    lib.waitForSearch();
    EXPECT_EQ (lib.model->getResults().getItem (0), first);
    // Reading the same file twice must not append to its list, which would give 3, 3, 4, 4, 5, 5.
    EXPECT_EQ (lib.tagsOf (4), juce::Array<int> ({ 3, 4, 5 }));
    EXPECT_EQ (lib.model->getResults().getNumRows(), 6);
}

TEST (ResultSet, ClearedItemsLoseTheirWeakReferencesAtOnce)
{
    Library lib;
    juce::WeakReference<TaggedItem> item (lib.model->getResults().getItem (0));
    ASSERT_NE (item.get(), nullptr);
    // The reference has to be empty as soon as clear() returns, although the item itself may be
    // deleted later. Code that holds a weak reference can therefore not reach an item that has
    // left the set.
    lib.model->getResults().clear();
    EXPECT_EQ (item.get(), nullptr);
    EXPECT_EQ (lib.model->getResults().getNumRows(), 0);
    EXPECT_EQ (lib.model->getResults().getItem (0), nullptr);
}

TEST (ResultSet, RetiredItemsAreDeletedLaterAndOnlyReferencedOnesAreCutAtOnce)
{
    Library lib;
    auto& results = lib.model->getResults();
    const int numRows = results.getNumRows();
    ASSERT_EQ (numRows, 6);
    // The count is shared by all items of the process, so the test compares against this starting
    // value and not against 0.
    const int before = TaggedItem::getNumItemsWithWeakReferences();

    // Only items that handed out a weak reference are noted, each once.
    auto* referenced = results.getItem (1);
    auto* quiet = results.getItem (2);
    // Two references to the same item raise the count by one, because items are counted and not
    // references.
    juce::WeakReference<TaggedItem> first (referenced), second (referenced);
    EXPECT_TRUE (referenced->hasHandedOutWeakReferences());
    EXPECT_FALSE (quiet->hasHandedOutWeakReferences());
    EXPECT_EQ (TaggedItem::getNumItemsWithWeakReferences(), before + 1);

    // A change message still on its way when the item leaves the set is delivered before
    // the item is deleted.
    quiet->setQuality (0.9);

    // At this point one item has two weak references and the other a pending change message. The
    // references are cut within the call, while the deletion waits until the messages have run.
    results.clear();
    EXPECT_EQ (first.get(), nullptr);
    EXPECT_EQ (second.get(), nullptr);
    EXPECT_EQ (TaggedItem::getNumItemsWithWeakReferences(), before);
    // All six rows count as waiting, though the test has asked for just two items.
    EXPECT_EQ (results.getNumRetiredWaiting(), numRows);

    EXPECT_TRUE (testing_support::pumpUntil ([&] { return results.getNumRetiredWaiting() == 0; }, 5000));

    // A weak reference to an item that is deleted with its set later is cut by its deletion.
    lib.search();
    // The second round retires the set by a new search instead of clear(); the reference must
    // already be cut when startSearch() returns.
    juce::WeakReference<TaggedItem> third (results.getItem (0));
    ASSERT_NE (third.get(), nullptr);
    lib.model->getResults().startSearch();
    EXPECT_EQ (third.get(), nullptr);
    lib.waitForSearch();
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return results.getNumRetiredWaiting() == 0; }, 5000));
    // Back at the starting value: an item that is cut and later deleted must be taken off the
    // count once, not twice.
    EXPECT_EQ (TaggedItem::getNumItemsWithWeakReferences(), before);
}

TEST (ResultSet, ADatabaseThatCannotBeOpenedGivesNoRows)
{
    Library lib;
    // The file has to go first so that a folder can take its path. SQLite cannot open a folder as
    // a database, and the search must still end, with the old rows gone.
    lib.file.deleteFile();
    ASSERT_TRUE (lib.file.createDirectory());
    lib.search();
    EXPECT_EQ (lib.model->getResults().getNumRows(), 0);
}

TEST (ResultSet, LaterSearchesSeeNewRowsAndAFileReplacedUnderTheSamePath)
{
    Library lib;
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO data (id,name,path,type,quality,deleted) VALUES (8,'new.wav','/lib/new.wav','WAV file',0.3,0)"));
    lib.search();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 8, 7, 5, 4, 3, 2, 1 }));
    // A refresh after the new row has been found must not add it a second time.
    lib.model->getResults().refreshSearch();
    lib.waitForSearch();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 8, 7, 5, 4, 3, 2, 1 }));

    // Another library moved over the file: the next search reads the new file.
    testing_support::TempFolder other;
    const auto replacement = search_test::makeLibrary (other.get());
    // All files but id 3 are marked as deleted in the replacement, so its result cannot be
    // mistaken for that of the first library.
    ASSERT_TRUE (database_test::exec (replacement, "UPDATE data SET deleted=1 WHERE id<>3"));
    // On POSIX systems a connection that stays open would go on reading the old file after the
    // move. The single id 3 shows that the search noticed the change and opened the path again.
    ASSERT_TRUE (replacement.moveFileTo (lib.file));
    lib.search();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 3 }));
    EXPECT_EQ (lib.model->getResults().getLastResultCode(), SQLITE_DONE);
}

//==============================================================================
TEST (RowSelection, ClicksWithModifiers)
{
    struct Click { int row; juce::ModifierKeys mods; };
    const auto plain = juce::ModifierKeys();
    // In JUCE commandModifier is the Ctrl key on Windows and Linux and the Command key on macOS,
    // so the cases hold on each platform.
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    struct Case { const char* label; std::vector<Click> clicks; juce::Array<int> rows; };
    // Shift takes the last clicked row as the other end of the range and adds to what is selected:
    // after a plain click on 0 and a Ctrl click on 3, Shift on 5 adds 3 to 5 and keeps 0. Without
    // an earlier click there is no other end, so just the clicked row changes.
    const Case cases[] = {
        { "plain click", { { 2, plain } }, { 2 } },
        { "plain click replaces", { { 1, plain }, { 3, plain } }, { 3 } },
        { "ctrl adds", { { 1, plain }, { 3, ctrl } }, { 1, 3 } },
        { "ctrl on a selected row removes it", { { 1, plain }, { 3, ctrl }, { 1, ctrl } }, { 3 } },
        { "shift adds the range", { { 1, plain }, { 4, shift } }, { 1, 2, 3, 4 } },
        { "shift upwards", { { 4, plain }, { 2, shift } }, { 2, 3, 4 } },
        { "shift keeps other selected rows", { { 0, plain }, { 3, ctrl }, { 5, shift } }, { 0, 3, 4, 5 } },
        { "shift before any click toggles only the row", { { 3, shift } }, { 3 } },
        { "plain click on one of several", { { 1, plain }, { 4, shift }, { 2, plain } }, { 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Selection and last clicked row live in the result set, so a shared Library would let one
        // case change the range of the next.
        Library lib;
        auto& results = lib.model->getResults();

        for (auto& click : c.clicks)
            results.handleRowClick (click.row, click.mods);

        // The selected rows are expected in rising order, whatever the direction of the clicks.
        juce::Array<int> rows;
        for (int i = 0; i < results.getSelectedRows().size(); ++i)
            rows.add (results.getSelectedRows()[i]);
        EXPECT_EQ (rows, c.rows);

        juce::Array<int> expectedIds;
        // The ids are expected from the last row to the first. For the rows 1 and 3 of 7, 5, 4, 3,
        // 2, 1 that gives 3, then 5.
        for (int i = c.rows.size(); --i >= 0;)
            expectedIds.add (lib.ids()[c.rows[i]]);
        EXPECT_EQ (results.getSelectedIds(), expectedIds);
        EXPECT_EQ (results.getSelectedItemSet().getNumSelected(), c.rows.size());
        // The last clicked row is kept even when that click deselected it, as in the case that
        // ends with Ctrl on row 1.
        EXPECT_EQ (results.getLastClickedRow(), c.clicks.back().row);
    }
}

TEST (RowSelection, SelectAllRestartAndRowsWithoutItems)
{
    Library lib;
    auto& results = lib.model->getResults();
    results.selectAll();
    EXPECT_EQ (results.getSelectedIds(), juce::Array<int> ({ 1, 2, 3, 4, 5, 7 }));
    EXPECT_EQ (results.getSelectedItemSet().getNumSelected(), 6);

    results.handleRowClick (1, {});
    lib.search();
    // A new search may put other files in the same rows, so the selection and the last click are
    // both reset, the latter to -1.
    EXPECT_EQ (results.getLastClickedRow(), -1);
    EXPECT_EQ (results.getSelectedItemSet().getNumSelected(), 0);
    EXPECT_EQ (results.getLastClickedItem(), nullptr);

    // Shift right after the restart selects row 2 alone, which is id 4. Had the click on row 1
    // survived the search, id 5 would be selected too.
    results.handleRowClick (2, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (results.getSelectedIds(), juce::Array<int> ({ 4 }));

    // Row 40 lies beyond the six rows. The click must leave the selected ids as they are, and
    // there is no item to return for it.
    results.handleRowClick (40, juce::ModifierKeys (juce::ModifierKeys::commandModifier));
    EXPECT_EQ (results.getSelectedIds(), juce::Array<int> ({ 4 }));
    EXPECT_EQ (results.getLastClickedItem(), nullptr);
}

TEST (ResultSet, ARestartDoesNotWaitForALockedDatabase)
{
    Library lib;
    sqlite3* writer = nullptr;
    ASSERT_EQ (sqlite3_open_v2 (lib.file.getFullPathName().toRawUTF8(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Unless the database is in WAL mode, an exclusive transaction keeps every other connection
    // from reading until it ends, so the search below can get no rows.
    ASSERT_EQ (sqlite3_exec (writer, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr), SQLITE_OK);

    auto& results = lib.model->getResults();
    results.startSearch();
    EXPECT_FALSE (results.waitForSearch (200));      // waits for the lock

    results.startSearch();                           // ends the waiting worker, starts again
    EXPECT_TRUE (results.isThreadRunning());
    // The lock is still held here, so stopSearch() can only return with the thread ended if the
    // worker gives up its wait for the lock.
    results.stopSearch();
    EXPECT_FALSE (results.isThreadRunning());
    EXPECT_EQ (results.getNumRows(), 0);

    // The lock must be released and the connection closed before the last search, which shows that
    // the interrupted searches left nothing behind that blocks a later one.
    sqlite3_exec (writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close (writer);
    lib.search();
    EXPECT_EQ (lib.ids(), juce::Array<int> ({ 7, 5, 4, 3, 2, 1 }));
}

TEST (TypeFilters, FiveSwitchesInOrderKeyedByFormatName)
{
    Library lib;
    // Other tests use the switches without making this call, so the count of five also shows that
    // registering again adds no second set.
    lib.model->registerFileTypes();
    const auto& filters = lib.model->getTypeFilters();
    ASSERT_EQ (filters.size(), 5);

    // The two arrays run in parallel with the filter list, so the order of the switches is part of
    // what is tested.
    const char* formats[] = { "FLAC file", "WAV file", "AIFF file", "Ogg-Vorbis file", "Windows Media" };
    const char* icons[] = { "flac", "wav", "aiff", "ogg", "win" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (filters[i]->getTypeText(), juce::String (formats[i]));
        EXPECT_EQ (filters[i]->getDescriptor().getIconName(), juce::String (icons[i]));
        EXPECT_EQ (lib.model->findTypeFilter (formats[i]), filters[i]);
        EXPECT_EQ (filters[i]->getName(), "enabled");
        EXPECT_FALSE (filters[i]->isOn());
        EXPECT_FALSE (filters[i]->isUndoEnabled());
    }

    // The lookup takes the exact format name that is stored with a file; similar descriptions give
    // a null pointer.
    EXPECT_EQ (lib.model->findTypeFilter ("OGG supported file"), nullptr);
    EXPECT_EQ (lib.model->findTypeFilter ("WindowsMedia supported file"), nullptr);
}

TEST (ResultSet, ARestartDuringALongSearchGivesOnlyTheNewSearchsRows)
{
    Library lib;
    // The 30,000 names run from f1.wav to f30000.wav and contain no "kick", so any of them left
    // after the second search would be noticed at once. The ids are given by SQLite, as the
    // statement names none.
    ASSERT_TRUE (database_test::exec (lib.file,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<30000) "
        "INSERT INTO data (name,path,type,quality,deleted) SELECT 'f'||i||'.wav', '/lib/f'||i||'.wav', 'WAV file', 0, 0 FROM n;"));

    auto& results = lib.model->getResults();

    // How far the worker has read when it is interrupted depends on timing, so the same sequence
    // runs three times.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        lib.model->getSearchText().setName ({});
        results.startSearch();
        // The wait ends when the first rows have arrived, or when the search has already finished
        // on a fast machine. Either way there are old rows that the next start has to drop.
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return results.getNumRows() > 0 || ! results.isThreadRunning(); }, 10000));

        // The worker is still reading the long list when the search changes.
        lib.model->getSearchText().setName ("kick");
        results.startSearch();
        lib.waitForSearch();
        EXPECT_FALSE (results.isThreadRunning());
        EXPECT_EQ (lib.ids(), juce::Array<int> ({ 1 }));
        EXPECT_EQ (results.getLastResultCode(), SQLITE_DONE);
    }
}

namespace
{
    /** The tags of every found file of a search as an independent query gives them, sorted
        per file (0 for a file without tags). */
    std::map<int, std::vector<int>> tagsByQuery (const juce::File& file, const juce::String& where)
    {
        // If the database cannot be opened or the statement fails, the map stays empty, and the
        // comparison in the calling test fails instead of passing unseen.
        std::map<int, std::vector<int>> tags;
        sqlite3* db = nullptr;

        if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            // ifnull turns a missing tag into 0, the value the result set uses for untagged files,
            // so both maps can be compared directly. The condition is pasted in as it is, so its
            // column names must be clear across both tables.
            const auto sql = "SELECT data.id, ifnull(tags_files.tag,0) FROM data LEFT JOIN tags_files ON tags_files.file = data.id WHERE "
                               + where;
            sqlite3_stmt* statement = nullptr;

            if (sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK)
                while (sqlite3_step (statement) == SQLITE_ROW)
                    tags[sqlite3_column_int (statement, 0)].push_back (sqlite3_column_int (statement, 1));

            sqlite3_finalize (statement);
        }

        // Runs after a failed open as well, because SQLite usually hands out a handle even then
        // and it has to be closed.
        sqlite3_close (db);

        for (auto& entry : tags)
            std::sort (entry.second.begin(), entry.second.end());

        return tags;
    }

    /** The tags of every found file of the result set, by id, read by row as the tag grid
        reads them (through the selection of all rows), sorted per file. */
    std::map<int, std::vector<int>> tagsOfSelectedFiles (Results& results)
    {
        std::map<int, std::vector<int>> tags;
        juce::Array<int> ids;
        // The ids are taken once before the visit; the callback then pairs its n-th list with the
        // n-th id, so nothing may change the selection in between.
        results.fillSelectedIds (ids);
        int index = 0;

        // fillSelectedIds and forEachSelectedTagList visit the rows in the same order.
        results.forEachSelectedTagList ([&] (const FoundFiles::Tags& list)
        {
            auto& entry = tags[ids[index++]];
            entry.assign (list.begin(), list.end());
            std::sort (entry.begin(), entry.end());
            return true;
        });

        return tags;
    }
}

TEST (ResultSet, ASmallLibraryIsSearchedAtOnceAndALargeSlowOrLockedOneByTheWorker)
{
    // Files named as in a real library; 3,000 of them make a search step well past SQLite's
    // first progress call and keep the file below the size limit.
    int numAdded = 0;

    // numAdded continues the numbering over several calls: the first adds f1 to f3000, the next
    // f3001 to f6000. That keeps names and paths distinct and later gives the expected number of
    // rows.
    const auto addFiles = [&numAdded] (Library& lib, int n)
    {
        ASSERT_TRUE (database_test::exec (lib.file,
            "WITH RECURSIVE n(i) AS (SELECT " + juce::String (numAdded + 1) + " UNION ALL SELECT i+1 FROM n WHERE i<" + juce::String (numAdded + n) + ") "
            "INSERT INTO data (name,path,type,quality,deleted) SELECT 'f'||i||'.wav', "
            "'/home/someone/Music/Samples/Drum Machines/Kits of the Eighties/f'||i||'.wav', 'WAV file', 0, 0 FROM n;"));
        numAdded += n;
    };

    enum Size { fixture, someThousandFiles, overTheLimit };

    struct Case
    {
        const char* label;
        Size size;
        double budgetMs;
        // locked has another connection hold the database during the search; onCaller tells
        // whether startSearch() is expected to finish the whole search itself.
        bool locked, onCaller;
    };

    // The budgets of the searches that are to end on the caller's thread leave room for a
    // machine far slower than any.
    const Case cases[] = {
        { "a small library",                    fixture,            4000.0, false, true },
        { "some thousand files",                someThousandFiles,  4000.0, false, true },
        { "a file over the size limit",         overTheLimit,       4000.0, false, false },
        { "over the budget at once",            someThousandFiles,  1.0e-6, false, false },
        { "over the budget after some rows",    someThousandFiles,  0.2,    false, false },
        { "no budget",                          fixture,            0.0,    false, false },
        { "locked by another connection",       fixture,            4000.0, true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Library lib;
        numAdded = 0;

        if (c.size != fixture)
            addFiles (lib, 3000);

        // The size of a row in the file is not fixed, so files are added in steps of 3,000 until
        // the limit is passed. A file of exactly the limit still counts as small.
        while (c.size == overTheLimit && lib.file.getSize() <= Results::callerFileSizeLimit)
            addFiles (lib, 3000);

        ASSERT_EQ (lib.file.getSize() <= Results::callerFileSizeLimit, c.size != overTheLimit);
        auto& results = lib.model->getResults();
        results.setCallerBudget (c.budgetMs);
        lib.search();       // the connection the next search finds open

        sqlite3* writer = nullptr;

        if (c.locked)
        {
            ASSERT_EQ (sqlite3_open_v2 (lib.file.getFullPathName().toRawUTF8(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            ASSERT_EQ (sqlite3_exec (writer, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr), SQLITE_OK);
        }

        // Both counters are read after the first search, so the checks below see the effect of the
        // one measured start.
        const int onCaller = results.getNumSearchesOnCaller();
        const int completed = results.getNumCompletedSearches();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        results.startSearch();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // A search that the caller starts and then hands over must not be counted, which covers
        // the cases that run out of budget or meet the lock.
        EXPECT_EQ (results.getNumSearchesOnCaller(), onCaller + (c.onCaller ? 1 : 0));

        if (c.onCaller)
        {
            // Every row is there when the search returns, and no worker is left.
            EXPECT_EQ (results.getNumCompletedSearches(), completed + 1);
            EXPECT_FALSE (results.isThreadRunning());
        }

        if (c.locked)
        {
            // The caller never waits for the lock (the worker waits up to its busy timeout).
            EXPECT_LT (elapsed, SQLiteConnection::busyTimeoutMs / 4);
            // The worker has taken over and is now the one that waits for the lock, so the search
            // is not finished after 200 ms.
            EXPECT_FALSE (results.waitForSearch (200));
            sqlite3_exec (writer, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close (writer);

            // Once the lock is gone, the small library is searched at once again.
            lib.waitForSearch();
            results.startSearch();
            // One more than before the lock, as the locked attempt did not count.
            EXPECT_EQ (results.getNumSearchesOnCaller(), onCaller + 1);
        }

        lib.waitForSearch();
        EXPECT_EQ (results.getLastResultCode(), SQLITE_DONE);

        // The files of the library once each, newest first: rows read before a search was
        // given up never remain.
        const auto ids = lib.ids();
        // The fixture has six files that are not deleted. A row kept from a given-up attempt on
        // the caller's thread would raise this number.
        ASSERT_EQ (ids.size(), 6 + numAdded);
        EXPECT_EQ (ids.getLast(), 1);

        // Strictly falling ids prove both the order and that no file appears twice.
        for (int row = 1; row < ids.size(); ++row)
            ASSERT_GT (ids[row - 1], ids[row]) << "row " << row;

        // Each with its own tags, once.
        results.selectAll();
        EXPECT_EQ (tagsOfSelectedFiles (results), tagsByQuery (lib.file, "data.deleted = 0"));
    }
}

TEST (ResultSet, FoundFilesMatchAnIndependentQueryAndMakeNoItemUntilAsked)
{
    Library lib;
    auto& results = lib.model->getResults();

    // The where text says in other SQL what the setting should find, for example instr() in place
    // of LIKE with escapes, so that an error in the clause cannot hide in both answers.
    struct Case { const char* label; std::function<void()> set; const char* where; };
    const Case cases[] = {
        { "whole library", [&] {}, "deleted = 0" },
        { "random order", [&] { lib.model->getRandom().setValue (1.0, nullptr); }, "deleted = 0" },
        { "rating filter", [&] { lib.model->getTagGrit().getQuality().setValue (0.5, nullptr); }, "deleted = 0 AND quality >= 0.5" },
        { "literal wildcard", [&] { lib.model->getSearchText().setName ("_"); }, "deleted = 0 AND instr (name, '_') > 0" },
        { "quote", [&] { lib.model->getSearchText().setName ("'"); }, "deleted = 0 AND instr (name, '''') > 0" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // One Library serves all cases, so the three settings that any case touches are put back
        // first.
        lib.model->getRandom().setValue (0.0, nullptr);
        lib.model->getTagGrit().getQuality().setValue (0.0, nullptr);
        lib.model->getSearchText().setName ({});
        c.set();
        // The setters may have started a search of their own; it is allowed to end before the one
        // that is checked.
        lib.waitForSearch();
        lib.search();

        const auto expected = tagsByQuery (lib.file, c.where);
        EXPECT_EQ (results.getNumRows(), (int) expected.size());
        // The count must be 0 again in the later cases too, although the case before made an item
        // for every row.
        EXPECT_EQ (results.getNumMadeItems(), 0) << "a search makes no item";

        // Selecting every row and reading the selected files' tags makes no item either.
        results.selectAll();
        EXPECT_EQ (tagsOfSelectedFiles (results), expected);
        EXPECT_EQ (results.getSelectedItemSet().getNumSelected(), (int) expected.size());
        EXPECT_EQ (results.getNumMadeItems(), 0) << "a selection makes no item";

        // An item asked for carries its row's values.
        for (int row = 0; row < results.getNumRows(); ++row)
        {
            auto* item = results.getItem (row);
            ASSERT_NE (item, nullptr);
            EXPECT_EQ (item->getId(), results.getIdAt (row));
            // The way back from item to row has to work in random order as well, where the row
            // cannot be worked out from the id.
            EXPECT_EQ (results.getRowOf (item), row);
            auto tags = item->getTags();
            tags.sort();
            EXPECT_EQ (std::vector<int> (tags.begin(), tags.end()), expected.at (item->getId()));
        }

        // Each row was asked for once in the loop, so there is exactly one item per row and none
        // made twice.
        EXPECT_EQ (results.getNumMadeItems(), results.getNumRows());
        EXPECT_EQ (tagsOfSelectedFiles (results), expected) << "the items' own lists once they are made";
    }
}

TEST (ResultSet, TagsGivenToSelectedFilesReachRowsWithAndWithoutItems)
{
    Library lib;
    auto& results = lib.model->getResults();
    ASSERT_EQ (results.getNumRows(), 6);
    auto* madeItem = results.getItem (1);    // one row has its item, the others have none
    ASSERT_NE (madeItem, nullptr);
    results.selectAll();

    // All six files get the tag, among them file 4, which already had it.
    results.addTagToSelectedFiles (5);

    int checked = 0;
    // Counts lists that contain the tag, not entries. Returning true lets the visit go on to the
    // next file.
    results.forEachSelectedTagList ([&] (const FoundFiles::Tags& tags) { checked += tags.contains (5) ? 1 : 0; return true; });
    EXPECT_EQ (checked, 6);
    EXPECT_TRUE (madeItem->getTags().contains (5));
    EXPECT_TRUE (results.getItem (4)->getTags().contains (5)) << "an item made later takes its row's tags";

    results.removeTagFromSelectedFiles (5);
    checked = 0;
    results.forEachSelectedTagList ([&] (const FoundFiles::Tags& tags) { checked += tags.contains (5) ? 1 : 0; return true; });
    EXPECT_EQ (checked, 0);
    EXPECT_FALSE (madeItem->getTags().contains (5));
    // Row 3 had no item until now, so this one is made after the removal and must take the changed
    // list of its row.
    EXPECT_FALSE (results.getItem (3)->getTags().contains (5));
}

TEST (ResultSet, TheFreeingThreadFreesRowsOutsideTheLockThatHandsSetsOver)
{
    Library lib;
    auto& results = lib.model->getResults();
    auto& retired = results.getRetiredItems();
    // freeing reports that the freeing thread has reached the hook, and goOn lets it continue.
    juce::WaitableEvent freeing, goOn;
    std::atomic<bool> once { true };

    retired.whileFreeingRows = [&]
    {
        // exchange() returns the old value, so the first call alone stops here and the sets freed
        // later pass straight through.
        if (once.exchange (false))
        {
            freeing.signal();
            // The limit keeps the thread from hanging for good if the test fails before it gives
            // the signal.
            goOn.wait (10000);
        }
    };

    results.clear();
    // wait (0) only polls, so messages keep running between the checks.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return freeing.wait (0); }, 10000));

    // The freeing thread is freeing a set: handing it another set must not wait for it.
    EXPECT_TRUE (retired.isHandOverLockFree());
    // A second set is filled and handed over while the thread is held in the first one. If the
    // lock were kept while rows are freed, clear() would block here until the wait in the hook ran
    // out.
    lib.search();
    results.clear();
    EXPECT_TRUE (retired.isHandOverLockFree());

    goOn.signal();
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return results.getNumRetiredWaiting() == 0; }, 10000));
    // The hook refers to local variables that are destroyed before lib, which may still free rows
    // in its destructor. It is removed once no set is waiting, so the thread is not inside it.
    retired.whileFreeingRows = nullptr;
}

namespace
{
    struct Row
    {
        int file, tag;
        double quality;
        juce::String type;
        // Sorts by file and tag alone, which is enough to line up two results; equality then
        // compares quality and type as well.
        bool operator< (const Row& o) const { return std::tie (file, tag) < std::tie (o.file, o.tag); }
        bool operator== (const Row& o) const { return file == o.file && tag == o.tag && quality == o.quality && type == o.type; }
    };

    // Gives no rows if the connection or the statement fails. A NULL tag is read as 0, so untagged
    // files look the same from either query. NULL quality becomes minus infinity, which equals
    // itself and so still compares.
    std::vector<Row> rowsOf (const juce::File& file, const SearchQuery& query)
    {
        std::vector<Row> rows;
        sqlite3* db = openOwnConnection (file.getFullPathName());
        sqlite3_stmt* statement = nullptr;

        if (db != nullptr && sqlite3_prepare_v2 (db, query.text.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK)
        {
            // Values have to be bound before the first step; an unbound ? counts as NULL, and LIKE
            // with NULL matches nothing.
            query.bindTo (statement);

            // An unset quality sorts below every value, as in SQLite.
            while (sqlite3_step (statement) == SQLITE_ROW)
                rows.push_back ({ sqlite3_column_int (statement, 0), sqlite3_column_int (statement, 1),
                                  sqlite3_column_type (statement, 2) == SQLITE_NULL ? -std::numeric_limits<double>::infinity()
                                                                                   : sqlite3_column_double (statement, 2),
                                  juce::String::fromUTF8 ((const char*) sqlite3_column_text (statement, 3)) });
        }

        sqlite3_finalize (statement);
        sqlite3_close (db);
        return rows;
    }

    /** The files in the order their first row came. */
    std::vector<int> fileOrder (const std::vector<Row>& rows)
    {
        // Keeps the first appearance of each file, so the rows 7, 3, 7 give 7, 3.
        std::vector<int> files;

        for (auto& row : rows)
            if (std::find (files.begin(), files.end(), row.file) == files.end())
                files.push_back (row.file);

        return files;
    }
}

TEST (SearchClause, TheSearchQueryGivesTheRowsOfTheTagQueryInItsOrder)
{
    Library lib;

    // 400 more files, each with some of the five tags.
    juce::String sql ("INSERT INTO data (id,name,path,type,quality,deleted) VALUES ");

    // The remainders spread the values: every third file is FLAC, qualities run from 0 to 1 in
    // steps of 0.1, and every seventeenth file is deleted, 24 in all.
    for (int i = 0; i < 400; ++i)
        sql << (i > 0 ? "," : "") << "(" << 100 + i << ",'kick " << i << ".wav','/lib/k" << i << ".wav','"
            << (i % 3 == 0 ? "FLAC file" : "WAV file") << "'," << (i % 11) / 10.0 << "," << (i % 17 == 0 ? 1 : 0) << ")";

    sql << "; INSERT INTO tags_files (file,tag) VALUES ";

    // n counts the rows written, since the comma cannot depend on i: the first file gets no tag at
    // all. For i = 1 the sums 20, 33 and 72 divide evenly by 2, 3 and 6, so file 101 gets the tags
    // 1, 2 and 5.
    for (int i = 0, n = 0; i < 400; ++i)
        for (int tag = 1; tag <= 5; ++tag)
            if ((i * 7 + tag * 13) % (tag + 1) == 0)
                sql << (n++ > 0 ? "," : "") << "(" << 100 + i << "," << tag << ")";

    ASSERT_TRUE (database_test::exec (lib.file, sql));

    // The empty set covers the query without tags, and 6 is a tag that none of the added files
    // has.
    const juce::Array<int> tagSets[] = { {}, { 1 }, { 2, 5 }, { 4, 1, 3 }, { 6 } };
    const SearchOrder orders[] = { SearchOrder::newestFirst, SearchOrder::bestFirst, SearchOrder::random };
    const char* conditions[] = { " AND deleted = 0 ", " AND deleted = 0  AND type IN('WAV file')",
                                 " AND deleted = 0  AND name LIKE ? ESCAPE '\\'", " AND deleted = 0  AND (  quality >=0.5 OR quality <= 0 OR quality IS NULL )" };

    for (auto& tags : tagSets)
        for (auto order : orders)
            for (auto* condition : conditions)
            {
                SearchClause clause;
                clause.conditions = condition;
                clause.order = order;

                // Only the LIKE condition holds a ?, so a value is added for it alone; "%1%" finds
                // names with the digit 1.
                if (juce::String (condition).contains ("LIKE"))
                    clause.values.add ("%1%");

                SCOPED_TRACE ((tags.size() > 0 ? juce::String (tags[0]) : "") + " / " + juce::String ((int) order) + " /" + condition);
                // The nested tag query serves as the reference for the rows that
                // buildSearchQuery() has to give.
                auto nested = rowsOf (lib.file, buildTagFilterQuery (tags, clause));
                auto searched = rowsOf (lib.file, buildSearchQuery (tags, clause));

                if (order == SearchOrder::newestFirst)
                    EXPECT_EQ (fileOrder (searched), fileOrder (nested));

                // Many files share a quality, and their order among each other is open, so the
                // test asks only that quality does not rise from row to row.
                if (order == SearchOrder::bestFirst)
                    for (size_t i = 1; i < searched.size(); ++i)
                        ASSERT_GE (searched[i - 1].quality, searched[i].quality);

                // In random order the files are shuffled, each with its rows together.
                if (order == SearchOrder::random)
                {
                    const auto files = fileOrder (searched);
                    size_t rowsOfFiles = 0;

                    // Counts runs of equal file ids. If the rows of a file were split, as in 3, 3,
                    // 7, 3, there would be three runs for two files and the comparison below would
                    // fail.
                    for (size_t i = 0; i < searched.size(); ++i)
                        if (i == 0 || searched[i].file != searched[i - 1].file)
                            ++rowsOfFiles;

                    EXPECT_EQ (rowsOfFiles, files.size());

                    // A real shuffle could come out sorted by chance when there are few files;
                    // with more than 20 that is practically impossible.
                    if (files.size() > 20)
                        EXPECT_FALSE (std::is_sorted (files.begin(), files.end())
                                       || std::is_sorted (files.rbegin(), files.rend()));
                }

                // Sorting comes last, because the checks above need the order in which the rows
                // arrived.
                std::sort (nested.begin(), nested.end());
                std::sort (searched.begin(), searched.end());
                EXPECT_EQ (searched.size(), nested.size());
                EXPECT_TRUE (searched == nested);
            }
}
