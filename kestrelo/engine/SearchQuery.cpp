#include "SearchQuery.h"
#include "SQLiteConnection.h"
#include <locale>
#include <sstream>

juce::String SearchClause::getOrderText (const juce::String& fileIdColumn) const
{
    switch (order)
    {
        case SearchOrder::random:     return " ORDER BY random()";
        case SearchOrder::bestFirst:  return " ORDER BY quality DESC";
        case SearchOrder::newestFirst:
        default:                      return " ORDER BY " + fileIdColumn + " DESC";
    }
}

void SearchQuery::bindTo (sqlite3_stmt* statement, int firstIndex) const
{
    if (statement == nullptr)
        return;

    for (int i = 0; i < values.size(); ++i)
    {
        const auto& v = values.getReference (i);
        const int index = i + firstIndex;

        if (v.isInt() || v.isInt64() || v.isBool())
            sqlite3_bind_int64 (statement, index, (sqlite3_int64) v);
        else if (v.isDouble())
            sqlite3_bind_double (statement, index, (double) v);
        else if (v.isVoid() || v.isUndefined())
            sqlite3_bind_null (statement, index);
        else
        {
            const auto text = v.toString();
            sqlite3_bind_text (statement, index, text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), SQLITE_TRANSIENT);
        }
    }
}

static juce::String buildFilterQueryText (const juce::Array<int>& tagIds, const SearchClause& clause, bool withOrder)
{
    if (tagIds.isEmpty())
        return "SELECT id AS file,tags_files.tag AS tag,quality,type FROM data LEFT JOIN tags_files ON tags_files.file = data.id WHERE 1=1 "
                 + clause.conditions
                 + (withOrder ? clause.getOrderText ("id") : juce::String());

    // The conditions become part of the join condition of the innermost query.
    juce::String q = "SELECT file,tag,quality,type FROM tags_files JOIN data ON data.id = tags_files.file "
                       + clause.conditions;

    for (int i = tagIds.size(); --i >= 0;)
        q = "SELECT distinct(moreTags.file) AS file , moreTags.tag as tag, t.quality, t.type FROM ("
              + q + ") t JOIN tags_files AS moreTags ON t.file = moreTags.file WHERE t.tag = "
              + juce::String (tagIds.getUnchecked (i));

    return q + (withOrder ? clause.getOrderText ("file") : juce::String());
}

SearchQuery buildTagFilterQuery (const juce::Array<int>& tagIds, const SearchClause& clause)
{
    return { buildFilterQueryText (tagIds, clause, true), clause.values };
}

/** Random order shuffles the files, not their rows: each file comes once at a place of its
    own, with all its tags together. (Shuffling the rows would bring a file with five tags to
    the front five times as often as a file without tags, and would scatter every file's tags
    over the whole search.) The inner query draws one number per file, in the order of the
    files, whose limit (none) keeps SQLite from merging it into the join and so drawing a
    number per row; the join reads the tags in the order of the files, and the rows are then
    sorted by their file's number. */
static SearchQuery buildRandomSearchQuery (const juce::Array<int>& tagIds, const SearchClause& clause)
{
    if (tagIds.isEmpty())
        return { "SELECT f.id AS file,tags_files.tag AS tag,f.quality AS quality,f.type AS type"
                 " FROM (SELECT id,quality,type,random() AS draw FROM data WHERE 1=1 " + clause.conditions + " ORDER BY id LIMIT -1) AS f"
                 " LEFT JOIN tags_files ON tags_files.file = f.id ORDER BY f.draw",
                 clause.values };

    juce::String inner ("SELECT first.file AS file,data.quality AS quality,data.type AS type,random() AS draw"
                        " FROM tags_files AS first JOIN data ON data.id = first.file WHERE first.tag = ");
    inner << tagIds.getFirst();

    for (int i = 1; i < tagIds.size(); ++i)
        inner << " AND EXISTS (SELECT 1 FROM tags_files WHERE file = first.file AND tag = " << tagIds.getUnchecked (i) << ")";

    return { "SELECT f.file AS file,tf.tag AS tag,f.quality AS quality,f.type AS type FROM ("
               + inner + clause.conditions + " LIMIT -1) AS f CROSS JOIN tags_files AS tf ON tf.file = f.file ORDER BY f.draw",
             clause.values };
}

SearchQuery buildSearchQuery (const juce::Array<int>& tagIds, const SearchClause& clause)
{
    if (clause.order == SearchOrder::random)
        return buildRandomSearchQuery (tagIds, clause);

    if (tagIds.isEmpty())
        return buildTagFilterQuery (tagIds, clause);

    // Every (file, tag) pair is in tags_files once (its unique index), so no row repeats.
    // The text is built in one allocation: each append to a juce::String without room to
    // spare would copy it whole, and this runs on the message thread for every search.
    static constexpr const char head[] = "SELECT first.file AS file,tf.tag AS tag,data.quality AS quality,data.type AS type"
                                         " FROM tags_files AS first JOIN data ON data.id = first.file"
                                         " JOIN tags_files AS tf ON tf.file = first.file WHERE first.tag = ";
    static constexpr const char exists[] = " AND EXISTS (SELECT 1 FROM tags_files WHERE file = first.file AND tag = ";

    juce::String q;
    q.preallocateBytes (sizeof (head) + (size_t) tagIds.size() * (sizeof (exists) + 12)
                          + clause.conditions.getNumBytesAsUTF8() + 32);
    q << head << tagIds.getFirst();

    for (int i = 1; i < tagIds.size(); ++i)
        q << exists << tagIds.getUnchecked (i) << ")";

    q << clause.conditions << clause.getOrderText ("first.file");
    return { std::move (q), clause.values };
}

SearchQuery buildTagCountQuery (const juce::Array<int>& tagIds, const SearchClause& clause)
{
    return { "SELECT t.tag,count(t.file) FROM (" + buildFilterQueryText (tagIds, clause, false) + ") t GROUP BY t.tag;",
             clause.values };
}

juce::String formatQualityForSql (double quality)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << quality;
    return juce::String (stream.str());
}

juce::String escapeLikePattern (const juce::String& text, juce::juce_wchar escape)
{
    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '%' || c == '_' || c == escape)
            escaped << juce::String::charToString (escape);

        escaped << juce::String::charToString (c);
    }

    return escaped;
}

juce::String quoteSqlText (const juce::String& text)
{
    return "'" + text.replace ("'", "''") + "'";
}

sqlite3* openOwnConnection (const juce::String& path)
{
    if (path.isEmpty())
        return nullptr;

    sqlite3* db = nullptr;

    if (sqlite3_open_v2 (path.toRawUTF8(), &db, SQLiteConnection::openFlags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    {
        sqlite3_close (db);
        return nullptr;
    }

    sqlite3_busy_timeout (db, SQLiteConnection::busyTimeoutMs);

    // Reads map the file instead of copying every page through a read call.
    sqlite3_exec (db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    return db;
}
