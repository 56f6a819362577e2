/*
 * Runs LibrarySchema::check against real SQLite files in many states (absent, empty, outdated,
 * foreign, damaged, locked, read-only) and compares the returned Result with what is then found in
 * the file. The check is called either directly or through SQLLiteDB, which asks its client before
 * it takes a file. Contents are read back with the database_test functions, which take the file
 * itself, and a comparison of the file's bytes before and after shows that nothing was written.
 * The LibrarySchemaFiles tests at the end cover the path from tag text to tag rows: reading lines,
 * splitting names, placing them in cells and adding them.
 */
#include "TestSupport.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "LibrarySchema.h"
#include "SQLLiteDB.h"
#include "DataFolders.h"

using testing_support::TempFolder;

namespace
{
    // Exactly as many names as the default grid of seedOf has cells (2 x 15), so a new library
    // seeded with them has 30 tags and no cell without a name.
    const juce::StringArray thirtyNames()
    {
        juce::StringArray names;
        for (int i = 1; i <= 30; ++i)
            names.add ("tag " + juce::String (i));
        return names;
    }

    // The lines run down one column after the other: the line for a cell has the index column *
    // rows + sort. With 15 rows, index 17 belongs to column 1, sort 2. Fewer lines than cells are
    // allowed; the cells left over are reported in cellsWithoutName.
    LibrarySchema::TagSeed seedOf (const juce::StringArray& lines, int columns = 2, int rows = 15)
    {
        LibrarySchema::TagSeed seed;
        seed.lines = lines;
        seed.columns = columns;
        seed.rows = rows;
        return seed;
    }

    // Lets an expected list be written in braces within EXPECT_EQ: the parentheses of this call
    // keep the preprocessor from splitting the macro argument at the commas.
    juce::Array<LibrarySchema::TagCell> cells (std::initializer_list<LibrarySchema::TagCell> list)
    {
        juce::Array<LibrarySchema::TagCell> result;
        for (auto& c : list)
            result.add (c);
        return result;
    }

    // Gives each tag as "name|col|sort|deleted". SQLite hands out rising ids in a new table when
    // an insert names none, so ordering by id shows the order in which the tags were inserted,
    // which several tests depend on.
    juce::StringArray tagsById (const juce::File& file)
    {
        return database_test::rows (file, "SELECT name, col, sort, deleted FROM tags ORDER BY id");
    }

    /** The database's one client in the program: takes a file only when its tables can be
        made there. */
    struct LibraryClient : SQLLiteDBClient
    {
        // The return value decides whether SQLLiteDB takes the file. The result is kept as well,
        // so a test can see what the check did to a file that was offered through setFile.
        bool prepareDatabaseFile (const juce::File& f) override
        {
            lastCheck = LibrarySchema::check (f, seedOf (thirtyNames()));
            return lastCheck.usable;
        }

        // Describes the last file offered, as lastCheck is replaced by each check. The tests find
        // this text again in SQLLiteDB::getFileProblem after a refusal.
        juce::String getRefusalReason() override         { return lastCheck.problem; }

        LibrarySchema::Result lastCheck;
    };
}

//==============================================================================
TEST (LibrarySchema, ANewDatabaseGetsTheFourTablesAndTheDefaultTags)
{
    TempFolder folder;
    const auto file = folder / "new.db";

    const auto result = LibrarySchema::check (file, seedOf (thirtyNames()));

    EXPECT_TRUE (result.usable);
    EXPECT_TRUE (result.changed);
    EXPECT_TRUE (result.tagsTableCreated);
    // StringArray compares element by element, so this also fixes the order in which the tables
    // are made.
    EXPECT_EQ (result.createdTables, juce::StringArray ({ "data", "tags", "tags_files", "paths" }));
    EXPECT_TRUE (result.cellsWithoutName.isEmpty());

    // The tables are made with exactly these statements.
    EXPECT_EQ (database_test::rows (file, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
               juce::StringArray ({
                   "data|CREATE TABLE data (deleted NUMERIC default 0,size NUMERIC,date DATE, name TEXT, type TEXT, id INTEGER PRIMARY KEY, path TEXT UNIQUE,quality NUMERIC default -1)",
                   "tags|CREATE TABLE tags (deleted Numeric default 0,  col Numeric, sort Numeric, parent NUMERIC, name TEXT, id INTEGER PRIMARY KEY)",
                   "tags_files|CREATE TABLE tags_files (  file NUMERIC, tag NUMERIC , UNIQUE (file,tag))",
                   "paths|CREATE TABLE paths ( path TEXT, id INTEGER PRIMARY KEY)" }));

    for (auto& table : LibrarySchema::getTableNames())
    {
        SQLLiteDB db (file.getFullPathName());
        EXPECT_TRUE (db.probe (LibrarySchema::getProbeStatement (table))) << table;
    }

    // Lines 1 to 15 fill column 0 with the sort values 0 to 14, lines 16 to 30 column 1.
    const auto tags = database_test::rows (file, "SELECT name, col, sort, deleted FROM tags ORDER BY col, sort");
    // Stops here on a wrong count, since the loop below would otherwise report a mismatch for
    // every tag that is missing or shifted.
    ASSERT_EQ (tags.size(), 30);

    // For example i = 17 expects "tag 18|1|2|0": 17 / 15 is column 1, 17 % 15 is sort 2, and the 0
    // is the column default of deleted.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (tags[i], "tag " + juce::String (i + 1) + "|" + juce::String (i / 15) + "|" + juce::String (i % 15) + "|0");
}

TEST (LibrarySchema, TagLinesMapToCellsAndSplitAtSemicolons)
{
    TempFolder folder;
    const auto file = folder / "new.db";

    // Three rows, two columns: a; (empty); b;c | d; e; (no line).
    const auto result = LibrarySchema::check (file, seedOf ({ "a", "", "b;c", "d", "e" }, 2, 3));
    // With three rows, "d" has index 3 and so starts column 1 at sort 0. "b;c" has index 2 and
    // gives two tags that share the cell column 0, sort 2.
    ASSERT_TRUE (result.usable);

    // Visited from the last column and the highest sort down; the last segment of a line first.
    EXPECT_EQ (tagsById (file), juce::StringArray ({ "e|1|1|0", "d|1|0|0", "c|0|2|0", "b|0|2|0", "a|0|0|0" }));

    // Cells without a name are left to the user, in the order they were visited.
    EXPECT_EQ (result.cellsWithoutName, cells ({ { 1, 2 }, { 0, 1 } }));
}

TEST (LibrarySchema, TheDefaultTagFileIsReadFromTheCommonFolder)
{
    TempFolder folder;
    const auto tagFile = LibrarySchema::getDefaultTagFile();
    EXPECT_EQ (tagFile, getCommonDataFolder().getChildFile ("Kestrelo").getChildFile ("defaultTags.txt"));

    tagFile.getParentDirectory().createDirectory();
    // Mixes the three kinds of line break on purpose. The break at the end leaves an empty fourth
    // line, which is why cell 0, 3 of the 1 x 4 grid is reported as having no name.
    ASSERT_TRUE (tagFile.replaceWithText ("kick\r\nsnare;clap\rhat\n"));

    const auto seed = LibrarySchema::TagSeed::fromDefaultFile (1, 4);
    EXPECT_EQ (seed.lines, juce::StringArray ({ "kick", "snare;clap", "hat", "" }));

    const auto result = LibrarySchema::check (folder / "new.db", seed);
    // The seed already holds the lines, so the file can go. It has to go before the last check of
    // this test, which needs it to be missing. What stands between writing and deleting it uses
    // EXPECT and not ASSERT, so a failure there still gets to this line.
    tagFile.deleteFile();

    EXPECT_EQ (tagsById (folder / "new.db"), juce::StringArray ({ "hat|0|2|0", "clap|0|1|0", "snare|0|1|0", "kick|0|0|0" }));
    EXPECT_EQ (result.cellsWithoutName, cells ({ { 0, 3 } }));

    // Without the file there are no lines, so every cell is left to the user.
    const auto missing = LibrarySchema::check (folder / "other.db", LibrarySchema::TagSeed::fromDefaultFile (2, 2));
    EXPECT_EQ (missing.cellsWithoutName.size(), 4);
    EXPECT_EQ (database_test::value (folder / "other.db", "SELECT count(*) FROM tags"), "0");
}

TEST (LibrarySchema, TheShippedDefaultTagsFillTheDefaultGrid)
{
    // Reads the file from the source tree, so an edit that blanks one of the first 30 lines or
    // puts a semicolon into it fails here.
    const auto shipped = juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo/defaultTags.txt");
    const auto seed = LibrarySchema::TagSeed::fromFile (shipped, 2, 15);

    // More than 30 lines are accepted because a line break at the end of the file adds an empty
    // one. Lines past the grid have no cell and are not looked at.
    ASSERT_GE (seed.lines.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE (seed.lines[i].trim().isNotEmpty()) << "line " << i + 1;

    TempFolder folder;
    const auto result = LibrarySchema::check (folder / "new.db", seed);
    EXPECT_TRUE (result.cellsWithoutName.isEmpty());
    // Also proves that each of the 30 lines holds a single name, as a semicolon would have added
    // another tag to the same cell.
    EXPECT_EQ (database_test::value (folder / "new.db", "SELECT count(*) FROM tags"), "30");
}

TEST (LibrarySchema, OpeningAgainChangesNothing)
{
    TempFolder folder;
    const auto file = folder / "library.db";
    ASSERT_TRUE (LibrarySchema::check (file, seedOf (thirtyNames())).usable);
    database_test::exec (file, "INSERT INTO data (name, path, type) VALUES ('a.wav', '/x/a.wav', 'WAV file')");

    const auto before = database_test::bytes (file);
    // The seed differs from the first one on purpose: if an existing tags table were seeded again,
    // "other" would show up as a 31st tag. A seed counts only when the tags table itself is
    // created.
    const auto again = LibrarySchema::check (file, seedOf ({ "other" }));

    EXPECT_TRUE (again.usable);
    EXPECT_FALSE (again.changed);
    EXPECT_FALSE (again.tagsTableCreated);
    EXPECT_TRUE (again.createdTables.isEmpty());
    EXPECT_TRUE (database_test::bytes (file) == before);
    EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags"), "30");
}

TEST (LibrarySchema, MissingColumnsAreAddedAndEveryRowStays)
{
    struct Case
    {
        const char* what;
        const char* oldTable;        // replaces the table of the same name
        // Names are "table.column" joined with commas, in the order of the columns in the create
        // statement, whatever order the case's title uses.
        const char* expectedAdded;
        const char* keptRows;        // a query and its expected rows after the check
        const char* expected;
    };

    // The kept rows show what existing rows hold in an added column: its default where it has one
    // (quality is -1, deleted is 0), otherwise NULL.
    const Case cases[] =
    {
        { "data without quality",
          "CREATE TABLE data (deleted NUMERIC default 0,size NUMERIC,date DATE, name TEXT, type TEXT, id INTEGER PRIMARY KEY, path TEXT UNIQUE)",
          "data.quality",
          "SELECT id, name, quality FROM data ORDER BY id", "1|one.wav|-1,2|two.wav|-1,3|three.wav|-1" },
        { "data without date and size",
          "CREATE TABLE data (deleted NUMERIC default 0, name TEXT, type TEXT, id INTEGER PRIMARY KEY, path TEXT UNIQUE,quality NUMERIC default -1)",
          "data.size,data.date",
          "SELECT id, name, date, size FROM data ORDER BY id", "1|one.wav|NULL|NULL,2|two.wav|NULL|NULL,3|three.wav|NULL|NULL" },
        { "tags without parent and deleted",
          "CREATE TABLE tags (col Numeric, sort Numeric, name TEXT, id INTEGER PRIMARY KEY)",
          "tags.deleted,tags.parent",
          "SELECT id, name, deleted FROM tags ORDER BY id", "1|drums|0,2|bass|0" },
        { "data without path",
          "CREATE TABLE data (deleted NUMERIC default 0,size NUMERIC,date DATE, name TEXT, type TEXT, id INTEGER PRIMARY KEY,quality NUMERIC default -1)",
          "data.path",
          "SELECT id, name, path FROM data ORDER BY id", "1|one.wav|NULL,2|two.wav|NULL,3|three.wav|NULL" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        const auto file = folder / "old.db";

        // Builds a full library in which one table is the outdated one. The space after the table
        // name makes the whole name match; without it "tags" would also match a statement that
        // creates tags_files.
        for (auto& table : LibrarySchema::getTableNames())
            ASSERT_TRUE (database_test::exec (file, juce::String (c.oldTable).startsWith ("CREATE TABLE " + table + " ")
                                                        ? juce::String (c.oldTable)
                                                        : LibrarySchema::getCreateStatement (table)));

        // One case has no path column, and an INSERT that names a missing column fails, so the
        // statement is chosen by what the table really has.
        const bool dataHasPath = database_test::value (file, "SELECT count(*) FROM pragma_table_info('data') WHERE name = 'path'") == "1";
        ASSERT_TRUE (database_test::exec (file, dataHasPath
            ? "INSERT INTO data (id, name, path) VALUES (1, 'one.wav', '/a/one.wav'), (2, 'two.wav', '/a/two.wav'), (3, 'three.wav', '/a/three.wav')"
            : "INSERT INTO data (id, name) VALUES (1, 'one.wav'), (2, 'two.wav'), (3, 'three.wav')"));
        // The ids are given explicitly because the assignments in tags_files refer to them. Were a
        // table rebuilt with new ids instead of extended, files would end up with the wrong tags.
        ASSERT_TRUE (database_test::exec (file, "INSERT INTO tags (id, name, col, sort) VALUES (1, 'drums', 0, 0), (2, 'bass', 0, 1)"));
        ASSERT_TRUE (database_test::exec (file, "INSERT INTO tags_files (file, tag) VALUES (1, 1), (2, 1), (3, 2)"));

        const auto result = LibrarySchema::check (file, seedOf (thirtyNames()));

        EXPECT_TRUE (result.usable);
        EXPECT_TRUE (result.changed);
        EXPECT_FALSE (result.tagsTableCreated);
        EXPECT_TRUE (result.createdTables.isEmpty());
        // Fixes which columns were added and in what order, so a column that was already there
        // must not be listed either.
        EXPECT_EQ (result.addedColumns.joinIntoString (","), c.expectedAdded);
        EXPECT_EQ (database_test::rows (file, c.keptRows).joinIntoString (","), c.expected);
        EXPECT_EQ (database_test::rows (file, "SELECT file, tag FROM tags_files ORDER BY file").joinIntoString (","), "1|1,2|1,3|2");
        EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags"), "2");   // not seeded again

        for (auto& table : LibrarySchema::getTableNames())
        {
            SQLLiteDB db (file.getFullPathName());
            EXPECT_TRUE (db.probe (LibrarySchema::getProbeStatement (table))) << table;
        }

        // Once complete, the file is not written again.
        const auto before = database_test::bytes (file);
        EXPECT_FALSE (LibrarySchema::check (file, seedOf (thirtyNames())).changed);
        EXPECT_TRUE (database_test::bytes (file) == before);
    }
}

// SQLite cannot add a UNIQUE column with ALTER TABLE, so the definition of path in the create
// statement cannot be used as it stands for an old table. The uniqueness has to come about in
// another way, and it must still allow many rows whose path is NULL, as in the "data without path"
// case above.
TEST (LibrarySchema, AnAddedPathColumnIsStillUnique)
{
    TempFolder folder;
    const auto file = folder / "old.db";
    database_test::exec (file, "CREATE TABLE data (deleted NUMERIC default 0, name TEXT, type TEXT, id INTEGER PRIMARY KEY, quality NUMERIC default -1)");
    ASSERT_TRUE (LibrarySchema::check (file, seedOf ({})).usable);

    EXPECT_TRUE (database_test::exec (file, "INSERT INTO data (name, path) VALUES ('a', '/a')"));
    // The names differ, so the repeated path is the one thing that can make this insert fail.
    EXPECT_FALSE (database_test::exec (file, "INSERT INTO data (name, path) VALUES ('again', '/a')"));
}

TEST (LibrarySchema, FilesThatAreNoLibraryAreLeftUntouchedAndRefused)
{
    struct Case
    {
        const char* what;
        const char* problem;       // a part of the text that says why
        // Puts the candidate at the given path. It is a function and not a block of bytes because
        // one candidate is a folder and others are made by SQLite.
        std::function<void (const juce::File&)> make;
    };

    // A missing id is refused where other missing columns are added, because SQLite cannot add a
    // PRIMARY KEY column to an existing table. A view called tags_files occupies the name, so the
    // table cannot be created beside it.
    const Case cases[] =
    {
        { "a WAV file",                 "is not a database file",
          [] (const juce::File& f) { database_test::writeWavFile (f); } },
        { "a text file",                "is not a database file",
          [] (const juce::File& f) { f.replaceWithText ("default tags\nkick\n"); } },
        { "a folder",                   "is a folder",
          [] (const juce::File& f) { f.createDirectory(); f.getChildFile ("inside.txt").replaceWithText ("x"); } },
        { "a data table without id",    "The table \"data\" has no column \"id\"",
          [] (const juce::File& f) { database_test::exec (f, "CREATE TABLE data (name TEXT, path TEXT); INSERT INTO data VALUES ('mine', '/m')"); } },
        { "a tags table without id",    "The table \"tags\" has no column \"id\"",
          [] (const juce::File& f) { database_test::exec (f, "CREATE TABLE tags (name TEXT, col, sort); INSERT INTO tags VALUES ('t', 0, 0)"); } },
        { "a view in place of a table", "a view named \"tags_files\"",
          [] (const juce::File& f) { database_test::exec (f, "CREATE TABLE other (a); CREATE VIEW tags_files AS SELECT a AS file FROM other"); } },
        { "a damaged database",         "malformed",
          [] (const juce::File& f)
            {
                database_test::exec (f, "CREATE TABLE other (a TEXT); INSERT INTO other VALUES ('some words')");
                juce::MemoryBlock b;
                f.loadFileAsData (b);
                // The first 100 bytes are the header of an SQLite file. They stay intact, so the
                // file still passes as a database and the failure comes later, when its pages are
                // read. That is why this case expects "malformed" and not "is not a database
                // file".
                for (size_t i = 100; i < b.getSize(); ++i)
                    b[i] = (char) 0x5a;
                f.replaceWithData (b.getData(), b.getSize());
            } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        const auto file = folder / "candidate";
        c.make (file);

        const auto before = database_test::bytes (file);
        const auto result = LibrarySchema::check (file, seedOf (thirtyNames()));

        EXPECT_FALSE (result.usable);
        EXPECT_NE (result.resultCode, SQLITE_OK);
        EXPECT_TRUE (result.problem.contains (c.problem)) << result.problem;
        EXPECT_TRUE (result.createdTables.isEmpty());
        EXPECT_TRUE (database_test::bytes (file) == before);

        // Nothing was left beside it (no journal of a write either).
        EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        // The database keeps its file when its client cannot use the new one.
        TempFolder other;
        SQLLiteDB db;
        LibraryClient client;
        // The client has to be added before setFile, as it is the one that checks the file.
        // current.db does not exist yet; the client's check makes it a library.
        db.addClient (&client);
        ASSERT_TRUE (db.setFile (other / "current.db"));
        EXPECT_FALSE (db.setFile (file));
        EXPECT_EQ (db.getFile(), other / "current.db");
        EXPECT_TRUE (db.getFileProblem().contains (c.problem)) << db.getFileProblem();
        EXPECT_TRUE (database_test::bytes (file) == before);

        // A file that is taken again clears the problem.
        ASSERT_TRUE (db.setFile (other / "current.db"));
        EXPECT_EQ (db.getFileProblem(), "");
    }
}

TEST (LibrarySchema, ALockedLibraryIsLeftAloneAndCheckedAgainLater)
{
    using database_test::HeldLock;

    for (auto kind : { HeldLock::writing, HeldLock::reading })
    {
        SCOPED_TRACE (kind == HeldLock::writing ? "another connection is writing" : "another connection keeps reading");
        TempFolder folder;
        const auto file = folder / "old.db";
        // The table lacks quality, so the check has to write. That matters for the reading lock:
        // another reader would not be in the way of a check that only reads.
        database_test::exec (file, "CREATE TABLE data (deleted NUMERIC default 0,size NUMERIC,date DATE, name TEXT, type TEXT, "
                                   "id INTEGER PRIMARY KEY, path TEXT UNIQUE); INSERT INTO data (name, path) VALUES ('kept.wav', '/k')");
        const auto before = database_test::bytes (file);
        database_test::ShortBusyTimeout shortWait;

        {
            HeldLock other (file, kind, "data");
            // Without the lock the check would simply complete the file, and the expectations
            // below would fail for the wrong reason.
            ASSERT_TRUE (other.isHeld());

            const auto locked = LibrarySchema::check (file, seedOf (thirtyNames()));
            EXPECT_FALSE (locked.usable);
            // The low byte is the primary result code; SQLite may put details in the bits above.
            // SQLITE_BUSY_SNAPSHOT, for example, is 517, and 517 & 0xff is 5, which is
            // SQLITE_BUSY.
            EXPECT_EQ (locked.resultCode & 0xff, SQLITE_BUSY);
            EXPECT_TRUE (locked.problem.contains ("locked")) << locked.problem;
        }

        EXPECT_TRUE (database_test::bytes (file) == before);

        // Once the lock is gone the same file is completed, and its row stays.
        const auto later = LibrarySchema::check (file, seedOf (thirtyNames()));
        EXPECT_TRUE (later.usable);
        EXPECT_EQ (later.addedColumns, juce::StringArray ({ "data.quality" }));
        EXPECT_EQ (database_test::rows (file, "SELECT name, quality FROM data"), juce::StringArray ({ "kept.wav|-1" }));
        // The old file had no tags table at all, so completing it also creates and seeds that
        // table. The failed attempt before must not have used up the seeding.
        EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags"), "30");
    }
}

TEST (LibrarySchema, AnEmptyFileBecomesALibrary)
{
    TempFolder folder;
    const auto file = folder / "empty.db";
    // SQLite treats a file of zero bytes as an empty database, unlike a short text file, so it is
    // filled and not refused.
    file.create();

    SQLLiteDB db;
    LibraryClient client;
    db.addClient (&client);
    ASSERT_TRUE (db.setFile (file));
    EXPECT_TRUE (client.lastCheck.tagsTableCreated);
    EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags"), "30");

    // Taking the same file again (a restored state naming it) changes nothing in it.
    const auto before = database_test::bytes (file);
    ASSERT_TRUE (db.setFile (file));
    // lastCheck now holds the result of the second check, which shows that setFile asks the client
    // again even for the file it already has.
    EXPECT_FALSE (client.lastCheck.changed);
    EXPECT_TRUE (database_test::bytes (file) == before);
}

TEST (LibrarySchema, AFirstFileThatIsRefusedLeavesTheDatabaseUnusableAndSaysWhy)
{
    TempFolder folder;
    const auto file = folder / "default.db";
    database_test::exec (file, "CREATE TABLE data (name TEXT, path TEXT); INSERT INTO data VALUES ('mine', '/m')");
    const auto before = database_test::bytes (file);

    SQLLiteDB db;
    LibraryClient client;
    db.addClient (&client);
    // With a client but no file yet, the database is not usable. There is no earlier file to fall
    // back on here, so the refusal below must leave it that way.
    EXPECT_FALSE (db.isUsable());

    EXPECT_FALSE (db.setFile (file));
    EXPECT_FALSE (db.isUsable());
    EXPECT_TRUE (db.getFileProblem().contains ("has no column \"id\"")) << db.getFileProblem();

    // Nothing reaches any file while there is none.
    EXPECT_FALSE (db.query ("CREATE TABLE tags (x)"));
    // SELECT 1 needs no table and would give 1 in any open database, so -1 can only mean that the
    // statement was not run.
    EXPECT_EQ (db.queryInt ("SELECT 1"), -1);
    EXPECT_FALSE (db.probe ("SELECT 1"));
    EXPECT_TRUE (database_test::bytes (file) == before);
    // Still the one refused file: the CREATE TABLE above did not bring a new database into being
    // beside it.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (LibrarySchema, AssignmentsAreFoundByTagThroughAnIndex)
{
    TempFolder folder;
    const auto file = folder / "library.db";
    ASSERT_TRUE (LibrarySchema::check (file, seedOf ({})).usable);

    // UNIQUE (file, tag) has an index of its own, but that one is sorted by file first and so does
    // not help to look up a tag alone. The text of the query plan names the index SQLite picks.
    const auto plan = database_test::rows (file, "EXPLAIN QUERY PLAN SELECT file FROM tags_files WHERE tag = 3").joinIntoString (" ");
    EXPECT_TRUE (plan.contains ("tags_files_by_tag")) << plan;

    // A library made without the index gets it, and nothing else changes.
    const auto old = folder / "old.db";
    // The create statements make the tables without tags_files_by_tag, which gives a library that
    // is complete except for the index.
    for (auto& table : LibrarySchema::getTableNames())
        database_test::exec (old, LibrarySchema::getCreateStatement (table));
    database_test::exec (old, "INSERT INTO tags_files VALUES (1, 2)");

    const auto result = LibrarySchema::check (old, seedOf ({}));
    EXPECT_TRUE (result.usable);
    // Adding the index counts as a change although createdTables stays empty, so changed cannot be
    // worked out from the list of tables.
    EXPECT_TRUE (result.changed);
    EXPECT_TRUE (result.createdTables.isEmpty());
    EXPECT_EQ (database_test::value (old, "SELECT count(*) FROM sqlite_master WHERE name = 'tags_files_by_tag'"), "1");
    EXPECT_EQ (database_test::value (old, "SELECT file || ',' || tag FROM tags_files"), "1,2");
}

// The index affects how fast assignments are found, not what is found, so failing to add it must
// not cost the user the library.
TEST (LibrarySchema, AReadOnlyLibraryWithoutTheIndexStaysUsable)
{
    TempFolder folder;
    const auto file = folder / "old.db";
    for (auto& table : LibrarySchema::getTableNames())
        database_test::exec (file, LibrarySchema::getCreateStatement (table));

    ASSERT_TRUE (file.setReadOnly (true));

    // A process with administrator rights can write to the file in spite of the flag, so the case
    // cannot be set up. GTEST_SKIP leaves the test at once, hence the flag is reset first.
    if (file.hasWriteAccess())
    {
        file.setReadOnly (false);
        GTEST_SKIP() << "running with rights that ignore read-only files";
    }

    const auto before = database_test::bytes (file);
    const auto result = LibrarySchema::check (file, seedOf ({}));
    // Reset before the expectations, so the temporary folder is cleaned up with a writable file in
    // it whatever they say.
    file.setReadOnly (false);

    EXPECT_TRUE (result.usable);
    EXPECT_FALSE (result.changed);
    EXPECT_TRUE (database_test::bytes (file) == before);
}

TEST (LibrarySchema, TwoCheckersOfOneNewFileSeedItOnce)
{
    TempFolder folder;
    const auto file = folder / "new.db";

    // Each thread writes its own element and both are read after the joins, so no lock is needed.
    LibrarySchema::Result results[2];
    {
        std::thread a ([&] { results[0] = LibrarySchema::check (file, seedOf (thirtyNames())); });
        std::thread b ([&] { results[1] = LibrarySchema::check (file, seedOf (thirtyNames())); });
        a.join();
        b.join();
    }

    // Both must succeed: the checker that comes second has to wait for the first and then accept
    // the finished tables, not report the file as locked.
    EXPECT_TRUE (results[0].usable) << results[0].problem;
    EXPECT_TRUE (results[1].usable) << results[1].problem;
    // The two flags must differ, so exactly one of the checkers made the tags table. Had both
    // seeded it, the count below would be 60.
    EXPECT_NE (results[0].tagsTableCreated, results[1].tagsTableCreated);
    EXPECT_EQ (database_test::value (file, "SELECT count(*) FROM tags"), "30");
}

//==============================================================================
TEST (LibrarySchemaFiles, TheLibraryLivesInTheUsersFolder)
{
    const auto file = LibrarySchema::getDefaultDatabaseFile();
    EXPECT_EQ (file, getUserDataFolder().getChildFile ("Kestrelo").getChildFile ("default.db"));
    // SQLite creates a missing database file but not a missing folder, so the folder has to exist
    // by the time the path is handed out.
    EXPECT_TRUE (file.getParentDirectory().isDirectory());
}

TEST (LibrarySchemaFiles, TagFilesAreReadInTheirEncoding)
{
    // Writes the byte order mark and then the text in that order: ff fe for little-endian, fe ff
    // for big-endian.
    auto utf16 = [] (const juce::String& text, bool littleEndian)
    {
        juce::MemoryOutputStream out;
        out.writeByte (littleEndian ? (char) 0xff : (char) 0xfe);
        out.writeByte (littleEndian ? (char) 0xfe : (char) 0xff);
        auto* p = text.toUTF16().getAddress();
        // Steps through 16-bit units, not characters, so a character outside the basic plane is
        // written as its two surrogates.
        for (; *p != 0; ++p)
            littleEndian ? out.writeShort ((short) *p) : out.writeShortBigEndian ((short) *p);
        return out.getMemoryBlock();
    };

    // The last character takes four bytes in UTF-8 and a surrogate pair in UTF-16, so a reader
    // that treats each unit as a character would spoil it.
    const auto accented = juce::String (juce::CharPointer_UTF8 ("Cl\xc3\xa1 v\xc3\xa9 \xf0\x9f\xa5\x81"));

    struct Case { const char* what; juce::MemoryBlock bytes; juce::StringArray lines; };
    // CR LF is one break and a lone CR is another; a break at the end gives a last empty line,
    // while empty input gives no line at all. In the Latin-1 case the byte e9 followed by a line
    // break is not valid UTF-8, so the reader has to take the bytes as Latin-1.
    const Case cases[] =
    {
        { "UTF-8, LF, trailing break", juce::MemoryBlock ("a\nb\n", 4), { "a", "b", "" } },
        { "CR LF and CR",              juce::MemoryBlock ("a\r\nb\rc", 7), { "a", "b", "c" } },
        { "UTF-8 with a mark",         juce::MemoryBlock ("\xef\xbb\xbfkick\nsnare", 13), { "kick", "snare" } },
        { "UTF-16 little-endian",      utf16 (accented + "\r\nhat", true), { accented, "hat" } },
        { "UTF-16 big-endian",         utf16 (accented + "\nhat", false), { accented, "hat" } },
        { "Latin-1",                   juce::MemoryBlock ("caf\xe9\nb", 6), { juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")), "b" } },
        { "empty",                     juce::MemoryBlock(), {} },
    };

    TempFolder folder;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder / "defaultTags.txt";
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        EXPECT_EQ (LibrarySchema::readLines (file), c.lines);
    }

    // A missing file reads as no lines instead of an error. This is how a seed from a missing
    // default file leaves all cells without a name.
    EXPECT_TRUE (LibrarySchema::readLines (folder / "missing.txt").isEmpty());
}

TEST (LibrarySchemaFiles, TagTextsSplitIntoNamesLastFirst)
{
    struct Case { const char* text; juce::StringArray names; };
    // Empty text gives no name, but text with separators gives one name more than it has
    // semicolons: "a;;b" has three parts. A part that is blank after trimming becomes "unnamed".
    const Case cases[] =
    {
        { "",          {} },
        { "kick",      { "kick" } },
        { "kick;snare", { "snare", "kick" } },
        { ";",         { "unnamed", "unnamed" } },
        { "a;;b",      { "b", "unnamed", "a" } },
        { " hat ; open hat", { "open hat", "hat" } },      // trimmed
        { " ; ",       { "unnamed", "unnamed" } },
    };

    for (auto& c : cases)
        EXPECT_EQ (LibrarySchema::splitTagNames (c.text), c.names) << c.text;
}

TEST (LibrarySchemaFiles, NamesFillCellsInTheOrderTheGridShowsThem)
{
    using Cell = LibrarySchema::TagCell;
    // Deliberately unsorted. The names go to the lowest column first and, within it, to the
    // highest sort first: 0|7, 0|2, 1|9, 1|3.
    const juce::Array<Cell> cells { Cell { 1, 3 }, Cell { 0, 2 }, Cell { 0, 7 }, Cell { 1, 9 } };

    auto describe = [] (const juce::Array<LibrarySchema::NewTag>& tags)
    {
        juce::StringArray s;
        for (auto& t : tags)
            s.add (t.name + "|" + juce::String (t.column) + "|" + juce::String (t.sort));
        return s;
    };

    EXPECT_EQ (describe (LibrarySchema::fillCells ({ "a", "b" }, cells)), juce::StringArray ({ "a|0|7", "b|0|2" }));
    // Six names for four cells: the last cell used is column 1, sort 3, so "e" and "f" stay in
    // that column and go on downwards to the sorts 2 and 1.
    EXPECT_EQ (describe (LibrarySchema::fillCells ({ "a", "b", "c", "d", "e", "f" }, cells)),
               juce::StringArray ({ "a|0|7", "b|0|2", "c|1|9", "d|1|3", "e|1|2", "f|1|1" }))
        << "names beyond the cells follow the last one";
    // With no cell at all there is no last one to continue from, so the names are dropped.
    EXPECT_TRUE (LibrarySchema::fillCells ({ "a" }, {}).isEmpty());
    EXPECT_TRUE (LibrarySchema::fillCells ({}, cells).isEmpty());
}

TEST (LibrarySchemaFiles, AddedTagsKeepTheirTextWhole)
{
    TempFolder folder;
    const auto file = folder / "library.db";
    ASSERT_TRUE (LibrarySchema::check (file, seedOf ({})).usable);
    SQLLiteDB db (file.getFullPathName());

    // The semicolon still separates two names, but the quotes must be stored as text and not end
    // the SQL string. The second part is inserted first and therefore has the lower id; both share
    // column 1, sort 4.
    EXPECT_TRUE (LibrarySchema::addTags (db, "rock'n'roll;') DROP TABLE tags --", 1, 4));
    EXPECT_EQ (tagsById (file), juce::StringArray ({ "') DROP TABLE tags --|1|4|0", "rock'n'roll|1|4|0" }));
    // Text without a name is a success that adds nothing, so the count stays at two.
    EXPECT_TRUE (LibrarySchema::addTags (db, "", 0, 0));
    EXPECT_EQ (tagsById (file).size(), 2);
}
