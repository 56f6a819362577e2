/*
 * Keeps each row spread over parallel vectors that appendRow grows together, so one row number
 * indexes them all. Ids are looked up by binary search while they arrive strictly falling; the
 * first new id that breaks the order switches to a linear-probing table until the set is emptied.
 * Tags are slices of one shared pool, and edits leave dead entries that movedTags counts until
 * compactTags drops them.
 */
#include "FoundFiles.h"
#include <algorithm>
#include <functional>

namespace
{
    constexpr std::uint16_t typesInTable = 0xffff;     // the number kept by rows beyond the table
}

FoundFiles::FoundFiles() = default;
FoundFiles::~FoundFiles() = default;
FoundFiles::FoundFiles (FoundFiles&&) noexcept = default;
FoundFiles& FoundFiles::operator= (FoundFiles&&) noexcept = default;

void FoundFiles::clear()
{
    // The swap also resets the lookup mode, the reservation and the type texts, so earlier type
    // numbers lose their meaning. Items are held by plain pointers and are not deleted.
    FoundFiles empty;
    std::swap (*this, empty);
}

void FoundFiles::reserve (int numRows)
{
    if (numRows <= size())
        return;

    const auto n = (size_t) numRows;
    // Remembered even while no table exists, so that one built later is sized for it at once.
    reservedRows = juce::jmax (reservedRows, n);
    ids.reserve (n);
    qualities.reserve (n);
    typeOfRow.reserve (n);
    tagRanges.reserve (n);
    items.reserve (n);

    if (! descending && index.size() < n * 2)
        rebuildIndex (n);
}

size_t FoundFiles::slotOf (int id) const noexcept
{
    // Fibonacci hashing: ids that follow each other land far apart.
    const auto bits = (std::uint64_t) (std::uint32_t) id * 0x9e3779b97f4a7c15ull;
    // The mask acts as a modulo only because the table size is a power of two; the table must not
    // be empty.
    return (size_t) (bits >> 32) & (index.size() - 1);
}

void FoundFiles::rebuildIndex (size_t numRows)
{
    // Made at once for as many rows as expected, so that no row added later grows the table
    // (a rehash of a large set would hold the results lock for milliseconds).
    size_t capacity = 16;

    // At least half the slots stay free: 100 rows ask for 200 and get 256.
    while (capacity < juce::jmax (numRows, reservedRows, ids.size() + 1) * 2)
        capacity <<= 1;

    index.assign (capacity, Slot());

    for (size_t row = 0; row < ids.size(); ++row)
        insertIntoIndex (ids[row], (int) row);
}

void FoundFiles::insertIntoIndex (int id, int row) noexcept
{
    auto slot = slotOf (id);

    while (index[slot].row >= 0)
        slot = (slot + 1) & (index.size() - 1);

    index[slot] = { id, row };
}

int FoundFiles::findInIndex (int id) const noexcept
{
    if (index.empty())
        return -1;

    // The probe ends because a free slot always exists, and since rows are never removed singly,
    // reaching one proves the id absent.
    for (auto slot = slotOf (id);; slot = (slot + 1) & (index.size() - 1))
    {
        const auto& entry = index[slot];

        if (entry.row < 0)
            return -1;

        if (entry.id == id)
            return entry.row;
    }
}

int FoundFiles::findRow (int id) const noexcept
{
    if (! descending)
        return findInIndex (id);

    // The ids run from the largest to the smallest.
    const auto found = std::lower_bound (ids.begin(), ids.end(), id, std::greater<int>());
    // The search stops at the first id not larger than the one wanted, hence the equality test: in
    // 9, 7, 4 a search for 8 stops at 7 and answers -1.
    return found != ids.end() && *found == id ? (int) (found - ids.begin()) : -1;
}

int FoundFiles::getTypeNumber (const juce::String& type)
{
    const int found = typeTexts.indexOf (type);

    if (found >= 0)
        return found;

    // Texts are only appended, so a number given out stays valid until clear.
    typeTexts.add (type);
    return typeTexts.size() - 1;
}

int FoundFiles::addRow (int id, double quality, int typeNumber)
{
    bool added = false;
    const int row = findOrAddRow (id, quality, typeNumber, added);
    // Without assertions a repeated id simply gets its existing row, with rating and type
    // unchanged.
    jassert (added);
    return row;
}

int FoundFiles::findOrAddRow (int id, double quality, int typeNumber, bool& added)
{
    added = false;

    if (descending)
    {
        // Smaller than every id so far: new, and the ids stay sorted.
        if (ids.empty() || id < ids.back())
        {
            added = true;
            return appendRow (id, quality, typeNumber);
        }

        if (const int row = findRow (id); row >= 0)
            return row;

        // Out of order: from now on the table finds the rows.
        descending = false;
        rebuildIndex (ids.size() + 1);
    }
    else if (const int row = findInIndex (id); row >= 0)
    {
        return row;
    }

    // This must precede the append, because a rebuild enters every row in ids and the new one
    // would go in twice. With 256 slots and no larger reservation, the 129th row passes on 258,
    // which becomes 1024 slots.
    if ((ids.size() + 1) * 2 > index.size())
        rebuildIndex ((ids.size() + 1) * 2);

    added = true;
    const int row = appendRow (id, quality, typeNumber);
    insertIntoIndex (id, row);
    return row;
}

int FoundFiles::appendRow (int id, double quality, int typeNumber)
{
    const int row = size();
    ids.push_back (id);
    qualities.push_back (quality);
    tagRanges.push_back ({ (std::uint32_t) tagPool.size(), 0 });
    items.push_back (nullptr);

    if (typeNumber >= 0 && typeNumber < typesInTable)
    {
        typeOfRow.push_back ((std::uint16_t) typeNumber);
    }
    else
    {
        typeOfRow.push_back (typesInTable);
        // A negative number lands here too and gives an empty text, as JUCE arrays answer an index
        // out of range with a default value.
        typeBeyondTable[row] = typeTexts[typeNumber];
    }

    return row;
}

const juce::String& FoundFiles::getType (int row) const
{
    const auto number = typeOfRow[(size_t) row];

    if (number != typesInTable)
        return typeTexts.getReference (number);

    const auto found = typeBeyondTable.find (row);
    static const juce::String none;
    return found != typeBeyondTable.end() ? found->second : none;
}

//==============================================================================
bool FoundFiles::Tags::contains (int tag) const noexcept
{
    return std::find (begin(), end(), tag) != end();
}

FoundFiles::Tags FoundFiles::getTags (int row) const noexcept
{
    const auto& range = tagRanges[(size_t) row];
    // The pointer refers into the pool, so it holds only until tags are next added or compacted.
    return { tagPool.data() + range.start, (int) range.num };
}

// Duplicates are kept. If a row owns pool entries 0 and 1 and another row owns 2, a new tag for
// the first copies its two to 3 and 4, goes to 5 and leaves two dead entries.
void FoundFiles::addTag (int row, int tag)
{
    auto& range = tagRanges[(size_t) row];

    // A row whose tags do not end the pool moves them to its end first.
    if (range.num > 0 && range.start + range.num != tagPool.size())
    {
        const auto start = (std::uint32_t) tagPool.size();
        const auto needed = tagPool.size() + range.num + 1;

        // Doubling keeps frequent moves from reallocating each time, as a bare reserve may take
        // just what is asked.
        if (tagPool.capacity() < needed)
            tagPool.reserve (std::max (needed, tagPool.capacity() * 2));

        for (std::uint32_t i = 0; i < range.num; ++i)
            tagPool.push_back (tagPool[range.start + i]);

        movedTags += range.num;
        range.start = start;
    }
    else if (range.num == 0)
    {
        range.start = (std::uint32_t) tagPool.size();
    }

    tagPool.push_back (tag);
    ++range.num;
}

void FoundFiles::removeTag (int row, int tag)
{
    auto& range = tagRanges[(size_t) row];
    auto* first = tagPool.data() + range.start;
    // The remaining tags close up in order. Slots freed at the tail stay in the pool, so even a
    // row that ended it gets moved by its next addTag.
    auto* last = std::remove (first, first + range.num, tag);
    const auto removed = (std::uint32_t) (first + range.num - last);
    movedTags += removed;
    range.num -= removed;
}

void FoundFiles::clearTags (int row) noexcept
{
    auto& range = tagRanges[(size_t) row];
    movedTags += range.num;
    range.num = 0;
}

void FoundFiles::setTags (int row, const juce::Array<int>& tags)
{
    clearTags (row);

    for (auto tag : tags)
        addTag (row, tag);
}

void FoundFiles::compactTags()
{
    // Worth it once a quarter of the pool holds nothing.
    if (movedTags * 4 < tagPool.size() || tagPool.empty())
        return;

    std::vector<int> compact;
    compact.reserve (tagPool.size() - movedTags);

    for (auto& range : tagRanges)
    {
        const auto start = (std::uint32_t) compact.size();
        // Copying needs the old start, so the range is updated only afterwards.
        compact.insert (compact.end(), tagPool.begin() + range.start, tagPool.begin() + range.start + range.num);
        range.start = start;
    }

    tagPool.swap (compact);
    movedTags = 0;
}

//==============================================================================
void FoundFiles::setItem (int row, TaggedItem* item) noexcept
{
    auto& entry = items[(size_t) row];
    // Changes by -1, 0 or +1; replacing one item with another leaves the count alone.
    numItems += (item != nullptr ? 1 : 0) - (entry != nullptr ? 1 : 0);
    entry = item;
}

size_t FoundFiles::getAllocatedBytes() const noexcept
{
    // Counts capacities rather than sizes, and leaves out the type texts and their map.
    return ids.capacity() * sizeof (int) + qualities.capacity() * sizeof (double)
         + typeOfRow.capacity() * sizeof (std::uint16_t) + tagRanges.capacity() * sizeof (TagRange)
         + tagPool.capacity() * sizeof (int) + items.capacity() * sizeof (TaggedItem*)
         + index.capacity() * sizeof (Slot);
}
