#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>

class SQLLiteDB;

/** One prepared statement executed for many rows of bound values inside one write
    transaction, on a connection of its own.

    The constructor opens the connection on the database's file, begins the transaction
    (taking the write lock, waiting for it while other connections hold it) and compiles
    the statement. Each addRow binds one row and executes the statement once. commit (or
    the destructor, when commit was not called) ends the transaction; while other
    connections are still reading, COMMIT waits for them. Whether the rows reached the
    file is told by commit's result: a transaction that cannot be committed is rolled back.

    @code
    SQLBatchStatement batch ("UPDATE data SET deleted=1 WHERE id=?", database);
    for (auto id : ids)
        batch.addRow ({ id });
    const bool stored = batch.commit();
    @endcode
*/
class SQLBatchStatement
{
public:
    /** Opens a connection on the database's file, begins the transaction and prepares the
        text. The database is only read here (its file). */
    SQLBatchStatement (const juce::String& sqlText, SQLLiteDB* database);

    /** Commits when commit has not been called yet, then closes the connection. */
    ~SQLBatchStatement();

    /** True while rows can be added: the connection, the transaction and the statement are
        in place and the transaction has not been ended or lost. */
    bool isReady() const noexcept                        { return statement != nullptr && ! finished && ! lost; }

    /** Binds the values to the statement's parameters in order (one value per parameter)
        and executes it once. Integers and booleans are bound as integers, doubles as reals,
        texts as UTF-8 texts, binary data as blobs and void values as NULL; every parameter
        is bound anew for each row. Answers true when the row was executed to its end.
        A failing row leaves the transaction and the other rows as they are, unless SQLite
        had to roll the whole transaction back, after which no row is taken any more. */
    bool addRow (const juce::Array<juce::var>& values);

    /** addRow with the values written out: batch.addRow ({ name, column, sort }). */
    bool addRow (std::initializer_list<juce::var> values)  { return addRow (juce::Array<juce::var> (values)); }

    /** The row id inserted by the last addRow; 0 when that row inserted nothing or failed.
        The row exists only once commit has answered true. */
    juce::int64 getLastInsertRowId() const noexcept      { return lastInsertRowId; }

    /** The number of rows that failed. */
    int getNumFailedRows() const noexcept                { return numFailedRows; }

    /** The last SQLite result code seen (open, begin, prepare, step or commit). */
    int getResultCode() const noexcept                   { return resultCode; }

    /** Ends the transaction: finalizes the statement and commits. True when the rows that
        succeeded are stored in the file; false when the batch never got ready (no file,
        no write lock, a statement that does not compile) or the transaction was lost or
        could not be committed (it is then rolled back). Later calls answer the same. */
    bool commit();

private:
    juce::String sqlText;
    juce::WeakReference<SQLLiteDB> database;
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;

    bool inTransaction = false, prepared = false, finished = false, lost = false, committed = false;
    int resultCode = SQLITE_OK;
    int numFailedRows = 0;
    juce::int64 lastInsertRowId = 0;

    bool bindValue (int index, const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SQLBatchStatement)
};
