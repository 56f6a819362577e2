/*
 * Checks presets, which are XML elements that also know a type and a file. The first tests cover
 * building them from a type, an element, another preset or a file, and what each way carries over.
 * The later ones compare states: numbers match within a tolerance, ids and the top-level name
 * don't decide, and structure does. Files are written to a temporary folder, and the comparison
 * cases are parsed from literals.
 */
#include "TestSupport.h"
#include "Preset.h"

namespace
{
    // Text that can't be parsed gives null, which callers have to check before using the preset.
    std::unique_ptr<Preset> presetOf (const char* xml)
    {
        auto element = juce::parseXML (juce::String (xml));
        return element != nullptr ? std::make_unique<Preset> (*element) : nullptr;
    }
}

TEST (Presets, MadeForATypeCarryTypeAndVersionAndNoName)
{
    // 1.9f widened to double is about 1.89999997615814209, not 1.9. The version text keeps those
    // digits, so the exact value can be read back.
    Preset p ("Kestrelo", (double) 1.9f);

    EXPECT_EQ (p.getTagName(), "preset");
    ASSERT_EQ (p.getNumAttributes(), 2);
    EXPECT_EQ (p.getAttributeName (0), "type");
    EXPECT_EQ (p.getAttributeValue (0), "Kestrelo");
    EXPECT_EQ (p.getAttributeName (1), "version");
    EXPECT_EQ (p.getAttributeValue (1), "1.8999999761581420898");
    EXPECT_EQ (p.getType(), "Kestrelo");
    EXPECT_EQ (p.getName(), "");
    EXPECT_EQ (p.getFile(), juce::File());

    p.setName ("first");
    EXPECT_EQ (p.getName(), "first");
    EXPECT_EQ (p.getStringAttribute ("name"), "first");
    EXPECT_FALSE (p.isNameReadOnly());

    // Renaming through a label edits the same attribute; the version stays exact.
    juce::Label label;
    label.setText ("second", juce::dontSendNotification);
    p.labelTextChanged (&label);
    EXPECT_EQ (p.getName(), "second");
    EXPECT_EQ (p.getNumAttributes(), 3);
    EXPECT_EQ (p.getStringAttribute ("version"), "1.8999999761581420898");
}

TEST (Presets, CopiesAreDeepAndForgetFileAndType)
{
    auto source = juce::parseXML ("<state a=\"1\"><child b=\"2\"><leaf/></child></state>");
    Preset fromElement (*source);
    // The source is changed after the copy was made; the preset must still hold the old "2", which
    // a shared child would not.
    source->getChildByName ("child")->setAttribute ("b", "changed");

    EXPECT_EQ (fromElement.getTagName(), "state");
    EXPECT_EQ (fromElement.getChildByName ("child")->getStringAttribute ("b"), "2");
    EXPECT_EQ (fromElement.getType(), "");

    Preset typed ("Kestrelo", 2.0);
    typed.setFile (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("x.xml"));
    typed.addChildElement (new juce::XmlElement ("inner"));
    Preset copy (typed);

    EXPECT_TRUE (copy.isEquivalentTo (typed));
    EXPECT_EQ (copy.getNumChildElements(), 1);
    EXPECT_NE (copy.getFirstChildElement(), typed.getFirstChildElement());
    // The copied element still has its type attribute, or the two wouldn't be equivalent. getType
    // nevertheless answers with an empty string, so it doesn't simply look the attribute up; code
    // that copies a preset can't count on the type or the file.
    EXPECT_EQ (copy.getType(), "");
    EXPECT_EQ (copy.getFile(), juce::File());

    auto plain = copy.createXmlCopy();
    // With false, JUCE also compares the order of the attributes, so the plain copy must match in
    // that too.
    EXPECT_TRUE (plain->isEquivalentTo (&copy, false));
}

TEST (Presets, LoadFromFileOrKeepTheEmptyElement)
{
    testing_support::TempFolder folder;
    const auto good = folder / "good.xml";
    good.replaceWithText ("<kestrelo type=\"Kestrelo\" version=\"1.5\"><p v=\"3\"/></kestrelo>");
    (folder / "broken.xml").replaceWithText ("<kestrelo type=\"x\"><unclosed></kestrelo>");
    (folder / "sub").createDirectory();

    Preset loaded (good);
    EXPECT_EQ (loaded.getTagName(), "kestrelo");
    EXPECT_EQ (loaded.getType(), "Kestrelo");
    EXPECT_EQ (loaded.getNumChildElements(), 1);
    EXPECT_EQ (loaded.getFile(), good);

    // A folder, a missing file and malformed XML all end the same way: a bare "tmp" element. The
    // path is remembered all the same, and reloading from it answers false.
    for (auto* name : { "sub", "missing.xml", "broken.xml" })
    {
        SCOPED_TRACE (name);
        Preset p (folder / name);
        EXPECT_EQ (p.getTagName(), "tmp");
        EXPECT_EQ (p.getNumAttributes(), 0);
        EXPECT_EQ (p.getNumChildElements(), 0);
        EXPECT_EQ (p.getType(), "");
        EXPECT_EQ (p.getFile(), folder / name);
        EXPECT_FALSE (p.reloadFromFile());
    }

    // Reloading takes the file's new content; a file that has gone changes nothing.
    good.replaceWithText ("<other type=\"T\" a=\"1\"/>");
    EXPECT_TRUE (loaded.reloadFromFile());
    // The new content replaces the old element completely: the tag and type are new, and the child
    // "p" is gone.
    EXPECT_EQ (loaded.getTagName(), "other");
    EXPECT_EQ (loaded.getType(), "T");
    EXPECT_EQ (loaded.getNumChildElements(), 0);

    good.deleteFile();
    EXPECT_FALSE (loaded.reloadFromFile());
    EXPECT_EQ (loaded.getTagName(), "other");
}

TEST (Presets, EquivalenceComparesStateNotNamesIdsOrTags)
{
    // The name of the top element is left out of the comparison, even when only one side has it,
    // but names of children count. Id and refid values are ignored at any depth, yet an id still
    // adds to the number of attributes, so an extra one makes a difference. Attributes may come in
    // any order; children may not. Tags are not compared.
    struct Case { const char* first; const char* second; bool equivalent; const char* why; };
    // Numbers are compared in steps of a billionth: 0.5 and 0.5000000001 match, 0.5 and
    // 0.500000002 don't. 3.0 and 7.294967296 are 4294967296 billionths apart, exactly 2^32, so a
    // difference cut to 32 bits would come out as 0 and call them equal. The values of 1e20 no
    // longer fit 64 bits as billionths, and must still be told apart.
    const Case cases[]
    {
        { R"(<p name="a" x="1"/>)", R"(<p name="b" x="1"/>)", true, "names differ" },
        { R"(<p name="a" x="1"/>)", R"(<p x="1"/>)", true, "only one has a name" },
        { R"(<p><c name="a"/></p>)", R"(<p><c name="b"/></p>)", false, "names of children count" },
        { R"(<p id="1"><c id="2" refid="5"/></p>)", R"(<p id="9"><c id="8" refid="7"/></p>)", true, "ids differ at any depth" },
        { R"(<p x="1"/>)", R"(<p x="1" id="3"/>)", false, "an extra id" },
        { R"(<p v="0.5"/>)", R"(<p v="0.5000000001"/>)", true, "below a billionth" },
        { R"(<p v="0.5"/>)", R"(<p v="0.500000002"/>)", false, "two billionths" },
        { R"(<p v="abc"/>)", R"(<p v="abd"/>)", false, "texts" },
        { R"(<p v="abc"/>)", R"(<p v="abc"/>)", true, "equal texts" },
        { R"(<p v="1.0"/>)", R"(<p v="1"/>)", true, "same number written differently" },
        { R"(<p v="-0.25"/>)", R"(<p v="-.25"/>)", true, "negative numbers" },
        { R"(<p v=""/>)", R"(<p v="0"/>)", true, "an empty value is the number 0" },
        { R"(<p v="3.0"/>)", R"(<p v="7.294967296"/>)", false, "differ by 2^32 billionths" },
        { R"(<p v="2.147483648"/>)", R"(<p v="-2.147483648"/>)", false, "beyond 32 bits" },
        { R"(<p v="9000000000.5"/>)", R"(<p v="9000000000.5"/>)", true, "large equal values" },
        { R"(<p v="9000000000.5"/>)", R"(<p v="9000000000.6"/>)", false, "large values" },
        { R"(<p v="100000000000000000000"/>)", R"(<p v="100000000000000000000"/>)", true, "beyond 64 bits, equal" },
        { R"(<p v="100000000000000000000"/>)", R"(<p v="200000000000000000000"/>)", false, "beyond 64 bits" },
        { R"(<p v="100000000000000000000"/>)", R"(<p v="1"/>)", false, "one beyond 64 bits" },
        { R"(<a x="1"><c/></a>)", R"(<b x="1"><d/></b>)", true, "tags differ" },
        { R"(<p><a v="1"/><b v="2"/></p>)", R"(<p><b v="2"/><a v="1"/></p>)", false, "children in another order" },
        { R"(<p><a/></p>)", R"(<p><a/><a/></p>)", false, "another number of children" },
        { R"(<p><a><b v="1"/></a></p>)", R"(<p><a><b v="2"/></a></p>)", false, "a difference deep down" },
        { R"(<p x="1"/>)", R"(<p y="1"/>)", false, "another attribute of the same count" },
        { R"(<p x="1" y="2"/>)", R"(<p y="2" x="1"/>)", true, "attribute order" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        auto a = presetOf (c.first);
        auto b = presetOf (c.second);
        ASSERT_TRUE (a != nullptr && b != nullptr);

        // Both directions are checked because the element comparison underneath lets its first
        // argument decide, and so can depend on the order.
        EXPECT_EQ (a->isEquivalentTo (*b), c.equivalent);
        EXPECT_EQ (b->isEquivalentTo (*a), c.equivalent);
        EXPECT_EQ (a->differsFrom (*b), ! c.equivalent);
    }
}

TEST (Presets, ElementsCompareWithTheFirstElementsValuesDecidingWhatIsANumber)
{
    const auto number = juce::parseXML (R"(<p v="0"/>)");
    const auto text = juce::parseXML (R"(<p v="abc"/>)");

    // "0" is numeric, so "abc" is read as a number too (0); the other way round the texts differ.
    EXPECT_TRUE (Preset::compareElements (*number, *text));
    EXPECT_FALSE (Preset::compareElements (*text, *number));

    // Ids only count: against another attribute they match one way, not the other.
    const auto withId = juce::parseXML (R"(<p id="1"/>)");
    const auto withX = juce::parseXML (R"(<p x="1"/>)");
    // The id is skipped and both sides have one attribute, so nothing is left to differ. In the
    // other direction x is looked up in an element that has none.
    EXPECT_TRUE (Preset::compareElements (*withId, *withX));
    EXPECT_FALSE (Preset::compareElements (*withX, *withId));

    // Without the preset rule a top-level name counts.
    const auto named = juce::parseXML (R"(<p name="a"/>)");
    const auto renamed = juce::parseXML (R"(<p name="b"/>)");
    // Two presets made from such elements would be equivalent, because leaving out the top-level
    // name is the preset's rule and not part of this comparison.
    EXPECT_FALSE (Preset::compareElements (*named, *renamed));
}
