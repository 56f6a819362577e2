/*
 * Checks audio items together with the objects around them: their XML form, the mute and solo set
 * that decides which of them sound, the list that owns them, replacement by drag and drop, presets
 * and clients. Items take part in a set or a list by joining it, and the tests then watch both
 * sides of that link. Changes that are given a MorvHistory are checked by undoing them, which has
 * to bring back the earlier state and not merely a similar one.
 */
#include "GraphTestSupport.h"
#include "framework/extensions/ItemListTestSupport.h"
#include "AudioItemClient.h"
#include "MuteSoloSet.h"
#include "MorvHistory.h"
#include "OwnedList.h"
#include "OnOffParameter.h"
#include "Preset.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "TestSupport.h"
#include "SimpleTaggedItem.h"

using graph_test::TestItem;
using item_list_testing::TestItemList;
using item_list_testing::itemNames;

namespace
{
    // Keeps the order in which the element stores its attributes, so a caller can check the order
    // of writing as well as the names.
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;

        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));

        return names;
    }

    // Counts the notifications of a set and keeps the audible list of the latest one. The array
    // holds bare pointers, so it may only be used while the items live.
    struct UpdateCounter : MuteSoloSet::Listener
    {
        void audibleItemsChanged (const juce::Array<MuteSoloItem*>& items) override
        {
            ++updates;
            audible = items;
        }

        int updates = 0;
        juce::Array<MuteSoloItem*> audible;
    };

    // Names come out in the order of the arguments, so the expected strings do not depend on how
    // the set stores its members.
    juce::String audibleNames (std::initializer_list<TestItem*> items)
    {
        juce::StringArray names;

        for (auto* i : items)
            if (i->isAudible())
                names.add (i->getName());

        return names.joinIntoString (",");
    }

}

//==============================================================================
TEST (AudioItemXml, NewItemWritesFlagsNameAndIdInOrder)
{
    TestItem item ("drums");
    juce::XmlElement parent ("parent");
    item.addToParentXml (parent, 0);

    auto* e = parent.getFirstChildElement();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getTagName(), "audioitem");
    // One joined string pins both the attributes and their order, so an added, missing or moved
    // attribute fails here.
    EXPECT_EQ (attributeNames (*e).joinIntoString (","), "type,id,muted,soloed,name");
    EXPECT_EQ (e->getStringAttribute ("muted"), "0");
    EXPECT_EQ (e->getStringAttribute ("soloed"), "0");
    EXPECT_EQ (e->getStringAttribute ("name"), "drums");
    EXPECT_EQ (e->getStringAttribute ("id"), item.getIdText());
    EXPECT_EQ (item.getIdText().length(), 32);
}

TEST (AudioItemXml, RoundTripAndMissingAttributes)
{
    TestItem source ("bass");
    source.setMuted (true);
    source.setSoloed (true);

    juce::XmlElement parent ("parent");
    source.addToParentXml (parent, 0);

    TestItem target ("other");
    // Restoring takes over the id too, so source and target share one afterwards. createCopy
    // differs in this: it gives the copy a new id.
    target.restoreFromParentXml (parent, 0, nullptr);
    EXPECT_TRUE (target.isMuted());
    EXPECT_TRUE (target.isSoloed());
    EXPECT_EQ (target.getName(), "bass");
    EXPECT_EQ (target.getId(), source.getId());

    const auto idBefore = target.getId();
    // The target is still muted and soloed from the restore above, so the cleared flags below are
    // the work of this read.
    target.readXml (juce::XmlElement ("audioitem"), 0, nullptr);
    EXPECT_FALSE (target.isMuted()) << "a missing flag reads as off";
    EXPECT_FALSE (target.isSoloed());
    EXPECT_EQ (target.getName(), "bass") << "a missing name keeps the current one";
    EXPECT_EQ (target.getId(), idBefore) << "a missing id keeps the current one";
}

TEST (AudioItemXml, ReadingMutedRunsTheSetUpdateOnlyOnChange)
{
    MuteSoloSet set;
    UpdateCounter counter;
    set.addListener (&counter);

    TestItem item;
    item.setMuteSoloSet (&set);
    // Joining the set may notify by itself, so the count is taken afterwards and the checks
    // measure only what readXml adds.
    const int joined = counter.updates;

    juce::XmlElement e ("audioitem");
    e.setAttribute ("muted", "1");
    // Only muted changes here. The missing soloed attribute reads as off, which the item already
    // is, so a single update is expected and not two.
    item.readXml (e, 0, nullptr);
    EXPECT_TRUE (item.isMuted());
    EXPECT_EQ (counter.updates, joined + 1);

    item.readXml (e, 0, nullptr);
    EXPECT_EQ (counter.updates, joined + 1) << "the same element again changes no flag";
    item.setMuteSoloSet (nullptr);
}

//==============================================================================
TEST (MuteSolo, AudibleRule)
{
    // If any member is soloed, the solo flags alone decide who sounds and mute is ignored. Without
    // a solo, the members that are not muted sound.
    MuteSoloSet set;
    TestItem a ("a"), b ("b"), c ("c");

    for (auto* i : { &a, &b, &c })
        i->setMuteSoloSet (&set);

    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "a,b,c");

    a.setMuted (true);
    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "b,c") << "muted members are silent";

    a.setSoloed (true);
    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "a") << "a soloed member sounds even when muted";

    b.setSoloed (true);
    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "a,b") << "a non-exclusive set keeps several solos";

    // The mute of a was only overruled by its solo, never cleared. Once both solos are gone it
    // counts again, and the result returns to "b,c".
    a.setSoloed (false);
    b.setSoloed (false);
    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "b,c");

    TestItem alone;
    alone.setMuted (true);
    EXPECT_TRUE (alone.isAudible()) << "an item without a set stays audible";

    for (auto* i : { &a, &b, &c })
        i->setMuteSoloSet (nullptr);
}

TEST (MuteSolo, ExclusiveSoloUnsolosTheOthersAndNotifiesAgain)
{
    // The constructor argument makes the set exclusive, so soloing c has to switch off the solo of
    // a.
    MuteSoloSet set (true);
    UpdateCounter counter;
    set.addListener (&counter);
    TestItem a ("a"), b ("b"), c ("c");

    for (auto* i : { &a, &b, &c })
        i->setMuteSoloSet (&set);

    a.setSoloed (true);
    c.setSoloed (true);
    EXPECT_FALSE (a.isSoloed());
    EXPECT_TRUE (c.isSoloed());
    EXPECT_EQ (audibleNames ({ &a, &b, &c }), "c");

    // The solo of c is already on, so a setter that returned early on an equal value would send
    // nothing and fail here. The check asks for more updates than before, not for an exact number.
    const int before = counter.updates;
    c.setSoloed (true);
    EXPECT_GT (counter.updates, before) << "a repeated solo in an exclusive set notifies again";
    EXPECT_EQ (counter.audible, juce::Array<MuteSoloItem*> ({ &c }));

    for (auto* i : { &a, &b, &c })
        i->setMuteSoloSet (nullptr);
}

TEST (MuteSolo, DeletedMemberLeavesItsSet)
{
    MuteSoloSet set;
    {
        // The inner scope ends the item while the set lives on. The item has to leave the set as
        // it is destroyed, or the set would keep a dangling pointer.
        TestItem gone;
        gone.setMuteSoloSet (&set);
        EXPECT_EQ (set.getMembers().size(), 1);
    }
    EXPECT_TRUE (set.getMembers().isEmpty());
}

//==============================================================================
TEST (AudioItemLists, LockedItemRefusesRemoval)
{
    MorvHistory history;
    TestItemList list;
    auto* locked = list.createItem (nullptr, nullptr, 0);
    auto* free = list.createItem (nullptr, nullptr, 0);
    locked->setName ("locked");
    free->setName ("free");

    // The lock is an ordinary parameter: 1.0 locks the item and 0.0 frees it again, and
    // canBeRemoved follows the current value.
    locked->getLockedParameter().setValue (1.0, nullptr);
    EXPECT_FALSE (locked->canBeRemoved());
    EXPECT_EQ (locked->getLockedParameter().getName(), "locked");

    // An item that refuses removal is passed over and does not stop the clearing of the others:
    // free goes and locked stays.
    list.clear (&history);
    EXPECT_EQ (itemNames (list), "locked");

    locked->getLockedParameter().setValue (0.0, nullptr);
    EXPECT_TRUE (locked->canBeRemoved());
    list.clear (&history);
    EXPECT_EQ (list.getNumItems(), 0);
}

TEST (AudioItemLists, JoiningItemIsAttachedPreparedAndInTheSet)
{
    TestItemList list;
    auto& set = list.getMuteSoloSet();
    // The list is prepared before it has any items, so the rate and block size found in the item
    // below can only have been handed on when it joined.
    list.prepareToPlay (48000.0, 256);

    auto* item = dynamic_cast<TestItem*> (list.createItem (nullptr, nullptr, 0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getOwningList(), &list);
    EXPECT_EQ (item->getMuteSoloSet(), &set);
    EXPECT_EQ (item->preparedRate, 48000.0);
    EXPECT_EQ (item->preparedBlock, 256);

    juce::XmlElement e ("list");
    list.writeXml (e, 0);
    EXPECT_EQ (e.getNumChildElements(), 1);
    item->setMuteSoloSet (nullptr);
}

TEST (AudioItemLists, CopyHasNewIdAndNameWithCopy)
{
    MorvHistory history;
    TestItemList list;
    auto* item = list.createItem (nullptr, nullptr, 0);
    item->setName ("pad");
    item->setMuted (true);

    // The copy lands in the same list as its original and carries over the muted flag. The id must
    // differ, because two items of one list could otherwise not be told apart by it.
    auto* copy = item->createCopy (nullptr, &history);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getName(), "pad copy");
    EXPECT_NE (copy->getId(), item->getId());
    EXPECT_TRUE (copy->isMuted());
    EXPECT_EQ (itemNames (list), "pad,pad copy");

    history.undo();
    EXPECT_EQ (itemNames (list), "pad") << "the copy was added through the history";

    TestItem loose;
    EXPECT_EQ (loose.createCopy (nullptr, &history), nullptr) << "no list to make the copy in";
}

TEST (AudioItemLists, TrashingRemembersSelectionAndReleasesSafely)
{
    MorvHistory history;
    TestItemList list;
    auto* item = dynamic_cast<TestItem*> (list.createItem (nullptr, nullptr, 0));
    // The selection has to be made before the item is trashed, since the item remembers the state
    // it had at its removal.
    list.getSelectedItems().selectOnly (item);

    history.beginNewTransaction ("remove");
    // The item has to outlive its removal: the checks below read it through the old pointer, and
    // undo puts the same object back into the list.
    item->moveToTrash (&history);
    EXPECT_TRUE (item->wasSelectedWhenTrashed());
    EXPECT_GE (item->releases, 1);
    EXPECT_EQ (list.getNumItems(), 0);

    history.undo();
    EXPECT_EQ (list.getNumItems(), 1);
    EXPECT_EQ (item->getOwningList(), &list);
}

//==============================================================================
namespace
{
    // Setup for the drop tests: a list with one item called "old" and a drag payload that records
    // into the history. The history is declared before the payload, so it is destroyed after it
    // and the pointer given to setDropHistory stays valid.
    struct DropFixture : ::testing::Test
    {
        void SetUp() override
        {
            // The history is not passed here, so making the first item leaves nothing to undo. The
            // canUndo checks for refused drops rely on that.
            original = dynamic_cast<TestItem*> (list.createItem (nullptr, nullptr, 0));
            original->setName ("old");
            payload.setDropHistory (&history);
        }

        void dragItem (const juce::String& xmlText)
        {
            // As a drag source does: the payload is cleared and refilled for every drag.
            auto file = folder / ("dragged" + juce::String (++files) + ".xml");
            // The text is written as it comes, so a test can also drag a file that is not XML.
            // Each drag has a file of its own: dragged1.xml, then dragged2.xml.
            file.replaceWithText (xmlText);
            SimpleTaggedItem dragged (file, "audioitem", "preset");
            payload.clearDragPayload();
            payload.addItem (&dragged);
        }

        testing_support::TempFolder folder;
        MorvHistory history;
        TestItemList list;
        GrandelTreeItemDragAndDropComponent payload;
        TestItem* original = nullptr;
        int files = 0;
    };
}

TEST_F (DropFixture, ReplaceIsOneStepThatUndoRestores)
{
    dragItem ("<audioitem type=\"audioitem\" name=\"new\" muted=\"1\"/>");
    EXPECT_TRUE (original->isInterestedInDrag (&payload));

    // The item that receives the drop is itself replaced by one read from the dragged file.
    // Removal and insertion share one history step, so a single undo reverts both.
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "new");
    EXPECT_EQ (history.getUndoDescription(), "replace old");

    history.undo();
    EXPECT_EQ (itemNames (list), "old") << "undo brings back exactly the old state";
    // Undo has to return the same object and not an equal one built anew, or the pointer held in
    // original would no longer refer to the item in the list.
    EXPECT_EQ (list.getItem (0), static_cast<ListItem*> (original));

    history.redo();
    EXPECT_EQ (itemNames (list), "new");
}

TEST_F (DropFixture, ReplaceChecksBeforeRemovingAnything)
{
    // Counts the actions in the open transaction. A refused drop must leave the number as it was,
    // so the checks have to come before the first recorded change.
    const int transactionsBefore = history.getNumActionsInCurrentTransaction();

    // No dragItem call has run yet, so the payload is empty.
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "old") << "nothing dragged of this type";

    dragItem ("this is no xml");
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "old") << "a broken dragged file";
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), transactionsBefore);

    // The dragged XML is valid from here on, which leaves the lock as the only reason to refuse.
    dragItem ("<audioitem name=\"new\"/>");
    original->getLockedParameter().setValue (1.0, nullptr);
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "old") << "a locked item is not replaced";

    // The list now fails to make the new item, and the lock is lifted so that it cannot hide this
    // case. Removing the old item before the new one exists would leave the list empty.
    list.maker = [] { return nullptr; };
    original->getLockedParameter().setValue (0.0, nullptr);
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "old") << "the list makes no item";
    EXPECT_FALSE (history.canUndo());

    payload.setDropHistory (nullptr);
    original->itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "old") << "no history to record the replacement in";
}

//==============================================================================
TEST (AudioItemPresets, PresetCarriesTheItemsTagAndAttributes)
{
    TestItem item ("lead");
    item.setSoloed (true);
    EXPECT_EQ (item.getPresetName(), "lead");

    // The preset has the form of the item's own XML element, so it carries the name, the flags and
    // also the id of the item it was made from.
    auto preset = item.createPreset (nullptr, 0);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getTagName(), "audioitem");
    EXPECT_EQ (preset->getStringAttribute ("type"), "audioitem");
    EXPECT_EQ (preset->getStringAttribute ("soloed"), "1");
    EXPECT_EQ (preset->getStringAttribute ("name"), "lead");
    EXPECT_EQ (preset->getStringAttribute ("id"), item.getIdText());
}

TEST (AudioItemClients, ClientFollowsItsItemAndDropsItWhenItGoes)
{
    // Counts the calls of the hook that runs when the followed item is destroyed. A switch to
    // another item must not run it: the count is 1 after a switch, an undo and one deletion.
    struct CountingClient : AudioItemClient
    {
        void itemGoneHook() override  { ++gone; }
        int gone = 0;
    };

    CountingClient client;
    // Held by pointer so that the test can destroy it while the client still follows it.
    auto first = std::make_unique<TestItem> ("first");
    TestItem second ("second");

    client.setItem (first.get(), nullptr);
    EXPECT_EQ (first->getClients().size(), 1);

    MorvHistory history;
    // With a history, the notice moves the client to the given item as a step that can be undone.
    // The client also has to leave the client list of the first item.
    client.itemNotice (&second, &history);
    EXPECT_EQ (client.getItem(), &second);
    EXPECT_TRUE (first->getClients().isEmpty());
    // The undo makes the client follow first again, which the deletion below needs: the client
    // must lose the item it follows at that moment.
    history.undo();
    EXPECT_EQ (client.getItem(), first.get());

    first.reset();
    EXPECT_EQ (client.getItem(), nullptr);
    EXPECT_EQ (client.gone, 1);
}

TEST (AudioItemHandlers, TakesTaggedItemsOfItsOwnType)
{
    TestItem item;
    // The two tagged items differ only in their tag, so the tag alone decides which one is
    // accepted.
    SimpleTaggedItem same (juce::File(), "audioitem", "preset");
    SimpleTaggedItem other (juce::File(), "routingnode", "preset");

    EXPECT_TRUE (item.canHandleItem (&same));
    EXPECT_FALSE (item.canHandleItem (&other));
    EXPECT_FALSE (item.canHandleItem (nullptr));
    EXPECT_EQ (item.createTaggedItem(), nullptr) << "an item offers no tagged item";
}
