/*
 * Takes the frame's state to XML and to the host's binary block and back, and feeds the restore
 * calls partial, extreme and damaged input. The helpers turn attributes, children and key presses
 * into lists or counts that compare directly. The restore tests change live values first, so that
 * a value taken from the state, one kept and one clamped can be told apart. TestProduct's counters
 * and the change notices show what a restore set off besides the values.
 */
#include "FrameTestSupport.h"

using namespace frame_test;

namespace
{
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;

        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));

        return names;
    }

    juce::StringArray childTags (const juce::XmlElement& e)
    {
        juce::StringArray tags;

        // An element with a name is listed as "tag:name", so the two parameter elements stay
        // distinct as "parameter:showHelp" and "parameter:helpDelay". One without a name, such as
        // mychild, is listed by its tag alone.
        for (auto* c : e.getChildIterator())
            tags.add (c->getTagName() + (c->hasAttribute ("name") ? ":" + c->getStringAttribute ("name") : juce::String()));

        return tags;
    }

    juce::MemoryBlock stateOf (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    constexpr int testCommand = 0x7001;

    /** Registers one command with a default key, then maps a second key to it. */
    void addChangedKeyMapping (MorvFrame& frame)
    {
        juce::ApplicationCommandInfo info (testCommand);
        info.setInfo ("test", "a test command", "tests", 0);
        info.addDefaultKeypress ('t', juce::ModifierKeys::commandModifier);
        frame.getCommandManager().registerCommand (info);
        // Starts the set from its defaults, one key for this command. The key added next is then a
        // difference from the defaults, and keysFor() gives 2.
        frame.getCommandManager().getKeyMappings()->resetToDefaultMappings();
        frame.getCommandManager().getKeyMappings()->addKeyPress (testCommand, juce::KeyPress ('u', juce::ModifierKeys::commandModifier, 0));
    }

    int keysFor (MorvFrame& frame)
    {
        return frame.getCommandManager().getKeyMappings()->getKeyPressesAssignedToCommand (testCommand).size();
    }
}

TEST (FrameState, AttributeAndChildOrder)
{
    TestFrame t;
    t.product->mine = 7;
    auto state = t.frame->createStateXml();
    ASSERT_NE (state, nullptr);

    EXPECT_EQ (state->getTagName(), "Kestrelo");
    // StringArray compares position by position, so a changed order fails as well as a missing or
    // extra name. "mine" comes last because TestProduct::writeXml() adds it after the frame's own
    // attributes.
    EXPECT_EQ (attributeNames (*state), juce::StringArray ({ "instanceid", "guiw", "guih", "bypassed", "version", "mine" }));
    EXPECT_EQ (childTags (*state), juce::StringArray ({ "KEYMAPPINGS", "parameter:showHelp", "parameter:helpDelay",
                                                        "parameters:pluginParameters", "mychild" }));

    EXPECT_EQ (state->getStringAttribute ("instanceid"), t.frame->getIdText());
    EXPECT_EQ (state->getStringAttribute ("instanceid").length(), 32);
    EXPECT_EQ (state->getStringAttribute ("guiw"), "900");
    EXPECT_EQ (state->getStringAttribute ("guih"), "556");
    EXPECT_EQ (state->getStringAttribute ("bypassed"), "0");
    // These are the digits of the float nearest to 1.9, written out with a double's precision.
    // Keeping the number as a double, or printing fewer digits, would change the saved text.
    EXPECT_EQ (state->getStringAttribute ("version"), "1.8999999761581420898");
    EXPECT_EQ (state->getChildByName ("parameters")->getNumChildElements(), 0);
    EXPECT_FALSE (state->hasAttribute ("id"));
    EXPECT_FALSE (state->hasAttribute ("type"));

    t.frame->setBypassed (true);
    EXPECT_EQ (t.frame->createStateXml()->getStringAttribute ("bypassed"), "1");
}

TEST (FrameState, HostBlockIsJucesBinaryXml)
{
    TestFrame t;
    const auto block = stateOf (*t.frame);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The false means attribute order is compared too, here and in the other equivalence checks.
    EXPECT_TRUE (xml->isEquivalentTo (t.frame->createStateXml().get(), false));

    juce::MemoryBlock program;
    t.frame->getCurrentProgramStateInformation (program);
    EXPECT_EQ (program, block);
}

TEST (FrameState, RoundTripIntoAnotherFrame)
{
    TestFrame a;
    a.frame->setGuiW (640);
    a.frame->setGuiH (720);
    a.frame->setBypassed (true);
    a.frame->getShowHelp().setValue (1.0, nullptr);
    a.product->getHelpDelay().setValue (1.25, nullptr);
    a.product->mine = 42;
    addChangedKeyMapping (*a.frame);

    TestFrame b;
    // b must know the command before a mapping for it can be restored. The reset that follows
    // takes the second key away again, so b starts with 1 and the 2 expected later has to come
    // from a's state.
    addChangedKeyMapping (*b.frame);
    b.frame->getCommandManager().getKeyMappings()->resetToDefaultMappings();
    ASSERT_EQ (keysFor (*b.frame), 1);
    // These two edits are recorded in b's history, unlike those made on a with nullptr. They give
    // the restore something to clear, which the canUndo() check after it looks for.
    b.frame->getShowHelp().setValue (0.0, &b.frame->getHistory());
    b.product->getHelpDelay().setValue (0.7, &b.frame->getHistory());
    ASSERT_TRUE (b.frame->getHistory().canUndo());

    const auto block = stateOf (*a.frame);
    b.frame->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (b.frame->getGuiW(), 640);
    EXPECT_EQ (b.frame->getGuiH(), 720);
    EXPECT_TRUE (b.frame->isBypassed());
    EXPECT_EQ (b.frame->getShowHelp().getValue(), 1.0);
    EXPECT_DOUBLE_EQ (b.product->getHelpDelay().getValue(), 1.25);
    EXPECT_EQ (b.product->mine, 42);
    EXPECT_EQ (b.frame->getIdText(), a.frame->getIdText());
    EXPECT_EQ (keysFor (*b.frame), 2);
    EXPECT_FALSE (b.frame->getHistory().canUndo());
    // readXml() notes isSuspended() at the moment it is called. Together with the next check this
    // shows that the frame is suspended while the product reads, and that the suspension ends with
    // the restore.
    EXPECT_TRUE (b.product->suspendedWhileReading);
    EXPECT_FALSE (b.frame->isSuspended());

    // Saved again, the second frame gives the same document.
    EXPECT_TRUE (b.frame->createStateXml()->isEquivalentTo (a.frame->createStateXml().get(), false));
}

TEST (FrameState, BypassRestoreNotifiesOnlyOnChange)
{
    TestFrame t;
    auto state = t.frame->createStateXml();
    state->setAttribute ("bypassed", "1");
    state->removeAttribute ("instanceid");

    {
        // Each block has a counter of its own, because deliver() returns a running total: the 1
        // counted here must not carry over into the 0 expected below.
        ChangeCounter counter (*t.frame);
        t.frame->restoreStateXml (*state);
        EXPECT_TRUE (t.frame->isBypassed());
        EXPECT_EQ (counter.deliver(), 1);   // the bypass and the end of the restore coalesce
    }

    {
        ChangeCounter counter (*t.frame);
        t.frame->setBypassed (true);        // already bypassed: nothing
        EXPECT_EQ (counter.deliver(), 0);
    }
}

TEST (FrameState, InstanceIdKeptWhenMissingAndTakenWhenDifferent)
{
    TestFrame a, b;
    const auto ownId = b.frame->getIdText();

    auto state = a.frame->createStateXml();
    state->removeAttribute ("instanceid");
    b.frame->restoreStateXml (*state);
    EXPECT_EQ (b.frame->getIdText(), ownId);

    // Now with the id left in, b takes a's id. Both frames are alive at this point with the same
    // text, so the id does not tell running frames apart after such a restore.
    b.frame->restoreStateXml (*a.frame->createStateXml());
    EXPECT_EQ (b.frame->getIdText(), a.frame->getIdText());
}

TEST (FrameState, FirstChildThatIsNoKeyMappingLeavesTheMappings)
{
    TestFrame t;
    addChangedKeyMapping (*t.frame);
    ASSERT_EQ (keysFor (*t.frame), 2);

    auto state = t.frame->createStateXml();
    auto* keys = state->getChildByName ("KEYMAPPINGS");
    state->removeChildElement (keys, true);
    ASSERT_EQ (state->getFirstChildElement()->getTagName(), "parameter");

    // A third key makes the live count differ from the 1 of the defaults and the 2 at the time of
    // saving. Either a reset or a restore of the mappings would then show in the count.
    t.frame->getCommandManager().getKeyMappings()->addKeyPress (testCommand, juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    t.frame->restoreStateXml (*state);
    EXPECT_EQ (keysFor (*t.frame), 3);

    // With the mappings element first, the saved differences are restored.
    t.frame->restoreStateXml (*TestFrame().frame->createStateXml());
    // The new frame never registered the command, so its mappings element holds no difference for
    // it. Restoring that element goes back to the defaults: of the three keys 't', 'u' and 'v',
    // 't' alone is left.
    EXPECT_EQ (keysFor (*t.frame), 1);
}

TEST (FrameState, MissingValuesKeepCurrentOnesAndOtherRootsAreApplied)
{
    TestFrame t;
    t.frame->setGuiW (333);
    t.frame->getShowHelp().setValue (1.0, nullptr);
    t.product->mine = 5;

    juce::XmlElement other ("SomethingElse");
    other.setAttribute ("guih", 444);
    other.setAttribute ("unknown", "x");
    t.frame->restoreStateXml (other);

    EXPECT_EQ (t.frame->getGuiW(), 333);
    EXPECT_EQ (t.frame->getGuiH(), 444);
    EXPECT_EQ (t.frame->getShowHelp().getValue(), 1.0);
    EXPECT_FALSE (t.frame->isBypassed());
    // readXml() passes the current value as the default, so without the attribute 5 stays 5. The
    // count below shows that the product was really asked to read, even under a root with another
    // tag.
    EXPECT_EQ (t.product->mine, 5);
    EXPECT_EQ (t.product->reads, 1);
}

TEST (FrameState, EditorSizesFromTheHostAreClamped)
{
    struct Case { const char* w; const char* h; int expectedW, expectedH; };

    // Text without digits, "abc" or "", reads as 0 and ends at the minimum like "0" and "-20". An
    // attribute that is present but unusable therefore does not keep the current size, as a
    // missing one does.
    for (auto c : { Case { "0", "-20", MorvFrame::minimumEditorSize, MorvFrame::minimumEditorSize },
                    Case { "99999999", "2147483647", MorvFrame::maximumEditorSize, MorvFrame::maximumEditorSize },
                    Case { "800", "600", 800, 600 },
                    Case { "abc", "", MorvFrame::minimumEditorSize, MorvFrame::minimumEditorSize } })
    {
        TestFrame t;
        juce::XmlElement state ("Kestrelo");
        state.setAttribute ("guiw", c.w);
        state.setAttribute ("guih", c.h);
        t.frame->restoreStateXml (state);
        EXPECT_EQ (t.frame->getGuiW(), c.expectedW) << c.w;
        EXPECT_EQ (t.frame->getGuiH(), c.expectedH) << c.h;
    }
}

TEST (FrameState, GarbageHostDataChangesNothing)
{
    TestFrame t;
    t.frame->setGuiW (321);
    const auto before = t.frame->createStateXml();

    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random random (1234);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // Builds a block in the layout of JUCE's binary XML, a magic number, a text length and then
    // the text with its terminating zero, but lets the caller state a length that does not match
    // the text.
    const auto wrapped = [] (int magic, int length, const char* text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (magic);
        out.writeInt (length);
        out.writeString (text);
        return block;
    };

    // The text is a well-formed state with another width than 321, so if the magic number were
    // ignored the final comparison would show it. The negative length below uses the same text for
    // the same reason.
    const auto wrongMagic = wrapped (0x12345678, 20, "<Kestrelo guiw=\"1\"/>");
    const auto notXml = wrapped (0x21324356, 100000, "not a document");   // also claims too much text
    const auto negativeLength = wrapped (0x21324356, -7, "<Kestrelo guiw=\"1\"/>");

    juce::MemoryBlock rightMagicShortText;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Kestrelo"), rightMagicShortText);
    // Half of a valid block still has the right magic number and length in front, but the length
    // now claims more text than follows and the end of the document is gone.
    rightMagicShortText.setSize (rightMagicShortText.getSize() / 2);

    ChangeCounter counter (*t.frame);
    t.frame->setStateInformation (nullptr, 0);
    // A valid pointer with a size of 0, and then of -5: the size has to be checked before a single
    // byte is read.
    t.frame->setStateInformation (noise.getData(), 0);
    t.frame->setStateInformation (noise.getData(), -5);
    t.frame->setStateInformation (noise.getData(), (int) noise.getSize());
    t.frame->setStateInformation (wrongMagic.getData(), (int) wrongMagic.getSize());
    t.frame->setStateInformation (notXml.getData(), (int) notXml.getSize());
    t.frame->setStateInformation (negativeLength.getData(), (int) negativeLength.getSize());
    t.frame->setStateInformation (rightMagicShortText.getData(), (int) rightMagicShortText.getSize());
    // Three bytes are fewer than the four of the magic number, and they come in through the
    // program variant of the call.
    t.frame->setCurrentProgramStateInformation (noise.getData(), 3);

    EXPECT_TRUE (t.frame->createStateXml()->isEquivalentTo (before.get(), false));
    // Rejected data must not get as far as the product. That differs from a readable document with
    // a foreign root, which does reach readXml().
    EXPECT_EQ (t.product->reads, 0);
    EXPECT_EQ (counter.deliver(), 0);
}

TEST (FrameState, RestoredEditorSizesKeepWithinTheSaneRange)
{
    struct Case { const char* w; const char* h; int expectedW, expectedH; };
    // Both limits belong to the range: 4096 stays and 4097 becomes 4096. Width and height are
    // limited separately, and the extremes of a 32-bit int must come out at the nearer limit
    // without wrapping round, so "-2147483648" gives 100 and "2147483647" gives 4096.
    const Case cases[] = {
        { "640",        "900",         640,  900 },
        { "4096",       "4096",        4096, 4096 },
        { "4097",       "16384",       4096, 4096 },
        { "100000",     "2147483647",  4096, 4096 },
        { "0",          "-2147483648", 100,  100 },
        { "-1",         "abc",         100,  100 },
    };

    for (auto& c : cases)
    {
        TestFrame t;
        // Starts from a complete saved state and replaces just the two sizes, so the limits are
        // also checked with all the other values present.
        auto state = t.frame->createStateXml();
        state->setAttribute ("guiw", c.w);
        state->setAttribute ("guih", c.h);
        t.frame->restoreStateXml (*state);
        EXPECT_EQ (t.frame->getGuiW(), c.expectedW) << c.w;
        EXPECT_EQ (t.frame->getGuiH(), c.expectedH) << c.h;
    }
}

TEST (FrameState, ADocumentNestedDeeperThanAnyStateIsIgnoredUnparsed)
{
    auto binary = [] (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        // The length counts UTF-8 bytes and leaves out the terminating zero, which is written
        // separately below.
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    // The root is one level more than the number given, so nested (2) is three deep. Its guiw of
    // 700 shows whether the document was read, since the frame starts at 640.
    auto nested = [&] (int levels)
    {
        return binary ("<Kestrelo guiw=\"700\">" + juce::String::repeatedString ("<a>", levels)
                         + juce::String::repeatedString ("</a>", levels) + "</Kestrelo>");
    };

    TestFrame t;
    t.frame->setGuiW (640);

    // JUCE's parser goes one call deeper per level: this many would run out of the stack.
    const auto deep = nested (200000);
    t.frame->setStateInformation (deep.getData(), (int) deep.getSize());
    EXPECT_EQ (t.frame->getGuiW(), 640);

    // As deep as a state may be (the root and 255 levels inside it), it is read.
    const auto deepest = nested (AudioProcessorLight::deepestStateNesting - 1);
    t.frame->setStateInformation (deepest.getData(), (int) deepest.getSize());
    EXPECT_EQ (t.frame->getGuiW(), 700);

    // Empty elements open nothing, nor does a ">" or "/>" inside an attribute's quotes.
    struct Case { const char* text; int levels; bool deeper; };
    // Depth is the number of elements open at once, not the number of tags. In the second row a, b
    // and c are open together, 3 against a limit of 2; in the third each closes before the next
    // opens, so it stays at 1. In the fourth a closing tag counts whatever its name: a is closed
    // by the stray </b>, and e and f then reach 2 at most. The XML declaration in the last row is
    // no level.
    const Case cases[] = {
        { "<a><b/><c x=\"/>\"/></a>",   1, false },
        { "<a><b x='>'><c>",             2, true  },
        { "<a></a><b></b><c></c>",       1, false },
        { "<a></b></c></d><e><f>",       2, false },
        { "<?xml version=\"1.0\"?><a>",  1, false },
    };

    for (auto& c : cases)
    {
        const auto b = binary (c.text);
        EXPECT_EQ (AudioProcessorLight::isNestedDeeperThan (b.getData(), (int) b.getSize(), c.levels), c.deeper) << c.text;
    }
}
