/*
 * Checks which members of a MuteSoloSet sound for given mute and solo flags, and in what order an
 * update reaches members and listeners. Items and listeners write the calls they receive into
 * string arrays, so a test compares order and content as one joined string. A test creates the set
 * first, then the members and listeners that refer to it, and takes its listeners off by hand
 * before the scope ends.
 */
#include "ItemListTestSupport.h"
#include "MuteSoloSet.h"

using item_list_testing::TestItem;

namespace
{
    /** A member that writes its muteSoloChanged calls into a journal. */
    struct JournalItem : TestItem
    {
        JournalItem (const juce::String& n, juce::StringArray& j) : TestItem (n), journal (j) {}
        void muteSoloChanged() override          { journal.add (getName()); }
        juce::StringArray& journal;
    };

    struct JournalListener : MuteSoloSet::Listener
    {
        JournalListener (const juce::String& n, juce::StringArray& j) : name (n), journal (j) {}

        void audibleItemsChanged (const juce::Array<MuteSoloItem*>& items) override
        {
            juce::StringArray names;

            // The result of the cast is used unchecked, so an item handed over here has to be a
            // NamedObject too, as the JournalItems are.
            for (auto* i : items)
                names.add (dynamic_cast<NamedObject*> (i)->getName());

            journal.add (name + ":" + names.joinIntoString (","));
        }

        juce::String name;
        juce::StringArray& journal;
    };

    /** A set of members named a, b, c ... with flags given as "m" (muted), "s" (soloed). */
    struct Members
    {
        Members (MuteSoloSet& s, juce::StringArray flags) : set (s)
        {
            // An item joins the set before it gets its flags, so the flags change on a real
            // member. Calls this causes land in the journal as well, which is why a test clears
            // the journal before it looks at one update.
            for (int i = 0; i < flags.size(); ++i)
            {
                auto* item = items.add (new JournalItem (juce::String::charToString ((juce::juce_wchar) ('a' + i)), journal));
                item->setMuteSoloSet (&set);
                item->setMuted (flags[i].containsChar ('m'));
                item->setSoloed (flags[i].containsChar ('s'));
            }
        }

        ~Members()
        {
            // Runs while the items still exist, since the array deletes them after this body, and
            // while the set exists, since it was declared before the members.
            for (auto* i : items)
                i->setMuteSoloSet (nullptr);
        }

        juce::String audible() const
        {
            juce::StringArray names;

            for (auto* i : items)
                if (i->isAudible())
                    names.add (i->getName());

            return names.joinIntoString (",");
        }

        MuteSoloSet& set;
        juce::StringArray journal;
        // Declared after the journal and so destroyed before it; the items hold a reference to
        // that journal.
        juce::OwnedArray<JournalItem> items;
    };
}

TEST (MuteSoloSetRule, AudibleMembersByFlags)
{
    struct Case { const char* flags; const char* audible; const char* why; };

    // Commas separate members and empty tokens count: ",," makes three members without flags,
    // "ms," makes a with both flags and b with none.
    const Case cases[] = {
        { ",,",     "a,b,c", "nothing muted or soloed: everybody sounds" },
        { "m,,",    "b,c",   "three members, none soloed, one muted: the two others" },
        { "ms,",    "a",     "a soloed member sounds although muted, the unmuted other does not" },
        { "s,m,s",  "a,c",   "every soloed member sounds" },
        { "m,m",    "",      "all muted: silence" },
        { "ms,ms",  "a,b",   "soloed and muted everywhere: the soloed sound" },
    };

    for (auto& c : cases)
    {
        MuteSoloSet set;
        Members members (set, juce::StringArray::fromTokens (c.flags, ",", ""));
        EXPECT_EQ (members.audible(), juce::String (c.audible)) << c.flags << ": " << c.why;
    }
}

TEST (MuteSoloSetRule, UpdateTellsMembersThenListenersLastFirst)
{
    MuteSoloSet set;
    Members members (set, { "", "m", "" });

    juce::StringArray heard;
    JournalListener first ("first", heard), second ("second", heard);
    set.addListener (&first);
    set.addListener (&second);

    // Drops the calls made while the members were set up, so the journal holds those of the one
    // update below.
    members.journal.clear();
    set.update();

    EXPECT_EQ (members.journal.joinIntoString (" "), "c b a") << "members are told last to first";
    EXPECT_EQ (heard.joinIntoString (" "), "second:c,a first:c,a")
        << "listeners last to first, the audible members in reverse member order";
    EXPECT_TRUE (set.getSoloedItems().isEmpty());

    members.items[0]->setSoloed (true);
    // Soloing a runs an update by itself. The listener added first is told last, so its entry ends
    // the list.
    EXPECT_EQ (heard[heard.size() - 1], "first:a");
    EXPECT_EQ (set.getSoloedItems(), juce::Array<MuteSoloItem*> ({ members.items[0] }));

    set.removeListener (&first);
    set.removeListener (&second);
}

TEST (MuteSoloSetRule, ExclusiveSoloKeepsOneSoloedMember)
{
    MuteSoloSet set (true);
    Members members (set, { "", "", "" });
    auto& a = *members.items[0];
    auto& b = *members.items[1];
    auto& c = *members.items[2];

    juce::StringArray heard;
    JournalListener listener ("l", heard);
    set.addListener (&listener);

    a.setSoloed (true);
    b.setSoloed (true);
    EXPECT_FALSE (a.isSoloed()) << "soloing b cleared a's solo first";
    EXPECT_TRUE (b.isSoloed());
    EXPECT_EQ (members.audible(), "b");

    // Emptied so that an entry found below can come only from soloing b a second time.
    heard.clear();
    b.setSoloed (true);
    EXPECT_FALSE (heard.isEmpty()) << "soloing the only soloed member again still updates";
    EXPECT_EQ (heard[heard.size() - 1], "l:b");

    c.setMuted (true);
    c.setSoloed (true);
    EXPECT_EQ (members.audible(), "c") << "the soloed member sounds although muted";

    set.setExclusive (false);
    // c is still soloed from the exclusive part above, so soloing a now leaves two soloed members.
    a.setSoloed (true);
    EXPECT_EQ (members.audible(), "a,c") << "a set that is no longer exclusive keeps several solos";

    set.removeListener (&listener);
}
