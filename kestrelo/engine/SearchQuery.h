#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>

/** The order of the rows of a search. */
enum class SearchOrder
{
    newestFirst,    ///< by file id, the newest file first
    bestFirst,      ///< by rating, the best first
    random          ///< in random order
};

/** The condition of a search or a count, with the order its rows come in.

    The text holds "?" wherever a value typed by the user goes; the values are bound to those
    parameters in order when the statement runs, so no typed text ever becomes part of the
    SQL text itself.
*/
struct SearchClause
{
    /** The conditions, each starting with " AND ". */
    juce::String conditions;

    /** The order of the rows. */
    SearchOrder order = SearchOrder::newestFirst;

    /** The values of the "?" parameters of conditions, in order. */
    juce::Array<juce::var> values;

    /** The ORDER BY term for a query whose result columns are named file and quality and
        whose file ids come from fileIdColumn. */
    juce::String getOrderText (const juce::String& fileIdColumn) const;

    /** conditions followed by the ORDER BY term for the data table's id column. */
    juce::String getText() const                         { return conditions + getOrderText ("id"); }
};

/** A complete SQL statement with the values of its parameters. */
struct SearchQuery
{
    juce::String text;
    juce::Array<juce::var> values;

    /** Binds the values to a prepared statement of text (integers and booleans as
        integers, doubles as reals, everything else as UTF-8 text), the first value to the
        parameter firstIndex. */
    void bindTo (sqlite3_stmt* statement, int firstIndex = 1) const;
};

/** The search for the clause and the tag ids: one row (file, tag, quality, type) for every
    tag of every non-deleted file that matches the clause and carries every one of the ids,
    and one row with a NULL tag for a matching file without tags when no id is given.
    Each id wraps the query once; the first id ends up in the outermost wrapping. The
    clause's order is put on the outermost query only. */
SearchQuery buildTagFilterQuery (const juce::Array<int>& tagIds, const SearchClause& clause);

/** The search the result set runs: the rows of buildTagFilterQuery (tag ids, clause), in
    the same order. With tag ids the files are found through the tag index from the first id
    (callers put the tag the fewest files carry first), each checked for the other ids in the
    index on file and tag; newest first, the rows then come in the index's order, so the
    first of them arrive at once instead of after every row has been sorted. In random order
    the files are shuffled, each with its rows together. */
SearchQuery buildSearchQuery (const juce::Array<int>& tagIds, const SearchClause& clause);

/** The number of files per tag of buildTagFilterQuery (tag ids, clause); files without tags
    are counted under a NULL tag. The clause's order plays no part in a count. */
SearchQuery buildTagCountQuery (const juce::Array<int>& tagIds, const SearchClause& clause);

/** A rating as the search clause writes it: the shortest standard form with at most six
    significant digits (0.6 gives "0.6", 1 gives "1"). */
juce::String formatQualityForSql (double quality);

/** The text with every "%", "_" and escape character preceded by the escape character, so
    that a LIKE pattern with that ESCAPE matches it literally. */
juce::String escapeLikePattern (const juce::String& text, juce::juce_wchar escape);

/** Text in single quotes for SQL, with every single quote doubled. */
juce::String quoteSqlText (const juce::String& text);

/** Opens a connection on the file for one thread's own reads (no locking inside SQLite, the
    file mapped into memory), with the library's open flags and busy timeout; nullptr when it
    cannot be opened. Only sqlite3_interrupt may be called on it from another thread. */
sqlite3* openOwnConnection (const juce::String& path);
