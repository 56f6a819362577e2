/*
 * Stores changes to the tag library's tables through SQLite and gathers the files that are to be
 * added. FileCollector turns files and folders into CollectedFile entries, which addFiles then
 * writes; the rating and tag edits take ids of existing rows. The writers, cleanupOrphans aside,
 * hand a lambda to inWriteTransaction, which opens its own connection on the database's path,
 * begins, runs the lambda and commits or rolls back by its answer. A lambda therefore reports
 * failure by returning false and leaves COMMIT and ROLLBACK to the helper. readTags and
 * cleanupOrphans go through the SQLLiteDB object itself.
 */
#include "LibraryEdits.h"
#include "SQLLiteDB.h"
#include "SQLiteConnection.h"
#include <filesystem>
#include <sstream>
#include <locale>
#include <iomanip>

namespace
{
    /** A prepared statement, finalized by its destructor. */
    class Statement
    {
    public:
        // With a null db nothing is prepared and resultCode keeps SQLITE_MISUSE, so isReady
        // answers false.
        Statement (sqlite3* db, const juce::String& text)
        {
            if (db != nullptr)
                resultCode = sqlite3_prepare_v2 (db, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), &statement, nullptr);
        }

        ~Statement()                                     { sqlite3_finalize (statement); }

        // Both tests are needed: for an empty text SQLite answers SQLITE_OK but leaves the
        // statement null.
        bool isReady() const noexcept                    { return statement != nullptr && resultCode == SQLITE_OK; }

        void bind (int index, int value)                 { sqlite3_bind_int (statement, index, value); }

        void bind (int index, const juce::String& text)
        {
            // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary string
            // may be passed.
            sqlite3_bind_text (statement, index, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), SQLITE_TRANSIENT);
        }

        /** Binds a text that stays unchanged until the statement is reset. */
        void bindStatic (int index, const juce::String& text)
        {
            // No copy is made: SQLite keeps a pointer into the string's buffer, so the string must
            // outlive the step. In addFiles the texts belong to the files array, which stays
            // untouched during the call.
            sqlite3_bind_text (statement, index, text.toRawUTF8(), -1, SQLITE_STATIC);
        }

        /** Steps once; answers the result code. */
        int step()                                       { return sqlite3_step (statement); }

        // Needed between two rows, since SQLite refuses new bindings on a statement that is still
        // being stepped. Old bindings stay in place until they are overwritten.
        void reset()                                     { sqlite3_reset (statement); }

        sqlite3_stmt* get() const noexcept               { return statement; }

    private:
        sqlite3_stmt* statement = nullptr;
        int resultCode = SQLITE_MISUSE;
    };

    /** True for the results of a step that did its work. (Assignments that exist already are
        skipped by INSERT OR IGNORE and count as done.) */
    bool stepDone (int code)
    {
        return code == SQLITE_DONE || code == SQLITE_ROW;
    }

    /** Runs body inside one write transaction on a connection of its own; commits when body
        answers true, rolls back otherwise. */
    /** A connection of its own for one write transaction: read-write, creating, with the
        library's busy timeout; used by this thread alone, so SQLite's own mutexes are left
        out. */
    struct WriteConnection
    {
        explicit WriteConnection (const juce::String& path)
        {
            // An empty path is turned away here because SQLite would open a temporary database for
            // it, and the writes would be lost on closing.
            if (path.isNotEmpty()
                 && sqlite3_open_v2 (path.toRawUTF8(), &handle, SQLiteConnection::openFlags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            {
                // SQLite usually hands out a handle even when opening fails, and it has to be
                // closed all the same. The null then tells inWriteTransaction that there is no
                // connection.
                sqlite3_close (handle);
                handle = nullptr;
            }

            if (handle != nullptr)
                sqlite3_busy_timeout (handle, SQLiteConnection::getBusyTimeout());
        }

        // Closing rolls back a transaction that is still open. sqlite3_close refuses while
        // statements are unfinalized; those of a body are its locals and are gone by now.
        ~WriteConnection()                               { sqlite3_close (handle); }

        sqlite3* handle = nullptr;
    };

    // Answers true when body returned true and the commit went through. Body gets the raw handle
    // and must run its statements on that one, as work on another connection would be outside the
    // transaction.
    template <typename Body>
    bool inWriteTransaction (SQLLiteDB& database, Body&& body)
    {
        WriteConnection connection (database.getFilePath());

        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here,
        // before any work, and no other writer can slip in between a lookup and the insert that
        // depends on it.
        if (connection.handle == nullptr
             || sqlite3_exec (connection.handle, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;

        if (! body (connection.handle))
        {
            // After some errors, a full disk for one, SQLite has rolled back by itself and is in
            // autocommit mode again; a ROLLBACK would then just fail.
            if (sqlite3_get_autocommit (connection.handle) == 0)
                sqlite3_exec (connection.handle, "ROLLBACK", nullptr, nullptr, nullptr);

            return false;
        }

        int resultCode = SQLITE_OK;
        return SQLiteConnection::commitHandle (connection.handle, resultCode);
    }

    // Runs one statement once per id. The text must have a single parameter, which takes the id;
    // the callers write their other value into the text as a number. An id without a row changes
    // nothing and still counts as done, and an empty list commits an empty transaction and answers
    // true.
    bool runForEachId (SQLLiteDB& database, const juce::String& text, const juce::Array<int>& ids)
    {
        return inWriteTransaction (database, [&] (sqlite3* db)
        {
            Statement statement (db, text);

            if (! statement.isReady())
                return false;

            for (int i = ids.size(); --i >= 0;)
            {
                statement.bind (1, ids.getUnchecked (i));

                if (! stepDone (statement.step()))
                    return false;

                statement.reset();
            }

            return true;
        });
    }
}

//==============================================================================
LibraryEdits::FileCollector::FileCollector (FormatNamer namer)
    : formatNamer (std::move (namer))
{
}

// May be called several times: the visited folders and collected paths are kept between calls, so
// overlapping selections add nothing twice. A path that does not exist goes to addFile and is
// dropped there.
void LibraryEdits::FileCollector::collect (const juce::File& fileOrFolder)
{
    if (fileOrFolder.getFullPathName().isEmpty())
        return;

    if (fileOrFolder.isDirectory())
        walk (fileOrFolder);
    else
        addFile (fileOrFolder);
}

void LibraryEdits::FileCollector::walk (const juce::File& folder)
{
    // The folder is marked before its entries are read, so a link that leads back to it ends here
    // instead of recursing without end.
    if (! visitedFolders.insert (canonicalPath (folder)).second)
        return;

    ++numFolders;

    // The iterator itself does not recurse. The descent is made by calling walk, so that each
    // subfolder passes the visited check first.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                              juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();

        if (entry.isDirectory())
            walk (file);
        else
            addFile (file);
    }
}

void LibraryEdits::FileCollector::addFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    // An empty type drops the file, so without a namer nothing is collected.
    auto type = formatNamer != nullptr ? formatNamer (file) : juce::String();

    if (type.isEmpty())
        return;

    auto path = file.getFullPathName();

    // Checked after the type, so the set holds the paths of accepted files alone. Its key is the
    // same full path that addFiles stores in the path column.
    if (! collectedPaths.insert (path.toStdString()).second)
        return;

    files.add (new CollectedFile { file.getFileName(), type, path });
}

//==============================================================================
bool LibraryEdits::addFiles (SQLLiteDB& database, const juce::OwnedArray<CollectedFile>& files,
                             const juce::Array<int>& tagIds, juce::Array<AddedFile>& added)
{
    // Filled apart from added, so that a failure halfway leaves the caller's array untouched.
    juce::Array<AddedFile> result;
    result.ensureStorageAllocated (files.size());

    const bool stored = inWriteTransaction (database, [&] (sqlite3* db)
    {
        // A large batch keeps its pages in memory until the commit (the cache of this
        // connection only; 64 MB at most).
        if (files.size() > 1000)
            sqlite3_exec (db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);

        // A new path is inserted at once; only a path that has a row already is looked up
        // (and undeleted). All tags of one file go in with one statement.
        Statement insert (db, "INSERT OR IGNORE INTO data (name,path,type,quality) VALUES (?,?,?,?);");
        Statement find (db, "SELECT id,quality,type FROM data WHERE path=?;");
        Statement undelete (db, "UPDATE data SET deleted=0 where id=?;");
        Statement tagsOfFile (db, "SELECT tag FROM tags_files WHERE file=? ORDER BY tag;");

        // Each tag takes one parameter of the statement and SQLite limits their number, so longer
        // tag lists are stored one pair at a time.
        const bool oneStatementForTags = tagIds.size() <= 400;
        juce::String assignText ("INSERT OR IGNORE INTO tags_files (file,tag) VALUES ");

        if (oneStatementForTags)
        {
            juce::StringArray rows;

            // ?1 is the file and is shared by the rows. Tags {5, 8} give "(?1,?2),(?1,?3)", and
            // the binding loop below puts 8 into ?2 and 5 into ?3.
            for (int t = 0; t < tagIds.size(); ++t)
                rows.add ("(?1,?" + juce::String (t + 2) + ")");

            assignText << rows.joinIntoString (",");
        }
        else
        {
            assignText << "(?1,?2)";
        }

        // Without tags the insert text would end after VALUES and not compile. "SELECT 1" keeps
        // the readiness test simple; it is not stepped, as the tag step is skipped for an empty
        // list.
        Statement assign (db, tagIds.isEmpty() ? juce::String ("SELECT 1") : assignText);

        if (! (find.isReady() && undelete.isReady() && insert.isReady() && assign.isReady() && tagsOfFile.isReady()))
            return false;

        for (int i = files.size(); --i >= 0;)
        {
            auto& file = *files.getUnchecked (i);
            AddedFile entry;

            // The fourth parameter is left unbound and so stays NULL, which overrides the column's
            // default of -1.
            insert.bindStatic (1, file.name);
            insert.bindStatic (2, file.path);
            insert.bindStatic (3, file.type);

            if (insert.step() != SQLITE_DONE)
                return false;

            insert.reset();

            // A count of 0 means that OR IGNORE skipped the row because the path exists. This has
            // to be read before another statement changes the count.
            if (sqlite3_changes (db) == 1)
            {
                // Taken before the tags are assigned, because an insert into tags_files would
                // replace the last row id.
                entry.id = (int) sqlite3_last_insert_rowid (db);
                entry.type = file.type;
            }
            else
            {
                find.bindStatic (1, file.path);

                if (find.step() != SQLITE_ROW)
                    return false;

                entry.id = sqlite3_column_int (find.get(), 0);
                // A NULL rating reads as 0.0 here.
                entry.quality = sqlite3_column_double (find.get(), 1);
                entry.type = SQLiteConnection::columnText (find.get(), 2);
                entry.wasKnown = true;
                find.reset();

                undelete.bind (1, entry.id);

                if (! stepDone (undelete.step()))
                    return false;

                undelete.reset();
            }

            if (! tagIds.isEmpty())
            {
                if (oneStatementForTags)
                {
                    // The tags in the order last to first, as one row each.
                    assign.bind (1, entry.id);

                    for (int t = 0; t < tagIds.size(); ++t)
                        assign.bind (t + 2, tagIds.getUnchecked (tagIds.size() - 1 - t));

                    if (! stepDone (assign.step()))
                        return false;

                    assign.reset();
                }
                else
                {
                    for (int t = tagIds.size(); --t >= 0;)
                    {
                        assign.bind (1, entry.id);
                        assign.bind (2, tagIds.getUnchecked (t));

                        if (! stepDone (assign.step()))
                            return false;

                        assign.reset();
                    }
                }
            }

            // A file that was in the library already may carry more tags than it was given.
            if (entry.wasKnown)
            {
                // Read after the assignment above, so the list includes the tags just given. The
                // loop must end with SQLITE_DONE; any other code means that the list may be
                // incomplete.
                tagsOfFile.bind (1, entry.id);
                int rc;

                while ((rc = tagsOfFile.step()) == SQLITE_ROW)
                    entry.tags.add (sqlite3_column_int (tagsOfFile.get(), 0));

                if (rc != SQLITE_DONE)
                    return false;

                tagsOfFile.reset();
            }

            result.add (entry);
        }

        return true;
    });

    if (stored)
        added.addArray (result);

    return stored;
}

int LibraryEdits::importFile (SQLLiteDB& database, const juce::String& name, const juce::String& type,
                              const juce::String& path, const juce::Array<int>& tagIds)
{
    // Set inside the lambda through the capture. The database object's lock is held until the
    // function returns.
    int id = -1;
    const juce::ScopedLock sl (database.getLock());

    const bool stored = inWriteTransaction (database, [&] (sqlite3* db)
    {
        Statement find (db, "SELECT id,deleted FROM data WHERE path=?");

        if (! find.isReady())
            return false;

        find.bind (1, path);
        int deleted = 0;

        if (find.step() == SQLITE_ROW)
        {
            id = sqlite3_column_int (find.get(), 0);
            deleted = sqlite3_column_int (find.get(), 1);
        }
        else
        {
            id = -1;
        }

        // Row ids count as valid from 1, so -1 from the lookup leads to an insert. The rating is
        // not named in it and takes the table's default.
        if (id < 1)
        {
            Statement insert (db, "INSERT INTO data (name,path,type,date) VALUES (?,?,?, current_timestamp)");

            if (! insert.isReady())
                return false;

            insert.bind (1, name);
            insert.bind (2, path);
            insert.bind (3, type);

            if (insert.step() != SQLITE_DONE)
                return false;

            id = (int) sqlite3_last_insert_rowid (db);
        }
        else if (deleted > 0)
        {
            Statement unassign (db, "DELETE FROM tags_files WHERE file=?");
            Statement undelete (db, "UPDATE data SET deleted=0 , type=? , name=? WHERE id=?;");

            if (! (unassign.isReady() && undelete.isReady()))
                return false;

            unassign.bind (1, id);
            undelete.bind (1, type);
            undelete.bind (2, name);
            undelete.bind (3, id);

            if (unassign.step() != SQLITE_DONE || undelete.step() != SQLITE_DONE)
                return false;
        }

        if (! tagIds.isEmpty())
        {
            Statement assign (db, "INSERT OR IGNORE INTO tags_files (file,tag) values (?,?)");

            if (! assign.isReady())
                return false;

            assign.bind (1, id);
            // One tag is used even if the list holds more.
            assign.bind (2, tagIds.getFirst());

            if (! stepDone (assign.step()))
                return false;
        }

        return true;
    });

    // id alone does not tell success: if the row was inserted as 42 and the tag then failed, id is
    // still 42 although the row was rolled back.
    return stored ? id : -1;
}

bool LibraryEdits::setQuality (SQLLiteDB& database, const juce::Array<int>& fileIds, double quality)
{
    // The rating goes into the text, giving for 3.5 "UPDATE data SET quality=3.5 WHERE id=?",
    // which leaves the id as the one parameter that runForEachId binds.
    return runForEachId (database, "UPDATE data SET quality=" + formatQuality (quality) + " WHERE id=?", fileIds);
}

bool LibraryEdits::assignTag (SQLLiteDB& database, const juce::Array<int>& fileIds, int tagId)
{
    return runForEachId (database, "INSERT OR IGNORE INTO tags_files (file,tag) VALUES (?," + juce::String (tagId) + ")", fileIds);
}

bool LibraryEdits::unassignTag (SQLLiteDB& database, const juce::Array<int>& fileIds, int tagId)
{
    return runForEachId (database, "DELETE FROM tags_files WHERE tag=" + juce::String (tagId) + " AND file=?", fileIds);
}

// Steps once per pair, so 3 files and 2 tags make 6 steps; pairs that exist already are skipped.
// One failing pair undoes them all.
bool LibraryEdits::assignTags (SQLLiteDB& database, const juce::Array<int>& fileIds, const juce::Array<int>& tagIds)
{
    return inWriteTransaction (database, [&] (sqlite3* db)
    {
        Statement assign (db, "INSERT OR IGNORE INTO tags_files (file,tag) VALUES (?,?);");

        if (! assign.isReady())
            return false;

        for (int f = fileIds.size(); --f >= 0;)
        {
            for (int t = tagIds.size(); --t >= 0;)
            {
                assign.bind (1, fileIds.getUnchecked (f));
                assign.bind (2, tagIds.getUnchecked (t));

                if (! stepDone (assign.step()))
                    return false;

                assign.reset();
            }
        }

        return true;
    });
}

bool LibraryEdits::setPath (SQLLiteDB& database, int fileId, const juce::String& path)
{
    return inWriteTransaction (database, [&] (sqlite3* db)
    {
        Statement update (db, "UPDATE data SET path=? WHERE id=?");

        if (! update.isReady())
            return false;

        update.bind (1, path);
        update.bind (2, fileId);
        // An unknown id updates no row and still ends with SQLITE_DONE, so the change count is
        // what turns it into a failure.
        return update.step() == SQLITE_DONE && sqlite3_changes (db) == 1;
    });
}

bool LibraryEdits::cleanupOrphans (SQLLiteDB& database)
{
    return database.query ("DELETE FROM tags_files WHERE tag NOT IN (SELECT id FROM tags) OR file NOT IN (SELECT id FROM data)");
}

bool LibraryEdits::readTags (SQLLiteDB& database, juce::Array<TagRow>& rows)
{
    rows.clear();

    if (! database.query ("SELECT col,name,id,sort FROM tags WHERE deleted = 0 ORDER BY sort")
         || database.getNumResults() < 1)
        return false;

    // The query sorts upwards and the loop runs backwards, which puts the highest sort first.
    for (int i = database.getNumRows (0); --i >= 0;)
    {
        TagRow row;
        row.col = database.getText (0, i, 0).getIntValue();
        row.name = database.getText (0, i, 1);
        row.id = database.getText (0, i, 2).getIntValue();
        row.sort = database.getText (0, i, 3).getIntValue();
        rows.add (row);
    }

    return true;
}

//==============================================================================
juce::String LibraryEdits::quoteSqlText (const juce::String& text)
{
    return text.replace ("'", "''");
}

juce::String LibraryEdits::formatQuality (double quality)
{
    // The classic locale keeps the decimal point. Under a global locale with a decimal comma, 3.5
    // would become "3,5" and break the SQL text.
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::setprecision (6) << quality;
    return stream.str();
}

std::string LibraryEdits::canonicalPath (const juce::File& file)
{
    std::error_code error;
    // With an error_code the call reports a missing path or a denied folder instead of throwing,
    // and the plain full path then serves as the key.
    auto canonical = std::filesystem::canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);

    if (error)
        return file.getFullPathName().toStdString();

    return canonical.string();
}
