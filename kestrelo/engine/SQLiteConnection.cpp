/*
 * Opens, commits and closes SQLite handles and decodes their text columns. The object's methods
 * delegate opening and committing to static functions that work on a bare handle. The busy timeout
 * is one process-wide value that openHandle reads once for each connection.
 */
#include "SQLiteConnection.h"
#include <atomic>

namespace
{
    // Atomic, because one thread may open a connection while another changes the timeout.
    std::atomic<int> currentBusyTimeout { SQLiteConnection::busyTimeoutMs };
}

int SQLiteConnection::getBusyTimeout() noexcept
{
    return currentBusyTimeout.load();
}

void SQLiteConnection::setBusyTimeout (int milliseconds) noexcept
{
    currentBusyTimeout = juce::jmax (0, milliseconds);
}

SQLiteConnection::SQLiteConnection (const juce::String& path)
{
    openResult = openHandle (path, handle);
}

SQLiteConnection::~SQLiteConnection()
{
    // sqlite3_close refuses while prepared statements remain, so statements made on get() must be
    // finalized first.
    if (handle != nullptr)
        sqlite3_close (handle);
}

int SQLiteConnection::exec (const char* sql)
{
    resultCode = handle != nullptr ? sqlite3_exec (handle, sql, nullptr, nullptr, nullptr)
                                   : SQLITE_MISUSE;
    return resultCode;
}

bool SQLiteConnection::beginWrite()
{
    return exec ("BEGIN IMMEDIATE TRANSACTION") == SQLITE_OK;
}

bool SQLiteConnection::beginRead()
{
    return exec ("BEGIN TRANSACTION") == SQLITE_OK;
}

bool SQLiteConnection::commit()
{
    return commitHandle (handle, resultCode);
}

void SQLiteConnection::rollback()
{
    // The outcome is not stored, so getResultCode still reports the earlier failure.
    if (isInTransaction())
        sqlite3_exec (handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SQLiteConnection::isInTransaction() const
{
    return handle != nullptr && sqlite3_get_autocommit (handle) == 0;
}

//==============================================================================
int SQLiteConnection::openHandle (const juce::String& path, sqlite3*& newHandle)
{
    newHandle = nullptr;

    if (path.isEmpty())
        return SQLITE_CANTOPEN;

    const int result = sqlite3_open_v2 (path.toRawUTF8(), &newHandle, openFlags, nullptr);

    if (result != SQLITE_OK || newHandle == nullptr)
    {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        if (newHandle != nullptr)
            sqlite3_close (newHandle);

        newHandle = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }

    sqlite3_busy_timeout (newHandle, getBusyTimeout());
    return SQLITE_OK;
}

bool SQLiteConnection::commitHandle (sqlite3* db, int& resultCode)
{
    if (db == nullptr || sqlite3_get_autocommit (db) != 0)
    {
        // No transaction is open: it never began, or SQLite rolled it back after an error.
        resultCode = SQLITE_MISUSE;
        return false;
    }

    // A busy COMMIT leaves the transaction open, so it can be repeated. With the defaults this may
    // block for about 3 x 10000 ms.
    for (int attempt = 0; attempt < commitAttempts; ++attempt)
    {
        resultCode = sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);

        if (resultCode == SQLITE_OK)
            return true;

        // The mask strips extended codes: 517 & 0xff is 5, SQLITE_BUSY.
        if ((resultCode & 0xff) != SQLITE_BUSY || sqlite3_get_autocommit (db) != 0)
            break;
    }

    if (sqlite3_get_autocommit (db) == 0)
        sqlite3_exec (db, "ROLLBACK", nullptr, nullptr, nullptr);

    return false;
}

juce::String SQLiteConnection::columnText (sqlite3_stmt* statement, int column)
{
    auto* text = reinterpret_cast<const char*> (sqlite3_column_text (statement, column));

    if (text == nullptr)
        return {};

    // The byte count is asked for after the text, since fetching the text may convert the value.
    return textFromUTF8 (text, sqlite3_column_bytes (statement, column));
}

juce::String SQLiteConnection::textFromUTF8 (const char* data, int numBytes)
{
    if (data == nullptr || numBytes <= 0)
        return {};

    // One invalid sequence turns the whole text to Latin-1: a lone E9 becomes é, as does the valid
    // pair C3 A9.
    if (juce::CharPointer_UTF8::isValidString (data, numBytes))
        return juce::String (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + numBytes));

    juce::String latin1;
    latin1.preallocateBytes ((size_t) numBytes * 2);

    // The cast through uint8 keeps E9 at 233 instead of a negative number.
    for (int i = 0; i < numBytes; ++i)
        latin1 += (juce::juce_wchar) (juce::uint8) data[i];

    return latin1;
}
