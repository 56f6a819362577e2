#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>

/** One SQLite connection of its own on a database file, closed again by its destructor.

    Every connection of the library is opened the same way: read-write, creating the file
    when it is missing, and with a busy timeout, so that a statement that meets a lock held
    by another connection (another thread, or another instance of the program in another
    process) waits for it instead of failing at once.

    The library keeps SQLite's rollback journal (it never switches a file to write-ahead
    logging): a file stays one self-contained file that every version of the program, other
    processes and copies of the file alone can read. Writers therefore wait while readers
    finish; write transactions are begun with BEGIN IMMEDIATE, so that two writers never
    deadlock on a lock upgrade, and COMMIT is retried while it meets a busy lock.
*/
class SQLiteConnection
{
public:
    /** How long one statement waits for a lock of another connection (the default). */
    static constexpr int busyTimeoutMs = 10000;

    /** How often COMMIT is tried (each try waits up to the busy timeout) before rolling back. */
    static constexpr int commitAttempts = 3;

    /** The busy timeout given to connections opened from now on (busyTimeoutMs unless it
        was changed). */
    static int getBusyTimeout() noexcept;

    /** Changes the busy timeout of connections opened from now on; connections already open
        keep theirs. For tests and tools that must see a lock give up quickly. */
    static void setBusyTimeout (int milliseconds) noexcept;

    /** The open flags of every connection: read-write, create. */
    static constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    /** Opens a connection on the file at path (a file with no name gives no connection). */
    explicit SQLiteConnection (const juce::String& path);

    /** Closes the connection; an open transaction is rolled back by SQLite. */
    ~SQLiteConnection();

    /** True when the open succeeded. */
    bool isOpen() const noexcept                         { return handle != nullptr; }

    /** The handle, or nullptr when the open failed. */
    sqlite3* get() const noexcept                        { return handle; }

    /** The result code of the open. */
    int getOpenResult() const noexcept                   { return openResult; }

    /** Runs a fixed SQL text with sqlite3_exec; returns the result code (SQLITE_MISUSE
        when the connection is not open). */
    int exec (const char* sql);

    /** BEGIN IMMEDIATE TRANSACTION: takes the write lock now (waiting for it). */
    bool beginWrite();

    /** BEGIN TRANSACTION: a deferred transaction, for consistent reads. */
    bool beginRead();

    /** COMMIT, tried again while the database is busy. When it cannot commit, the
        transaction is rolled back and the result is false. */
    bool commit();

    /** ROLLBACK of an open transaction (nothing when none is open). */
    void rollback();

    /** True while a transaction is open on this connection. */
    bool isInTransaction() const;

    /** The last result code of exec, beginWrite, beginRead or commit. */
    int getResultCode() const noexcept                   { return resultCode; }

    //==============================================================================
    /** Opens handle on path with the library's flags and busy timeout. On failure the
        handle is closed and nulled. Returns the result code of sqlite3_open_v2. */
    static int openHandle (const juce::String& path, sqlite3*& handle);

    /** COMMIT on handle, tried again while busy; rolls back and answers false when the
        transaction cannot be committed. */
    static bool commitHandle (sqlite3* handle, int& resultCode);

    /** The text of a result column, decoded as UTF-8 (bytes that are no valid UTF-8 are
        taken as Latin-1); a NULL value gives the empty text. */
    static juce::String columnText (sqlite3_stmt* statement, int column);

    /** Text decoded from UTF-8 bytes, falling back to Latin-1 for invalid sequences. */
    static juce::String textFromUTF8 (const char* data, int numBytes);

private:
    sqlite3* handle = nullptr;
    int openResult = SQLITE_CANTOPEN;
    int resultCode = SQLITE_OK;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SQLiteConnection)
};
