/*
 * Checks how the one Translate instance answers lookups by section and key when its table is
 * filled, void or undefined. The table is state shared by the whole process, so the fixture voids
 * it after each test, and a test that needs texts calls load() or loadTable() first. A text that
 * is missing from a void or filled table comes back from translateText as a marker between
 * exclamation marks, but from the numbered lookups as an empty string. The last two tests read the
 * table from files.
 */
#include "TestSupport.h"
#include "Translate.h"

namespace
{
    // Odd entries stand beside the plain texts, each for a case below: a number, an object, an
    // array, an empty text, a negative key and a section that is a mere string. helpDelay holds
    // $n$ twice, so replacing just the first one would show.
    const char* const tableText = R"({
        "shared": { "helpDelay": "wait $n$ s, then $n$ more", "14": "power text", "openGL": "draw with $what$",
                    "number": 5, "nested": { "a": "b" }, "list": [ 1, 2 ], "empty": "", "-3": "minus three" },
        "Kestrelo": { "quality": "rating", "7": "seven $x$" },
        "flat": "not a section"
    })";

    /** Every test leaves the table as it found it: void. */
    class TextTable : public ::testing::Test
    {
    protected:
        // GoogleTest calls this even after a failed ASSERT, so a broken test leaves no texts
        // behind for the next one.
        void TearDown() override  { texts.setTable ({}); }

        void load()               { texts.setTable (juce::JSON::parse (tableText)); }

        Translate& texts = *Translate::getInstance();
    };

    using Pairs = std::vector<std::pair<const char*, const char*>>;

    /** The replacement map of the pairs (the map itself cannot be copied). */
    struct Replace
    {
        explicit Replace (const Pairs& pairs)
        {
            for (const auto& [name, value] : pairs)
                map.set (name, value);
        }

        // Hands out a reference into this object. A temporary Replace in an argument list lives
        // until the full expression ends, which covers the lookup.
        operator const Translate::Replacements&() const   { return map; }

        Translate::Replacements map;
    };
}

TEST_F (TextTable, IsOneInstance)
{
    EXPECT_EQ (Translate::getInstance(), &texts);
}

TEST_F (TextTable, VoidTableShowsEveryTextAsMissing)
{
    texts.setTable ({});
    EXPECT_EQ (texts.translateText ("shared", "helpDelay"), "!! shared.helpDelay !!");
    EXPECT_EQ (texts.translateText ("", "helpDelay"), "!! .helpDelay !!");
    EXPECT_EQ (texts.lookupInCurrentSection (14), "");
    EXPECT_EQ (texts.lookupInSection ("Kestrelo", 7), "");
}

TEST_F (TextTable, UndefinedTableAnswersTheKeyBetweenDollars)
{
    // Undefined is a state of its own in juce::var: isVoid() is false for it, so this is a
    // different case from the test above.
    texts.setTable (juce::var::undefined());
    EXPECT_EQ (texts.translateText ("shared", "helpDelay"), "$helpDelay$");
    EXPECT_EQ (texts.translateText ("", "openGL", Replace (Pairs { { "what", "x" } })), "$openGL$");
    EXPECT_EQ (texts.lookupInCurrentSection (14), "");   // numbered lookups have no such text
}

TEST_F (TextTable, LooksUpTextsBySectionAndKey)
{
    load();

    struct Case { const char* section; const char* key; Pairs replacements; const char* expected; };
    const Case cases[]
    {
        { "Kestrelo", "quality", {}, "rating" },
        { "", "14", {}, "power text" },                               // the default section
        { "shared", "14", {}, "power text" },
        { "shared", "number", {}, "5" },                              // values are read as text
        { "shared", "missing", {}, "!! shared.missing !!" },
        { "", "missing", {}, "!! .missing !!" },                      // shows the section as asked
        { "Kestrelo", "14", {}, "!! Kestrelo.14 !!" },                // no fallback to the default section
        { "nowhere", "quality", {}, "!! nowhere.quality !!" },
        { "flat", "x", {}, "!! flat.x !!" },                          // a section that is no object
        { "shared", "nested", {}, "!! shared.nested !!" },            // a value that is no text
        { "shared", "list", {}, "!! shared.list !!" },
        { "shared", "empty", {}, "!! shared.empty !!" },
        { "shared", "", {}, "!! shared. !!" },
        { "shared", "helpDelay", Pairs { { "n", "3" } }, "wait 3 s, then 3 more" },   // every occurrence
        { "shared", "helpDelay", Pairs { { "m", "3" } }, "wait $n$ s, then $n$ more" },
        { "shared", "openGL", Pairs { { "what", "$n$" }, { "zzz", "q" } }, "draw with $n$" },
        { "shared", "missing", Pairs { { "n", "3" } }, "!! shared.missing !!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.section) + "." + c.key);
        EXPECT_EQ (texts.translateText (c.section, c.key, Replace (c.replacements)), c.expected);
    }
}

TEST_F (TextTable, NumberedLookupsGiveEmptyTextWhenMissing)
{
    // A number is looked up by its decimal text: 14 finds the key "14", and -3 finds "-3".
    load();

    EXPECT_EQ (texts.lookupInCurrentSection (14), "power text");
    EXPECT_EQ (texts.lookupInSection ("shared", 14), "power text");
    EXPECT_EQ (texts.lookupInSection ("", -3), "minus three");
    EXPECT_EQ (texts.lookupInSection ("Kestrelo", 7, Replace (Pairs { { "x", "up" } })), "seven up");
    EXPECT_EQ (texts.lookupInCurrentSection (15), "");
    // Key 14 exists in the default section alone, so an empty answer shows that no other section
    // was tried.
    EXPECT_EQ (texts.lookupInSection ("Kestrelo", 14), "");
    EXPECT_EQ (texts.lookupInSection ("flat", 1), "");
    EXPECT_EQ (texts.lookupInCurrentSection (16, Replace (Pairs { { "", "x" } })), "");
}

TEST_F (TextTable, MissingOrBrokenFileLeavesTheTableVoid)
{
    testing_support::TempFolder folder;
    // Filled first, so that a void table after the failed load proves that loadTable dropped the
    // old texts.
    load();

    EXPECT_FALSE (texts.loadTable (folder / "none.json"));
    EXPECT_TRUE (texts.getTable().isVoid());
    EXPECT_EQ (texts.translateText ("Kestrelo", "quality"), "!! Kestrelo.quality !!");

    load();
    (folder / "broken.json").replaceWithText ("{ \"shared\": { \"14\": ");
    // The text breaks off inside the inner object, so the file exists but does not parse.
    EXPECT_FALSE (texts.loadTable (folder / "broken.json"));
    EXPECT_EQ (texts.lookupInCurrentSection (14), "");

    (folder / "good.json").replaceWithText (tableText);
    EXPECT_TRUE (texts.loadTable (folder / "good.json"));
    EXPECT_EQ (texts.lookupInCurrentSection (14), "power text");
}

TEST_F (TextTable, ShippedTextsHoldWhatTheFrameworkLooksUp)
{
    const auto file = juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo").getChildFile (Translate::getTableFileName());
    // Stops here when the file is not found, as the lookups below would then fail for that one
    // reason.
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    ASSERT_TRUE (texts.loadTable (file));

    EXPECT_EQ (Translate::getTableFileName(), "translations.json");
    // Compares with the answer for a missing text and not with a wording, so the texts can be
    // reworded freely.
    EXPECT_NE (texts.lookupInCurrentSection (14), "");        // the description of "power"
    EXPECT_NE (texts.lookupInCurrentSection (16), "");        // the settings button
    EXPECT_FALSE (texts.translateText ("shared", "helpDelay").startsWith ("!!"));
    EXPECT_FALSE (texts.translateText ("shared", "openGL").startsWith ("!!"));

    for (auto key : { "quality", "autoListen", "random", "qualityFilter", "zero", "cols", "rows" })
        EXPECT_FALSE (texts.translateText ("Kestrelo", key).startsWith ("!!")) << key;

    for (auto key : { "next", "prev", "load", "save", "choose", "snapshot" })
        EXPECT_FALSE (texts.translateText ("PresetList", key).startsWith ("!!")) << key;
}
