/*
 * Checks how a client holds its reference to one item of a list: writing it to XML, resolving it
 * again by read mode, changing it with and without an undo history, and what remains once the item
 * or the client is deleted. Tests run on a fixture list holding "orig" and "other", with a
 * RecordingClient that logs what it is told. Items are raw pointers taken from that list, so a
 * test that deletes one first takes it out with setOwnerList (nullptr, -1, nullptr). Clients live
 * inside the test bodies and are therefore gone before the fixture's list is.
 */
#include "ItemListTestSupport.h"
#include "AudioItemClient.h"
#include "MorvHistory.h"

using item_list_testing::TestItem;
using item_list_testing::TestItemList;
using item_list_testing::itemNames;

namespace
{
    // Is its own listener, so one object sees both notification routes: the overridden hook, which
    // it counts, and the listener callback, which it logs. Comparing hooks with heard shows
    // whether both fired equally often.
    struct RecordingClient : AudioItemClient, AudioItemClient::Listener
    {
        explicit RecordingClient (AudioItemList* list) : AudioItemClient (list)  { addListener (this); }
        ~RecordingClient() override                                             { removeListener (this); }

        void itemChanged() override   { ++hooks; }

        void referencedItemChanged (AudioItemClient* client, AudioItem* newItem) override
        {
            EXPECT_EQ (client, this);
            heard.add (newItem != nullptr ? newItem->getName() : "none");
        }

        // Gives "none" for a null item, the same word the listener callback logs, so expectations
        // can use one spelling for both.
        juce::String itemName() const
        {
            auto* i = getItem();
            return i != nullptr ? i->getName() : "none";
        }

        int hooks = 0;
        juce::StringArray heard;
    };

    struct ClientFixture : ::testing::Test
    {
        void SetUp() override
        {
            original = list.add ("orig");
            other = list.add ("other");
        }

        /** A client element with "refid" (when given) and an embedded item named embeddedName
            (when given). */
        std::unique_ptr<juce::XmlElement> clientElement (const juce::String& refid, const juce::String& embeddedName)
        {
            // The embedded child bears the id of original whatever refid says. A copy that kept
            // this id would clash with original in the same list, which is why the reading test
            // compares ids.
            auto e = std::make_unique<juce::XmlElement> ("audioitemclient");
            e->setAttribute ("type", "audioitemclient");

            if (refid.isNotEmpty())
                e->setAttribute ("refid", refid);

            if (embeddedName.isNotEmpty())
            {
                auto* child = e->createNewChildElement ("audioitem");
                child->setAttribute ("name", embeddedName);
                child->setAttribute ("muted", "1");
                child->setAttribute ("id", original->getIdText());
            }

            return e;
        }

        // The two pointers below refer to items made by this list; once a test has deleted one,
        // that pointer must not be used again.
        TestItemList list;
        TestItem* original = nullptr;
        TestItem* other = nullptr;
    };
}

//==============================================================================
TEST_F (ClientFixture, WritesTheItemInsideAndItsId)
{
    RecordingClient client (&list);
    juce::XmlElement parent ("parent");
    client.addToParentXml (parent, 0);
    auto* empty = parent.getFirstChildElement();
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getTagName(), "audioitemclient");
    EXPECT_FALSE (empty->hasAttribute ("refid")) << "without an item only the usual attributes";
    EXPECT_EQ (empty->getNumChildElements(), 0);

    client.setItem (original, nullptr);
    juce::XmlElement element ("audioitemclient");
    client.writeXml (element, 0);
    EXPECT_EQ (element.getStringAttribute ("refid"), original->getIdText());
    // A juce::Uuid prints as 32 hex digits without dashes, so an empty or dashed id would fail
    // here.
    EXPECT_EQ (element.getStringAttribute ("refid").length(), 32);
    ASSERT_NE (client.getItemXml (element), nullptr);
    EXPECT_EQ (client.getItemXml (element)->getStringAttribute ("name"), "orig");
}

TEST_F (ClientFixture, ReadingResolvesTheReferenceByMode)
{
    // A freshly generated id, so no item in the list answers to it.
    const auto unknown = juce::Uuid().toString();

    struct Case
    {
        // Labels the failure message, since all cases share the same assertions.
        const char* what;
        int mode;
        bool knownRefid, unknownRefid;
        const char* embedded;
        const char* expectedItem;
        bool expectCopy;
    };

    const Case cases[] = {
        { "mode 0 refers to the item named by refid",          0, true,  false, "embedded", "orig",     false },
        { "mode 2 does the same",                              2, true,  false, "embedded", "orig",     false },
        { "mode 1 copies the embedded item with a new id",     1, true,  false, "embedded", "embedded", true },
        { "an unknown refid copies the embedded item",         0, false, true,  "embedded", "embedded", true },
        { "an unknown refid without an item: none",            0, false, true,  "",         "none",     false },
        { "mode 1 without an embedded item: the refid's item", 1, true,  false, "",         "orig",     false },
        { "neither refid nor item: none",                      0, false, false, "",         "none",     false },
    };

    for (auto& c : cases)
    {
        RecordingClient client (&list);
        // Starting from other makes the "none" cases meaningful: the read has to clear an existing
        // reference, not just leave an empty one alone.
        client.setItem (other, nullptr);
        // Counted afresh for each case, because nothing in the loop removes the copies that
        // earlier cases added.
        const int before = list.getNumItems();

        auto e = clientElement (c.knownRefid ? original->getIdText() : (c.unknownRefid ? unknown : juce::String()),
                                c.embedded);
        client.readXml (*e, c.mode, nullptr);

        EXPECT_EQ (client.itemName(), juce::String (c.expectedItem)) << c.what;
        EXPECT_EQ (list.getNumItems(), before + (c.expectCopy ? 1 : 0)) << c.what;

        if (c.expectCopy)
        {
            ASSERT_NE (client.getItem(), nullptr) << c.what;
            EXPECT_NE (client.getItem(), static_cast<AudioItem*> (original)) << c.what;
            EXPECT_NE (client.getItem()->getId(), original->getId()) << c.what << ": the copy has a new id";
            // Only the embedded element carries muted="1"; original is never muted in this test,
            // so the flag must have come from the XML.
            EXPECT_TRUE (client.getItem()->isMuted()) << c.what << ": the copy read the embedded element";
            EXPECT_EQ (client.getItem()->getOwnerList(), static_cast<List*> (&list)) << c.what;
        }
    }
}

TEST_F (ClientFixture, ModeSixRereadsTheReferredItemOnly)
{
    RecordingClient client (&list);
    client.setItem (original, nullptr);
    const int hooks = client.hooks;

    // The refid names other while the client holds original. This mismatch is what shows that mode
    // 6 ignores the refid when an item is already set.
    auto e = clientElement (other->getIdText(), "renamed");
    client.readXml (*e, 6, nullptr);

    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (original)) << "the reference stays";
    EXPECT_EQ (original->getName(), "renamed") << "the item re-read its embedded element";
    EXPECT_TRUE (original->isMuted());
    // Two names in the old order: the item was changed in place and no copy was added.
    EXPECT_EQ (itemNames (list), "renamed,other");
    EXPECT_EQ (client.hooks, hooks);

    RecordingClient unset (&list);
    unset.readXml (*clientElement (other->getIdText(), ""), 6, nullptr);
    EXPECT_EQ (unset.getItem(), static_cast<AudioItem*> (other)) << "without an item, mode 6 resolves as usual";
}

TEST_F (ClientFixture, ChangeTellsHookListenersAndBothItems)
{
    RecordingClient client (&list);
    client.setItem (original, nullptr);
    // Four calls but three changes: this repeat must reach neither the hook nor the listener,
    // giving "orig,other,none" and a hook count of 3.
    client.setItem (original, nullptr);
    client.setItem (other, nullptr);
    client.setItem (nullptr, nullptr);

    EXPECT_EQ (client.heard.joinIntoString (","), "orig,other,none") << "the same item again is no change";
    EXPECT_EQ (client.hooks, 3);
    EXPECT_TRUE (original->getClients().isEmpty());
    EXPECT_TRUE (other->getClients().isEmpty());
}

TEST_F (ClientFixture, UndoAndRedoOfAChangeWhoseItemIsGone)
{
    MorvHistory history;
    RecordingClient client (&list);
    // Set without a history, so the only undoable step is the later change from original to other.
    client.setItem (original, nullptr);

    history.beginNewTransaction ("choose");
    client.setItem (other, &history);
    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (other));

    history.undo();
    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (original));
    history.redo();
    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (other));

    // The new item goes (out of the list and deleted, not through this history).
    other->setOwnerList (nullptr, -1, nullptr);
    // The removal above was given no history, so undo cannot bring this item back and the recorded
    // step now refers to a deleted object.
    delete other;
    EXPECT_EQ (client.getItem(), nullptr);

    // The step has to report success even with an item missing: a juce::UndoManager drops its
    // whole history when a step returns false.
    EXPECT_TRUE (history.undo()) << "the undo still succeeds";
    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (original));
    EXPECT_TRUE (history.redo());
    EXPECT_EQ (client.getItem(), nullptr) << "an item deleted meanwhile is restored as none";
    EXPECT_TRUE (history.canUndo()) << "the history was not cleared by a failing step";

    // The old item goes too.
    original->setOwnerList (nullptr, -1, nullptr);
    delete original;
    EXPECT_TRUE (history.undo());
    EXPECT_EQ (client.getItem(), nullptr);
}

TEST_F (ClientFixture, TrashingTheItemDropsTheReferenceInTheSameStep)
{
    MorvHistory history;
    RecordingClient client (&list);
    client.setItem (original, nullptr);

    history.beginNewTransaction ("remove");
    // The client's change is recorded in the transaction that trashes the item. Were it a step of
    // its own, the single undo below would restore only one of the two.
    original->moveToTrash (&history);
    EXPECT_EQ (client.getItem(), nullptr) << "the client let go of the trashed item";

    history.undo();
    EXPECT_EQ (client.getItem(), static_cast<AudioItem*> (original)) << "one undo restores item and reference";
    EXPECT_EQ (itemNames (list), "orig,other");
}

TEST_F (ClientFixture, ActionOfAClientThatHasGoneFails)
{
    auto client = std::make_unique<RecordingClient> (&list);
    // Used directly, outside a history, so the return values of perform and undo can be checked
    // themselves.
    AudioItemClientItemChangeAction action (client.get(), other);
    EXPECT_TRUE (action.perform());
    EXPECT_EQ (client->getItem(), static_cast<AudioItem*> (other));

    // From here the action outlives its client; both directions must notice that and return false
    // without touching the client.
    client.reset();
    EXPECT_TRUE (other->getClients().isEmpty()) << "a deleted client leaves its item";
    EXPECT_FALSE (action.undo());
    EXPECT_FALSE (action.perform());
}
