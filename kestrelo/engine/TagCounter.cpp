#include "TagCounter.h"
#include "SQLiteConnection.h"
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
    struct Statement
    {
        Statement (sqlite3* db, const juce::String& text)
        {
            ok = sqlite3_prepare_v2 (db, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), &handle, nullptr) == SQLITE_OK
                   && handle != nullptr;
        }

        ~Statement()                                     { sqlite3_finalize (handle); }

        sqlite3_stmt* handle = nullptr;
        bool ok = false;
    };

    /** Ids as flags while they are small, as a hash set beyond that. */
    struct IdSet
    {
        static constexpr juce::int64 flagLimit = 1 << 24;

        void add (juce::int64 id)
        {
            if (id >= 0 && id < flagLimit)
            {
                if ((size_t) id >= flags.size())
                    flags.resize (juce::jmax ((size_t) id + 1, flags.size() * 2), false);

                flags[(size_t) id] = true;
            }
            else
            {
                others.insert (id);
            }
        }

        bool contains (juce::int64 id) const
        {
            if (id >= 0 && id < flagLimit)
                return (size_t) id < flags.size() && flags[(size_t) id];

            return others.count (id) != 0;
        }

        std::vector<bool> flags;
        std::unordered_set<juce::int64> others;
    };

    /** Counts by tag id: an array for the usual small ids, a map beyond that. */
    struct PerTag
    {
        static constexpr int arrayLimit = 1 << 16;

        void add (int tag)
        {
            if (tag >= 0 && tag < arrayLimit)
            {
                if ((size_t) tag >= small.size())
                    small.resize ((size_t) tag * 2 + 1, 0);

                ++small[(size_t) tag];
            }
            else
            {
                ++large[tag];
            }
        }

        std::vector<int> small;
        std::unordered_map<int, int> large;
    };
}

sqlite3* TagCounter::openConnection (const juce::String& path)
{
    return openOwnConnection (path);
}

bool TagCounter::count (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                        juce::HashMap<int, int>& counts)
{
    if (db == nullptr)
        return false;

    // One read transaction, so both statements see the same library.
    sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);

    struct EndRead
    {
        sqlite3* db;
        ~EndRead() { sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead { db };

    // The files that match the clause, as flags by id.
    IdSet matching;
    int numMatching = 0;
    {
        Statement files (db, "SELECT id FROM data WHERE 1=1 " + clause.conditions);

        if (! files.ok)
            return false;

        SearchQuery { {}, clause.values }.bindTo (files.handle);
        int rc;

        while ((rc = sqlite3_step (files.handle)) == SQLITE_ROW)
        {
            matching.add (sqlite3_column_int64 (files.handle, 0));
            ++numMatching;
        }

        if (rc != SQLITE_DONE)
            return false;
    }

    juce::Array<int> sortedIds (tagIds);
    sortedIds.sort();

    PerTag perTag;
    int untaggedMatching = numMatching;
    juce::Array<int> fileTags;

    auto countFile = [&] (int file)
    {
        if (fileTags.isEmpty())
            return;

        --untaggedMatching;

        for (auto id : sortedIds)
            if (! fileTags.contains (id))
                return;

        for (auto tag : fileTags)
            perTag.add (tag);

        juce::ignoreUnused (file);
    };

    {
        // In file order (the unique index on file and tag), so one file's tags come together.
        Statement assignments (db, "SELECT file,tag FROM tags_files ORDER BY file,tag");

        if (! assignments.ok)
            return false;

        juce::int64 current = -1;
        bool first = true;
        int rc;

        while ((rc = sqlite3_step (assignments.handle)) == SQLITE_ROW)
        {
            const auto file = sqlite3_column_int64 (assignments.handle, 0);

            if (! matching.contains (file))
                continue;

            if (first || file != current)
            {
                countFile ((int) current);
                fileTags.clearQuick();
                current = file;
                first = false;
            }

            fileTags.add (sqlite3_column_int (assignments.handle, 1));
        }

        if (rc != SQLITE_DONE)
            return false;

        countFile (current);
    }

    counts.clear();

    for (size_t tag = 0; tag < perTag.small.size(); ++tag)
        if (perTag.small[tag] > 0)
            counts.set ((int) tag, perTag.small[tag]);

    for (auto& entry : perTag.large)
        counts.set (entry.first, entry.second);

    // Files without tags count under 0, as the NULL tag of the query does; with tag ids
    // no such file is part of the search.
    if (sortedIds.isEmpty() && untaggedMatching > 0)
        counts.set (0, counts[0] + untaggedMatching);

    return true;
}

bool TagCounter::countWithQuery (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                                 juce::HashMap<int, int>& counts)
{
    if (db == nullptr)
        return false;

    const auto query = buildTagCountQuery (tagIds, clause);
    Statement statement (db, query.text);

    if (! statement.ok)
        return false;

    query.bindTo (statement.handle);
    juce::HashMap<int, int> newCounts (101);
    int rc;

    while ((rc = sqlite3_step (statement.handle)) == SQLITE_ROW)
        newCounts.set (sqlite3_column_int (statement.handle, 0), sqlite3_column_int (statement.handle, 1));

    if (rc != SQLITE_DONE)
        return false;

    counts.swapWith (newCounts);
    return true;
}
