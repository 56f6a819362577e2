/*
 * Checks how list items are moved, added, cleared, trashed, selected, painted and written to XML.
 * Most tests fill an OwnedList with named items, act on it and compare names(), which gives the
 * items in list order. Passing a history makes a move undoable and gives removed items a trash
 * list to go to; passing null acts at once, with nothing to undo. Where the order of events
 * matters, lists and items write into one shared journal, which is cleared before the step under
 * test.
 */
#include "ListTestSupport.h"

using namespace list_testing;

namespace
{
    struct Factory : ListItemFactory
    {
        ListItem* createListItem (int) override
        {
            // The counter rises with each item made, so the name tells whether an item is the
            // first one back again or a new one.
            return makesItems ? new Item ("new" + juce::String (++made)) : nullptr;
        }

        bool makesItems = true;
        int made = 0;
    };

    // Does not keep the item alive: the reference turns null when the item is deleted, so a test
    // can ask about an item after its list may have deleted it.
    juce::WeakReference<ListItem> weak (ListReadInterface& list, int index)
    {
        return juce::WeakReference<ListItem> (list.getItem (index));
    }
}

//==============================================================================
TEST (Lists, DirectMoveToTheEndReappendsWithRemovedThenAdded)
{
    OwnedList<ListItem> list;
    fill (list, { "A", "B", "C" });
    juce::StringArray journal;
    Recorder recorder (list, "list", journal);

    // Index -1 appends. B leaves index 1, A and C close up, and B lands at index 2. Listeners hear
    // the removal before the addition.
    list.getItem (1)->setOwnerList (&list, -1, nullptr);
    EXPECT_EQ (names (list), "A C B");
    EXPECT_EQ (journal, juce::StringArray ({ "list removed B", "list added B" }));

    journal.clear();
    // B is already last, but -1 is not compared with its present index 2, so the move still runs
    // and both events go out. Naming the item's own index, as further down, sends none.
    list.getItem (2)->setOwnerList (&list, -1, nullptr);
    EXPECT_EQ (names (list), "A C B") << "the last item re-appended stays last";
    EXPECT_EQ (journal, juce::StringArray ({ "list removed B", "list added B" }));

    journal.clear();
    list.getItem (1)->setOwnerList (&list, 1, nullptr);
    EXPECT_TRUE (journal.isEmpty()) << "a move to the item's own index is no move";

    list.getItem (0)->setOwnerList (&list, 5, nullptr);
    EXPECT_EQ (names (list), "C B A") << "an index beyond the end appends";
}

TEST (Lists, ClearWithoutHistoryDeletesOnlyTheItemsThatAgree)
{
    OwnedList<ListItem> list;
    fill (list, { "A", "B", "C" });
    // B refuses removal. Clearing has to pass over it and still reach the items on both sides.
    dynamic_cast<Item*> (list.getItem (1))->removable = false;
    auto a = weak (list, 0), b = weak (list, 1), c = weak (list, 2);
    // A is selected so that deleting it must also empty the selection, which would otherwise point
    // to a deleted item.
    list.getSelectedItems().addToSelection (a.get());

    list.clear (nullptr);

    EXPECT_EQ (a.get(), nullptr);
    EXPECT_EQ (c.get(), nullptr);
    ASSERT_NE (b.get(), nullptr);
    EXPECT_EQ (names (list), "B");
    EXPECT_EQ (list.getSelectedItems().getNumSelected(), 0);
}

TEST (Lists, ClearWithHistoryTrashesAndUndoRestoresTheIndexes)
{
    MorvHistory history;
    HistoryHost host (&history);
    juce::TextButton clearButton;
    // The list is never given the history. The button's place inside the host is the link the
    // click listener has to it.
    host.addAndMakeVisible (clearButton);

    OwnedList<ListItem> list;
    fill (list, { "A", "B", "C", "D" });
    dynamic_cast<Item*> (list.getItem (2))->removable = false;
    auto a = weak (list, 0);

    list.getClearButtonListener()->buttonClicked (&clearButton);

    EXPECT_EQ (names (list), "C");
    EXPECT_EQ (names (history.getTrashList()), "D B A") << "moved last to first";
    EXPECT_EQ (history.getUndoDescription(), "clear list");
    // One action for each moved item, all in one transaction, so a single undo brings back all
    // three.
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 3);
    EXPECT_EQ (a->getOwnerList(), &history.getTrashList());

    // Undo runs the moves backwards, so each recorded index fits again when it is used: A returns
    // to 0, giving A C, then B to 1, giving A B C, then D to 3. Moving last to first is what keeps
    // these indexes equal to the original ones.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (names (list), "A B C D");
    EXPECT_EQ (history.getTrashList().getNumItems(), 0);

    ASSERT_TRUE (history.redo());
    EXPECT_EQ (names (list), "C");
    EXPECT_EQ (names (history.getTrashList()), "D B A");
}

TEST (Lists, UndoOfAddItemPutsTheNewItemInTheTrash)
{
    MorvHistory history;
    HistoryHost host (&history);
    juce::TextButton addButton;
    host.addAndMakeVisible (addButton);

    OwnedList<ListItem> list;
    fill (list, { "A" });
    Factory factory;
    list.setItemFactory (&factory);

    list.getAddButtonListener()->buttonClicked (&addButton);
    EXPECT_EQ (names (list), "A new1");
    EXPECT_EQ (history.getUndoDescription(), "add item");

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (names (list), "A");
    EXPECT_EQ (names (history.getTrashList()), "new1");

    // Redo must bring the trashed item back. Asking the factory a second time would give new2.
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (names (list), "A new1");
    EXPECT_EQ (history.getTrashList().getNumItems(), 0);
}

TEST (Lists, AddNewItemWithoutAnItemRecordsNothing)
{
    MorvHistory history;
    OwnedList<ListItem> list;

    EXPECT_EQ (list.addNewItem (&history), nullptr) << "no factory";

    {
        Factory factory;
        factory.makesItems = false;
        // The factory dies at the end of this scope while the list still refers to it. The next
        // addNewItem has to notice that and make nothing, rather than call a deleted object.
        list.setItemFactory (&factory);
        EXPECT_EQ (list.addNewItem (&history), nullptr) << "a factory that makes nothing";
    }

    EXPECT_EQ (list.addNewItem (&history), nullptr) << "a factory that is gone";
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (list.getNumItems(), 0);

    Factory factory;
    list.setItemFactory (&factory);
    // A null history does not stop the item from being made and added; the addition just cannot be
    // undone.
    EXPECT_NE (list.addNewItem (nullptr), nullptr);
    EXPECT_EQ (names (list), "new1");
    EXPECT_FALSE (history.canUndo());
}

TEST (Lists, NeighboursWrapAround)
{
    OwnedList<ListItem> list;
    fill (list, { "A", "B", "C" });
    auto* a = list.getItem (0);
    auto* c = list.getItem (2);

    EXPECT_EQ (c->getNextInList(), a);
    EXPECT_EQ (a->getPreviousInList(), c);
    EXPECT_EQ (a->getNextInList(), list.getItem (1));
    EXPECT_EQ (c->getPreviousInList(), list.getItem (1));

    OwnedList<ListItem> single;
    fill (single, { "S" });
    // With one item, wrapping leads back to the item itself, not to null.
    EXPECT_EQ (single.getItem (0)->getNextInList(), single.getItem (0));
    EXPECT_EQ (single.getItem (0)->getPreviousInList(), single.getItem (0));

    // An item in no list has nothing to wrap around, so it has no neighbours and its index is -1.
    Item loose ("loose");
    EXPECT_EQ (loose.getNextInList(), nullptr);
    EXPECT_EQ (loose.getPreviousInList(), nullptr);
    EXPECT_EQ (loose.getIndexInList(), -1);
    EXPECT_FALSE (loose.isSelectedInList());
}

TEST (Lists, CompareListIndexOrdersByPosition)
{
    OwnedList<ListItem> list;
    fill (list, { "A", "B", "C" });
    Item loose ("loose");

    // The result is the difference of the two indexes, not just a sign: 2 - 0 = 2 and 0 - 1 = -1.
    // The loose item counts as index -1, so against the first item it gives -1 - 0 = -1 and sorts
    // before it.
    EXPECT_EQ (ListItem::compareListIndex (list.getItem (2), list.getItem (0)), 2);
    EXPECT_EQ (ListItem::compareListIndex (list.getItem (0), list.getItem (1)), -1);
    EXPECT_EQ (ListItem::compareListIndex (&loose, list.getItem (0)), -1);
}

TEST (Lists, UndoAndRedoMoveItemsBetweenListsThroughTheHistory)
{
    MorvHistory history;
    OwnedList<ListItem> first, second;
    fill (first, { "A", "B", "C" });

    history.beginNewTransaction ("move");
    // Both moves take index 1, because C slides there once B has left. Both insert at 0, so C ends
    // up in front of B.
    first.getItem (1)->setOwnerList (&second, 0, &history);
    first.getItem (1)->setOwnerList (&second, 0, &history);
    EXPECT_EQ (names (first), "A");
    EXPECT_EQ (names (second), "C B");

    history.beginNewTransaction ("reorder");
    second.getItem (0)->setOwnerList (&second, -1, &history);
    EXPECT_EQ (names (second), "B C");

    history.beginNewTransaction ("move all");
    // The items are appended in their present order, so B C goes behind A.
    second.moveAllItemsTo (&first, &history);
    EXPECT_EQ (names (first), "A B C");
    EXPECT_EQ (second.getNumItems(), 0);

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (names (first), "A");
    EXPECT_EQ (names (second), "B C");

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (names (second), "C B");

    // Takes back both moves of the first transaction, the later one first: C returns to index 1,
    // giving A C, then B to index 1, giving A B C.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (names (first), "A B C");
    EXPECT_EQ (second.getNumItems(), 0);
    EXPECT_FALSE (history.canUndo());

    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (names (first), "A B C");
    EXPECT_EQ (second.getNumItems(), 0);
    EXPECT_EQ (history.getTrashList().getNumItems(), 0);
}

TEST (Lists, HookOrderOfAnUndoableMoveIntoTheTrash)
{
    MorvHistory history;
    juce::StringArray journal;
    OwnedList<ListItem> list;
    // Handing the journal to the items makes them log their own hooks. The two recorders below use
    // the same journal, so the order across item, list and trash can be compared.
    fill (list, { "A", "B" }, &journal);
    Recorder listRecorder (list, "list", journal);
    Recorder trashRecorder (history.getTrashList(), "trash", journal);

    journal.clear();
    // The two "about to" hooks run while B is still in its old list, and the last two once the
    // trash holds it. Code in a hook can rely on that position.
    list.getItem (1)->moveToTrash (&history);
    EXPECT_EQ (journal, juce::StringArray ({ "B aboutToBeTrashed", "B ownerAboutToChange",
                                             "list removed B", "trash added B",
                                             "B ownerListChanged", "B wasTrashed" }));

    journal.clear();
    history.undo();
    EXPECT_EQ (journal, juce::StringArray ({ "trash removed B", "list added B", "B ownerListChanged" }))
        << "undo moves directly: no hooks before the move";

    journal.clear();
    // The trash belongs to the history, so with null there is nowhere to move A. It stays in the
    // list and not even the first hook is called.
    list.getItem (0)->moveToTrash (nullptr);
    EXPECT_TRUE (journal.isEmpty()) << "without a history nothing is trashed";
}

TEST (Lists, ActionsOfDeletedItemsOrListsDoNothing)
{
    MorvHistory history;
    OwnedList<ListItem> kept;

    {
        // The item goes with the list that owned it: undo fails and the history is cleared.
        auto doomed = std::make_unique<OwnedList<ListItem>>();
        fill (kept, { "A" });
        // A now belongs to the doomed list and is deleted with it, although the history still
        // holds an action for it.
        kept.getItem (0)->setOwnerList (doomed.get(), -1, &history);
        auto a = weak (*doomed, 0);
        doomed.reset();
        EXPECT_EQ (a.get(), nullptr);
        EXPECT_TRUE (history.canUndo());
        // Deleting the item did not remove its action, so an undo was still on offer. Trying it
        // fails, and the failure empties the whole history, redo included, so the next block
        // starts afresh.
        history.undo();
        EXPECT_FALSE (history.canUndo());
        EXPECT_FALSE (history.canRedo());
        EXPECT_EQ (kept.getNumItems(), 0);
    }

    {
        // The list an undo would return to is gone: the item stays where it is, owned.
        auto doomed = std::make_unique<OwnedList<ListItem>>();
        fill (*doomed, { "B" });
        doomed->getItem (0)->setOwnerList (&kept, -1, &history);
        // B has already moved to the kept list, so it survives. Just the place to return to is
        // lost.
        doomed.reset();
        auto b = weak (kept, 0);
        history.undo();
        ASSERT_NE (b.get(), nullptr);
        EXPECT_EQ (b->getOwnerList(), &kept);
        EXPECT_EQ (names (kept), "B");
        EXPECT_FALSE (history.canUndo());
    }

    {
        // A move out of every list is a move like any other, and undo brings the item back.
        auto* b = kept.getItem (0);
        // While b is in no list, no list will delete it. The undo below hands it back to an owner.
        // The failed undo above left the history empty, so this move is all there is to take back.
        b->setOwnerList (nullptr, -1, &history);
        EXPECT_EQ (b->getOwnerList(), nullptr);
        EXPECT_EQ (kept.getNumItems(), 0);
        history.undo();
        EXPECT_EQ (b->getOwnerList(), &kept);
        EXPECT_EQ (names (kept), "B");
    }

    {
        // An action made directly for an item that is deleted before it runs.
        auto* loose = new Item ("loose");
        std::unique_ptr<MoveListItem> action (new MoveListItem (loose, &kept, &history, -1));
        // The action was made while the item was alive but has not run yet. It must see that the
        // item is gone, report failure both ways and leave the kept list alone.
        delete loose;
        EXPECT_FALSE (action->perform());
        EXPECT_FALSE (action->undo());
        EXPECT_EQ (names (kept), "B");
    }
}

TEST (Lists, AnItemThatLeavesItsListIsNoLongerSelectedThere)
{
    MorvHistory history;
    OwnedList<ListItem> list;
    fill (list, { "A", "B" });
    auto* a = list.getItem (0);
    auto* b = list.getItem (1);
    list.getSelectedItems().addToSelection (a);
    list.getSelectedItems().addToSelection (b);

    // Re-appending takes the item out and puts it in again, yet the selection must survive that.
    // It is dropped when the item goes to another list, as with the trash below.
    a->setOwnerList (&list, -1, nullptr);
    EXPECT_TRUE (a->isSelectedInList()) << "a reorder keeps the selection";

    b->moveToTrash (&history);
    EXPECT_FALSE (list.getSelectedItems().isSelected (b));
    history.clearHistory();   // deletes b: the list's selection must not point to it
    EXPECT_EQ (list.getSelectedItems().getNumSelected(), 1);
    EXPECT_EQ (list.getSelectedItems().getSelectedItem (0), a);
}

//==============================================================================
TEST (OwnedLists, OutOfRangeAndRepeatedInserts)
{
    OwnedList<ListItem> list;
    EXPECT_EQ (list.getLastItem(), nullptr);
    EXPECT_EQ (list.getItem (0), nullptr);
    // An empty list has no item 0 to make a component for, so the answer is null, as for getItem.
    EXPECT_EQ (list.createComponentFor (0), nullptr);

    fill (list, { "A", "B" });
    EXPECT_EQ (list.getItem (-1), nullptr);
    EXPECT_EQ (list.getItem (2), nullptr);
    EXPECT_EQ (list.getLastItem()->getName(), "B");
    EXPECT_EQ (list.getNumRows(), 2);

    juce::StringArray journal;
    Recorder recorder (list, "list", journal);
    // A is already at index 0. The list must not hold it twice, since it would then also delete it
    // twice.
    list.insertItem (list.getItem (0), 0);
    EXPECT_EQ (names (list), "A B") << "an item is held once";
    EXPECT_EQ (journal, juce::StringArray ({ "list added A" })) << "listeners are told all the same";

    Item loose ("loose");
    EXPECT_EQ (list.indexOf (&loose), -1);
    // The qualified call runs the base class's own search, even if OwnedList has a version of its
    // own, and must agree on the index.
    EXPECT_EQ (list.ListReadInterface::indexOf (list.getItem (1)), 1);
}

TEST (OwnedLists, DestructionDeletesTheRemainingItemsLastToFirst)
{
    // Declared outside the scope because the items still write to it while the list's destructor
    // deletes them.
    juce::StringArray journal;

    {
        OwnedList<ListItem> list;
        fill (list, { "A", "B", "C" }, &journal);
        journal.clear();
    }

    EXPECT_EQ (journal, juce::StringArray ({ "C deleted", "B deleted", "A deleted" }));
}

TEST (OwnedLists, PaintListBoxItemFillsSelectedRowsAndDrawsTheBottomLine)
{
    struct Case { bool selected; juce::Colour body; };
    const Case cases[] = { { true, juce::Colour (0xffff0000) }, { false, juce::Colour (0x00000000) } };
    const juce::Colour black (0xff000000), clear (0x00000000);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.selected ? "selected" : "not selected");
        OwnedList<ListItem> list;
        // Starts transparent and is 10 pixels wider and 4 higher than the 100 by 20 row, so that
        // paint beyond the row would show.
        juce::Image image (juce::Image::ARGB, 110, 24, true);

        {
            juce::Graphics g (image);
            list.paintListBoxItem (0, g, 100, 20, c.selected);
        }

        // The four corners and one inner pixel of the row's body, which spans y 0 to 18. Selected
        // rows are filled red; others stay transparent.
        for (auto [x, y] : { std::pair { 0, 0 }, { 99, 0 }, { 0, 18 }, { 99, 18 }, { 50, 10 } })
            EXPECT_EQ (image.getPixelAt (x, y), c.body) << x << "," << y;

        // The line takes the row's last pixel line, y = 20 - 1 = 19, from x 0 to 99, and is black
        // whether the row is selected or not.
        for (int x : { 0, 50, 99 })
            EXPECT_EQ (image.getPixelAt (x, 19), black) << x;

        // The first pixels past the right and bottom edges must stay untouched.
        for (auto [x, y] : { std::pair { 100, 19 }, { 100, 0 }, { 0, 20 } })
            EXPECT_EQ (image.getPixelAt (x, y), clear) << x << "," << y;
    }

    OwnedList<ListItem> list;
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    // For a height of 10 the line would lie at y = 9, which is the pixel checked.
    list.paintListBoxItem (0, g, 0, 10, false);
    EXPECT_EQ (image.getPixelAt (0, 9), clear) << "no line for a row of width 0";
}

TEST (OwnedLists, PersistedItemsShareOneBroadcasterAndMoveLikeAnyOther)
{
    class PersistedItem : public XmlAbleListItem,
                          public SimpleNamableObject
    {
        MORV_XMLABLE_TYPE ("AudioItem")
    public:
        PersistedItem() : SimpleNamableObject ("persisted") {}
    };

    OwnedList<ListItem> list;
    auto* item = new PersistedItem();
    // Joining the list hands over ownership, so the test does not delete the item itself.
    item->setOwnerList (&list, -1, nullptr);

    // The broadcaster is reached through two base classes. Equal addresses prove there is one
    // shared object; with two, a listener added through one base would miss changes sent through
    // the other.
    juce::ChangeBroadcaster* asListItem = static_cast<ListItem*> (item);
    juce::ChangeBroadcaster* asXmlAble = static_cast<XmlAble*> (item);
    EXPECT_EQ (asListItem, asXmlAble);

    juce::XmlElement parent ("parent");
    item->addToParentXml (parent, 0);
    // The type name AudioItem becomes the tag in lower case.
    EXPECT_EQ (parent.getFirstChildElement()->getTagName(), "audioitem");
    EXPECT_EQ (names (list), "persisted");
}
