#include "SQLBatchStatement.h"
#include "SQLLiteDB.h"

SQLBatchStatement::SQLBatchStatement (const juce::String& text, SQLLiteDB* db)
    : sqlText (text),
      database (db)
{
    auto* source = database.get();

    if (source == nullptr)
    {
        resultCode = SQLITE_MISUSE;
        return;
    }

    // The file must be one that the database accepts; a batch never creates tables in, or
    // writes into, a file of another kind.
    if (! SQLLiteDB::isAcceptableDatabaseFile (source->getFile()))
    {
        resultCode = SQLITE_NOTADB;
        return;
    }

    resultCode = SQLiteConnection::openHandle (source->getFilePath(), connection);

    if (resultCode != SQLITE_OK)
        return;

    resultCode = sqlite3_exec (connection, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr);

    if (resultCode != SQLITE_OK)
        return;

    inTransaction = true;

    resultCode = sqlite3_prepare_v2 (connection, sqlText.toRawUTF8(), (int) sqlText.getNumBytesAsUTF8(),
                                     &statement, nullptr);

    if (resultCode != SQLITE_OK || statement == nullptr)
    {
        sqlite3_finalize (statement);
        statement = nullptr;
        return;
    }

    prepared = true;
}

SQLBatchStatement::~SQLBatchStatement()
{
    commit();

    if (connection != nullptr)
        sqlite3_close (connection);
}

bool SQLBatchStatement::bindValue (int index, const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        return sqlite3_bind_null (statement, index) == SQLITE_OK;

    if (value.isBool() || value.isInt() || value.isInt64())
        return sqlite3_bind_int64 (statement, index, (sqlite3_int64) (juce::int64) value) == SQLITE_OK;

    if (value.isDouble())
        return sqlite3_bind_double (statement, index, (double) value) == SQLITE_OK;

    if (value.isString())
    {
        const auto text = value.toString();
        return sqlite3_bind_text (statement, index, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(),
                                  SQLITE_TRANSIENT) == SQLITE_OK;
    }

    if (auto* block = value.getBinaryData())
        return sqlite3_bind_blob (statement, index, block->getData(), (int) block->getSize(),
                                  SQLITE_TRANSIENT) == SQLITE_OK;

    // Objects, arrays and methods have no value that could be stored.
    return false;
}

bool SQLBatchStatement::addRow (const juce::Array<juce::var>& values)
{
    lastInsertRowId = 0;

    if (! isReady())
    {
        ++numFailedRows;
        return false;
    }

    // One value per parameter: a row with more or fewer values is a mistake of the caller.
    jassert (values.size() == sqlite3_bind_parameter_count (statement));

    sqlite3_reset (statement);
    sqlite3_clear_bindings (statement);

    bool bound = values.size() == sqlite3_bind_parameter_count (statement);

    for (int i = 0; bound && i < values.size(); ++i)
        bound = bindValue (i + 1, values.getReference (i));

    if (! bound)
    {
        resultCode = SQLITE_RANGE;
        ++numFailedRows;
        return false;
    }

    const auto rowIdBefore = sqlite3_last_insert_rowid (connection);

    while ((resultCode = sqlite3_step (statement)) == SQLITE_ROW)
    {}

    sqlite3_reset (statement);
    sqlite3_clear_bindings (statement);

    if (resultCode != SQLITE_DONE)
    {
        ++numFailedRows;

        // Some errors (a full disk, an I/O error) make SQLite roll the whole transaction
        // back; rows added after that would be written one by one outside of it.
        if (sqlite3_get_autocommit (connection) != 0)
            lost = true;

        return false;
    }

    const auto rowIdAfter = sqlite3_last_insert_rowid (connection);

    if (rowIdAfter != rowIdBefore)
        lastInsertRowId = rowIdAfter;

    return true;
}

bool SQLBatchStatement::commit()
{
    if (finished)
        return committed;

    finished = true;

    if (statement != nullptr)
    {
        sqlite3_finalize (statement);
        statement = nullptr;
    }

    if (! inTransaction)
        return false;

    if (lost || ! prepared)
    {
        if (sqlite3_get_autocommit (connection) == 0)
            sqlite3_exec (connection, "ROLLBACK", nullptr, nullptr, nullptr);

        if (lost)
            resultCode = SQLITE_ABORT;

        return false;
    }

    committed = SQLiteConnection::commitHandle (connection, resultCode);
    return committed;
}
