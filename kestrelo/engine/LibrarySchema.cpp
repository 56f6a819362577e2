/*
 * Makes sure that a database file holds the library's tables, columns and tag index, and supplies
 * the default and newly typed tags. The static table list is the one source: inspect compares a
 * file with it and returns a Plan, and check carries that plan out. check looks first in a read
 * transaction, looks again under the write lock, creates and seeds what is missing, inspects once
 * more and then commits; a failure on the way rolls everything back. Tag texts pass through
 * decodeText, readLines and splitTagNames before they become rows.
 */
#include "LibrarySchema.h"
#include "SQLLiteDB.h"
#include "SQLBatchStatement.h"
#include "SQLiteConnection.h"
#include "DataFolders.h"
#include <algorithm>
#include <vector>

namespace
{
    /** A column a table must have: the definition with which a missing one is added, and
        whether it cannot be added (the row key) or needs a unique index when it is added
        (ALTER TABLE cannot add a UNIQUE column). */
    struct RequiredColumn
    {
        // Compared without regard to case and also written unquoted into ALTER TABLE, so it has to
        // be a plain identifier.
        const char* name;
        // Null for a key column, which inspect rejects before the definition is used.
        const char* definition;
        bool isKey;
        // Null when the column needs no index of its own.
        const char* uniqueIndex;
    };

    // One table as the library expects it. The create text, the probe and the column list must
    // name the same columns: a probe with a column missing from the list would make inspect reject
    // the table rather than repair it.
    struct LibraryTable
    {
        const char* name;
        const char* create;
        // Compiled but not stepped by inspect; it compiles when the table and all the columns
        // named in it exist.
        const char* probe;
        std::vector<RequiredColumn> columns;
    };

    // Built on the first call and kept for the life of the program, so references and pointers
    // into it stay valid. Its order is the order in which inspect reports missing tables and check
    // creates them.
    const std::vector<LibraryTable>& getLibraryTables()
    {
        static const std::vector<LibraryTable> tables
        {
            { "data",
              "CREATE TABLE data (deleted NUMERIC default 0,size NUMERIC,date DATE, name TEXT, type TEXT, id INTEGER PRIMARY KEY, path TEXT UNIQUE,quality NUMERIC default -1)",
              "SELECT id,name,path,type,date,size,deleted,quality FROM data",
              { { "deleted", "NUMERIC default 0",  false, nullptr },
                { "size",    "NUMERIC",            false, nullptr },
                { "date",    "DATE",               false, nullptr },
                { "name",    "TEXT",               false, nullptr },
                { "type",    "TEXT",               false, nullptr },
                { "id",      nullptr,              true,  nullptr },
                { "path",    "TEXT",               false, "CREATE UNIQUE INDEX IF NOT EXISTS data_path_unique ON data (path)" },
                { "quality", "NUMERIC default -1", false, nullptr } } },

            { "tags",
              "CREATE TABLE tags (deleted Numeric default 0,  col Numeric, sort Numeric, parent NUMERIC, name TEXT, id INTEGER PRIMARY KEY)",
              "SELECT sort,parent,name,id,col,deleted FROM tags",
              { { "deleted", "Numeric default 0",  false, nullptr },
                { "col",     "Numeric",            false, nullptr },
                { "sort",    "Numeric",            false, nullptr },
                { "parent",  "NUMERIC",            false, nullptr },
                { "name",    "TEXT",               false, nullptr },
                { "id",      nullptr,              true,  nullptr } } },

            { "tags_files",
              "CREATE TABLE tags_files (  file NUMERIC, tag NUMERIC , UNIQUE (file,tag))",
              "select file,tag from tags_files",
              { { "file",    "NUMERIC",            false, "CREATE UNIQUE INDEX IF NOT EXISTS tags_files_unique ON tags_files (file, tag)" },
                { "tag",     "NUMERIC",            false, "CREATE UNIQUE INDEX IF NOT EXISTS tags_files_unique ON tags_files (file, tag)" } } },

            { "paths",
              "CREATE TABLE paths ( path TEXT, id INTEGER PRIMARY KEY)",
              "select id, path from paths",
              { { "path",    "TEXT",               false, nullptr },
                { "id",      nullptr,              true,  nullptr } } }
        };

        return tables;
    }

    // Searches with selected tags look assignments up by tag; the unique (file, tag) index
    // serves lookups by file only.
    constexpr const char* tagIndexName = "tags_files_by_tag";
    // With file as the second column, the files of a tag can be read from the index without
    // touching the table.
    constexpr const char* tagIndexCreate = "CREATE INDEX IF NOT EXISTS tags_files_by_tag ON tags_files (tag, file)";

    // Shared by the seeding and by addTags, which both supply name, column and sort in this order;
    // the row is stored as not deleted.
    constexpr const char* insertTagText = "INSERT INTO tags (name,col,deleted,sort) VALUES (?1,?2,0,?3)";

    /** A prepared statement, finalized with the object. */
    struct Statement
    {
        Statement (sqlite3* db, const char* text)
            : result (sqlite3_prepare_v2 (db, text, -1, &handle, nullptr)) {}

        ~Statement()                                     { sqlite3_finalize (handle); }

        bool ok() const noexcept                         { return result == SQLITE_OK && handle != nullptr; }

        // Must stay declared before result. Members are initialized in this order, and the prepare
        // call that initializes result writes the handle; the other way round, the nullptr would
        // overwrite it.
        sqlite3_stmt* handle = nullptr;
        int result;

        JUCE_DECLARE_NON_COPYABLE (Statement)
    };

    /** A sentence for the user: what failed, and SQLite's text of the code. */
    juce::String describeError (const juce::String& what, int code)
    {
        // Uses the general text of the code, not the connection's last message, so it works
        // without a connection. SQLITE_BUSY, for example, ends the sentence with "(database is
        // locked)."
        return what + " (" + juce::String (sqlite3_errstr (code)) + ").";
    }

    /** What a file lacks of the library's tables. */
    struct Plan
    {
        struct Column
        {
            juce::String table, name, definition, uniqueIndex;
        };

        // While this is false the lists below may be incomplete, because inspect stops at the
        // first table it cannot accept.
        bool usable = true;
        int resultCode = SQLITE_OK;
        juce::String problem;
        juce::StringArray tablesToCreate;
        std::vector<Column> columnsToAdd;
        bool tagIndexMissing = false;

        bool needsChanges() const noexcept
        {
            return ! tablesToCreate.isEmpty() || ! columnsToAdd.empty() || tagIndexMissing;
        }

        // A failed plan does not carry SQLITE_OK: problems found by the code's own comparison come
        // in with or are turned into SQLITE_ERROR.
        void fail (int code, const juce::String& why)
        {
            usable = false;
            resultCode = code != SQLITE_OK ? code : SQLITE_ERROR;
            problem = why;
        }
    };

    /** Looks a schema object up by name: its type ("table", "index", "view"), or empty when
        there is none; resultCode is not SQLITE_OK when the schema cannot be read. */
    juce::String findSchemaObject (sqlite3* db, const char* name, int& resultCode)
    {
        // SQLite treats object names without regard to case, so a table "Data" has to be found as
        // "data"; otherwise the plan would create it and fail.
        Statement lookup (db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE");

        if (! lookup.ok())
        {
            resultCode = lookup.result;
            return {};
        }

        sqlite3_bind_text (lookup.handle, 1, name, -1, SQLITE_STATIC);
        const int step = sqlite3_step (lookup.handle);

        if (step == SQLITE_ROW)
        {
            resultCode = SQLITE_OK;
            const auto type = SQLiteConnection::columnText (lookup.handle, 0);
            // An object without a readable type still exists. The "?" keeps the caller from taking
            // it for missing.
            return type.isNotEmpty() ? type : juce::String ("?");
        }

        // SQLITE_DONE without a row is the normal answer for no such object and becomes SQLITE_OK;
        // other codes are real errors.
        resultCode = step == SQLITE_DONE ? SQLITE_OK : step;
        return {};
    }

    /** The column names of an existing table; false when they cannot be read. */
    bool readColumnNames (sqlite3* db, const char* table, juce::StringArray& names, int& resultCode)
    {
        const auto text = juce::String ("PRAGMA table_info(\"") + table + "\")";
        Statement info (db, text.toRawUTF8());

        if (! info.ok())
        {
            resultCode = info.result;
            return false;
        }

        int step;

        // Column 1 of table_info is the column's name; column 0 is its number.
        while ((step = sqlite3_step (info.handle)) == SQLITE_ROW)
            names.add (SQLiteConnection::columnText (info.handle, 1));

        // On success this is SQLITE_DONE, not SQLITE_OK, so callers have to go by the returned
        // bool.
        resultCode = step;
        return step == SQLITE_DONE;
    }

    // Compares the file with the table list and changes nothing. A table whose probe compiles is
    // accepted at once; otherwise the table is missing, lacks columns that can be added, or makes
    // the file unusable, which ends the look. check calls this before the write lock, under it,
    // and after its changes.
    Plan inspect (sqlite3* db)
    {
        Plan plan;

        for (auto& libraryTable : getLibraryTables())
        {
            juce::String probeError;

            {
                Statement probe (db, libraryTable.probe);

                if (probe.ok())
                    continue;

                // Copied at once, since the schema lookups that follow on the same connection
                // would replace the message.
                probeError = sqlite3_errmsg (db);
            }

            const juce::String quotedName = juce::String ("\"") + libraryTable.name + "\"";

            int code = SQLITE_OK;
            const auto type = findSchemaObject (db, libraryTable.name, code);

            if (code != SQLITE_OK)
            {
                plan.fail (code, describeError ("The tables of the file cannot be read", code));
                return plan;
            }

            if (type.isEmpty())
            {
                plan.tablesToCreate.add (libraryTable.name);
                continue;
            }

            juce::StringArray names;

            // A view may bear the name of a library table. It cannot be altered like one, so the
            // file is refused.
            if (type != "table")
            {
                plan.fail (SQLITE_ERROR, "The file holds a " + type + " named " + quotedName
                                           + " where the library keeps a table: it belongs to another program.");
                return plan;
            }

            if (! readColumnNames (db, libraryTable.name, names, code))
            {
                plan.fail (code, describeError ("The columns of the table " + quotedName + " cannot be read", code));
                return plan;
            }

            int missing = 0;

            for (auto& column : libraryTable.columns)
            {
                // The true asks for a comparison that ignores case, as SQLite does with column
                // names.
                if (names.contains (column.name, true))
                    continue;

                if (column.isKey)
                {
                    // Without its key column the table is not one of ours.
                    plan.fail (SQLITE_ERROR, "The table " + quotedName + " has no column \"" + column.name
                                               + "\": it belongs to another program.");
                    return plan;
                }

                plan.columnsToAdd.push_back ({ libraryTable.name, column.name, column.definition,
                                               column.uniqueIndex != nullptr ? column.uniqueIndex : "" });
                ++missing;
            }

            if (missing == 0)
            {
                // Every column is there and still the probe does not compile.
                plan.fail (SQLITE_ERROR, "The table " + quotedName + " cannot be read (" + probeError + ").");
                return plan;
            }
        }

        // Reached when no table made the file unusable. In a new file the index is missing along
        // with the tables, so both end up in the plan.
        int code = SQLITE_OK;
        const auto indexType = findSchemaObject (db, tagIndexName, code);

        if (code != SQLITE_OK)
            plan.fail (code, describeError ("The tables of the file cannot be read", code));
        else if (indexType.isEmpty())
            plan.tagIndexMissing = true;

        return plan;
    }

    // Passes no callback and no message pointer: rows are dropped, and the result code is all that
    // a caller learns.
    int execText (sqlite3* db, const juce::String& text)
    {
        return sqlite3_exec (db, text.toRawUTF8(), nullptr, nullptr, nullptr);
    }

    /** Inserts one tag row per name; false (with the code) at the first failure. */
    bool insertTagNames (sqlite3_stmt* insert, const juce::StringArray& names, int column, int sort, int& resultCode)
    {
        for (auto& name : names)
        {
            // The statement is reset before binding, which SQLite requires, and again after the
            // step, so that no finished insert stays open when the transaction ends.
            sqlite3_reset (insert);
            sqlite3_bind_text (insert, 1, name.toRawUTF8(), (int) name.getNumBytesAsUTF8(), SQLITE_TRANSIENT);
            sqlite3_bind_int (insert, 2, column);
            sqlite3_bind_int (insert, 3, sort);

            resultCode = sqlite3_step (insert);
            sqlite3_reset (insert);

            if (resultCode != SQLITE_DONE)
                return false;
        }

        // The last step left SQLITE_DONE here, which callers would take for an error code. An
        // empty list also ends with SQLITE_OK.
        resultCode = SQLITE_OK;
        return true;
    }

    /** Adds the default tags to a new tags table. */
    bool seedTags (sqlite3* db, const LibrarySchema::TagSeed& seed, LibrarySchema::Result& result)
    {
        // Runs inside check's write transaction, so a failure halfway leaves no partial set of
        // tags. The failing code goes into result.resultCode, where check picks it up.
        Statement insert (db, insertTagText);

        if (! insert.ok())
        {
            result.resultCode = insert.result;
            return false;
        }

        // Goes from the last cell to the first. With 2 columns and 3 rows the order is (1,2),
        // (1,1), (1,0), (0,2), (0,1), (0,0), so the first cell gets the highest ids. The row
        // number becomes the sort value.
        for (int column = seed.columns; --column >= 0;)
        {
            for (int row = seed.rows; --row >= 0;)
            {
                const auto text = seed.getTextForCell (column, row);

                if (text.isEmpty())
                {
                    // Not an error: the cell is reported in the result and seeding goes on.
                    result.cellsWithoutName.add ({ column, row });
                    continue;
                }

                if (! insertTagNames (insert.handle, LibrarySchema::splitTagNames (text), column, row, result.resultCode))
                    return false;
            }
        }

        return true;
    }

    // Builds the refusal that check returns; like Plan::fail it replaces SQLITE_OK, so a refusal
    // carries an error code.
    LibrarySchema::Result unusable (int code, const juce::String& problem)
    {
        LibrarySchema::Result result;
        result.usable = false;
        result.resultCode = code != SQLITE_OK ? code : SQLITE_ERROR;
        result.problem = problem;
        return result;
    }

    const char* const cannotChange = "The library's tables cannot be made in the file; it is left as it is";

    // Turns the bytes of a text file into a string. The first bytes choose the encoding: ff fe is
    // UTF-16 little-endian, fe ff is UTF-16 big-endian, and anything else is handled as UTF-8,
    // with its ef bb bf mark removed if present.
    juce::String decodeText (const juce::MemoryBlock& data)
    {
        auto* bytes = static_cast<const juce::uint8*> (data.getData());
        const auto size = data.getSize();

        // The size is tested first, so an empty or one-byte file is not read past its end.
        const bool littleEndian = size >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe;
        const bool bigEndian    = size >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff;

        if (littleEndian || bigEndian)
        {
            std::vector<juce::juce_wchar> chars;
            // Cannot underflow, as a mark of two bytes was found. An odd last byte is dropped: 7
            // bytes give (7 - 2) / 2 = 2 units.
            const size_t numUnits = (size - 2) / 2;
            chars.reserve (numUnits + 1);

            auto unitAt = [&] (size_t i) -> juce::uint32
            {
                auto* p = bytes + 2 + 2 * i;
                return littleEndian ? (juce::uint32) (p[0] | (p[1] << 8))
                                    : (juce::uint32) ((p[0] << 8) | p[1]);
            };

            for (size_t i = 0; i < numUnits; ++i)
            {
                auto unit = unitAt (i);

                if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < numUnits
                     && unitAt (i + 1) >= 0xdc00 && unitAt (i + 1) < 0xe000)
                {
                    // Joins a surrogate pair. For d83d de00 the halves are 3d and 200; (3d << 10)
                    // | 200 is f600, and adding 10000 gives 1f600, all in hex. The extra ++i steps
                    // over the second half.
                    unit = 0x10000 + (((unit - 0xd800) << 10) | (unitAt (i + 1) - 0xdc00));
                    ++i;
                }
                else if (unit >= 0xd800 && unit < 0xe000)
                {
                    // A half without its partner is no character, so the replacement character
                    // takes its place.
                    unit = 0xfffd;
                }

                // Text ends at the first zero unit, since the string built below is
                // zero-terminated.
                if (unit == 0)
                    break;

                chars.push_back ((juce::juce_wchar) unit);
            }

            chars.push_back (0);
            return juce::String (juce::CharPointer_UTF32 (chars.data()));
        }

        auto* text = static_cast<const char*> (data.getData());
        int numBytes = (int) size;

        if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        {
            text += 3;
            numBytes -= 3;
        }

        return SQLiteConnection::textFromUTF8 (text, numBytes);
    }
}

//==============================================================================
const juce::StringArray& LibrarySchema::getTableNames()
{
    // The same names as in getLibraryTables, spelled the same; the lookups below compare exactly,
    // so a name that differs even in case gets an empty statement.
    static const juce::StringArray names { "data", "tags", "tags_files", "paths" };
    return names;
}

juce::String LibrarySchema::getCreateStatement (const juce::String& table)
{
    for (auto& libraryTable : getLibraryTables())
        if (table == libraryTable.name)
            return libraryTable.create;

    return {};
}

juce::String LibrarySchema::getProbeStatement (const juce::String& table)
{
    for (auto& libraryTable : getLibraryTables())
        if (table == libraryTable.name)
            return libraryTable.probe;

    return {};
}

//==============================================================================
LibrarySchema::TagSeed LibrarySchema::TagSeed::fromDefaultFile (int columns, int rows)
{
    return fromFile (getDefaultTagFile(), columns, rows);
}

LibrarySchema::TagSeed LibrarySchema::TagSeed::fromFile (const juce::File& file, int columns, int rows)
{
    TagSeed seed;
    // A missing or unreadable file gives no lines. Seeding then still succeeds and reports each
    // cell as one without a name.
    seed.lines = readLines (file);
    seed.columns = columns;
    seed.rows = rows;
    return seed;
}

juce::String LibrarySchema::TagSeed::getTextForCell (int column, int row) const
{
    // Lines run down one column after the other: with 10 rows, column 2 and row 3 give 10 * 2 + 3
    // = 23, the 24th line. The product is made in 64 bits so that it cannot overflow, and a file
    // that is too short gives empty texts.
    const auto index = (juce::int64) rows * column + row;

    if (index >= 0 && index < lines.size())
        return lines[(int) index];

    return {};
}

//==============================================================================
LibrarySchema::Result LibrarySchema::check (const juce::File& databaseFile, const TagSeed& seed)
{
    // The look at the file's first bytes takes no lock: another instance creating this file
    // at this moment may not have written its header yet, so a refusal is looked at again a
    // few times before it stands.
    for (int attempt = 0; ! SQLLiteDB::isAcceptableDatabaseFile (databaseFile); ++attempt)
    {
        // Attempts 0 to 4 each wait 20 ms and attempt 5 gives up, so a refusal stands after six
        // looks and about 100 ms. A refusal for a path without a file stands at once.
        if (attempt == 5 || ! databaseFile.existsAsFile())
            return unusable (SQLITE_NOTADB, SQLLiteDB::describeUnacceptableFile (databaseFile));

        juce::Thread::sleep (20);
    }

    SQLiteConnection connection (databaseFile.getFullPathName());

    if (! connection.isOpen())
        return unusable (connection.getOpenResult(),
                         describeError ("\"" + databaseFile.getFullPathName() + "\" cannot be opened as a database",
                                        connection.getOpenResult()));

    auto* db = connection.get();

    // First only look: a complete library is not written to at all. The look is one read
    // transaction, so that it sees one state of a file another instance may be creating at
    // this moment (a probe that fails and a table that exists a moment later is no state).
    // BEGIN alone takes no lock until a statement reads, and preparing the first probe reads
    // the schema before that: one read of the schema here holds the file still for the look.
    const bool inReadTransaction = execText (db, "BEGIN") == SQLITE_OK;

    if (inReadTransaction)
        execText (db, "SELECT count(*) FROM sqlite_master");

    auto plan = inspect (db);

    // SQLite transactions do not nest, so the read transaction has to end before beginWrite.
    if (inReadTransaction)
        execText (db, "COMMIT");

    if (! plan.usable)
        return unusable (plan.resultCode, plan.problem);

    // The answer for the ways out that store nothing and yet leave a library that can be used.
    Result unchanged;
    unchanged.usable = true;

    if (! plan.needsChanges())
        return unchanged;

    // A file that lacks only the index stays usable when it cannot be written to (a
    // read-only file, a lock that does not go away); searches are then only slower.
    auto onlyIndexMissing = [] (const Plan& p)  { return p.tablesToCreate.isEmpty() && p.columnsToAdd.empty(); };

    // From here to the commit or rollback no other instance can write to the file.
    if (! connection.beginWrite())
        return onlyIndexMissing (plan) ? unchanged
                                       : unusable (connection.getResultCode(), describeError (cannotChange, connection.getResultCode()));

    // Another instance may have changed the file since the first look.
    plan = inspect (db);

    // Gives up the write transaction. It captures plan by reference and so judges the second look.
    // The usable test matters, because a plan that failed early has empty lists and would
    // otherwise pass for one that lacks just the index.
    auto abandon = [&] (int code)
    {
        connection.rollback();
        if (onlyIndexMissing (plan) && plan.usable)
            return unchanged;

        return unusable (code, plan.problem.isNotEmpty() ? plan.problem : describeError (cannotChange, code));
    };

    if (! plan.usable)
        return abandon (plan.resultCode);

    // Another instance finished the work between the two looks; the rollback releases the write
    // lock.
    if (! plan.needsChanges())
    {
        connection.rollback();
        return unchanged;
    }

    Result result;

    // Tables come before columns and the index, because the index needs tags_files and both of its
    // columns, which in a new or partial file exist only after these loops.
    for (auto& table : plan.tablesToCreate)
    {
        const int code = execText (db, getCreateStatement (table));

        if (code != SQLITE_OK)
            return abandon (code);

        result.createdTables.add (table);
    }

    for (auto& column : plan.columnsToAdd)
    {
        // Rows that exist already read the default of the new column, so old files count as not
        // deleted and get the rating -1; without a default they read NULL.
        int code = execText (db, "ALTER TABLE " + column.table + " ADD COLUMN " + column.name + " " + column.definition);

        // Works on a table with rows too: the new column is NULL in them, and SQLite treats NULLs
        // as different from each other in a unique index.
        if (code == SQLITE_OK && column.uniqueIndex.isNotEmpty())
            code = execText (db, column.uniqueIndex);

        if (code != SQLITE_OK)
            return abandon (code);

        result.addedColumns.add (column.table + "." + column.name);
    }

    if (plan.tagIndexMissing)
    {
        const int code = execText (db, tagIndexCreate);

        if (code != SQLITE_OK)
            return abandon (code);
    }

    // A tags table that was there before is not seeded, even if it is empty, so tags that a user
    // removed do not come back.
    if (result.createdTables.contains ("tags"))
    {
        result.tagsTableCreated = true;

        if (! seedTags (db, seed, result))
            return abandon (result.resultCode);
    }

    // The changes are measured by the same rules before they are committed. If the file still
    // lacks something, it is rolled back rather than reported as complete.
    const auto after = inspect (db);

    if (! after.usable || after.needsChanges())
        return abandon (after.usable ? SQLITE_ERROR : after.resultCode);

    if (! connection.commit())
        return onlyIndexMissing (plan) ? unchanged
                                       : unusable (connection.getResultCode(), describeError (cannotChange, connection.getResultCode()));

    result.usable = true;
    result.changed = true;
    result.resultCode = SQLITE_OK;
    return result;
}

//==============================================================================
juce::File LibrarySchema::getDefaultDatabaseFile()
{
    // The folder is created if needed, the file is not; the returned path may name a file that
    // does not exist yet.
    auto folder = getUserDataFolder().getChildFile ("Kestrelo");
    folder.createDirectory();
    return folder.getChildFile ("default.db");
}

juce::File LibrarySchema::getDefaultTagFile()
{
    return getCommonDataFolder().getChildFile ("Kestrelo").getChildFile ("defaultTags.txt");
}

juce::StringArray LibrarySchema::readLines (const juce::File& file)
{
    juce::StringArray lines;
    juce::MemoryBlock data;

    // Blank lines stay in the list as empty entries. getTextForCell depends on that, since a
    // line's position decides its cell.
    if (file.existsAsFile() && file.loadFileAsData (data))
        lines.addLines (decodeText (data));

    return lines;
}

juce::StringArray LibrarySchema::splitTagNames (const juce::String& text)
{
    juce::StringArray names;

    if (text.isEmpty())
        return names;

    // Each part is put at the front, so the names come out last to first: "a; b;;c" gives c,
    // unnamed, b, a. A separator at the end also yields an "unnamed", whereas an empty text yields
    // no names at all.
    for (int start = 0;;)
    {
        const int separator = text.indexOfChar (start, ';');
        const auto segment = (separator < 0 ? text.substring (start) : text.substring (start, separator)).trim();

        names.insert (0, segment.isEmpty() ? juce::String ("unnamed") : segment);

        if (separator < 0)
            break;

        start = separator + 1;
    }

    return names;
}

// All names from the text get the same column and sort.
bool LibrarySchema::addTags (SQLLiteDB& database, const juce::String& text, int column, int sort)
{
    juce::Array<NewTag> tags;

    for (auto& name : splitTagNames (text))
        tags.add ({ name, column, sort });

    return addTags (database, tags);
}

bool LibrarySchema::addTags (SQLLiteDB& database, const juce::Array<NewTag>& tags)
{
    // Nothing to store counts as success, and no batch is started.
    if (tags.isEmpty())
        return true;

    SQLBatchStatement batch (insertTagText, &database);
    bool allStored = true;

    // addRow stands first so that it runs even after an earlier row failed; the other way round,
    // && would skip the remaining rows.
    for (auto& tag : tags)
        allStored = batch.addRow ({ tag.name, tag.column, tag.sort }) && allStored;

    // commit is likewise called whatever the rows answered, and one failed row makes the whole
    // answer false.
    return batch.commit() && allStored;
}

// Pairs names with cells in display order. cells is taken by value, so sorting leaves the caller's
// array as it was. Without cells no tags come back, and cells beyond the number of names stay
// unused.
juce::Array<LibrarySchema::NewTag> LibrarySchema::fillCells (const juce::StringArray& names, juce::Array<TagCell> cells)
{
    juce::Array<NewTag> tags;

    if (cells.isEmpty())
        return tags;

    // As the grid shows them: column by column, each from its top (the highest sort) down.
    std::sort (cells.begin(), cells.end(), [] (const TagCell& a, const TagCell& b)
    {
        // Cells written as (column, sort) come out as (0,7), (0,2), (1,5) from (1,5), (0,2),
        // (0,7).
        return a.column != b.column ? a.column < b.column : a.sort > b.sort;
    });

    for (int i = 0; i < names.size(); ++i)
    {
        const auto& last = cells.getReference (cells.size() - 1);
        // Names beyond the cells continue below the last one. With three cells ending in (1,5),
        // the fourth name has i = 3 and gets sort 5 - (3 - 3 + 1) = 4, the fifth gets 3, and so
        // on, below zero if need be.
        const auto cell = i < cells.size() ? cells.getReference (i)
                                           : TagCell { last.column, last.sort - (i - cells.size() + 1) };
        tags.add ({ names[i], cell.column, cell.sort });
    }

    return tags;
}
