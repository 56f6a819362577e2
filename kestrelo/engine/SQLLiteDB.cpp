/*
 * Runs SQL text on one library file and keeps track of which file that is. query hands a whole
 * script to QueryThread::run on the caller's own thread, which leaves rows, result code and insert
 * id in the database object for getRow and getText. readRows serves repeated reads from a second
 * connection that it keeps together with its last statement, while queryInt and probe each use a
 * connection of their own. setFile changes the file: it checks the candidate, asks the clients,
 * swaps the path and then tells them. dbLock guards the query connection, readLock the kept read
 * connection, fileLock the path and the last refusal reason.
 */
#include "SQLLiteDB.h"
#include "SearchQuery.h"

//==============================================================================
QueryThread::QueryThread (SQLLiteDB* owner)
    : juce::Thread ("sqllitedbquerythread"),
      database (owner)
{
}

QueryThread::~QueryThread() = default;

// Runs every statement of sqlText in order on a fresh connection and closes it again. It is called
// as a plain method from query, so the results are complete when it returns. dbLock is taken a
// second time here, which works because a juce::CriticalSection lets the thread that holds it in
// again.
void QueryThread::run()
{
    auto& db = *database;
    const juce::ScopedLock sl (db.dbLock);

    // A connection left by open is dropped first, so the script starts with no transaction and a
    // last insert row id of 0.
    db.closeConnection();
    SQLiteConnection::openHandle (db.getFilePath(), db.connection);

    db.resultTable.clear();
    db.lastQuerySucceeded = true;

    // The statements are compiled one after the other from the UTF-8 text; each prepare
    // hands back where the next statement starts.
    const juce::String text (sqlText);
    const char* remaining = text.toRawUTF8();
    const char* const end = remaining + text.getNumBytesAsUTF8();

    // The row id of the last row that a statement of this run inserted and that stayed: a
    // statement that fails (also when only its commit fails) is rolled back, so its row id
    // names no row.
    sqlite3_int64 insertedRowId = 0;

    while (remaining < end)
    {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;

        // A failed open shows up here as SQLITE_CANTOPEN on the first statement, and the run then
        // ends like one whose text does not compile.
        db.resultCode = db.connection != nullptr
                            ? sqlite3_prepare_v2 (db.connection, remaining, (int) (end - remaining), &statement, &tail)
                            : SQLITE_CANTOPEN;

        // A statement that does not compile ends the run and adds no entry. One that fails while
        // stepping does not: the statements after it still run and may overwrite resultCode, but
        // lastQuerySucceeded stays false.
        if (db.resultCode != SQLITE_OK)
        {
            sqlite3_finalize (statement);
            db.lastQuerySucceeded = false;
            break;
        }

        // Each compiled piece of text gets one entry, also when it yields no rows, so entry
        // numbers follow the statements: "INSERT ...; SELECT ..." gives an empty entry 0 and the
        // selected rows in entry 1. White space or a comment after the last semicolon compiles to
        // a null statement and adds an empty entry too.
        auto* entry = new juce::OwnedArray<juce::StringArray>();

        if (statement != nullptr)
        {
            const int columns = sqlite3_column_count (statement);
            // SQLite keeps the last insert row id through statements that insert nothing, so only
            // a change counts as an insert. If the id goes from 0 to 7 and an UPDATE follows, the
            // UPDATE sees 7 before and after, and insertedRowId stays 7.
            const auto rowIdBefore = sqlite3_last_insert_rowid (db.connection);

            while ((db.resultCode = sqlite3_step (statement)) == SQLITE_ROW)
            {
                auto* row = new juce::StringArray();

                for (int column = 0; column < columns; ++column)
                    row->add (SQLiteConnection::columnText (statement, column));

                entry->add (row);
            }

            if (db.resultCode != SQLITE_DONE)
                db.lastQuerySucceeded = false;
            else if (sqlite3_last_insert_rowid (db.connection) != rowIdBefore)
                insertedRowId = sqlite3_last_insert_rowid (db.connection);

            sqlite3_finalize (statement);
        }

        db.resultTable.add (entry);

        // Without progress in the text the loop would compile the same statement for ever.
        if (tail == nullptr || tail <= remaining)
            break;

        remaining = tail;
    }

    sqlText.clear();

    // A transaction that the text began and did not end (or whose COMMIT failed) would be
    // rolled back by the close: nothing of it is stored, and the run says so.
    if (db.connection != nullptr && sqlite3_get_autocommit (db.connection) == 0)
    {
        sqlite3_exec (db.connection, "ROLLBACK", nullptr, nullptr, nullptr);
        db.lastQuerySucceeded = false;
        insertedRowId = 0;

        // An error code that is already there, such as that of a failed COMMIT, is kept because it
        // tells more; only a code that reads as success is replaced.
        if (db.resultCode == SQLITE_OK || db.resultCode == SQLITE_DONE || db.resultCode == SQLITE_ROW)
            db.resultCode = SQLITE_ABORT;
    }

    db.lastInsertRowId = insertedRowId;
    db.closeConnection();
}

//==============================================================================
SQLLiteDBClient::~SQLLiteDBClient() = default;

void SQLLiteDBClient::databaseChanged (SQLLiteDB*) {}

// A client that does not override this accepts every file. One that refuses without giving a
// reason leaves the wording to setFile.
bool SQLLiteDBClient::prepareDatabaseFile (const juce::File&)   { return true; }

juce::String SQLLiteDBClient::getRefusalReason()                { return {}; }

bool SQLLiteDBClient::query (const juce::String& sqlText)
{
    if (auto* db = database.get())
        return db->query (sqlText);

    return false;
}

SQLLiteDB* SQLLiteDBClient::getDatabase() const noexcept
{
    return database.get();
}

//==============================================================================
SQLLiteDB::SQLLiteDB() = default;

SQLLiteDB::SQLLiteDB (const juce::String& path)
    : file (path)
{
}

SQLLiteDB::~SQLLiteDB()
{
    closeConnection();
    closeReadConnection();
    masterReference.clear();
}

void SQLLiteDB::addClient (SQLLiteDBClient* client)
{
    if (client == nullptr)
        return;

    clients.addIfNotAlreadyThere (client);
    client->database = this;
}

bool SQLLiteDB::query (const juce::String& sqlText)
{
    // The lock covers both the handing over of the text and the run, so two threads cannot replace
    // each other's sqlText or read each other's success flag.
    const juce::ScopedLock sl (dbLock);
    queryThread.sqlText = sqlText;
    queryThread.run();
    return lastQuerySucceeded;
}

// Reads the first column of the first row without touching resultTable or resultCode. The answer
// is -1 when the file does not open, the text does not compile or no row comes; a NULL reads as 0.
int SQLLiteDB::queryInt (const juce::String& sqlText)
{
    SQLiteConnection db (getFilePath());

    if (! db.isOpen())
        return -1;

    sqlite3_stmt* statement = nullptr;
    int value = -1;

    if (sqlite3_prepare_v2 (db.get(), sqlText.toRawUTF8(), (int) sqlText.getNumBytesAsUTF8(),
                            &statement, nullptr) == SQLITE_OK
         && statement != nullptr
         && sqlite3_step (statement) == SQLITE_ROW)
        value = sqlite3_column_int (statement, 0);

    sqlite3_finalize (statement);
    return value;
}

// Answers the number of rows handed to onRow, or -1 when the file, the connection or the statement
// is not to be had. onRow runs under readLock while the statement is between two steps, so it must
// not call readRows or closeReadConnection on this database: the lock would let the same thread
// in, and the statement would be reset or finalized under the loop.
int SQLLiteDB::readRows (const juce::String& sqlText, const juce::Array<juce::var>& values,
                         const std::function<void (const juce::StringArray&)>& onRow, int maxRows)
{
    const auto path = getFilePath();
    const juce::ScopedLock sl (readLock);

    if (path.isEmpty())
        return -1;

    // The file must be there: the read never makes one, and a file put in the place of the
    // one the connection was opened on needs a connection of its own.
    const juce::File dbFile (path);
    const auto fileId = dbFile.existsAsFile() ? dbFile.getFileIdentifier() : (juce::uint64) 0;

    if (fileId == 0)
    {
        closeReadConnection();
        return -1;
    }

    if (readConnection != nullptr && (path != readPath || fileId != readFileId))
        closeReadConnection();

    if (readConnection == nullptr)
    {
        // Without SQLITE_OPEN_CREATE a missing file stays missing. SQLITE_OPEN_NOMUTEX leaves out
        // SQLite's own locking of the connection, so it may only be used under readLock.
        if (sqlite3_open_v2 (path.toRawUTF8(), &readConnection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        {
            // SQLite usually hands back a handle even when opening fails, and that handle has to
            // be closed as well.
            closeReadConnection();
            return -1;
        }

        sqlite3_busy_timeout (readConnection, SQLiteConnection::getBusyTimeout());
        readPath = path;
        readFileId = fileId;
    }

    // The statement is kept by its exact text, so calls that differ only in their values skip the
    // compiling.
    if (readStatement == nullptr || readStatementText != sqlText)
    {
        sqlite3_finalize (readStatement);
        readStatement = nullptr;
        readStatementText.clear();

        if (sqlite3_prepare_v2 (readConnection, sqlText.toRawUTF8(), (int) sqlText.getNumBytesAsUTF8(), &readStatement, nullptr) != SQLITE_OK
             || readStatement == nullptr)
        {
            sqlite3_finalize (readStatement);
            readStatement = nullptr;
            return -1;
        }

        readStatementText = sqlText;
    }

    // Bindings survive a reset; without this a parameter that gets no value now would keep the one
    // of the previous call instead of being NULL.
    sqlite3_clear_bindings (readStatement);
    // The statement is compiled already, so this query object has an empty text and serves only to
    // bind the values.
    SearchQuery { {}, values }.bindTo (readStatement);

    int numRows = 0;
    juce::StringArray row;

    // The limit is tested before the step, so with maxRows 1 no second row is looked for, and with
    // 0 the statement is not stepped at all. A negative maxRows means no limit.
    while ((maxRows < 0 || numRows < maxRows) && sqlite3_step (readStatement) == SQLITE_ROW)
    {
        // One array is reused for all rows, so an onRow that keeps a row must copy it, as readRow
        // does.
        row.clearQuick();

        for (int i = 0; i < sqlite3_column_count (readStatement); ++i)
            row.add (SQLiteConnection::columnText (readStatement, i));

        ++numRows;
        onRow (row);
    }

    // Reset at once: an idle connection holds no read lock on the file.
    sqlite3_reset (readStatement);
    return numRows;
}

bool SQLLiteDB::readRow (const juce::String& sqlText, const juce::Array<juce::var>& values, juce::StringArray& row)
{
    return readRows (sqlText, values, [&row] (const juce::StringArray& r) { row = r; }, 1) > 0;
}


void SQLLiteDB::closeReadConnection()
{
    const juce::ScopedLock sl (readLock);
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize (readStatement);
    readStatement = nullptr;
    readStatementText.clear();

    if (readConnection != nullptr)
        sqlite3_close (readConnection);

    readConnection = nullptr;
    readPath.clear();
    readFileId = 0;
}

// Compiles the text without running it, which is enough to learn whether the tables and columns it
// names exist. dbLock is held only to store the result code, not while the file is opened.
bool SQLLiteDB::probe (const juce::String& sqlText)
{
    SQLiteConnection db (getFilePath());
    sqlite3_stmt* statement = nullptr;

    const int result = db.isOpen() ? sqlite3_prepare_v2 (db.get(), sqlText.toRawUTF8(),
                                                         (int) sqlText.getNumBytesAsUTF8(),
                                                         &statement, nullptr)
                                   : db.getOpenResult();
    sqlite3_finalize (statement);

    const juce::ScopedLock sl (dbLock);
    resultCode = result;
    return result == SQLITE_OK;
}

// Opens the query connection for a borrower. It lasts until close, the next open, the next query
// or a successful setFile.
bool SQLLiteDB::open()
{
    const juce::ScopedLock sl (dbLock);
    closeConnection();
    return SQLiteConnection::openHandle (getFilePath(), connection) == SQLITE_OK;
}

bool SQLLiteDB::close()
{
    const juce::ScopedLock sl (dbLock);
    const bool wasOpen = connection != nullptr;
    closeConnection();
    return wasOpen;
}

// Takes no lock itself; apart from the destructor, its callers hold dbLock.
void SQLLiteDB::closeConnection()
{
    if (connection != nullptr)
    {
        // A borrower that left a transaction open loses it here; it never reaches the file.
        sqlite3_close (connection);
        connection = nullptr;
    }
}

//==============================================================================
int SQLLiteDB::getNumRows (int entry) const noexcept
{
    if (auto* rows = resultTable[entry])
        return rows->size();

    return 0;
}

// The row still belongs to resultTable, so the pointer ends with the next query. An entry or row
// out of range gives nullptr, and getText turns that into an empty text.
const juce::StringArray* SQLLiteDB::getRow (int entry, int row) const noexcept
{
    if (auto* rows = resultTable[entry])
        return (*rows)[row];

    return nullptr;
}

juce::String SQLLiteDB::getText (int entry, int row, int column) const
{
    if (auto* values = getRow (entry, row))
        return (*values)[column];

    return {};
}

//==============================================================================
juce::String SQLLiteDB::describeUnacceptableFile (const juce::File& candidate)
{
    const auto path = candidate.getFullPathName();

    if (path.isEmpty())
        return "No database file is given.";

    if (candidate.isDirectory())
        return "\"" + path + "\" is a folder, not a database file.";

    // A file that does not exist yet is acceptable as long as its folder does.
    if (! candidate.existsAsFile())
        return candidate.getParentDirectory().isDirectory()
                 ? juce::String()
                 : "The folder of \"" + path + "\" does not exist.";

    const auto size = candidate.getSize();

    // SQLite takes an empty file as an empty database, so it needs no header.
    if (size == 0)
        return {};

    static const char header[16] = { 'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0' };
    const auto notADatabase = "\"" + path + "\" is not a database file; it is left as it is.";

    // The header is 15 characters and a closing zero, 16 bytes in all; a file of 10 bytes is
    // refused without being opened.
    if (size < (juce::int64) sizeof (header))
        return notADatabase;

    juce::FileInputStream in (candidate);

    if (! in.openedOk())
        return "\"" + path + "\" cannot be read.";

    char start[sizeof (header)] = {};

    if (in.read (start, (int) sizeof (start)) != (int) sizeof (start)
         || std::memcmp (start, header, sizeof (header)) != 0)
        return notADatabase;

    return {};
}

bool SQLLiteDB::isAcceptableDatabaseFile (const juce::File& candidate)
{
    return describeUnacceptableFile (candidate).isEmpty();
}

juce::String SQLLiteDB::describeFileProblem (const juce::File& candidate)
{
    // The cheap checks come first, so a folder or a file of another kind is never handed to
    // SQLite.
    const auto problem = describeUnacceptableFile (candidate);

    if (problem.isNotEmpty())
        return problem;

    SQLiteConnection db (candidate.getFullPathName());

    if (! db.isOpen())
        return "\"" + candidate.getFullPathName() + "\" cannot be opened as a database ("
                 + sqlite3_errstr (db.getOpenResult()) + ").";

    // SQLite opens a file it may not write read-only without saying so; every change of
    // the library would then fail.
    if (sqlite3_db_readonly (db.get(), "main") == 1)
        return "\"" + candidate.getFullPathName() + "\" cannot be written (it is read-only); it is left as it is.";

    // Reading the schema makes SQLite look at the file itself (header, page size).
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2 (db.get(), "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);

    if (result == SQLITE_OK)
        result = sqlite3_step (statement);

    // Copied now because later calls on the connection replace SQLite's message.
    const juce::String message (sqlite3_errmsg (db.get()));

    if (result == SQLITE_ROW)
    {
        // While the statement holds its read lock no other connection writes the file, so
        // its size can be compared with its pages: SQLite writes whole pages only, and a file
        // that ends inside a page or before the last page it counts has lost its end (SQLite
        // would read on and take the missing bytes as zeros).
        auto pragma = [&db] (const char* sql)
        {
            sqlite3_stmt* p = nullptr;
            juce::int64 value = -1;

            if (sqlite3_prepare_v2 (db.get(), sql, -1, &p, nullptr) == SQLITE_OK && sqlite3_step (p) == SQLITE_ROW)
                value = sqlite3_column_int64 (p, 0);

            sqlite3_finalize (p);
            return value;
        };

        const auto pageSize = pragma ("PRAGMA page_size");
        const auto pageCount = pragma ("PRAGMA page_count");
        const auto size = candidate.getSize();
        sqlite3_finalize (statement);

        // (Pages still in a write-ahead log of another program are not in the file yet.)
        const bool hasLog = candidate.getSiblingFile (candidate.getFileName() + "-wal").existsAsFile();

        // With pages of 4096 bytes and a count of 3 the file should hold 12288 bytes. At 10000
        // bytes it ends inside a page (1808 bytes over) and is refused; at 8192 it ends on a page
        // boundary but is too short, which is refused only when there is no log. An empty file has
        // 0 pages and passes.
        if (pageSize > 0 && pageCount >= 0 && (size % pageSize != 0 || (! hasLog && size < pageCount * pageSize)))
            return "\"" + candidate.getFullPathName() + "\" is cut short (it ends inside its pages); it is left as it is.";

        return {};
    }

    sqlite3_finalize (statement);

    return "\"" + candidate.getFullPathName() + "\" cannot be read as a database (" + message
             + "); it is left as it is.";
}

bool SQLLiteDB::canOpenAsDatabase (const juce::File& candidate)
{
    return describeFileProblem (candidate).isEmpty();
}

bool SQLLiteDB::canReceiveFile (const juce::File& candidate)
{
    const auto problem = describeFileProblem (candidate);

    const juce::ScopedLock fl (fileLock);
    // Stored on success too, so an accepted file clears the reason of an earlier refusal.
    fileProblem = problem;
    return problem.isEmpty();
}

// The answer of setFile is dropped here; after a refusal the reason can be read from
// getFileProblem.
void SQLLiteDB::receiveFile (const juce::File& newFile)
{
    setFile (newFile);
}

bool SQLLiteDB::setFile (const juce::File& newFile)
{
    if (! canReceiveFile (newFile))
        return false;

    // Clients are asked, the last added first, while the old path is still in place; the first
    // refusal ends the change and the old file stays in use.
    for (int i = clients.size(); --i >= 0;)
    {
        auto* client = clients.getUnchecked (i);

        if (! client->prepareDatabaseFile (newFile))
        {
            auto reason = client->getRefusalReason();

            if (reason.isEmpty())
                reason = "\"" + newFile.getFullPathName() + "\" cannot be used as a library.";

            const juce::ScopedLock fl (fileLock);
            fileProblem = reason;
            return false;
        }
    }

    {
        // The locks are taken in the order dbLock, readLock (inside closeReadConnection),
        // fileLock. Code that needs several of them must keep this order, or two threads could
        // wait for each other. readRows fits in by fetching the path before it takes readLock.
        const juce::ScopedLock sl (dbLock);
        closeConnection();
        closeReadConnection();

        const juce::ScopedLock fl (fileLock);
        file = newFile.getFullPathName();
        fileProblem.clear();
    }

    // The clients are told after the locks are released and the path is set, so a query made from
    // databaseChanged already runs on the new file.
    for (int i = clients.size(); --i >= 0;)
        clients.getUnchecked (i)->databaseChanged (this);

    // Views of the file in use (the settings row) follow through the change message.
    sendChangeMessage();
    return true;
}

juce::String SQLLiteDB::getFileProblem() const
{
    const juce::ScopedLock fl (fileLock);
    return fileProblem;
}

juce::File SQLLiteDB::getFile()
{
    const auto path = getFilePath();
    // The path given to the constructor is stored as it is and may be relative; it is resolved
    // against the working directory at each call. An absolute path comes through unchanged.
    return path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();
}

juce::String SQLLiteDB::getFilePath() const
{
    const juce::ScopedLock fl (fileLock);
    return file;
}
