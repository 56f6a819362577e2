/*
 * Tests the library edits on real SQLite files in temporary folders: finding files on disk, adding
 * them with tags, rating, tagging, importing, clean-up and reading tags. Most database tests build
 * a Library, edit through its connection lib.db and then read the tables back by file with rows
 * and value, so they compare what was stored and not just what a call returned. Starting states
 * such as deleted rows or orphaned pairs are written as plain SQL. For the batch add, addPlainly
 * fills a second file one statement at a time, and both files must end up alike.
 */
#include "TestSupport.h"
#include "DatabaseTestSupport.h"
#include "LibraryEdits.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"

using database_test::rows;
using database_test::value;

namespace
{
    // An empty name means that no format reads the file, and the collector then leaves it out. The
    // extension is compared without regard to case.
    juce::String formatNameOf (const juce::File& file)
    {
        return file.hasFileExtension ("wav") ? "WAV file" : juce::String();
    }

    /** A library file with the tables and no tags. */
    struct Library
    {
        // The tables are made before db opens the file. The empty seed leaves the tags table
        // without rows, so tests can insert tags with ids of their own.
        Library()
        {
            LibrarySchema::TagSeed seed;
            seed.columns = 0;
            seed.rows = 0;
            EXPECT_TRUE (LibrarySchema::check (file, seed).usable);
            EXPECT_TRUE (db.setFile (file));
        }

        // The order of these members matters: file is built from folder, and db, declared last, is
        // destroyed first, before the folder is removed.
        testing_support::TempFolder folder;
        juce::File file { folder / "lib.db" };
        SQLLiteDB db;
    };

    // Goes through the collector, so the files must exist on disk with a known extension, or they
    // are left out without an error.
    juce::Array<LibraryEdits::AddedFile> add (Library& lib, const juce::StringArray& paths, const juce::Array<int>& tags = {})
    {
        LibraryEdits::FileCollector collector (formatNameOf);
        for (int i = paths.size(); --i >= 0;)
            collector.collect (juce::File (paths[i]));

        juce::Array<LibraryEdits::AddedFile> added;
        EXPECT_TRUE (LibraryEdits::addFiles (lib.db, collector.getFiles(), tags, added));
        return added;
    }
}

TEST (LibraryEditsCollect, WalksSubfoldersOnceEvenThroughLinkLoops)
{
    testing_support::TempFolder folder;
    auto root = folder / "root";
    ASSERT_TRUE (root.getChildFile ("sub/deeper").createDirectory());
    database_test::writeWavFile (root.getChildFile ("a.wav"));
    database_test::writeWavFile (root.getChildFile ("sub/b.wav"));
    database_test::writeWavFile (root.getChildFile ("sub/deeper/c.wav"));
    database_test::writeWavFile (root.getChildFile (".hidden.wav"));
    ASSERT_TRUE (root.getChildFile ("notes.txt").replaceWithText ("no audio"));

    // A link back up the tree, and a second link to the same subfolder. The links go before
    // the folder is deleted (its clean-up follows links).
    auto loop = root.getChildFile ("sub/deeper/loop"), again = root.getChildFile ("again");
    // Declared after folder and before the links are made, so its destructor runs ahead of the
    // folder's clean-up even when an assertion below returns early.
    struct RemoveLinks { juce::File a, b; ~RemoveLinks() { a.deleteFile(); b.deleteFile(); } } removeLinks { loop, again };
    ASSERT_TRUE (root.createSymbolicLink (loop, true));
    ASSERT_TRUE (root.getChildFile ("sub").createSymbolicLink (again, true));

    LibraryEdits::FileCollector collector (formatNameOf);
    collector.collect (root);
    collector.collect (root.getChildFile ("sub"));          // given twice: entered once
    collector.collect (root.getChildFile ("a.wav"));        // a file already found

    // Each file once, under whichever path reached its folder first.
    juce::StringArray names;
    for (auto* f : collector.getFiles())
        names.add (juce::File (f->path).getFileName());
    // b.wav may be found by way of sub or of again, so only the sorted names are compared.
    // notes.txt is absent because formatNameOf gives it no format; the hidden file is kept.
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), ".hidden.wav,a.wav,b.wav,c.wav");
    // These are root, sub and deeper. The links and the second call for sub lead to folders
    // already walked and add nothing.
    EXPECT_EQ (collector.getNumFoldersWalked(), 3);

    auto* first = collector.getFiles().getFirst();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->type, "WAV file");
    EXPECT_EQ (first->name, juce::File (first->path).getFileName());
}

TEST (LibraryEditsCollect, SkipsMissingPathsAndFilesNoFormatReads)
{
    testing_support::TempFolder folder;
    ASSERT_TRUE ((folder / "x.txt").replaceWithText ("x"));

    LibraryEdits::FileCollector collector (formatNameOf);
    collector.collect (folder / "none.wav");
    collector.collect (folder / "x.txt");
    collector.collect (juce::File());
    EXPECT_TRUE (collector.getFiles().isEmpty());
}

TEST (LibraryEditsAdd, NewFilesGetRowsWithoutRatingOrDateAndTheirTags)
{
    Library lib;
    auto a = lib.folder / "a.wav", b = lib.folder / "b.wav";
    database_test::writeWavFile (a);
    database_test::writeWavFile (b);

    auto added = add (lib, { a.getFullPathName(), b.getFullPathName() }, { 7, 9 });
    ASSERT_EQ (added.size(), 2);

    // Rating and date are stored as NULL. For the rating that takes an explicit NULL, as a row
    // inserted without one gets -1, which RatingsAssignmentsAndOrphans shows.
    EXPECT_EQ (rows (lib.file, "SELECT name,type,quality,date,deleted FROM data ORDER BY name"),
               juce::StringArray ("a.wav|WAV file|NULL|NULL|0", "b.wav|WAV file|NULL|NULL|0"));
    EXPECT_EQ (value (lib.file, "SELECT count(*) FROM tags_files"), "4");

    for (auto& f : added)
    {
        EXPECT_FALSE (f.wasKnown);
        EXPECT_EQ (f.quality, 0.0);
        EXPECT_EQ (value (lib.file, "SELECT count(*) FROM tags_files WHERE file=" + juce::String (f.id)), "2");
    }
}

TEST (LibraryEditsAdd, ReAddingADeletedFileKeepsItsIdRatingAndName)
{
    Library lib;
    auto a = lib.folder / "it's.wav";
    database_test::writeWavFile (a);

    auto first = add (lib, { a.getFullPathName() });
    ASSERT_EQ (first.size(), 1);
    const auto id = juce::String (first[0].id);

    // Turns the row into a removed file that had been rated and renamed. The next add must find it
    // by path and only clear deleted: a new row, or the name taken from the file again, would lose
    // the stored rating or name.
    ASSERT_TRUE (database_test::exec (lib.file, "UPDATE data SET deleted=1, quality=0.8, name='my name' WHERE id=" + id));

    auto again = add (lib, { a.getFullPathName() });
    ASSERT_EQ (again.size(), 1);
    EXPECT_EQ (again[0].id, first[0].id);
    EXPECT_TRUE (again[0].wasKnown);
    EXPECT_DOUBLE_EQ (again[0].quality, 0.8);
    EXPECT_EQ (rows (lib.file, "SELECT id,name,quality,deleted FROM data"), juce::StringArray (id + "|my name|0.8|0"));

    // A file in use is not added twice.
    add (lib, { a.getFullPathName() });
    EXPECT_EQ (value (lib.file, "SELECT count(*) FROM data"), "1");
}

TEST (LibraryEditsAdd, AFileAddedAgainReportsEveryTagItCarries)
{
    Library lib;
    auto a = lib.folder / "a.wav", b = lib.folder / "b.wav";
    database_test::writeWavFile (a);
    database_test::writeWavFile (b);

    auto first = add (lib, { a.getFullPathName() }, { 7 });
    ASSERT_EQ (first.size(), 1);
    EXPECT_TRUE (first[0].tags.isEmpty()) << "a new file carries the given tags, told by the caller";

    // Added again with another tag, beside a new file: the known one carries both.
    auto again = add (lib, { a.getFullPathName(), b.getFullPathName() }, { 9, 3 });
    ASSERT_EQ (again.size(), 2);

    for (auto& f : again)
    {
        if (f.id == first[0].id)
        {
            EXPECT_TRUE (f.wasKnown);
            // 7 was stored by the first add, 9 and 3 by this one; the list comes sorted, whatever
            // order the tags were given in.
            EXPECT_EQ (f.tags, juce::Array<int> ({ 3, 7, 9 }));
        }
        else
        {
            EXPECT_FALSE (f.wasKnown);
            EXPECT_TRUE (f.tags.isEmpty());
        }
    }

    // Without tags the known file still reports its own.
    auto plain = add (lib, { a.getFullPathName() });
    ASSERT_EQ (plain.size(), 1);
    EXPECT_EQ (plain[0].tags, juce::Array<int> ({ 3, 7, 9 }));
}

TEST (LibraryEditsWrite, RatingsAssignmentsAndOrphans)
{
    Library lib;
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO data (id,path,name) VALUES (1,'/a','a'),(2,'/b','b'),(3,'/c','c');"
        "INSERT INTO tags (id,name,col,sort) VALUES (10,'t',0,0);"));

    // A rating keeps six significant digits, so 1/3 reads back as 0.333333. File 2 is not in the
    // list and keeps the column's default of -1.
    EXPECT_TRUE (LibraryEdits::setQuality (lib.db, { 1, 3 }, 1.0 / 3.0));
    EXPECT_EQ (rows (lib.file, "SELECT id,quality FROM data ORDER BY id"),
               juce::StringArray ("1|0.333333", "2|-1", "3|0.333333"));

    EXPECT_TRUE (LibraryEdits::assignTag (lib.db, { 1, 2 }, 10));
    EXPECT_TRUE (LibraryEdits::assignTag (lib.db, { 1 }, 10));      // already there: one pair
    EXPECT_EQ (rows (lib.file, "SELECT file,tag FROM tags_files ORDER BY file"), juce::StringArray ("1|10", "2|10"));

    EXPECT_TRUE (LibraryEdits::unassignTag (lib.db, { 2, 3 }, 10)); // 3 never had it
    EXPECT_EQ (rows (lib.file, "SELECT file,tag FROM tags_files"), juce::StringArray ("1|10"));

    // Tag 99 and file 42 have no row, so the pairs 1|99 and 42|10 are orphans. File 3 is only
    // marked deleted: its row exists, so 3|10 stays and is still there if the file is added again.
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO tags_files VALUES (1,99),(42,10),(3,10); UPDATE data SET deleted=1 WHERE id=3;"));
    EXPECT_TRUE (LibraryEdits::cleanupOrphans (lib.db));
    EXPECT_EQ (rows (lib.file, "SELECT file,tag FROM tags_files ORDER BY file"), juce::StringArray ("1|10", "3|10"));
}

TEST (LibraryEditsWrite, ImportingADroppedFile)
{
    Library lib;
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO data (id,path,name,type,deleted,quality) VALUES (5,'/old.wav','old','x',1,0.5);"
        "INSERT INTO tags_files VALUES (5,1);"));

    const int fresh = LibraryEdits::importFile (lib.db, "new'name", "WAV file", "/new.wav", { 3, 4 });
    EXPECT_GT (fresh, 0);
    // Unlike addFiles, an import sets the date and leaves the rating at the default -1.
    EXPECT_EQ (rows (lib.file, "SELECT name,type,quality,date IS NOT NULL FROM data WHERE path='/new.wav'"),
               juce::StringArray ("new'name|WAV file|-1|1"));
    // Of the given tags 3 and 4 only the first is stored.
    EXPECT_EQ (rows (lib.file, "SELECT tag FROM tags_files WHERE file=" + juce::String (fresh)), juce::StringArray ("3"));

    // /old.wav belongs to the deleted row 5. It comes back under the same id and keeps its rating
    // 0.5, but takes the new name and type, and tag 2 replaces the old tag 1.
    EXPECT_EQ (LibraryEdits::importFile (lib.db, "renamed", "WAV file", "/old.wav", { 2 }), 5);
    EXPECT_EQ (rows (lib.file, "SELECT name,type,deleted,quality FROM data WHERE id=5"), juce::StringArray ("renamed|WAV file|0|0.5"));
    EXPECT_EQ (rows (lib.file, "SELECT tag FROM tags_files WHERE file=5"), juce::StringArray ("2"));

    // In use: keeps name, type and assignments, gains the tag.
    EXPECT_EQ (LibraryEdits::importFile (lib.db, "other", "AIFF file", "/old.wav", { 8 }), 5);
    EXPECT_EQ (rows (lib.file, "SELECT name,type FROM data WHERE id=5"), juce::StringArray ("renamed|WAV file"));
    EXPECT_EQ (rows (lib.file, "SELECT tag FROM tags_files WHERE file=5 ORDER BY tag"), juce::StringArray ("2", "8"));
}

TEST (LibraryEditsWrite, AFailedWriteIsReportedAndStoresNothing)
{
    Library lib;
    ASSERT_TRUE (database_test::exec (lib.file, "INSERT INTO data (id,path,name,quality) VALUES (1,'/a','a',0.5);"));
    auto a = lib.folder / "a.wav";
    database_test::writeWavFile (a);

    // Every write of the file fails, as on a full disk.
    ASSERT_TRUE (database_test::exec (lib.file,
        "CREATE TRIGGER f1 BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f2 BEFORE INSERT ON data BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f3 BEFORE INSERT ON tags_files BEGIN SELECT RAISE(ABORT,'full'); END;"));

    EXPECT_FALSE (LibraryEdits::setQuality (lib.db, { 1 }, 0.9));
    EXPECT_FALSE (LibraryEdits::assignTag (lib.db, { 1 }, 2));
    EXPECT_EQ (LibraryEdits::importFile (lib.db, "n", "WAV file", "/n.wav", { 1 }), -1);

    LibraryEdits::FileCollector collector (formatNameOf);
    collector.collect (a);
    juce::Array<LibraryEdits::AddedFile> added;
    EXPECT_FALSE (LibraryEdits::addFiles (lib.db, collector.getFiles(), {}, added));
    EXPECT_TRUE (added.isEmpty());

    EXPECT_EQ (rows (lib.file, "SELECT id,quality FROM data"), juce::StringArray ("1|0.5"));
    EXPECT_EQ (value (lib.file, "SELECT count(*) FROM tags_files"), "0");
}

TEST (LibraryEditsRead, TagsComeFromTheHighestSortToTheLowest)
{
    Library lib;
    // Ids and sort values run in different orders, so a result sorted by id does not pass. The
    // deleted tag has the highest sort, 3, and would come first if it were let in.
    ASSERT_TRUE (database_test::exec (lib.file,
        "INSERT INTO tags (id,name,col,sort,deleted) VALUES (1,'zero',0,0,0),(2,'two',0,2,0),(3,'one',0,1,0),(4,'gone',0,3,1);"));

    juce::Array<LibraryEdits::TagRow> tags;
    ASSERT_TRUE (LibraryEdits::readTags (lib.db, tags));
    juce::StringArray names;
    for (auto& t : tags)
        names.add (t.name + "@" + juce::String (t.sort));
    EXPECT_EQ (names, juce::StringArray ("two@2", "one@1", "zero@0"));
}

TEST (LibraryEditsText, QuotesAndRatings)
{
    EXPECT_EQ (LibraryEdits::quoteSqlText ("it's 'x'"), "it''s ''x''");

    // Six significant digits without trailing zeros, as printf's %g gives: 1.0 becomes 1, and a
    // very small value turns to an exponent.
    const std::pair<double, const char*> cases[] = {
        { 1.0 / 3.0, "0.333333" }, { 0.6, "0.6" }, { 1.0, "1" }, { 0.0, "0" }, { 1.0e-7, "1e-07" }, { 0.125, "0.125" }
    };

    for (auto& c : cases)
        EXPECT_EQ (LibraryEdits::formatQuality (c.first), c.second);
}

namespace
{
    /** Adding in its plain form: look each path up, undelete a known one or insert a new one,
        then give every file every tag, each step a statement of its own. */
    juce::Array<int> addPlainly (const juce::File& file, const juce::OwnedArray<LibraryEdits::CollectedFile>& files,
                                 const juce::Array<int>& tagIds)
    {
        juce::Array<int> ids;
        sqlite3* db = nullptr;
        sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);

        sqlite3_stmt *find = nullptr, *undelete = nullptr, *insert = nullptr, *assign = nullptr;
        sqlite3_prepare_v2 (db, "SELECT id FROM data WHERE path=?;", -1, &find, nullptr);
        sqlite3_prepare_v2 (db, "UPDATE data SET deleted=0 where id=?;", -1, &undelete, nullptr);
        // The fourth value is never bound below, and SQLite takes an unbound parameter as NULL, so
        // new rows get no rating instead of the default -1.
        sqlite3_prepare_v2 (db, "INSERT INTO data (name,path,type,quality) VALUES (?,?,?,?);", -1, &insert, nullptr);
        sqlite3_prepare_v2 (db, "INSERT INTO tags_files (file,tag) VALUES (?,?);", -1, &assign, nullptr);

        // Goes from the last file to the first. This decides which id a new row gets and the order
        // of the returned ids, and the test compares both with addFiles.
        for (int i = files.size(); --i >= 0;)
        {
            auto* f = files[i];
            sqlite3_bind_text (find, 1, f->path.toRawUTF8(), -1, SQLITE_TRANSIENT);
            int id = sqlite3_step (find) == SQLITE_ROW ? sqlite3_column_int (find, 0) : 0;
            sqlite3_reset (find);

            if (id != 0)
            {
                sqlite3_bind_int (undelete, 1, id);
                sqlite3_step (undelete);
                sqlite3_reset (undelete);
            }
            else
            {
                sqlite3_bind_text (insert, 1, f->name.toRawUTF8(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text (insert, 2, f->path.toRawUTF8(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text (insert, 3, f->type.toRawUTF8(), -1, SQLITE_TRANSIENT);
                sqlite3_step (insert);
                id = (int) sqlite3_last_insert_rowid (db);
                sqlite3_reset (insert);
            }

            ids.add (id);
        }

        for (int i = ids.size(); --i >= 0;)
            for (int t = tagIds.size(); --t >= 0;)
            {
                sqlite3_bind_int (assign, 1, ids[i]);
                sqlite3_bind_int (assign, 2, tagIds[t]);
                sqlite3_step (assign);
                sqlite3_reset (assign);
            }

        // The statements are finalized first, since sqlite3_close refuses to close a connection
        // that still has some.
        sqlite3_finalize (find);
        sqlite3_finalize (undelete);
        sqlite3_finalize (insert);
        sqlite3_finalize (assign);
        sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close (db);
        return ids;
    }
}

TEST (LibraryEditsAdd, TheBatchGivesTheSameRowsAsThePlainForm)
{
    testing_support::TempFolder folder;
    auto plain = folder / "plain.db", batch = folder / "batch.db";

    // No tag, one tag and three unsorted ones; Array<int> (3) holds the single tag 3, not three
    // elements. In the last round the pairs 3|2 and 8|4 are given again although they are stored
    // already.
    for (auto& tagIds : { juce::Array<int>(), juce::Array<int> (3), juce::Array<int> (4, 2, 9) })
    {
        for (auto& file : { plain, batch })
        {
            // Both files start anew in each round with the same rows, so that the ids of new rows
            // can be compared.
            file.deleteFile();
            LibrarySchema::TagSeed seed;
            seed.columns = 0;
            ASSERT_TRUE (LibrarySchema::check (file, seed).usable);
            ASSERT_TRUE (database_test::exec (file,
                "INSERT INTO data (id,name,path,type,quality,deleted) VALUES"
                " (3,'kept','/lib/known.wav','WAV file',0.4,0),"
                " (8,'old name','/lib/deleted.wav','AIFF file',0.9,1);"
                "INSERT INTO tags_files VALUES (3,2),(8,4);"));
        }

        juce::OwnedArray<LibraryEdits::CollectedFile> files;
        // Taken from the end: it's new.wav gets 9, the id after the highest, 8; deleted.wav keeps
        // 8, new2.wav gets 10, known.wav keeps 3 and new1.wav gets 11. Both id lists must read 9,
        // 8, 10, 3, 11.
        for (auto* path : { "/lib/new1.wav", "/lib/known.wav", "/lib/new2.wav", "/lib/deleted.wav", "/lib/it's new.wav" })
            files.add (new LibraryEdits::CollectedFile { juce::File (path).getFileName(), "WAV file", path });

        const auto plainIds = addPlainly (plain, files, tagIds);

        // Lives inside the loop, so it is gone before the next round deletes batch.db.
        SQLLiteDB db;
        ASSERT_TRUE (db.setFile (batch));
        juce::Array<LibraryEdits::AddedFile> added;
        ASSERT_TRUE (LibraryEdits::addFiles (db, files, tagIds, added));

        juce::Array<int> batchIds;
        for (auto& a : added)
            batchIds.add (a.id);

        EXPECT_EQ (batchIds, plainIds);
        EXPECT_EQ (rows (batch, "SELECT * FROM data ORDER BY id"), rows (plain, "SELECT * FROM data ORDER BY id"));
        EXPECT_EQ (rows (batch, "SELECT file,tag FROM tags_files ORDER BY file,tag"),
                   rows (plain, "SELECT file,tag FROM tags_files ORDER BY file,tag"));
    }
}
