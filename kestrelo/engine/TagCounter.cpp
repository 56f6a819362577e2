#include "TagCounter.h"
#include "SQLiteConnection.h"
#include <thread>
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

    /** Runs a query of (tag, count) rows into counts; counts is left as it was on failure. */
    bool readCounts (sqlite3* db, const SearchQuery& query, juce::HashMap<int, int>& counts)
    {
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

        void add (int tag, int numFiles = 1)
        {
            if (tag >= 0 && tag < arrayLimit)
            {
                if ((size_t) tag >= small.size())
                    small.resize ((size_t) tag * 2 + 1, 0);

                small[(size_t) tag] += numFiles;
            }
            else
            {
                large[tag] += numFiles;
            }
        }

        void addAll (const PerTag& other)
        {
            if (other.small.size() > small.size())
                small.resize (other.small.size(), 0);

            for (size_t i = 0; i < other.small.size(); ++i)
                small[i] += other.small[i];

            for (auto& entry : other.large)
                large[entry.first] += entry.second;
        }

        /** Replaces the counts by these, files without tags under tag 0. */
        void copyInto (juce::HashMap<int, int>& counts, int untagged) const
        {
            counts.clear();

            for (size_t tag = 0; tag < small.size(); ++tag)
                if (small[tag] > 0)
                    counts.set ((int) tag, small[tag]);

            for (auto& entry : large)
                counts.set (entry.first, entry.second);

            if (untagged > 0)
                counts.set (0, counts[0] + untagged);
        }

        std::vector<int> small;
        std::unordered_map<int, int> large;
    };
}

sqlite3* TagCounter::openConnection (const juce::String& path)
{
    return openOwnConnection (path);
}

namespace
{
    /** The counts of the files with ids in [low, high). */
    struct RangeCount
    {
        PerTag perTag;
        int numMatching = 0;
        int taggedFiles = 0;
        bool ok = false;
    };

    /** Binds the file id range [low, high) to ?1 and ?2, the clause's values from ?3 on. */
    void bindRange (sqlite3_stmt* statement, juce::int64 low, juce::int64 high, const SearchClause& clause)
    {
        sqlite3_bind_int64 (statement, 1, low);
        sqlite3_bind_int64 (statement, 2, high);
        SearchQuery { {}, clause.values }.bindTo (statement, 3);
    }

    void countRange (sqlite3* db, const SearchClause& clause, juce::int64 low, juce::int64 high, RangeCount& result)
    {
        // One read transaction, so both statements see the same library.
        sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);

        struct EndRead
        {
            sqlite3* db;
            ~EndRead() { sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr); }
        } endRead { db };

        // The files that match the clause, as flags by id.
        IdSet matching;
        {
            Statement files (db, "SELECT id FROM data WHERE id >= ?1 AND id < ?2 " + clause.conditions);

            if (! files.ok)
                return;

            bindRange (files.handle, low, high, clause);
            int rc;

            while ((rc = sqlite3_step (files.handle)) == SQLITE_ROW)
            {
                matching.add (sqlite3_column_int64 (files.handle, 0));
                ++result.numMatching;
            }

            if (rc != SQLITE_DONE)
                return;
        }

        if (result.numMatching == 0)
        {
            result.ok = true;
            return;
        }

        // In file order (the unique index on file and tag), so one file's tags come together.
        Statement assignments (db, "SELECT file,tag FROM tags_files WHERE file >= ?1 AND file < ?2 ORDER BY file,tag");

        if (! assignments.ok)
            return;

        sqlite3_bind_int64 (assignments.handle, 1, low);
        sqlite3_bind_int64 (assignments.handle, 2, high);

        juce::Array<int> fileTags;

        auto countFile = [&]
        {
            if (fileTags.isEmpty())
                return;

            ++result.taggedFiles;

            for (auto tag : fileTags)
                result.perTag.add (tag);
        };

        juce::int64 current = 0;
        int rc;

        while ((rc = sqlite3_step (assignments.handle)) == SQLITE_ROW)
        {
            const auto file = sqlite3_column_int64 (assignments.handle, 0);

            if (! matching.contains (file))
                continue;

            if (fileTags.isEmpty() || file != current)
            {
                countFile();
                fileTags.clearQuick();
                current = file;
            }

            fileTags.add (sqlite3_column_int (assignments.handle, 1));
        }

        countFile();
        result.ok = rc == SQLITE_DONE;
    }

    /** The smallest and largest file id; false when there are no files. */
    bool getFileRange (sqlite3* db, juce::int64& low, juce::int64& high)
    {
        Statement range (db, "SELECT (SELECT min(id) FROM data),(SELECT max(id) FROM data)");

        if (! range.ok || sqlite3_step (range.handle) != SQLITE_ROW
             || sqlite3_column_type (range.handle, 0) == SQLITE_NULL)
            return false;

        low = sqlite3_column_int64 (range.handle, 0);
        high = sqlite3_column_int64 (range.handle, 1);
        return true;
    }
}

namespace
{
    /** The count statement of the files that carry every one of the tag ids (the first one
        found through the tag index, the others looked up per file), for the files with ids
        in [?1, ?2), the clause's values bound from ?3. */
    juce::String getTagIndexCountText (const juce::Array<int>& ids, const SearchClause& clause)
    {
        juce::String text ("SELECT tf.tag,count(*) FROM tags_files AS first"
                           " JOIN data ON data.id = first.file"
                           " JOIN tags_files AS tf ON tf.file = first.file"
                           " WHERE first.tag = " + juce::String (ids.getFirst())
                           + " AND first.file >= ?1 AND first.file < ?2");

        for (int i = 1; i < ids.size(); ++i)
            text << " AND EXISTS (SELECT 1 FROM tags_files WHERE file = first.file AND tag = "
                 << ids.getUnchecked (i) << ")";

        return text + clause.conditions + " GROUP BY tf.tag";
    }

    /** The (tag, count) rows of the tag index count for the files with ids in [low, high). */
    void countTagIndexRange (sqlite3* db, const juce::String& text, const SearchClause& clause,
                             juce::int64 low, juce::int64 high, RangeCount& result)
    {
        Statement statement (db, text);

        if (! statement.ok)
            return;

        bindRange (statement.handle, low, high, clause);
        int rc;

        while ((rc = sqlite3_step (statement.handle)) == SQLITE_ROW)
            result.perTag.add (sqlite3_column_int (statement.handle, 0), sqlite3_column_int (statement.handle, 1));

        result.ok = rc == SQLITE_DONE;
    }

    /** Counts the library's file id range in parts: each part but the first on a helper
        thread with a connection of its own, the first on this thread and connection. On a
        small library (threshold ids per part) there is one part. False when a part failed;
        an empty library counts nothing. */
    template <typename CountPart>
    bool countInParts (sqlite3* db, int threshold, RangeCount& total, CountPart&& countPart)
    {
        juce::int64 low = 0, high = -1;

        if (! getFileRange (db, low, high))
            return true;

        const auto end = high + 1;
        const auto span = end - low;
        const int numParts = (int) juce::jlimit ((juce::int64) 1, (juce::int64) TagCounter::maxThreads,
                                                 threshold > 0 ? span / threshold + 1 : 1);
        std::vector<RangeCount> parts ((size_t) numParts);

        auto partStart = [&] (int part) { return low + span * part / numParts; };

        const juce::String path (sqlite3_db_filename (db, "main"));
        std::vector<std::thread> helpers;

        for (int part = 1; part < numParts; ++part)
            helpers.emplace_back ([&, part]
            {
                if (auto* own = openOwnConnection (path))
                {
                    countPart (own, partStart (part), partStart (part + 1), parts[(size_t) part]);
                    sqlite3_close (own);
                }
            });

        countPart (db, partStart (0), partStart (1), parts[0]);

        for (auto& helper : helpers)
            helper.join();

        for (auto& part : parts)
        {
            if (! part.ok)
                return false;

            total.perTag.addAll (part.perTag);
            total.numMatching += part.numMatching;
            total.taggedFiles += part.taggedFiles;
        }

        return true;
    }

    /** Ids in the order given, each once. */
    juce::Array<int> withoutRepeats (const juce::Array<int>& tagIds)
    {
        juce::Array<int> ids;

        for (auto id : tagIds)
            ids.addIfNotAlreadyThere (id);

        return ids;
    }
}

bool TagCounter::count (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                        juce::HashMap<int, int>& counts, int threshold)
{
    if (db == nullptr)
        return false;

    // With tag ids, the files of the first tag through the tag index; without, every file
    // that matches the clause. Both in parts of the id range.
    const bool withTags = ! tagIds.isEmpty();
    const auto tagIndexText = withTags ? getTagIndexCountText (withoutRepeats (tagIds), clause) : juce::String();

    // The statement must compile (a missing table or a bad condition fails the count, even
    // on a library without files).
    if (! Statement (db, withTags ? tagIndexText : "SELECT id FROM data WHERE 1=1 " + clause.conditions + " LIMIT 0").ok)
        return false;

    RangeCount total;

    if (! countInParts (db, threshold, total, [&] (sqlite3* own, juce::int64 low, juce::int64 high, RangeCount& part)
                        {
                            if (withTags)
                                countTagIndexRange (own, tagIndexText, clause, low, high, part);
                            else
                                countRange (own, clause, low, high, part);
                        }))
        return false;

    // Files without tags count under 0, as the NULL tag of the query does (with tag ids no
    // such file is part of the search, and the parts count none).
    total.perTag.copyInto (counts, total.numMatching - total.taggedFiles);
    return true;
}

bool TagCounter::countFiles (sqlite3* db, const juce::Array<int>& fileIds, juce::HashMap<int, int>& counts)
{
    if (db == nullptr)
        return false;

    juce::Array<int> ids (fileIds);
    ids.sort();

    PerTag perTag;
    int untagged = 0;

    // One read transaction, so every file is counted in the same library.
    sqlite3_exec (db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);

    struct EndRead
    {
        sqlite3* db;
        ~EndRead() { sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead { db };

    const bool few = ids.isEmpty() || ids.size() * 4 < ids.getLast() - ids.getFirst() + 1;

    if (few)
    {
        // Files scattered over the library: each one's tags through the index on file and tag.
        Statement tagsOfFile (db, "SELECT tag FROM tags_files WHERE file = ?1");

        if (! tagsOfFile.ok)
            return false;

        for (int i = 0; i < ids.size(); ++i)
        {
            if (i > 0 && ids.getUnchecked (i) == ids.getUnchecked (i - 1))
                continue;

            sqlite3_bind_int (tagsOfFile.handle, 1, ids.getUnchecked (i));
            int rc, numTags = 0;

            while ((rc = sqlite3_step (tagsOfFile.handle)) == SQLITE_ROW)
            {
                perTag.add (sqlite3_column_int (tagsOfFile.handle, 0));
                ++numTags;
            }

            if (rc != SQLITE_DONE)
                return false;

            sqlite3_reset (tagsOfFile.handle);
            untagged += numTags == 0 ? 1 : 0;
        }
    }
    else
    {
        // Files that lie close together (a batch just added): the assignments of their id
        // range, read once in file order.
        IdSet wanted;
        int numFiles = 0;

        for (int i = 0; i < ids.size(); ++i)
            if (i == 0 || ids.getUnchecked (i) != ids.getUnchecked (i - 1))
            {
                wanted.add (ids.getUnchecked (i));
                ++numFiles;
            }

        Statement assignments (db, "SELECT file,tag FROM tags_files WHERE file >= ?1 AND file <= ?2 ORDER BY file,tag");

        if (! assignments.ok)
            return false;

        sqlite3_bind_int (assignments.handle, 1, ids.getFirst());
        sqlite3_bind_int (assignments.handle, 2, ids.getLast());
        juce::int64 current = 0;
        int tagged = 0, rc;
        bool any = false;

        while ((rc = sqlite3_step (assignments.handle)) == SQLITE_ROW)
        {
            const auto file = sqlite3_column_int64 (assignments.handle, 0);

            if (! wanted.contains (file))
                continue;

            if (! any || file != current)
            {
                ++tagged;
                current = file;
                any = true;
            }

            perTag.add (sqlite3_column_int (assignments.handle, 1));
        }

        if (rc != SQLITE_DONE)
            return false;

        untagged = numFiles - tagged;
    }

    perTag.copyInto (counts, untagged);
    return true;
}

bool TagCounter::countWithQuery (sqlite3* db, const juce::Array<int>& tagIds, const SearchClause& clause,
                                 juce::HashMap<int, int>& counts)
{
    if (db == nullptr)
        return false;

    return readCounts (db, buildTagCountQuery (tagIds, clause), counts);
}
