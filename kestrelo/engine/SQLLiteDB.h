#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>
#include "ObjectInterfaces.h"
#include "SQLiteConnection.h"

class SQLLiteDB;

//==============================================================================
/** The statement runner of an SQLLiteDB.

    It is a thread object that is never started: SQLLiteDB::query hands it a text and calls
    run directly, on the calling thread. run executes every statement of the text on a fresh
    connection, under the database lock, and fills the database's result table.
*/
class QueryThread : public juce::Thread
{
public:
    /** A runner for the given database (which owns it). */
    explicit QueryThread (SQLLiteDB* database);
    ~QueryThread() override;

    /** Runs the statements of sqlText (called directly, never as a thread). */
    void run() override;

private:
    friend class SQLLiteDB;

    SQLLiteDB* database;
    juce::String sqlText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueryThread)
};

//==============================================================================
/** Base of the objects that use one SQLLiteDB and must hear when its file changes. */
class SQLLiteDBClient
{
public:
    virtual ~SQLLiteDBClient();

    /** Called by SQLLiteDB::setFile after it has switched to another file. */
    virtual void databaseChanged (SQLLiteDB* database);

    /** Called by SQLLiteDB::setFile before it switches: a client that cannot use the file
        (for instance because the tables it needs cannot be made there) answers false, and
        the database keeps its current file. Answers true by default. */
    virtual bool prepareDatabaseFile (const juce::File& file);

    /** Why this client refused the file that prepareDatabaseFile was last offered, as a
        sentence for the user. The database keeps it as its file problem (getFileProblem). */
    virtual juce::String getRefusalReason();

    /** Runs the text through the client's database (SQLLiteDB::query); false when there
        is no database or a statement failed. */
    bool query (const juce::String& sqlText);

    /** The database this client was added to, or nullptr. */
    SQLLiteDB* getDatabase() const noexcept;

private:
    friend class SQLLiteDB;
    juce::WeakReference<SQLLiteDB> database;
};

//==============================================================================
/** One SQLite database file: its path, a connection opened on demand, the database lock
    and the rows that the last query returned, as texts.

    Every operation opens its connection, does its work and closes it again; nothing is
    kept open between operations. Every connection gets a busy timeout (SQLiteConnection),
    so several threads and several processes can use the same file at once.

    Only files that are empty, new, or SQLite databases are ever taken as database files:
    a folder, or a file of any other kind (an audio file, say), is refused before SQLite
    opens it.
*/
class SQLLiteDB : public juce::ChangeBroadcaster,
                  public FileReciever
{
public:
    /** A database without a file. */
    SQLLiteDB();

    /** A database on the given path. No connection is opened. */
    explicit SQLLiteDB (const juce::String& path);

    ~SQLLiteDB() override;

    //==============================================================================
    /** Adds a client (once) and points it at this database. Clients are not owned. */
    void addClient (SQLLiteDBClient* client);

    /** Runs every statement of the text, each to its end, on a fresh connection under the
        database lock. The result table then holds one entry per statement run, in order.
        A statement that does not compile ends the run; a statement whose step fails ends
        only that statement. A transaction that the text begins and does not commit (or whose
        COMMIT fails) is rolled back. Answers true when every statement compiled and ran to
        its end and nothing was rolled back. */
    bool query (const juce::String& sqlText);

    /** The first column of the first row of the (one) statement as an int; -1 when it
        returns no row or fails. Uses a connection of its own and touches no other state. */
    int queryInt (const juce::String& sqlText);

    /** Reads the first row of a statement (its "?" parameters bound to the values, see
        SearchQuery::bindTo) into row, as texts; false when it gives no row or fails. The
        read runs on a connection kept for reads, which never creates the file: a library
        that has been moved or deleted gives no row and leaves nothing at its path. The
        connection and the statement are kept between reads (a file replaced under the same
        path gets a fresh connection). Any thread may read. */
    bool readRow (const juce::String& sqlText, const juce::Array<juce::var>& values, juce::StringArray& row);

    /** Reads the rows of a statement (at most maxRows, all when negative) the way readRow
        reads one, handing each to onRow as texts (on the calling thread, with the read
        connection's lock held). Answers the number of rows, or -1 when the read failed. */
    int readRows (const juce::String& sqlText, const juce::Array<juce::var>& values,
                  const std::function<void (const juce::StringArray&)>& onRow, int maxRows = -1);

    /** True when the (first) statement of the text compiles against the database. */
    bool probe (const juce::String& sqlText);

    /** Opens the shared connection on the file (closing a previous one first), for callers
        that run several statements of their own on it (getConnection); true on success. */
    bool open();

    /** Closes the shared connection; true when one was open. */
    bool close();

    /** The shared connection while it is open (see open), else nullptr. */
    sqlite3* getConnection() const noexcept              { return connection; }

    /** The row id of the last row that the last query inserted and kept; 0 when that query
        inserted no row, or when the statement that inserted it failed or was rolled back. */
    int getLastInsertRowId() const noexcept              { return (int) lastInsertRowId; }

    /** The result code of the last prepare or step of a query run, or of the last probe. */
    int getResultCode() const noexcept                   { return resultCode; }

    /** The database lock: re-entrant, held by every query run. A caller that runs several
        queries as one unit holds it around them. */
    juce::CriticalSection& getLock() noexcept            { return dbLock; }

    //==============================================================================
    /** The number of entries of the result table (one per statement of the last query). */
    int getNumResults() const noexcept                   { return resultTable.size(); }

    /** The number of rows of an entry (0 for an entry that does not exist). */
    int getNumRows (int entry) const noexcept;

    /** The text of a column of a row of an entry; the empty text where there is none. */
    juce::String getText (int entry, int row, int column) const;

    /** A row of an entry, or nullptr. */
    const juce::StringArray* getRow (int entry, int row) const noexcept;

    //==============================================================================
    /** True when a database connection can be opened on the file: the file is empty, does
        not exist yet (in an existing folder), or is an SQLite database SQLite can read.
        A path that names no file gets an empty file. */
    bool canReceiveFile (const juce::File& file) override;

    /** Switches to the file (see setFile). */
    void receiveFile (const juce::File& file) override;

    /** Switches to another file. The file must pass canReceiveFile and every client's
        SQLLiteDBClient::prepareDatabaseFile; otherwise the current file stays and false is
        answered. On success every client hears SQLLiteDBClient::databaseChanged, from the
        last added to the first, and a change message follows. */
    bool setFile (const juce::File& file);

    /** The database file. */
    juce::File getFile() override;

    /** Why the last file offered to canReceiveFile or setFile was refused, as a sentence for
        the user (a folder, a file of another kind, a damaged or locked database, or what a
        client answered); empty when it was accepted. */
    juce::String getFileProblem() const override;

    /** The full path of the database file (empty when there is none). */
    juce::String getFilePath() const;

    /** True when the database has a file to work on. While it has none (a database made
        without a file whose first file was refused), every operation fails and
        getFileProblem says why. */
    bool isUsable() const                                { return getFilePath().isNotEmpty(); }

    //==============================================================================
    /** True when the file may be opened as a database without damaging anything: it is no
        folder and either does not exist (in an existing folder), is empty, or starts with
        the SQLite header. */
    static bool isAcceptableDatabaseFile (const juce::File& file);

    /** isAcceptableDatabaseFile, and a connection opens and reads the schema. */
    static bool canOpenAsDatabase (const juce::File& file);

    /** Why the file cannot be opened as a database (the checks of canOpenAsDatabase), as a
        sentence for the user; empty when it can. */
    static juce::String describeFileProblem (const juce::File& file);

    /** Why a file is not acceptable (the checks of isAcceptableDatabaseFile only, nothing is
        opened); empty when it is. */
    static juce::String describeUnacceptableFile (const juce::File& file);

private:
    friend class QueryThread;

    juce::OwnedArray<juce::OwnedArray<juce::StringArray>> resultTable;
    sqlite3* connection = nullptr;
    juce::CriticalSection dbLock;
    juce::Array<SQLLiteDBClient*> clients;
    juce::int64 lastInsertRowId = 0;
    juce::String file;
    QueryThread queryThread { this };
    int resultCode = SQLITE_OK;
    bool lastQuerySucceeded = false;
    juce::CriticalSection fileLock;
    juce::String fileProblem;

    void closeConnection();
    void closeReadConnection();

    // The connection of readRow, its last statement, and the file it was opened on.
    juce::CriticalSection readLock;
    sqlite3* readConnection = nullptr;
    sqlite3_stmt* readStatement = nullptr;
    juce::String readStatementText, readPath;
    juce::uint64 readFileId = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SQLLiteDB)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SQLLiteDB)
};
