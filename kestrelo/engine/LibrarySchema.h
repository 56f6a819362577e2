#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>

class SQLLiteDB;

/** The tables of the tag library's database file, where the file lives, and the default
    tags that a new library starts with.

    The library is one SQLite file with the tables data (one row per audio file), tags (one
    row per tag), tags_files (which file carries which tag) and paths. check makes sure a
    file has them, without ever losing what is in it:

    - a table that is missing is created (with the CREATE text of getCreateStatement);
    - a column that is missing from an existing table is added with ALTER TABLE ... ADD
      COLUMN, with its type and default, so the rows stay;
    - nothing is ever dropped. Anything else (a file that is no SQLite database, a table
      without its key column, a view where a table should be, a file that stays locked) leaves
      the file untouched and makes it unusable.

    All changes of one check are one write transaction. A file that needs no change is only
    read, so opening a library again changes nothing in it. When the tags table is created,
    the default tags are added in the same transaction, so another instance of the program
    that opens the new file at the same time sees it either without tables or complete.

    How the tag library model uses it: the model is the database's SQLLiteDBClient. Its
    SQLLiteDBClient::prepareDatabaseFile runs check on the file it is offered (with the tag
    seed of its grid, TagSeed::fromDefaultFile) and refuses it when the result is not usable
    (answering Result::problem from SQLLiteDBClient::getRefusalReason), so SQLLiteDB::setFile
    keeps the previous file and SQLLiteDB::getFileProblem says why; its schema check of the current file
    (after SQLLiteDBClient::databaseChanged) runs check again, which then finds everything
    in place. The cells whose default name was empty (Result::cellsWithoutName) are the
    model's to fill: it asks the user for their names (adding them with addTags) and reloads
    the tags.
*/
class LibrarySchema
{
public:
    /** The four tables, in the order in which they are checked. */
    static const juce::StringArray& getTableNames();

    /** The CREATE statement of a table ("data", "tags", "tags_files" or "paths"), or an
        empty text for any other name. */
    static juce::String getCreateStatement (const juce::String& table);

    /** The SELECT that compiles exactly when the table exists with all its columns. */
    static juce::String getProbeStatement (const juce::String& table);

    //==============================================================================
    /** The default tag names and the size of the tag grid they fill.

        Line col × rows + row names the tag of grid column col with the sort value row: the
        first rows lines fill column 0 with the sort values 0 to rows - 1, the next rows lines
        column 1, and so on. A line may name several tags separated by ";". */
    struct TagSeed
    {
        juce::StringArray lines;
        int columns = 2;
        int rows = 15;

        /** The lines of the default tag file (getDefaultTagFile) and the grid's size. */
        static TagSeed fromDefaultFile (int columns, int rows);

        /** The lines of the given file and the grid's size. */
        static TagSeed fromFile (const juce::File& file, int columns, int rows);

        /** The text of the line for a cell; empty when the file has no such line. */
        juce::String getTextForCell (int column, int row) const;
    };

    /** One cell of the tag grid. */
    struct TagCell
    {
        int column = 0;
        int sort = 0;

        bool operator== (const TagCell& other) const noexcept  { return column == other.column && sort == other.sort; }
    };

    /** What check found and did. */
    struct Result
    {
        /** True when the file has all four tables with their columns. */
        bool usable = false;

        /** True when check changed the file (created tables, added columns or indexes). */
        bool changed = false;

        /** True when the tags table was created (and the default tags added). */
        bool tagsTableCreated = false;

        /** The tables created, in the order of creation. */
        juce::StringArray createdTables;

        /** The columns added, as "table.column". */
        juce::StringArray addedColumns;

        /** Cells of a new tags table whose default text was empty, in the order in which
            they were visited (last column first, highest sort first). */
        juce::Array<TagCell> cellsWithoutName;

        /** The SQLite result code of the step that made the file unusable, SQLITE_OK
            otherwise. */
        int resultCode = SQLITE_OK;

        /** Why the file is not usable, as a sentence for the user; empty when it is. */
        juce::String problem;
    };

    /** Makes sure the file holds the library's tables (see the class description).
        A file that is not acceptable as a database (SQLLiteDB::isAcceptableDatabaseFile)
        is not opened at all. */
    static Result check (const juce::File& databaseFile, const TagSeed& seed);

    //==============================================================================
    /** The user's library: user data folder / "Kestrelo" / "default.db". The "Kestrelo"
        folder is created when it is missing. */
    static juce::File getDefaultDatabaseFile();

    /** The default tag file: common data folder / "Kestrelo" / "defaultTags.txt". */
    static juce::File getDefaultTagFile();

    /** The lines of a text file in UTF-8 or in UTF-16 with a byte-order mark (other bytes
        are taken as Latin-1), split at LF, CR or CR LF; a text that ends with a line break
        has one more, empty, line. A missing file gives no lines. */
    static juce::StringArray readLines (const juce::File& file);

    /** The tag names of a text, in the order in which they are added: the text is split at
        ";", each segment trimmed, the last segment comes first and an empty segment becomes
        "unnamed". An empty text gives no name. */
    static juce::StringArray splitTagNames (const juce::String& text);

    /** Adds the tags of a text (splitTagNames), all in the given column with the given sort,
        in one transaction of the database's file; names go in as bound values. True when all
        were stored. */
    static bool addTags (SQLLiteDB& database, const juce::String& text, int column, int sort);

    /** A tag to add: its name, grid column and sort value. */
    struct NewTag
    {
        juce::String name;
        int column = 0;
        int sort = 0;
    };

    /** Adds the tags in one transaction of the database's file (names as bound values). True
        when all were stored. */
    static bool addTags (SQLLiteDB& database, const juce::Array<NewTag>& tags);

    /** The names given to the cells in the order the grid shows them (column by column, each
        from the highest sort down), one name per cell; names beyond the last cell follow it
        in its column with ever lower sort values. No cells: no tags. */
    static juce::Array<NewTag> fillCells (const juce::StringArray& names, juce::Array<TagCell> cells);

private:
    LibrarySchema() = delete;
};
