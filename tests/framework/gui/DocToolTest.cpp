/*
 * Feeds help text to a DocTool and checks the entries, key list, expanded references and styled
 * pages it gives back. Most tests load literal text into the fixture's own store, so their keys
 * cannot mix. The one plain TEST writes help.txt files to a temporary folder and loads them with
 * initHelpPaths into the program-wide instance, so it compares key counts with a count taken
 * beforehand. The page tests build small component trees, because a page is chosen by the ID of a
 * component or of an ancestor.
 */
#include "TestSupport.h"
#include "DocTool.h"
#include "TarrowLook.h"

namespace
{
    /** A store of its own: the program's store keeps every key it ever read. */
    struct HelpStore : ::testing::Test
    {
        // GoogleTest builds a new fixture object for each TEST_F, so the store starts without keys
        // and getKeys() can be compared with an exact list.
        DocTool docs;
    };

    /** A text run of a page with its font. */
    struct Run { juce::String text; float height; bool bold; };

    // Cuts the page's text at the attribute ranges, which ties a font to the words that carry it.
    // Range ends are exclusive: for the text "abcde" the ranges 0-3 and 3-5 give the runs "abc"
    // and "de".
    std::vector<Run> runsOf (const juce::AttributedString& page)
    {
        std::vector<Run> runs;
        const auto text = page.getText();

        for (int i = 0; i < page.getNumAttributes(); ++i)
        {
            const auto& a = page.getAttribute (i);
            runs.push_back ({ text.substring (a.range.getStart(), a.range.getEnd()), a.font.getHeight(), a.font.isBold() });
        }

        return runs;
    }

    // Turns the outcome into text so that one table column covers three cases: "no entry" for an
    // unknown key, "void" for an entry without the property, otherwise the value as single-line
    // JSON, so the number 3 becomes "3".
    juce::String multiOf (DocTool& docs, const juce::String& key)
    {
        if (auto* entry = docs.getEntry (key))
        {
            const auto multi = entry->getProperty ("multi");
            return multi.isVoid() ? juce::String ("void") : juce::JSON::toString (multi, true);
        }

        return "no entry";
    }
}

TEST_F (HelpStore, HeadersGiveKeyTitleAndMulti)
{
    // Slashes part a header into key, title and JSON. An empty title, as in "#EmptyTitle//", falls
    // back to the key just as a missing one does, and whatever follows the third slash is dropped.
    docs.loadHelpText ("text before the first header is ignored\n"
                       "#KeyOnly\n"
                       "one\n"
                       "#EmptyTitle//{\"multi\": 3}\n"
                       "#a#b/x/[1,2]/ignored\n"
                       "#Titled/Some title/{\"other\": 1}\n"
                       "two\n"
                       "three\n");

    struct Case { const char* key; const char* title; const char* text; const char* multi; };
    const Case cases[] = {
        { "KeyOnly",    "KeyOnly",    "one\n",        "void" },
        { "EmptyTitle", "EmptyTitle", "",             "3" },
        { "ab",         "x",          "",             "void" },   // every "#" is dropped; no object, no "multi"
        { "Titled",     "Some title", "two\nthree\n", "void" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // Leaves the test at the first key without an entry; SCOPED_TRACE names that key in the
        // message.
        ASSERT_NE (docs.getEntry (c.key), nullptr);
        EXPECT_EQ (docs.getTitle (c.key), c.title);
        EXPECT_EQ (docs.getHelpText (c.key), c.text);
        EXPECT_EQ (multiOf (docs, c.key), c.multi);
    }

    // Keys are listed in the order of their headers, not alphabetically.
    EXPECT_EQ (docs.getKeys(), juce::StringArray ({ "KeyOnly", "EmptyTitle", "ab", "Titled" }));
    // The entry is stored under "ab" and a lookup does not strip "#", so the key as the header
    // spells it finds nothing.
    EXPECT_EQ (docs.getEntry ("a#b"), nullptr);
    EXPECT_EQ (docs.getHelpText ("Missing"), "");
    EXPECT_EQ (docs.getTitle ("Missing"), "");
}

TEST_F (HelpStore, LineEndsOfEveryKindAndHeadersWithoutKey)
{
    // "\r\n", a lone "\r" and "\n" all end a line and come back as "\n". The line "lost" sits
    // under a header without a key and must not be added to Cr, the entry before it.
    docs.loadHelpText ("#Crlf\r\nfirst\r\nsecond\r\n#Cr\rthird\r#/orphan title\nlost\n#Last\nend");

    EXPECT_EQ (docs.getHelpText ("Crlf"), "first\nsecond\n");
    EXPECT_EQ (docs.getHelpText ("Cr"), "third\n");
    EXPECT_EQ (docs.getHelpText ("Last"), "end\n") << "the last line needs no line end";
    EXPECT_EQ (docs.getKeys(), juce::StringArray ({ "Crlf", "Cr", "Last" })) << "a header without a key stores nothing";
}

TEST (HelpFiles, TheProductsFileOverridesTheMakersEntryByEntry)
{
    testing_support::TempFolder temp;
    const auto productFolder = temp / "Kestrelo";
    productFolder.createDirectory();
    (temp / "help.txt").replaceWithText ("#Shared/maker's title\nmaker's text\n#MakerOnly\nkept\n");
    // Shared comes second here but first in the maker's file one folder up. The order checks below
    // therefore show that the maker's file is read first and that an override keeps the key's
    // place.
    productFolder.getChildFile ("help.txt").replaceWithText ("#ProductOnly\nmine\n#Shared/product's title\nproduct's text\n");

    auto& program = *DocTool::getInstance();
    // This instance is shared by the whole test program and may already list keys. The later sum
    // of keysBefore + 3 needs Shared, MakerOnly and ProductOnly to be new to it, so other tests
    // should not load these names here.
    const auto keysBefore = program.getKeys().size();
    initHelpPaths (productFolder);

    EXPECT_EQ (program.getTitle ("Shared"), "product's title");
    EXPECT_EQ (program.getHelpText ("Shared"), "product's text\n");
    EXPECT_EQ (program.getHelpText ("MakerOnly"), "kept\n");
    EXPECT_EQ (program.getHelpText ("ProductOnly"), "mine\n");
    EXPECT_EQ (program.getKeys().size(), keysBefore + 3) << "each key listed once";
    EXPECT_LT (program.getKeys().indexOf ("Shared"), program.getKeys().indexOf ("MakerOnly")) << "at its first place";
    EXPECT_LT (program.getKeys().indexOf ("MakerOnly"), program.getKeys().indexOf ("ProductOnly"));

    // Either file may be missing.
    productFolder.getChildFile ("help.txt").deleteFile();
    // With the product's file gone nothing overrides Shared, so the maker's title shows again.
    initHelpPaths (productFolder);
    EXPECT_EQ (program.getTitle ("Shared"), "maker's title");
    EXPECT_EQ (program.getEntry ("ProductOnly"), nullptr) << "a reload drops what the files no longer hold";

    (temp / "help.txt").deleteFile();
    initHelpPaths (productFolder);
    EXPECT_EQ (program.getEntry ("Shared"), nullptr);
    EXPECT_TRUE (program.getKeys().contains ("ProductOnly")) << "the key list keeps its keys";
    // The instance outlives this test, so its entries are removed here. Their keys stay listed.
    program.clear();
}

TEST_F (HelpStore, ReferencesTakeTheLongestKeyAtEachMarker)
{
    // Search is a prefix of SearchBox and is listed before it. Taking the first key that fits
    // would turn "#SearchBox" into "the searchBox"; the longest one gives "the search box".
    docs.loadHelpText ("#Search/the search\n#SearchBox/the search box\n#Box/a box\n");

    struct Case { const char* text; const char* expanded; };
    // A key need not end at a word boundary: in "#SearchBoxes" the key SearchBox is replaced and
    // "es" is copied behind it. In "####Box" the three signs next to the key are the marker and
    // the first one stays as text.
    const Case cases[] = {
        { "Use #SearchBox here.",   "Use the search box here." },   // "Search" comes first in the list
        { "Use #Search here.",      "Use the search here." },
        { "##SearchBox and ###Box", "the search box and a box" },
        { "####Box",                "#a box" },                    // a marker is at most three "#"
        { "#SearchBoxes",           "the search boxes" },
        { "#Unknown stays, # too",  "#Unknown stays, # too" },
        { "#Box#Search",            "a boxthe search" },
        { "no markers",             "no markers" },
    };

    for (auto& c : cases)
        EXPECT_EQ (docs.expandHelpReferences (c.text), c.expanded) << c.text;

    // A second load adds to the store: SearchBox comes from the first text and is still found.
    // getHelpText hands out its text with the references already replaced.
    docs.loadHelpText ("#Uses\nsee #SearchBox.\n");
    EXPECT_EQ (docs.getHelpText ("Uses"), "see the search box.\n");

    docs.clear();
    EXPECT_EQ (docs.expandHelpReferences ("#Search"), "") << "a listed key whose entry is gone has an empty title";
}

TEST_F (HelpStore, APageJoinsParagraphsAndBreaksAtHeadings)
{
    // Page refers to Other before Other's header appears, so a reference has to work whatever the
    // order of the entries.
    docs.loadHelpText ("#Page/The title\n"
                       "first line\n"
                       "second line\n"
                       "+ Heading\n"
                       "after the heading\n"
                       "and more, see #Other.\n"
                       "#Other/the other page\n");

    juce::Component documented;
    documented.setComponentID ("Page");

    const auto page = docs.renderHelpPage (&documented);
    // Neighbouring lines are joined with a space, while a line starting with "+ " ends the
    // paragraph, loses its sign and stands alone after a blank line.
    EXPECT_EQ (page.getText(), "The title\n"
                               "first line second line"
                               "\n\nHeading\n"
                               "after the heading and more, see the other page.");

    for (int i = 0; i < page.getNumAttributes(); ++i)
        EXPECT_EQ (page.getAttribute (i).colour, TarrowLook::getInstance()->whiteColour);

    // Title bold 16, text plain 12, the heading bold 14 alone on its line after a blank line.
    bool sawTitle = false, sawHeading = false, sawText = false;

    // A run is recognised by a word in it, and contains() minds the case: "after the heading" does
    // not count as the heading.
    for (auto& run : runsOf (page))
    {
        if (run.text.contains ("The title"))       { sawTitle = true;   EXPECT_TRUE (run.bold);  EXPECT_FLOAT_EQ (run.height, 16.0f); }
        else if (run.text.contains ("Heading"))    { sawHeading = true; EXPECT_TRUE (run.bold);  EXPECT_FLOAT_EQ (run.height, 14.0f); }
        else if (run.text.contains ("line"))       { sawText = true;    EXPECT_FALSE (run.bold); EXPECT_FLOAT_EQ (run.height, 12.0f); }
    }

    // Without these flags a page with no matching runs would pass, because the loop would have
    // checked nothing.
    EXPECT_TRUE (sawTitle && sawHeading && sawText);
}

TEST_F (HelpStore, AComponentIsExplainedByItsNearestDocumentedAncestor)
{
    docs.loadHelpText ("#Panel/The panel\nexplains the panel\n#Button/A button\npress it\n");

    // The tree is window, panel, row, with button and plain both inside row; stranger has no
    // parent. Row has an ID without an entry, plain has no ID at all.
    juce::Component window, panel, row, button, stranger;
    panel.setComponentID ("Panel");
    row.setComponentID ("Undocumented");
    button.setComponentID ("Button");
    window.addChildComponent (panel);
    panel.addChildComponent (row);
    row.addChildComponent (button);
    juce::Component plain;
    row.addChildComponent (plain);

    EXPECT_EQ (docs.findEntry (&button), docs.getEntry ("Button"));
    // findEntry looks at the component itself and does not climb to panel.
    EXPECT_EQ (docs.findEntry (&row), nullptr);
    EXPECT_EQ (docs.findEntry (&plain), nullptr) << "no id, no entry";
    EXPECT_EQ (docs.getHelpTextFor (&button), "press it\n");
    EXPECT_EQ (docs.getHelpTextFor (&row), "") << "the own text only, not an ancestor's";

    EXPECT_EQ (docs.findDocumentedComponent (&button), &button);
    // The search starts at the component and goes upwards: from plain past row, whose ID has no
    // entry, to panel. Button is documented and is returned at once.
    EXPECT_EQ (docs.findDocumentedComponent (&plain), &panel);
    EXPECT_EQ (docs.findDocumentedComponent (&row), &panel);
    EXPECT_EQ (docs.findDocumentedComponent (&stranger), nullptr);
    EXPECT_EQ (docs.getHelpEntry (&plain), docs.getEntry ("Panel"));

    // Unlike getHelpTextFor, the page falls back on the ancestor's entry. Without one, or for a
    // null component, it is empty.
    EXPECT_TRUE (docs.renderHelpPage (&plain).getText().startsWith ("The panel\n"));
    EXPECT_EQ (docs.renderHelpPage (&stranger).getText(), "");
    EXPECT_EQ (docs.renderHelpPage (nullptr).getText(), "");

    window.removeAllChildren();
}
