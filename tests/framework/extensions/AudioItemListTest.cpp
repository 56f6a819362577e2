/*
 * Checks a list of audio items: which ones are active under mute, solo and their state flag, and
 * how the list adds, removes, reads, offers in a menu, loads from dropped presets and shows its
 * items. Many tests share a fixture list of a, b and c and compare joined names, so one string
 * checks both membership and order. Undo tests begin a transaction on a local MorvHistory, act,
 * and then undo to see what counted as one step. Menu tests install a replacement DialogService,
 * whose answers are either scripted beforehand or held back until the test gives them.
 */
#include "ItemListTestSupport.h"
#include "SimpleTaggedItem.h"
#include "framework/core/ListTestSupport.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "OnOffParameter.h"
#include "TarrowLook.h"
#include "TestSupport.h"
#include <atomic>
#include <thread>

using item_list_testing::TestItem;
using item_list_testing::TestItemList;
using item_list_testing::itemNames;

namespace
{
    juce::String names (const juce::Array<TestItem*>& items)
    {
        juce::StringArray result;

        for (auto* i : items)
            result.add (i->getName());

        return result.joinIntoString (",");
    }

    // Sorted, so the order of selecting does not matter: choosing c and then a still gives "a,c".
    juce::String selectedNames (List& list)
    {
        juce::StringArray result;

        for (auto* i : list.getSelectedItems())
            result.add (i->getName());

        result.sort (false);
        return result.joinIntoString (",");
    }

    /** A step that counts performs and undos. */
    struct CountingStep : juce::UndoableAction
    {
        // Holds the counter by reference and touches it only in perform and undo: 1 means
        // performed and still in force, 0 means undone.
        explicit CountingStep (int& c) : counter (c) {}
        bool perform() override   { ++counter; return true; }
        bool undo() override      { --counter; return true; }
        int& counter;
    };

    struct ThreeItems : ::testing::Test
    {
        void SetUp() override
        {
            a = list.add ("a");
            b = list.add ("b");
            c = list.add ("c");
        }

        juce::String active()
        {
            // Held until the string is complete, because the active items may only be read
            // consistently under the list's lock.
            const juce::ScopedLock sl (list.getLock());
            return names (list.getActiveItems());
        }

        TestItemList list;
        TestItem* a = nullptr;
        TestItem* b = nullptr;
        TestItem* c = nullptr;
    };
}

//==============================================================================
TEST_F (ThreeItems, ActiveItemsFollowStateAndAudibility)
{
    EXPECT_EQ (active(), "a,b,c");

    b->setStateFlag (false);
    EXPECT_EQ (active(), "a,c") << "a cleared state flag makes an item inactive";

    b->setStateFlag (true);
    EXPECT_EQ (active(), "a,b,c") << "back in its place, not at the end";

    a->setMuted (true);
    EXPECT_EQ (active(), "b,c") << "a muted item is not audible";

    c->setSoloed (true);
    EXPECT_EQ (active(), "c") << "while c is soloed only c sounds";

    // The solo flag stays set while c is switched off, so a and b remain silenced and nothing
    // takes over from c.
    c->setStateFlag (false);
    EXPECT_EQ (active(), "") << "the soloed item switched off: nothing is active";

    c->setStateFlag (true);
    c->setSoloed (false);
    EXPECT_EQ (active(), "b,c");

    // The state flag is cleared before the mute is lifted, so unmuting makes a audible again at a
    // moment when only its state flag can keep it out.
    a->setStateFlag (false);
    a->setMuted (false);
    EXPECT_EQ (active(), "b,c") << "an audible item whose state flag is clear stays inactive";
}

TEST_F (ThreeItems, LeavingAndReturningItemsAreTakenOutAndPutBack)
{
    MorvHistory history;

    history.beginNewTransaction ("remove");
    b->moveToTrash (&history);
    EXPECT_EQ (active(), "a,c");
    // The trashed item is still alive, held for the undo, so b may still be asked for its set.
    EXPECT_EQ (b->getMuteSoloSet(), nullptr) << "a trashed item left the list's set";
    EXPECT_EQ (list.getMuteSoloSet().getMembers().size(), 2);

    history.undo();
    EXPECT_EQ (active(), "a,b,c");
    EXPECT_EQ (b->getMuteSoloSet(), &list.getMuteSoloSet());
}

TEST_F (ThreeItems, ActiveItemsChangeOnlyUnderTheListLock)
{
    // A renderer walks the active items holding the list lock; a change arriving meanwhile
    // has to wait until the renderer lets go.
    std::atomic<bool> holding { false };
    // Plain ints are enough: the thread writes them and the test reads them only after join.
    int before = -1, after = -1;

    std::thread renderer ([&]
    {
        const juce::ScopedLock sl (list.getLock());
        // Set only once the lock is held, so whoever sees true knows the renderer is already
        // inside.
        holding = true;
        before = list.getActiveItems().size();
        // Leaves the main thread time to attempt its change between the two size readings.
        juce::Thread::sleep (50);
        after = list.getActiveItems().size();
    });

    // Without this wait the state flag could change before the renderer has the lock, and before
    // would be 2 instead of 3.
    while (! holding)
        juce::Thread::yield();

    b->setStateFlag (false);
    renderer.join();

    EXPECT_EQ (before, 3);
    EXPECT_EQ (after, 3) << "the active items changed while the renderer held the lock";
    EXPECT_EQ (active(), "a,c");
}

//==============================================================================
TEST_F (ThreeItems, MuteAndSoloAllSetEverySelectedItem)
{
    list.getSelectedItems().selectOnly (a);
    list.getSelectedItems().addToSelection (c);

    list.setMutedAll (true);
    EXPECT_TRUE (a->isMuted());
    EXPECT_FALSE (b->isMuted()) << "an item that is not selected keeps its flag";
    EXPECT_TRUE (c->isMuted());

    list.setSoloedAll (true);
    EXPECT_TRUE (a->isSoloed());
    EXPECT_TRUE (c->isSoloed());
    // Both items are muted and soloed at this point, yet they are the active ones: solo outweighs
    // mute, and unselected b is silenced by their solo.
    EXPECT_EQ (active(), "a,c");

    list.setMutedAll (false);
    list.setSoloedAll (false);
    EXPECT_EQ (active(), "a,b,c");
}

TEST_F (ThreeItems, RemovalIsRefusedForTheLastRequiredItemAndLockedItems)
{
    TestItemList other;
    auto* stranger = other.add ("x");

    EXPECT_TRUE (list.canBeRemoved (b));
    EXPECT_FALSE (list.canBeRemoved (stranger)) << "not an item of this list";
    EXPECT_FALSE (list.canBeRemoved (nullptr));

    // This list requires no item and holds three, so the lock alone is what makes the answer
    // change for b.
    b->getLockedParameter().setValue (1.0, nullptr);
    EXPECT_FALSE (list.canBeRemoved (b)) << "a locked item";

    // The flag makes this list require an item, so whether "only" may go depends on a second one
    // being there.
    TestItemList required (true);
    auto* only = required.add ("only");
    EXPECT_FALSE (required.canBeRemoved (only)) << "the one item of a list that requires an item";
    required.add ("second");
    EXPECT_TRUE (required.canBeRemoved (only));

    // Only the list that requires an item offers a default; the ordinary list gives null although
    // it holds three items.
    EXPECT_EQ (required.getDefaultItem(), static_cast<AudioItem*> (only));
    EXPECT_EQ (list.getDefaultItem(), nullptr);
}

//==============================================================================
TEST_F (ThreeItems, ReadingReplacesTheItemsAndSelectsInModeZeroOnly)
{
    MorvHistory history;
    // Selecting an old item first shows that reading also replaces the selection, not merely adds
    // to it.
    list.getSelectedItems().selectOnly (a);

    // The selection stands before z, so its entries can be resolved only after all items are read.
    // The indices are x 0, y 1 and z 2: entry 2 is z, the entry without a value counts as 0 and
    // gives x, and 9 is out of range.
    auto element = juce::parseXML (R"(
        <audioitemlist type="audioitemlist">
          <audioitem name="x"/>
          <audioitem name="y" soloed="1"/>
          <selecteditems>
            <entry value="2"/>
            <entry/>
            <entry value="9"/>
          </selecteditems>
          <audioitem name="z"/>
        </audioitemlist>)");
    ASSERT_NE (element, nullptr);

    history.beginNewTransaction ("load");
    list.readXml (*element, 0, &history);

    EXPECT_EQ (itemNames (list), "x,y,z") << "the old items are gone, \"selecteditems\" makes no item";
    EXPECT_EQ (selectedNames (list), "x,z") << "entry 2, and a missing value counts as 0; 9 holds no item";
    EXPECT_EQ (active(), "y") << "the set updated after reading: y is soloed";

    // One undo reverses the removal of the old items and the adding of the new ones together, as
    // both joined the "load" transaction.
    history.undo();
    EXPECT_EQ (itemNames (list), "a,b,c") << "the old items came back from the trash";

    list.readXml (*element, 1, nullptr);
    EXPECT_EQ (itemNames (list), "x,y,z");
    EXPECT_EQ (list.getSelectedItems().getNumSelected(), 0) << "other modes restore no selection";

    juce::XmlElement written ("audioitemlist");
    list.writeXml (written, 0);
    EXPECT_EQ (written.getNumChildElements(), 3);
    EXPECT_EQ (written.getChildByName ("selecteditems"), nullptr) << "the writer never writes a selection";
}

//==============================================================================
TEST (AudioItemListsAdding, NewItemIsSelectedAloneAndUndoable)
{
    struct Initialised : TestItem
    {
        void initialiseNewItem() override   { ++initialised; }
        int initialised = 0;
    };

    MorvHistory history;
    TestItemList list;
    list.add ("old");
    // With "old" selected beforehand, finding just "item" selected later proves that the new item
    // replaced the selection.
    list.getSelectedItems().selectOnly (list.getItem (0));
    list.maker = [] { return new Initialised(); };

    history.beginNewTransaction ("add item");
    // The cast gives null for any other type, so it also shows that the item came from the maker
    // set above.
    auto* made = dynamic_cast<Initialised*> (list.addNewItem (&history));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->initialised, 1);
    EXPECT_EQ (selectedNames (list), "item");
    // The newest step is still the one the test began, so adding and selecting did not open
    // another transaction.
    EXPECT_EQ (history.getUndoDescription(), "add item");

    history.undo();
    EXPECT_EQ (itemNames (list), "old");
}

TEST (AudioItemListsAdding, NothingMadeLeavesNoStep)
{
    struct Case { const char* what; bool beginTransaction; bool derivedRecordsAStep; int itemsLeft; };
    // In the third case the maker's step lands in the "add item" transaction, which can be taken
    // back whole, leaving 0 items. In the fourth it joins "rename" together with the counting
    // step, so undoing it would undo the user's step too, and 1 item stays.
    const Case cases[] = {
        { "a begun transaction",                                true,  false, 0 },
        { "no transaction begun: the previous step stays",      false, false, 0 },
        { "a maker that records a step and makes nothing",      true,  true,  0 },
        // What joins the user's open transaction cannot be taken back without the user's
        // step; that step is kept.
        { "the same without a begun transaction",               false, true,  1 },
    };

    /** A list whose createItem may first record a move of its own and then make nothing. */
    struct RecordingList : TestItemList
    {
        AudioItem* createItem (MorvHistory* h, const juce::XmlElement* e, int m) override
        {
            // Called for its side effect alone: the base adds an item and records that in the
            // history, and its result is dropped so that the caller is told nothing was made.
            if (recordsAStep)
                TestItemList::createItem (h, e, m);

            return nullptr;
        }

        bool recordsAStep = false;
    };

    for (auto& c : cases)
    {
        MorvHistory history;
        RecordingList list;
        list.recordsAStep = c.derivedRecordsAStep;
        int counter = 0;

        history.beginNewTransaction ("rename");
        // The user's earlier step: it sets the counter to 1, and cancelling the failed add must
        // not lower it again. The history takes ownership of the action.
        history.perform (new CountingStep (counter));

        if (c.beginTransaction)
            history.beginNewTransaction ("add item");

        EXPECT_EQ (list.addNewItem (&history), nullptr) << c.what;
        EXPECT_EQ (list.getNumItems(), c.itemsLeft) << c.what;
        EXPECT_EQ (counter, 1) << c.what << ": the user's previous step was undone";
        // No empty "add item" entry may remain, or the user's next undo would appear to do
        // nothing.
        EXPECT_EQ (history.getUndoDescriptions(), juce::StringArray ("rename")) << c.what;
        // Cancelling must not leave the withdrawn step on offer as a redo.
        EXPECT_FALSE (history.canRedo()) << c.what;
    }

    TestItemList plain;
    plain.maker = [] { return nullptr; };
    EXPECT_EQ (plain.addNewItem (nullptr), nullptr) << "without a history";
}

//==============================================================================
namespace
{
    /** Holds a menu's callback until the test answers it. */
    struct DeferredDialogs final : DialogService
    {
        // Installing itself returns the service that was current before; the destructor puts that
        // one back, so the replacement lasts only for the scope of this object.
        DeferredDialogs()             { previous = DialogService::setCurrent (this); }
        ~DeferredDialogs() override   { DialogService::setCurrent (previous); }

        void showMenu (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)> onResult) override
        {
            pending = std::move (onResult);
        }

        // The requests from here on are ignored and their callbacks are never called; only menus
        // are supported.
        void askOkCancel (const juce::String&, const juce::String&, juce::Component*, std::function<void (bool)>) override {}
        void askText (const juce::String&, const juce::String&, const juce::String&, juce::Component*,
                      std::function<void (bool, juce::String)>) override {}
        void chooseFiles (const FileRequest&, std::function<void (juce::Array<juce::File>)>) override {}
        void showMessage (const juce::String&, const juce::String&, juce::Component*) override {}

        void answer (int result)
        {
            // The callback is moved out and pending cleared before the call, so a callback that
            // opens another menu can store a new one without it being overwritten. Needs a menu to
            // be pending: calling an empty std::function throws.
            auto callback = std::move (pending);
            pending = nullptr;
            callback (result);
        }

        std::function<void (int)> pending;
        DialogService* previous = nullptr;
    };

    // Writes each entry as its id and text, with " *" when ticked and " (off)" when disabled, and
    // a separator as "--". An enabled, ticked item b with id 4 becomes "4 b *".
    juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            auto& item = i.getItem();

            if (item.isSeparator)
                entries.add ("--");
            else
                entries.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : "")
                             + (item.isEnabled ? "" : " (off)"));
        }

        return entries.joinIntoString ("; ");
    }
}

TEST_F (ThreeItems, ItemMenuListsItemsLastFirstThenNoneAndNew)
{
    testing_support::ScriptedDialogs dialogs;
    // One answer for each menu below: 0 dismisses it, 2 is "none", 3 is the first item and 1 is
    // "new". An item's id is its index plus 3, so c at index 2 has id 5.
    dialogs.menuAnswers = { 0, 2, 3, 1 };
    juce::Array<AudioItem*> chosen;
    auto keep = [&] (AudioItem* i) { chosen.add (i); };

    // "new" comes last in the script, so the first three menus are shown for the unchanged list of
    // three.
    for (int i = 0; i < 4; ++i)
        list.chooseItem (b, keep);

    ASSERT_EQ (dialogs.menusShown.size(), 4);
    EXPECT_EQ (describe (dialogs.menusShown.getReference (0)), "5 c; 4 b *; 3 a; 2 none; --; 1 new");

    ASSERT_EQ (chosen.size(), 4);
    EXPECT_EQ (chosen[0], static_cast<AudioItem*> (b)) << "dismissed: the current item";
    EXPECT_EQ (chosen[1], nullptr) << "\"none\"";
    EXPECT_EQ (chosen[2], static_cast<AudioItem*> (a)) << "id 3 is the item at index 0";
    ASSERT_NE (chosen[3], nullptr) << "\"new\" makes an item";
    EXPECT_EQ (list.getNumItems(), 4);
    EXPECT_EQ (list.getItem (3), static_cast<ListItem*> (chosen[3]));

    // The item made by the last answer sits at index 3 and therefore has id 6.
    EXPECT_EQ (describe (list.createItemMenu (nullptr)), "6 made; 5 c; 4 b; 3 a; 2 none *; --; 1 new")
        << "no current item: \"none\" is ticked";

    list.setItemRequired (true);
    EXPECT_EQ (describe (list.createItemMenu (a)), "6 made; 5 c; 4 b; 3 a *; --; 1 new")
        << "a list that requires an item offers no \"none\"";
}

TEST_F (ThreeItems, LateMenuAnswersUseWhatWasOffered)
{
    DeferredDialogs dialogs;
    MorvHistory history;
    // A non-null marker that is never dereferenced; it lets a callback that delivers null be told
    // apart from one that never ran.
    AudioItem* chosen = reinterpret_cast<AudioItem*> (1);
    auto keep = [&] (AudioItem* i) { chosen = i; };

    list.chooseItem (b, keep);
    history.beginNewTransaction ("remove");
    // With a gone, b moves from index 1 to index 0. Working out id 4 from the list as it is now
    // would give index 1, which is c.
    a->moveToTrash (&history);
    dialogs.answer (4);
    EXPECT_EQ (chosen, static_cast<AudioItem*> (b)) << "id 4 was b when offered, though b is now at index 0";

    // This menu is built from b and c alone, so b now has id 3.
    list.chooseItem (b, keep);
    history.clearHistory();   // deletes a
    // Takes b out without a history, so the delete that follows is final and leaves both the
    // offered item and the current one missing.
    list.getItem (0)->setOwnerList (nullptr, -1, nullptr);
    delete b;
    dialogs.answer (3);
    EXPECT_EQ (chosen, nullptr) << "the chosen item and the current one have gone";

    {
        // The list is destroyed while its menu is still open; the answer comes later and must not
        // reach into it.
        TestItemList gone;
        auto* x = gone.add ("x");
        gone.chooseItem (x, keep);
    }
    // Back to the marker, because chosen is already null from the answer before and would pass
    // without any callback.
    chosen = reinterpret_cast<AudioItem*> (1);
    dialogs.answer (1);
    EXPECT_EQ (chosen, nullptr) << "a list that has gone makes nothing";
}

//==============================================================================
TEST_F (ThreeItems, DroppedPresetIsLoadedAsANewItemInOneStep)
{
    testing_support::TempFolder folder;
    MorvHistory history;
    GrandelTreeItemDragAndDropComponent payload;
    payload.setDropHistory (&history);

    // A preset list's row drags a tagged item of its type whose file holds the preset.
    auto drag = [&payload] (const juce::String& type, const juce::File& file)
    {
        // This object ends with the lambda, so what the list sees when the drop happens later
        // cannot be the object itself.
        SimpleTaggedItem dragged (file, type, file.getFileNameWithoutExtension());
        payload.addItem (&dragged);
    };

    auto preset = folder / "pad.xml";
    preset.replaceWithText ("<audioitem type=\"audioitem\" name=\"pad\" muted=\"1\"/>");
    auto broken = folder / "broken.xml";
    broken.replaceWithText ("not xml at all");

    EXPECT_FALSE (list.isInterestedInDrag (&payload)) << "nothing dragged yet";

    drag ("AudioItem", broken);
    // Interest depends on the type of the dragged item, not on its file: a broken file is still
    // accepted here and only skipped at the drop.
    EXPECT_TRUE (list.isInterestedInDrag (&payload));
    list.itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "a,b,c") << "a file that is not XML is skipped";
    // A skipped file must not leave an empty "load preset" step behind.
    EXPECT_FALSE (history.canUndo());

    // The payload gathers items, so without clearing it the broken file would be dropped again as
    // well.
    payload.clearDragPayload();
    drag ("AudioItem", preset);
    list.itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "a,b,c,pad");
    EXPECT_TRUE (dynamic_cast<TestItem*> (list.getItem (3))->isMuted());
    EXPECT_EQ (history.getUndoDescription(), "load preset");

    history.undo();
    EXPECT_EQ (itemNames (list), "a,b,c");

    // Several presets at once: each that parses, last dragged first, each its own step.
    auto lead = folder / "lead.xml";
    lead.replaceWithText ("<audioitem type=\"audioitem\" name=\"lead\"/>");
    payload.clearDragPayload();
    drag ("AudioItem", preset);
    drag ("RoutingNode", lead);
    drag ("AudioItem", broken);
    drag ("AudioItem", lead);
    // Walked from the back: lead is loaded, broken is skipped, the RoutingNode entry is passed
    // over for its type, and pad is loaded last. That gives "lead,pad" at the end.
    list.itemDropped (0, 0, &payload);
    EXPECT_EQ (itemNames (list), "a,b,c,lead,pad");

    // Removes pad alone; if both presets shared one step, lead would vanish here too.
    history.undo();
    EXPECT_EQ (itemNames (list), "a,b,c,lead");
    history.undo();
    EXPECT_EQ (itemNames (list), "a,b,c");

    payload.clearDragPayload();
    drag ("RoutingNode", preset);
    EXPECT_FALSE (list.isInterestedInDrag (&payload)) << "a preset of another type";
}

//==============================================================================
TEST_F (ThreeItems, ListBoxRowsAreTheItemsOwnComponents)
{
    EXPECT_EQ (list.getNumRows(), 3);

    // The SafePointer turns null when the component is deleted, which is how the next check sees
    // it, since the list takes over the component handed to it.
    juce::Component::SafePointer<juce::Component> old (new juce::Component());
    // The caller owns the returned component, as a ListBox would, so it is kept in a unique_ptr.
    std::unique_ptr<juce::Component> row (list.refreshComponentForRow (1, false, old.getComponent()));
    EXPECT_EQ (old.getComponent(), nullptr) << "the existing component is deleted";
    ASSERT_NE (row, nullptr);

    // Lives on the stack, so it must be handed back untouched; deleting it, as happens for a row
    // with an item, would be invalid.
    juce::Component unused;
    EXPECT_EQ (list.refreshComponentForRow (7, false, &unused), &unused) << "a row without an item";

    list.selectedRowsChanged (2);
    EXPECT_EQ (selectedNames (list), "c");
    list.selectedRowsChanged (-1);
    EXPECT_EQ (selectedNames (list), "c") << "no item there: no change";

    // Cleared to transparent, so a coloured pixel can only come from the painting below.
    juce::Image image (juce::Image::ARGB, 100, 20, true);
    {
        // The inner scope ends the Graphics before the image is read.
        juce::Graphics g (image);
        list.paintListBoxItem (0, g, 100, 20, true);
    }
    // The last column of the 100 pixel width, which shows that the fill reaches the right edge.
    EXPECT_EQ (image.getPixelAt (99, 0), TarrowLook::getInstance()->accentColour) << "a selected row is filled";
}

//==============================================================================
TEST (AudioItemRowListening, ItemDeletedBeforeItsRowLeavesNoDanglingListener)
{
    MorvHistory history;
    TestItemList list;
    auto* item = list.add ("gone");

    juce::Component parent, otherParent;
    auto row = std::make_unique<juce::Component>();
    parent.addAndMakeVisible (*row);
    item->listenToComponent (row.get());
    // Listening twice is deliberate: a second registration that was not removed with the first
    // would leave the row calling a deleted item.
    item->listenToComponent (row.get());

    history.beginNewTransaction ("remove");
    item->moveToTrash (&history);
    // Taken while the trashed item is still alive; it becomes null when clearing the history
    // deletes the item.
    juce::WeakReference<ListItem> weakItem (item);
    history.clearHistory();
    ASSERT_EQ (weakItem.get(), nullptr) << "clearing the history deleted the item";

    // Moving, re-parenting and deleting the row tell its listeners: none of them is the item.
    row->setBounds (0, 0, 50, 10);
    // Adding the row to another parent also takes it out of the first, so its listeners hear of a
    // change of parent.
    otherParent.addAndMakeVisible (*row);
    row.reset();

    // And the other way round: a row deleted first is forgotten by its item.
    auto* survivor = list.add ("stays");
    auto shortLived = std::make_unique<juce::Component>();
    survivor->listenToComponent (shortLived.get());
    shortLived.reset();
    // The row is already gone, so this call passes if the item no longer tries to reach it.
    survivor->stopListeningToComponent (nullptr);
}
