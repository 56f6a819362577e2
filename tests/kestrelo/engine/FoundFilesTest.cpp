// The plain rows of a search: ids, ratings, type texts, tag lists that move when their rows'
// tags arrive apart, and the index by id, also for a large set.

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <vector>
#include "FoundFiles.h"

namespace
{
    // Copies the tags into a vector, so a comparison checks their order and any repeats, not just
    // which tags are there.
    std::vector<int> tagsOf (const FoundFiles& files, int row)
    {
        const auto tags = files.getTags (row);
        return { tags.begin(), tags.end() };
    }
}

TEST (FoundFiles, RowsTagsAndTypesAsTheyArrive)
{
    FoundFiles files;
    const int wav = files.getTypeNumber ("WAV file");
    const int flac = files.getTypeNumber ("FLAC file");
    // Asking again for a known text must give back its first number, not a new one.
    EXPECT_EQ (files.getTypeNumber ("WAV file"), wav);

    const int a = files.addRow (7, 0.5, wav);
    const int b = files.addRow (3, -1.0, flac);
    EXPECT_EQ (files.size(), 2);
    EXPECT_EQ (files.findRow (7), a);
    EXPECT_EQ (files.findRow (3), b);
    EXPECT_EQ (files.findRow (4), -1);
    EXPECT_EQ (files.getType (b), "FLAC file");
    EXPECT_EQ (files.getQuality (b), -1.0);

    // Tags of one row arriving apart from each other (random order) are kept together.
    struct Step { int row, tag; };
    // Row a's tags are split by row b's, so its list has to grow after b's has begun. Tag 0 counts
    // as a real tag, and the second 1 for a is kept as a repeat.
    const Step steps[] = { { a, 1 }, { a, 2 }, { b, 0 }, { a, 3 }, { b, 4 }, { a, 1 } };

    for (auto& step : steps)
        files.addTag (step.row, step.tag);

    EXPECT_EQ (tagsOf (files, a), std::vector<int> ({ 1, 2, 3, 1 }));
    EXPECT_EQ (tagsOf (files, b), std::vector<int> ({ 0, 4 }));
    EXPECT_TRUE (files.getTags (a).contains (3));
    EXPECT_FALSE (files.getTags (b).contains (3));

    // Removes each occurrence of the tag: 1, 2, 3, 1 becomes 2, 3.
    files.removeTag (a, 1);
    EXPECT_EQ (tagsOf (files, a), std::vector<int> ({ 2, 3 }));
    files.clearTags (b);
    EXPECT_EQ (tagsOf (files, b), std::vector<int>());
    // A cleared row can take tags again, and its old 0 and 4 must not come back.
    files.addTag (b, 9);

    files.compactTags();
    EXPECT_EQ (tagsOf (files, a), std::vector<int> ({ 2, 3 }));
    EXPECT_EQ (tagsOf (files, b), std::vector<int> ({ 9 }));

    files.setQuality (a, 0.9);
    // The exact comparison needs the rating kept as a double, since 0.9 rounded to a float would
    // differ.
    EXPECT_EQ (files.getQuality (a), 0.9);
    EXPECT_EQ (files.getItem (a), nullptr);
    EXPECT_EQ (files.getNumItems(), 0);
}

TEST (FoundFiles, ManyRowsInScatteredOrderKeepTheirIdsAndTags)
{
    FoundFiles files;
    const int type = files.getTypeNumber ("WAV file");
    std::map<int, std::vector<int>> expected;
    juce::Random random (5);
    constexpr int numFiles = 50000;

    // Ids far apart and near each other, each file's tags arriving mixed with other files'.
    for (int i = 0; i < numFiles; ++i)
        files.addRow (i % 2 == 0 ? i : 2000000000 - i, i * 0.001, type);

    // Makes 150000 additions over 50000 rows, about three per row. Some rows get none, and for
    // those expected[row] below creates an empty list to compare with.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < numFiles; ++i)
        {
            const int row = random.nextInt (numFiles);
            const int tag = random.nextInt (40);
            files.addTag (row, tag);
            expected[row].push_back (tag);
        }

    files.compactTags();

    for (int row = 0; row < numFiles; ++row)
    {
        // Must repeat the formula used when adding: row 2 has id 2, row 3 has id 1999999997. The
        // even and odd rows' ids never meet, so each id belongs to one row.
        const int id = row % 2 == 0 ? row : 2000000000 - row;
        ASSERT_EQ (files.findRow (id), row);
        ASSERT_EQ (files.getId (row), id);
        ASSERT_EQ (tagsOf (files, row), expected[row]) << row;
    }

    EXPECT_LT (files.getAllocatedBytes(), (size_t) numFiles * 100) << "a row stays small";

    // The index by id has to move along with the rows; after clear, the same lookup must no longer
    // find the old row.
    FoundFiles moved (std::move (files));
    EXPECT_EQ (moved.size(), numFiles);
    EXPECT_EQ (moved.findRow (2), 2);
    moved.clear();
    EXPECT_TRUE (moved.isEmpty());
    EXPECT_EQ (moved.findRow (2), -1);
}

TEST (FoundFiles, RowsAreFoundByIdWhateverOrderTheIdsCameIn)
{
    // idAt turns the order of arrival into an id. It must not repeat an id within the n calls, or
    // findOrAddRow would return an earlier row than i.
    struct Case { const char* label; std::function<int (int)> idAt; };
    const Case cases[] = {
        { "newest first", [] (int i) { return 100000 - 3 * i; } },
        { "newest first, then one out of order", [] (int i) { return i == 7000 ? 200000 : 100000 - 3 * i; } },
        { "oldest first", [] (int i) { return 5 + 3 * i; } },
        { "scattered", [] (int i) { return (int) (((juce::int64) i * 7919) % 30011) * 3 + 1; } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        FoundFiles files;
        const int type = files.getTypeNumber ("WAV file");
        constexpr int n = 10000;

        for (int i = 0; i < n; ++i)
        {
            // Starts false, so the first call has to set it and the second has to reset it.
            bool added = false;
            ASSERT_EQ (files.findOrAddRow (c.idAt (i), 0.1, type, added), i);
            ASSERT_TRUE (added);

            // A second row of a file finds the row the first one made.
            ASSERT_EQ (files.findOrAddRow (c.idAt (i), 0.1, type, added), i);
            ASSERT_FALSE (added);
        }

        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (files.findRow (c.idAt (i)), i);
            // Ids in a case are at least 3 apart, so id + 1 is never taken: 100000 and 99997 are
            // present, 100001 and 99998 are not.
            ASSERT_EQ (files.findRow (c.idAt (i) + 1), -1) << "ids between the found ones are absent";
        }

        EXPECT_EQ (files.findRow (-7), -1);
        // The repeated calls must not have added rows.
        EXPECT_EQ (files.size(), n);
    }
}
