/*
 * Tests the rows that show list items: layout, selection by mouse and keys, highlighting, mute,
 * solo, deletion, the context menu, drag and drop, and rows whose item has gone. Most tests use
 * the Rows fixture, which puts one row per item into a host component, from which the rows obtain
 * the undo history. Events go straight to the handlers, while triggered button clicks arrive as
 * messages and need the loop pumped. The drag payload and the current dialog service are shared
 * beyond a single test, so tests that change them clear or restore them.
 */
#include "TestSupport.h"
#include "framework/extensions/ItemListTestSupport.h"
#include "framework/gui/DragTestSupport.h"
#include "AudioItemComp.h"
#include "IconButton.h"
#include "ListComp.h"
#include "MorvHistory.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "OnOffParameter.h"
#include "TarrowLook.h"

using item_list_testing::TestItemList;
using item_list_testing::itemNames;
using graph_test::TestItem;

namespace
{
    TarrowLook& look()          { return *TarrowLook::getInstance(); }

    // The left button is part of all three, as it is in the modifiers of a real left click.
    const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    // Position and press position are equal by default, which makes the event a click in place.
    // Passing two different points makes it a move. Both are relative to c.
    juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods,
                                 juce::Point<float> at = { 30.0f, 10.0f }, juce::Point<float> pressedAt = { 30.0f, 10.0f })
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, pressedAt, now, 1, false);
    }

    /** A click in place, as the mouse makes it. */
    void click (juce::Component& row, juce::ModifierKeys mods)
    {
        // Both halves are needed, because a row may act on the press or leave the decision to the
        // release.
        row.mouseDown (mouseEvent (row, mods));
        row.mouseUp (mouseEvent (row, mods));
    }

    /** A parent that offers a history, as the frame editor does. */
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override                 { return &history; }
        MorvHistory history;
    };

    /** A list of named items with one row per item inside a history host. */
    struct Rows : ::testing::Test
    {
        // Items are named after their index, so the names in a result show where each item came
        // from. Rows are appended, so an earlier set has to be torn down before make is called
        // again. With requiresItem the list refuses to give up its last item.
        void make (int count, bool requiresItem = false)
        {
            list = std::make_unique<TestItemList> (requiresItem);

            for (int i = 0; i < count; ++i)
                list->add (juce::String (i));

            for (int i = 0; i < count; ++i)
            {
                rows.add (new AudioItemComp (item (i)));
                host.addAndMakeVisible (rows.getLast());
                rows.getLast()->setBounds (0, i * 24, 200, 24);
            }

            host.setBounds (0, 0, 200, count * 24);
        }

        // Looks the item up by its present place. After an insertion or removal the same index can
        // mean another item, while rows[i] stays with the item it was made for.
        TestItem* item (int i)                             { return dynamic_cast<TestItem*> (list->getItem (i)); }

        /** The selected items' names, in selection order. */
        juce::String selected()
        {
            juce::StringArray names;

            for (auto* i : list->getSelectedItems())
                names.add (i->getName());

            return names.joinIntoString (",");
        }

        void TearDown() override
        {
            // Rows go first, since they refer to the items. The history follows while the list
            // still exists, because its steps can hold removed items. Left to the destructors, the
            // list would go before the history, as members are destroyed in reverse order of
            // declaration.
            rows.clear();
            host.history.clearHistory();
            list.reset();
        }

        HistoryHost host;
        std::unique_ptr<TestItemList> list;
        juce::OwnedArray<AudioItemComp> rows;
    };

    /** What a built menu offers: "id text" per item ("-" when disabled, "#" for a header). */
    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;

        // Visits the top level of the menu only, without entering submenus.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& i = it.getItem();

            // A header isn't a choice, so its line carries no id. For the others, a missing image
            // adds "(no icon)", so comparing the plain lines also checks that each entry has its
            // icon.
            if (i.isSectionHeader)
                lines.add ("# " + i.text);
            else
                lines.add (juce::String (i.itemID) + " " + i.text + (i.isEnabled ? "" : " -")
                           + (i.image != nullptr ? "" : " (no icon)"));
        }

        return lines;
    }
}

//==============================================================================
TEST_F (Rows, LayoutPutsButtonsAroundTheNameAndSplitsTheDropZonesInHalves)
{
    make (1);
    auto& row = *rows[0];
    // An odd height shows how the halves are rounded: the upper zone gets 25 / 2 = 12 pixels and
    // the lower one the remaining 13. Buttons are squares as tall as the row, which leaves 200 - 3
    // * 25 = 125 for the name.
    row.setBounds (0, 0, 200, 25);

    EXPECT_EQ (row.getMuteButton().getBounds(), juce::Rectangle<int> (0, 0, 25, 25));
    EXPECT_EQ (row.getSoloButton().getBounds(), juce::Rectangle<int> (25, 0, 25, 25));
    EXPECT_EQ (row.getLabel().getBounds(), juce::Rectangle<int> (50, 0, 125, 25));
    EXPECT_EQ (row.getDeleteButton().getBounds(), juce::Rectangle<int> (175, 0, 25, 25));
    EXPECT_EQ (row.getDropBeforeZone().area, juce::Rectangle<int> (0, 0, 200, 12));
    EXPECT_EQ (row.getDropAfterZone().area, juce::Rectangle<int> (0, 12, 200, 13));

    // The light row has only the delete button, so the name gets 100 - 20 = 80 pixels.
    AudioItemCompLight light (item (0));
    light.setBounds (0, 0, 100, 20);
    EXPECT_EQ (light.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 80, 20));
    EXPECT_EQ (light.getDeleteButton().getBounds(), juce::Rectangle<int> (80, 0, 20, 20));
    EXPECT_EQ (light.getLabel().getText(), "0");
    EXPECT_EQ (row.getDeleteButton().getIconName(), "delete");
}

TEST_F (Rows, ClicksFollowTheSelectionRules)
{
    make (10);
    auto& selection = list->getSelectedItems();

    struct Case
    {
        const char* what;
        juce::StringArray before;     // selected first to last
        int clicked;
        juce::ModifierKeys mods;
        const char* after;
    };

    // Shift extends from the last selected item to the clicked one: 2,5 with a click on 8 adds 6,
    // 7 and 8. In the downward case the clicked item still ends up last. Adding 3, 4 and 5 in list
    // order to 8,5 gives 8,3,4,5, since 5 moves to the end, and moving the clicked 3 there gives
    // 8,4,5,3.
    const Case cases[] = {
        { "plain click selects only that item",      { "2", "5" },      7, plain, "7" },
        { "plain click on a selected item",          { "2", "5" },      2, plain, "2" },
        { "Shift adds the range from the last two",  { "2", "5" },      8, shift, "2,5,6,7,8" },
        { "Shift range runs downwards too",          { "8", "5" },      3, shift, "8,4,5,3" },
        { "Shift on a selected item makes it last",  { "2", "5" },      2, shift, "5,2" },
        { "Ctrl adds an unselected item",            { "2", "5" },      7, ctrl,  "2,5,7" },
        { "Ctrl on a selected item removes it",      { "2", "5" },      2, ctrl,  "5" },
        { "Ctrl on the last selected removes it",    { "2", "5" },      5, ctrl,  "2" },
        { "Shift with nothing selected",             {},                4, shift, "4" },
    };

    for (auto& c : cases)
    {
        selection.deselectAll();

        // The order of adding matters, because the last one added is where a Shift range starts.
        for (auto& name : c.before)
            selection.addToSelection (item (name.getIntValue()));

        click (*rows[c.clicked], c.mods);
        EXPECT_EQ (selected(), c.after) << c.what;
    }

    // A press on a selected row changes nothing yet; its release decides, unless it moved.
    selection.deselectAll();
    selection.addToSelection (item (2));
    selection.addToSelection (item (5));
    auto& row = *rows[2];
    row.mouseDown (mouseEvent (row, plain, { 30.0f, 10.0f }));
    row.mouseUp (mouseEvent (row, plain, { 34.0f, 10.0f }, { 30.0f, 10.0f }));
    EXPECT_EQ (selected(), "2,5") << "a release after a move is no click";

    selection.deselectAll();
    // The flag normally keeps the desktop from sending mouse events here. This test calls the
    // handlers directly, so the row has to check the flag itself.
    row.setInterceptsMouseClicks (false, true);
    click (row, plain);
    EXPECT_EQ (selected(), "") << "a row that ignores clicks changes nothing";
}

TEST_F (Rows, SelectedRowsAreHighlightedStrongestForTheLastSelected)
{
    make (3);
    auto& selection = list->getSelectedItems();
    // Item 2 is added after item 0, so it counts as the last selected and should get the stronger
    // colour.
    selection.addToSelection (item (0));
    selection.addToSelection (item (2));

    // The label's left edge next to the solo button, clear of the centred text.
    auto colourAt = [] (juce::Component& row)
    {
        juce::Image image (juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
        {
            // The context ends with its block, so that the drawing is finished before a pixel is
            // read.
            juce::Graphics g (image);
            // Over opaque black, a translucent highlight becomes a definite colour that can be
            // worked out and compared.
            g.fillAll (juce::Colours::black);
            row.paintEntireComponent (g, false);
        }
        // Two buttons of 24 pixels end at x = 48, so x = 50 lies just inside the label, and y = 12
        // is the middle of the row.
        return image.getPixelAt (50, 12);
    };

    EXPECT_TRUE (drag_test::near (colourAt (*rows[2]), drag_test::overBlack (look().accentColour, 0.5f)));
    EXPECT_TRUE (drag_test::near (colourAt (*rows[0]), drag_test::overBlack (look().accentColour, 0.25f)));
    EXPECT_TRUE (drag_test::near (colourAt (*rows[1]), juce::Colours::black)) << "an unselected row paints nothing";

    // Corners are rounded: the very corner pixel stays (almost) black.
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // Calls paint alone, without the child components, so the mute button can't cover the
        // corner.
        rows[2]->paint (g);
    }
    EXPECT_LT (image.getPixelAt (0, 0).getBrightness(), 0.1f);
    EXPECT_TRUE (drag_test::near (image.getPixelAt (100, 12), drag_test::overBlack (look().accentColour, 0.5f)));
}

TEST_F (Rows, ArrowKeysMoveTheSelectionInTheListCompAndWrap)
{
    list = std::make_unique<TestItemList>();

    for (auto* name : { "a", "b", "c" })
        list->add (name);

    // Runs the same steps for both directions. A column is walked with up and down, a row with
    // left and right.
    for (auto orientation : { ContentSizedComponent::column, ContentSizedComponent::row })
    {
        ListComp comp (list.get(), orientation);
        comp.setSize (200, 24);
        ASSERT_EQ (comp.getNumItems(), 3);

        // Searches by name on each call, so the test doesn't depend on the order in which the
        // component holds its rows. Gives null when no row matches.
        auto rowOf = [&] (const juce::String& name) -> AudioItemCompLight*
        {
            for (int i = 0; i < comp.getNumItems(); ++i)
                if (auto* r = dynamic_cast<AudioItemCompLight*> (comp.getItem (i)))
                    if (r->getListItem()->getName() == name)
                        return r;
            return nullptr;
        };

        ASSERT_NE (rowOf ("c"), nullptr);
        EXPECT_EQ (rowOf ("c")->getViewList(), static_cast<ListReadInterface*> (list.get()));

        const bool sideBySide = orientation == ContentSizedComponent::row;
        const juce::KeyPress next (sideBySide ? juce::KeyPress::rightKey : juce::KeyPress::downKey);
        const juce::KeyPress previous (sideBySide ? juce::KeyPress::leftKey : juce::KeyPress::upKey);
        const juce::KeyPress across (sideBySide ? juce::KeyPress::downKey : juce::KeyPress::rightKey);

        auto& selection = list->getSelectedItems();
        // Item 2 is "c", the last of three, so the next key has to wrap round to "a".
        selection.selectOnly (list->getItem (2));

        EXPECT_TRUE (rowOf ("c")->keyPressed (next));
        EXPECT_EQ (selection.getSelectedItem (0)->getName(), "a") << "the last item's next is the first";
        EXPECT_EQ (selection.getNumSelected(), 1);

        EXPECT_TRUE (rowOf ("a")->keyPressed (previous));
        EXPECT_EQ (selection.getSelectedItem (0)->getName(), "c") << "the first item's previous is the last";

        selection.selectOnly (list->getItem (1));
        // Shift keeps "b" selected and appends its neighbour "c" as the second entry, where the
        // plain key replaces the selection.
        EXPECT_TRUE (rowOf ("b")->keyPressed (juce::KeyPress (next.getKeyCode(), juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (selection.getNumSelected(), 2) << "Shift adds";
        EXPECT_EQ (selection.getSelectedItem (1)->getName(), "c");

        // A false result tells JUCE that the key wasn't used, so a parent component can still
        // handle it.
        EXPECT_FALSE (rowOf ("b")->keyPressed (across)) << "the other axis is not the row's";
        EXPECT_FALSE (rowOf ("b")->keyPressed (juce::KeyPress ('x')));
        // The list and its selection are shared by both rounds, so the second one must start with
        // nothing selected.
        selection.deselectAll();
    }

    AudioItemCompLight loose (list->getItem (0));
    EXPECT_FALSE (loose.keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << "outside a list component";
}

TEST (ItemRowsWithoutList, ShareOneSelectionThatForgetsGoneItems)
{
    // Only a is on the heap, so that it can be deleted while its row is still there.
    auto a = std::make_unique<TestItem> ("a");
    TestItem b ("b");
    AudioItemCompLight rowA (a.get()), rowB (&b);

    // Neither item is in a list, so both rows fall back on one common selection. It isn't owned by
    // this test, which is why it is emptied at the start and again at the end.
    EXPECT_EQ (&rowA.getSelection(), &rowB.getSelection());
    rowA.getSelection().deselectAll();

    rowA.selectWithModifiers (a.get(), {});
    // Shift can't span a range here, as there is no list to give an order. It simply adds b, which
    // becomes the last selected.
    rowB.selectWithModifiers (&b, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (rowA.isSelected());
    EXPECT_TRUE (rowB.isLastSelected());
    EXPECT_FALSE (rowA.isLastSelected());
    EXPECT_EQ (rowA.getNextItem(), nullptr) << "no list, no neighbours";

    // Deletes the item under a living row. The selection must drop its entry, and rowA must answer
    // without touching the deleted item.
    a.reset();
    EXPECT_EQ (rowB.getSelection().getNumSelected(), 1) << "a gone item leaves the shared set";
    EXPECT_FALSE (rowA.isSelected());
    rowB.getSelection().deselectAll();
}

//==============================================================================
TEST_F (Rows, MuteAndSoloOnASelectedRowActOnTheWholeSelection)
{
    make (4);
    auto& selection = list->getSelectedItems();

    // Leaves out item 2, which then shows whether a change spreads beyond the selection.
    for (int i : { 0, 1, 3 })
        selection.addToSelection (item (i));

    // triggerClick only posts a message, so the click happens once the loop runs. The pump waits
    // for the clicked row's own item, and the rest of the selection must have changed by then too.
    rows[1]->getMuteButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return item (1)->isMuted(); }, 2000));

    for (int i : { 0, 1, 3 })
        EXPECT_TRUE (item (i)->isMuted()) << i;

    EXPECT_FALSE (item (2)->isMuted()) << "an unselected item keeps its state";

    rows[3]->getSoloButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return item (3)->isSoloed(); }, 2000));

    for (int i : { 0, 1, 3 })
        EXPECT_TRUE (item (i)->isSoloed()) << i;

    // A row that is not selected changes only its own item.
    rows[2]->getMuteButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return item (2)->isMuted(); }, 2000));
    // A second click takes the mute back from item 2 alone. Item 0, muted earlier, must not
    // follow.
    rows[2]->getMuteButton().triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! item (2)->isMuted(); }, 2000));
    EXPECT_TRUE (item (0)->isMuted());
}

TEST_F (Rows, DeleteButtonRemovesOnlyWhatTheListLetsGo)
{
    make (2, true);
    auto* history = &host.history;

    // Calling buttonClicked directly does the work at once, so no messages have to be pumped here.
    rows[0]->buttonClicked (&rows[0]->getDeleteButton());
    EXPECT_EQ (itemNames (*list), "1");
    EXPECT_EQ (history->getUndoDescription(), "remove");

    rows[1]->buttonClicked (&rows[1]->getDeleteButton());
    EXPECT_EQ (itemNames (*list), "1") << "the list must keep one item";

    // A single undo brings back item 0, so the refused deletion in between left no step of its
    // own.
    history->undo();
    EXPECT_EQ (itemNames (*list), "0,1");

    item (0)->getLockedParameter().setValue (1.0, nullptr);
    rows[0]->buttonClicked (&rows[0]->getDeleteButton());
    EXPECT_EQ (itemNames (*list), "0,1") << "a locked item stays";

    // The plain row asks only the item.
    item (0)->getLockedParameter().setValue (0.0, nullptr);
    auto light = std::make_unique<AudioItemCompLight> (item (0));
    // Puts the row under the host, which is how it reaches the history that should record the
    // removal.
    host.addAndMakeVisible (*light);
    light->buttonClicked (&light->getDeleteButton());
    EXPECT_EQ (itemNames (*list), "1");
    EXPECT_TRUE (history->getUndoDescription().startsWith ("remove"));
}

TEST_F (Rows, ContextMenuOffersWhatTheItemAndListAllow)
{
    make (3);
    testing_support::ScriptedDialogs dialogs;

    // No answer has been queued, so this records the menu and chooses nothing from it.
    rows[1]->showContextMenu();
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    EXPECT_EQ (describe (dialogs.menusShown[0]).joinIntoString ("|"),
               "1 remove|4 duplicate|# insert new|5 before|6 after");

    juce::PopupMenu shifted;
    // The second argument is added to each id, here turning 1 into 1001, while the header and the
    // texts stay the same.
    rows[1]->fillContextMenu (shifted, 1000);
    EXPECT_EQ (describe (shifted).joinIntoString ("|"),
               "1001 remove|1004 duplicate|# insert new|1005 before|1006 after");

    item (1)->getLockedParameter().setValue (1.0, nullptr);
    juce::PopupMenu locked;
    rows[1]->fillContextMenu (locked, 0);
    // Locking takes the entry out altogether, so duplicate moves to the front. A list that has to
    // keep its only item shows the entry disabled instead.
    EXPECT_EQ (describe (locked)[0], "4 duplicate") << "a locked item offers no removal";

    // Called by hand to start over with another kind of list. The framework calls it again at the
    // end, so its steps have to work when repeated.
    TearDown();
    make (1, true);
    juce::PopupMenu single;
    rows[0]->fillContextMenu (single, 0);
    EXPECT_EQ (describe (single)[0], "1 remove -") << "the only item of a list that needs one";

    // Goes round the disabled menu entry, so the refusal has to come from the handling of the
    // choice itself.
    rows[0]->handleContextMenuResult (AudioItemComp::removeId);
    EXPECT_EQ (itemNames (*list), "0") << "and the choice is refused too";
}

TEST_F (Rows, ContextMenuChoicesAreUndoableSteps)
{
    make (3);
    testing_support::ScriptedDialogs dialogs;
    auto& history = host.history;
    // Supplies the items for "insert", hence "new" in the expected names. A duplicate is named
    // after its original, as in "0 copy".
    list->maker = [] { return new TestItem ("new"); };

    struct Case { int id; int row; const char* names; const char* step; };
    // Inserting goes by the clicked row: before row 1 gives 0,new,1,2 and after it 0,1,new,2. A
    // duplicate goes to the end of the list, even for row 0. The id 0 stands for a menu closed
    // without a choice, which must change nothing and record no step.
    const Case cases[] = {
        { AudioItemComp::beforeId,    1, "0,new,1,2",   "insert item" },
        { AudioItemComp::afterId,     1, "0,1,new,2",   "insert item" },
        { AudioItemComp::afterId,     2, "0,1,2,new",   "insert item" },
        { AudioItemComp::beforeId,    0, "new,0,1,2",   "insert item" },
        { AudioItemComp::duplicateId, 0, "0,1,2,0 copy", "duplicate 0" },
        { AudioItemComp::removeId,    1, "0,2",          "remove 1" },
        { 0,                          1, "0,1,2",        "" },
    };

    for (auto& c : cases)
    {
        history.clearHistory();
        // The answer has to be queued before the menu is shown, because the scripted service takes
        // it from there.
        dialogs.menuAnswers.push_back (c.id);
        rows[c.row]->showContextMenu();

        EXPECT_EQ (itemNames (*list), c.names) << c.id << " on " << c.row;
        EXPECT_EQ (history.getUndoDescription(), c.step);

        if (c.id == 0)
            continue;

        EXPECT_TRUE (history.undo());
        EXPECT_EQ (itemNames (*list), "0,1,2") << "undo of " << c.step;
        EXPECT_TRUE (history.redo());
        EXPECT_EQ (itemNames (*list), c.names) << "redo of " << c.step << " puts it back in place";
        // Leaves the list at 0,1,2 again. The following case relies on that, since its expected
        // names assume the starting order.
        EXPECT_TRUE (history.undo());
    }

    // A late answer after the row has gone does nothing.
    struct LateDialogs : DialogService
    {
        // Holds the callback instead of answering, so the test can choose the moment. The other
        // methods just complete the interface.
        std::function<void (int)> pending;
        void showMenu (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)> cb) override  { pending = cb; }
        void askOkCancel (const juce::String&, const juce::String&, juce::Component*, std::function<void (bool)>) override {}
        void askText (const juce::String&, const juce::String&, const juce::String&, juce::Component*, std::function<void (bool, juce::String)>) override {}
        void chooseFiles (const FileRequest&, std::function<void (juce::Array<juce::File>)>) override {}
        void showMessage (const juce::String&, const juce::String&, juce::Component*) override {}
    } late;

    // Hands back the service that was current before. It has to be put back before the local one
    // goes out of scope.
    auto* before = DialogService::setCurrent (&late);
    rows[0]->showContextMenu();
    // The array owns its rows, so this deletes the row while its menu is still waiting. The
    // callback has to notice that and not use the row.
    rows.remove (0);
    late.pending (AudioItemComp::removeId);
    DialogService::setCurrent (before);
    EXPECT_EQ (itemNames (*list), "0,1,2");
}

//==============================================================================
TEST_F (Rows, DropsGoToTheItemWithTheZoneOfTheHalfUnderTheMouse)
{
    make (2);
    // One shared instance serves every drag, so it is emptied before use and again at the end.
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    auto& row = *rows[1];
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;
    auto at = [payload] (int x, int y) { return SourceDetails (GrandelTreeItemDragAndDropComponent::sourceDescription, payload, { x, y }); };

    {
        // The payload is changed under its lock. The block lets go of the lock before the row is
        // called.
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }

    EXPECT_FALSE (row.isInterestedInPayload (payload)) << "a plain item takes nothing";
    // The row registers itself as the component under the drag even when it refuses the payload.
    EXPECT_EQ (payload->getComponentUnderDrag(), &row);

    struct Case { int y; DropZone* zone; };
    // A row 24 pixels high is split at 12, so y = 11 is the last line of the upper half and y = 12
    // the first of the lower.
    const Case cases[] = { { 0, &row.getDropBeforeZone() }, { 11, &row.getDropBeforeZone() },
                           { 12, &row.getDropAfterZone() }, { 23, &row.getDropAfterZone() } };

    for (auto& c : cases)
    {
        row.itemDragMove (at (100, c.y));
        EXPECT_EQ (row.getHoveredZone(), c.zone) << c.y;
        EXPECT_EQ (row.getHoveredZone()->caption, c.y < 12 ? "drop before" : "drop after");
    }

    // A dropped item of the row's type replaces the item, in the history found from the row.
    TestItem dragged ("dragged");
    juce::XmlElement element (dragged.getTagName());
    dragged.writeXml (element, 1);
    testing_support::TempFolder folder;
    const auto file = folder / "item.xml";
    ASSERT_TRUE (element.writeTo (file));
    // The payload entry is a file with the item's XML, tagged with the row's own item type. The
    // matching type is what makes the row interested below.
    SimpleTaggedItem tagged (file, item (1)->getTagName(), "dragged");

    {
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
        payload->addItem (&tagged);
    }

    EXPECT_TRUE (row.isInterestedInPayload (payload));
    // The new item starts as "replacement". Ending up as "dragged" shows that the file's content
    // was then read into it.
    list->maker = [] { return new TestItem ("replacement"); };
    row.payloadDropped (5, 20, payload);
    EXPECT_EQ (payload->getDropHistory(), &host.history);
    EXPECT_EQ (itemNames (*list), "0,dragged");
    EXPECT_EQ (host.history.getUndoDescription(), "replace 1");

    // The payload was given the address of a local object, so it must be emptied before the test
    // returns.
    const juce::ScopedLock sl (payload->getLock());
    payload->clearDragPayload();
}

TEST_F (Rows, ADragFillsThePayloadOnlyOnceTheMouseHasMoved)
{
    make (1);
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    auto& row = *rows[0];

    {
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }

    // Cleared first, so that finding the host's history later proves that the drag set it.
    payload->setDropHistory (nullptr);
    // 30.4 and 10.3 round to 30 and 10, the point of the press, so this doesn't count as a move
    // yet.
    row.mouseDrag (mouseEvent (row, plain, { 30.4f, 10.3f }, { 30.0f, 10.0f }));
    EXPECT_TRUE (payload->getObjects().isEmpty()) << "no move to the nearest pixel, no drag";

    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
    // A move of 6 pixels starts the drag. It comes with the right button, so that
    // allowsMovingFiles can show whether the payload kept the modifiers.
    row.mouseDrag (mouseEvent (row, rightButton, { 36.0f, 10.0f }, { 30.0f, 10.0f }));
    ASSERT_EQ (payload->getAudioItems().size(), 1);
    EXPECT_EQ (payload->getAudioItems()[0], item (0));
    EXPECT_EQ (payload->getDropHistory(), &host.history);
    EXPECT_TRUE (payload->allowsMovingFiles()) << "the drag keeps its modifiers";

    // A second event with the payload still filled must replace its content. Appending would give
    // 2 items.
    row.mouseDrag (mouseEvent (row, plain, { 40.0f, 10.0f }, { 30.0f, 10.0f }));
    EXPECT_EQ (payload->getAudioItems().size(), 1) << "every drag event starts afresh";

    const juce::ScopedLock sl (payload->getLock());
    payload->clearDragPayload();
}

//==============================================================================
TEST_F (Rows, ARowOutlivesItsItemSafely)
{
    make (3);
    testing_support::ScriptedDialogs dialogs;
    auto& row = *rows[1];
    // Turns null when the item is deleted, which lets the test prove that it is really gone before
    // using the row.
    juce::WeakReference<ListItem> gone (item (1));
    list->getSelectedItems().selectOnly (item (1));

    host.history.beginNewTransaction ("remove");
    // The item leaves the list but lives on in the history, so that it could be restored. Clearing
    // the history is what deletes it.
    item (1)->moveToTrash (&host.history);
    host.history.clearHistory();
    ASSERT_EQ (gone.get(), nullptr) << "clearing the history deleted the item";

    EXPECT_EQ (row.getItem(), nullptr);
    EXPECT_FALSE (row.isSelected());
    // No pixel is compared. The point is that painting gets by without an item.
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        row.paintEntireComponent (g, false);
    }

    // From here each way into the row is used once with no item behind it: mouse, keys, buttons,
    // menu, drop, resizing and a new parent. Each handler has to check for the missing item first.
    click (row, ctrl);
    row.mouseDrag (mouseEvent (row, plain, { 60.0f, 10.0f }, { 30.0f, 10.0f }));
    EXPECT_FALSE (row.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    row.buttonClicked (&row.getDeleteButton());
    row.buttonClicked (&row.getMuteButton());
    row.getMuteButton().triggerClick();
    // Lets the triggered click arrive while the row still exists, as it is only posted above.
    testing_support::pumpMessages (20);
    dialogs.menuAnswers.push_back (AudioItemComp::afterId);
    row.showContextMenu();
    row.handleContextMenuResult (AudioItemComp::duplicateId);
    row.payloadDropped (0, 0, GrandelTreeItemDragAndDropComponent::getInstance());
    row.setBounds (0, 0, 150, 24);
    // Moves the row under another history source, so a change of parent is handled without an item
    // too. The row is deleted below, before this host goes out of scope.
    HistoryHost other;
    other.addAndMakeVisible (row);
    EXPECT_EQ (itemNames (*list), "0,2") << "nothing the gone row did changed the list";

    // And the other way round: rows go first, their items stay untouched.
    rows.clear();
    // Both changes would be passed on to a row that was still listening, so rows have to stop
    // listening when they are deleted.
    item (0)->setName ("still here");
    item (0)->setMuted (true);
    EXPECT_EQ (itemNames (*list), "still here,2");
}

//==============================================================================
TEST_F (Rows, PictureOfAListOfRows)
{
    // Makes an empty list and no rows. The rows in the picture are made by the ListComp.
    make (0);
    for (auto* name : { "kick", "snare (muted)", "hats (soloed)", "pad" })
        list->add (name);

    item (1)->setMuted (true);
    item (2)->setSoloed (true);
    // "pad" is selected before "kick", so the picture shows both highlights, with the stronger one
    // on "kick".
    list->getSelectedItems().addToSelection (item (3));
    list->getSelectedItems().addToSelection (item (0));

    ListComp comp (list.get(), ContentSizedComponent::column);
    // Sets the width only and keeps the height that the component chose for its four rows, checked
    // below as 4 * 24 = 96.
    comp.setSize (240, comp.getHeight());
    testing_support::pumpMessages (20);

    // The extra 16 pixels make a margin of 8 on each side, and the shifted origin below centres
    // the list in it.
    juce::Image image (juce::Image::ARGB, comp.getWidth() + 16, comp.getHeight() + 16, true);
    {
        juce::Graphics g (image);
        g.fillAll (look().darkColour);
        g.setOrigin (8, 8);
        comp.paintEntireComponent (g, false);
    }

    EXPECT_EQ (comp.getHeight(), 4 * 24);

    auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
    folder.createDirectory();
    const auto file = folder.getChildFile ("item-rows.png");
    // FileOutputStream appends to an existing file, so an old picture has to go first or the new
    // one would land behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    // Doubled in size with the simplest resampling, which keeps pixel edges sharp. The picture is
    // meant for looking at: the test checks that it was written, not what it shows.
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image.rescaled (image.getWidth() * 2, image.getHeight() * 2,
                                                                            juce::Graphics::lowResamplingQuality), out));
}
