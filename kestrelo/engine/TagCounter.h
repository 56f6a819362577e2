#pragma once

#include <JuceHeader.h>
#include <sqlite3.h>
#include "SearchQuery.h"

/** Counts, per tag, the files of a search: the files that match the clause and carry every
    one of the tag ids; each tag of such a file counts the file once, and without tag ids a
    matching file without tags counts under tag 0.

    The numbers are those of the count query (buildTagCountQuery), which groups every row of
    the search by tag. That query sorts all assignments of the matching files, which takes far
    too long on a large library; without tag ids count reads the matching file ids once and the
    assignments once, in file order, and adds them up as it goes (on a large library in parts
    of the file ids, each on a thread and a connection of its own and in one read
    transaction). With tag ids it visits only the files of the first tag, through the tag
    index (callers put the tag that the fewest files carry first), and on a large library
    also in parts of the file ids, each on a thread of its own.
*/
class TagCounter
{
public:
    /** Counts on the connection into counts (emptied first); false when a statement fails,
        in which case counts are left as they were. */
    static bool count (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                       juce::HashMap<int, int>& counts, int threshold = parallelThreshold);

    /** The numbers for the files with these ids (each id once), whatever the search: per
        tag, how many of them carry it, and under tag 0 those without a tag. A file without a
        row counts as a file without tags. False when a statement fails (counts then left as
        they were). */
    static bool countFiles (sqlite3* db, const juce::Array<int>& fileIds, juce::HashMap<int, int>& counts);

    /** The same numbers from the count query itself (buildTagCountQuery). */
    static bool countWithQuery (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                                juce::HashMap<int, int>& counts);

    /** Each this many file ids of the library's id range add one counting thread (a part of
        the ids each), up to maxThreads. */
    static constexpr int parallelThreshold = 20000;

    /** The most threads that count at once. */
    static constexpr int maxThreads = 4;

    /** Opens a connection for counting on the file (one thread only); nullptr on failure. */
    static sqlite3* openConnection (const juce::String& path);

private:
    TagCounter() = delete;
};
