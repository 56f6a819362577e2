#pragma once

#include <JuceHeader.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TaggedItem;

/** The files a search found, one row each, in plain arrays: id, rating, type text and tag
    ids, and the TaggedItem made for the row once somebody asked for it (none before).

    A row costs some sixty bytes (a TaggedItem with its broadcaster, weak-reference master
    and tag list costs several hundred, and as many allocations), so the rows of a whole
    library can be kept and filled at the pace SQLite delivers them; only the rows that are
    shown, selected into the preview or otherwise asked for get an item.

    Rows are only ever appended: a row number names the same file until the set is emptied.
    The tags of a row lie together in one pool; a row whose next tag arrives after other
    rows' tags moves its tags to the end of the pool (compactTags closes the gaps).

    Not thread-safe: the result set guards it with its results lock.
*/
class FoundFiles
{
public:
    FoundFiles();
    ~FoundFiles();

    FoundFiles (FoundFiles&&) noexcept;
    FoundFiles& operator= (FoundFiles&&) noexcept;

    /** The number of rows. */
    int size() const noexcept                            { return (int) ids.size(); }
    bool isEmpty() const noexcept                        { return ids.empty(); }

    /** Empties the set and lets go of its storage. */
    void clear();

    /** Makes room for that many rows without growing again. */
    void reserve (int numRows);

    /** The number that stands for a type text in addRow (the same text gives the same
        number). */
    int getTypeNumber (const juce::String& type);

    /** Appends a row (the id must not be in the set yet) with the number of its type text;
        answers its row number. */
    int addRow (int id, double quality, int typeNumber);

    /** The row of the id; when there is none, appends one as addRow does and sets added. */
    int findOrAddRow (int id, double quality, int typeNumber, bool& added);

    /** The row of a file id, or -1. */
    int findRow (int id) const noexcept;

    /** Asks the processor to fetch the table entry where the id would be found, ahead of a
        findOrAddRow for it (while the rows come in order, there is no table and nothing to
        fetch). A table of a large set is far larger than the caches; a row taken without
        its entry fetched waits for memory. */
    void prefetch (int id) const noexcept
    {
        if (! descending && ! index.empty())
        {
           #if defined (__GNUC__) || defined (__clang__)
            __builtin_prefetch (index.data() + slotOf (id));
           #endif
        }
    }

    int getId (int row) const noexcept                   { return ids[(size_t) row]; }
    double getQuality (int row) const noexcept           { return qualities[(size_t) row]; }
    void setQuality (int row, double quality) noexcept   { qualities[(size_t) row] = quality; }
    const juce::String& getType (int row) const;

    //==============================================================================
    /** The tags of a row, in the order they arrived. */
    struct Tags
    {
        const int* first = nullptr;
        int num = 0;

        const int* begin() const noexcept                { return first; }
        const int* end() const noexcept                  { return first + num; }
        bool contains (int tag) const noexcept;
    };

    Tags getTags (int row) const noexcept;
    void addTag (int row, int tag);
    void removeTag (int row, int tag);                   // every instance
    void clearTags (int row) noexcept;
    void setTags (int row, const juce::Array<int>& tags);

    /** Moves the tags of all rows together, in row order, when rows moved theirs often
        enough to leave a good part of the pool unused. */
    void compactTags();

    //==============================================================================
    /** The item made for a row, or nullptr. */
    TaggedItem* getItem (int row) const noexcept         { return items[(size_t) row]; }
    void setItem (int row, TaggedItem* item) noexcept;

    /** The number of rows with an item. */
    int getNumItems() const noexcept                     { return numItems; }

    /** The bytes the arrays have taken from the heap. */
    size_t getAllocatedBytes() const noexcept;

private:
    struct TagRange
    {
        std::uint32_t start = 0, num = 0;
    };

    struct Slot
    {
        int id = 0, row = -1;                             // row -1: a free slot
    };

    size_t slotOf (int id) const noexcept;
    int findInIndex (int id) const noexcept;
    void insertIntoIndex (int id, int row) noexcept;
    void rebuildIndex (size_t numRows);
    int appendRow (int id, double quality, int typeNumber);

    std::vector<int> ids;
    std::vector<double> qualities;
    std::vector<std::uint16_t> typeOfRow;
    std::vector<TagRange> tagRanges;
    std::vector<int> tagPool;
    std::vector<TaggedItem*> items;
    int numItems = 0;
    size_t movedTags = 0;                                 // pool entries left behind by moves

    // The rows by id. While every id is smaller than the one before (the newest files first,
    // the usual order) the ids themselves are sorted and need no table; once one is not,
    // an open-addressed table of ids and rows (at most half full) takes over.
    bool descending = true;
    size_t reservedRows = 0;
    std::vector<Slot> index;

    // The type texts met, each stored once; a row holds the number of its text.
    juce::Array<juce::String> typeTexts;
    std::unordered_map<int, juce::String> typeBeyondTable;    // rows past the 65,535th text

    JUCE_DECLARE_NON_COPYABLE (FoundFiles)
};
