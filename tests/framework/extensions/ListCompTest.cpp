/*
 * Checks how ContentSizedComponent lays out its children and how ListComp keeps its rows in step
 * with a list, its filters, its selection and an undo history. The ShownList fixture fills a
 * TestItemList with a, b and c. A test then puts a ListComp on it, changes the list or a filter,
 * and reads the rows back by name or by whether the old components are still alive. Changes to the
 * list or the selection arrive as pending messages, so the tests dispatch them by hand before they
 * look at the result.
 */
#include "ItemListTestSupport.h"
#include "framework/core/ListTestSupport.h"
#include "ListComp.h"
#include "AudioItemComp.h"
#include "MorvHistory.h"

using item_list_testing::TestItem;
using item_list_testing::TestItemList;
using item_list_testing::itemNames;

namespace
{
    // Returns a raw pointer to a new component. Its size is only a starting point: child (40, 5)
    // in a row 30 high ends as 40 by 30, and child (10, 5) as 24 by 30.
    juce::Component* child (int width, int height)
    {
        auto* c = new juce::Component();
        c->setSize (width, height);
        return c;
    }

    // Goes by item index, not by position, with each entry as "x y width height". In a row item 0
    // therefore has the largest x.
    juce::String boundsOf (ContentSizedComponent& container)
    {
        juce::StringArray result;

        for (int i = 0; i < container.getNumItems(); ++i)
            result.add (container.getItem (i)->getBounds().toString());

        return result.joinIntoString (" | ");
    }

    /** Hides items by name. */
    struct NameFilter : ListComp::Filter
    {
        bool isShown (ListItem* item) override    { return ! hidden.contains (item->getName()); }
        // Read afresh at each isShown call, but a change here tells nobody: the filter has to send
        // its change message before the rows follow.
        juce::StringArray hidden;
    };

    /** A list-like source that is no List. */
    struct ReadOnlyList : ListReadInterface
    {
        // An index out of range gives nullptr, as juce::Array returns a default value then.
        ListItem* getItem (int index) override    { return items[index]; }
        int getNumItems() override                { return items.size(); }
        juce::CriticalSection& getLock() override { return lock; }

        // Borrowed pointers: the items are made and deleted by a TestItemList, which has to
        // outlive this source.
        juce::Array<ListItem*> items;
        juce::CriticalSection lock;
    };

    // An event at 0, 0 with no modifier keys, two clicks and no drag. The tests pass it straight
    // to mouseUp and mouseDoubleClick, so no real mouse input is involved.
    juce::MouseEvent eventOn (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    }

    using Watched = std::vector<juce::Component::SafePointer<juce::Component>>;

    // A SafePointer turns null when its component is deleted. Comparing raw addresses could not
    // tell a kept row from a new one that was given the same memory.
    Watched watchChildren (juce::Component& c)
    {
        Watched result;

        for (auto* k : c.getChildren())
            result.emplace_back (k);

        return result;
    }

    /** How many of the watched components are still alive. */
    int alive (const Watched& watched)
    {
        int n = 0;

        for (auto& w : watched)
            n += w != nullptr ? 1 : 0;

        return n;
    }
}

//==============================================================================
TEST (ContentSized, RowStacksLastAddedFirstAndTakesTheSummedWidth)
{
    ContentSizedComponent row;
    row.setBounds (5, 7, 30, 30);
    row.addItem (child (10, 5));
    row.addItem (child (40, 5));
    row.addItem (child (0, 5));
    row.addItem (nullptr);

    EXPECT_EQ (row.getNumItems(), 3) << "no item for nullptr";
    EXPECT_EQ (row.getContentLength(), 24 + 40 + 24) << "each item at least the look's unit";

    row.updateSize();
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (5, 7, 88, 30)) << "position and height kept";
    // The last item starts at 0 and is 24 wide, item 1 follows at 24 with 40, and item 0 sits at
    // 24 + 40 = 64, which gives the total of 88.
    EXPECT_EQ (boundsOf (row), "64 0 24 30 | 24 0 40 30 | 0 0 24 30");
    EXPECT_EQ (row.indexOfItem (row.getItem (1)), 1);
    EXPECT_EQ (row.indexOfItem (&row), -1);

    // No updateSize call follows: the container hears the child's resize itself. The sum is now 24
    // + 60 + 24 = 108, and item 0 shifts from 64 to 84.
    row.getItem (1)->setSize (60, 30);
    EXPECT_EQ (row.getWidth(), 108) << "a child that grows resizes the container";
    EXPECT_EQ (boundsOf (row), "84 0 24 30 | 24 0 60 30 | 0 0 24 30");

    row.clearItems();
    EXPECT_EQ (row.getNumItems(), 0);
    EXPECT_TRUE (row.getChildren().isEmpty());
}

TEST (ContentSized, ColumnStacksTopDownAndAnExactFitIsOnlyLaidOut)
{
    struct CountingContainer : ContentSizedComponent
    {
        // JUCE calls this only when the component's own position changes. Growing from 10 to 60
        // high leaves the corner at 0, 0 and does not count.
        void moved() override    { ++moves; }
        int moves = 0;
    };

    CountingContainer column;
    column.setOrientation (ContentSizedComponent::column);
    column.setBounds (0, 0, 50, 10);
    column.addItem (child (5, 30));
    column.addItem (child (5, 30));
    column.updateSize();
    EXPECT_EQ (column.getBounds(), juce::Rectangle<int> (0, 0, 50, 60));
    EXPECT_EQ (boundsOf (column), "0 30 50 30 | 0 0 50 30");

    // A child moved but as long as before: the column keeps its size and lays it out again.
    column.getItem (0)->setBounds (3, 3, 7, 30);
    EXPECT_EQ (column.getBounds(), juce::Rectangle<int> (0, 0, 50, 60));
    EXPECT_EQ (column.moves, 0);
    // The offset 3, 3 and the width 7 given to item 0 are both undone: it is back below item 1 and
    // as wide as the column.
    EXPECT_EQ (boundsOf (column), "0 30 50 30 | 0 0 50 30");
}

//==============================================================================
namespace
{
    struct ShownList : ::testing::Test
    {
        void SetUp() override
        {
            list.add ("a");
            list.add ("b");
            list.add ("c");
        }

        /** The names of the shown rows, left to right. */
        juce::String shownNames (ListComp& comp)
        {
            juce::Array<juce::Component*> rows;

            for (int i = 0; i < comp.getNumItems(); ++i)
                rows.add (comp.getItem (i));

            // Item order in a row runs from right to left, so the rows are sorted by x to get the
            // order a user sees. In a column the x values are equal and this order would mean
            // nothing.
            std::sort (rows.begin(), rows.end(), [] (auto* x, auto* y) { return x->getX() < y->getX(); });
            juce::StringArray names;

            for (auto* r : rows)
                if (auto* row = dynamic_cast<AudioItemComp*> (r))
                    names.add (row->getItem()->getName());

            return names.joinIntoString (",");
        }

        TestItemList list;
    };
}

TEST_F (ShownList, ChildrenAreTheListsRowsInListOrderAndFiltersHideItems)
{
    ListComp comp (&list);
    comp.setSize (comp.getWidth(), 24);
    EXPECT_EQ (comp.getList(), static_cast<ListReadInterface*> (&list));
    EXPECT_EQ (shownNames (comp), "a,b,c");
    EXPECT_EQ (comp.getWidth(), 72);

    NameFilter filter;
    filter.hidden.add ("b");
    comp.addFilter (&filter);
    EXPECT_EQ (shownNames (comp), "a,c");
    // A hidden item keeps its place as nullptr, so an index here still matches the index in the
    // list.
    EXPECT_EQ (comp.getShownItems(), juce::Array<ListItem*> ({ list.getItem (0), nullptr, list.getItem (2) }));
    EXPECT_EQ (comp.getWidth(), 48);

    filter.hidden.clear();
    filter.sendSynchronousChangeMessage();
    EXPECT_EQ (shownNames (comp), "a,b,c") << "a filter's change message shows the items again";

    list.add ("d");
    list.dispatchPendingMessages();
    EXPECT_EQ (shownNames (comp), "a,b,c,d") << "the list's change message";

    // The filter is declared after comp and is destroyed first, so it is taken out while both
    // exist.
    comp.removeFilter (&filter);
}

TEST_F (ShownList, UnchangedItemsKeepTheirComponents)
{
    ListComp comp (&list);
    NameFilter filter;
    filter.hidden.add ("c");
    comp.addFilter (&filter);
    const auto before = watchChildren (comp);
    ASSERT_EQ (before.size(), 2u);

    list.sendSynchronousChangeMessage();
    filter.sendSynchronousChangeMessage();
    // The new name would get past the filter, so it is hidden as well before the message goes out.
    // The items to show remain a and b.
    list.getItem (2)->setName ("still hidden");
    filter.hidden.add ("still hidden");
    filter.sendSynchronousChangeMessage();

    EXPECT_EQ (alive (before), 2) << "the same items to show: no rebuild";
    EXPECT_EQ (comp.getChildren().size(), 2);

    // Moves b to index 0 without a history. The same two items are shown, and the new order alone
    // forces the rebuild.
    list.getItem (1)->setOwnerList (&list, 0, nullptr);
    list.dispatchPendingMessages();
    EXPECT_EQ (alive (before), 0) << "a reordered list is shown again";
    EXPECT_EQ (shownNames (comp), "b,a");

    comp.removeFilter (&filter);
}

TEST_F (ShownList, AnItemDeletedAndReplacedAtTheSameAddressIsShownAgain)
{
    ListComp comp (&list);

    // Remove and delete c, then make a new item; wherever it lands in memory, the row of the
    // deleted c must not be kept.
    auto* c = list.getItem (2);
    // Takes c out of the list so that it can be deleted here. The deletion and the new item both
    // come before the dispatch, so the component sees them as one change and could find the new
    // item at the old address.
    c->setOwnerList (nullptr, -1, nullptr);
    delete c;
    list.add ("new");
    list.dispatchPendingMessages();

    EXPECT_EQ (shownNames (comp), "a,b,new");
}

TEST_F (ShownList, DoubleClickAddsAnItemAndBackgroundClickClearsTheSelection)
{
    MorvHistory history;
    list_testing::HistoryHost host (&history);
    ListComp comp (&list);
    host.addAndMakeVisible (comp);

    comp.mouseDoubleClick (eventOn (comp));
    EXPECT_EQ (itemNames (list), "a,b,c,made");
    EXPECT_EQ (history.getUndoDescription(), "add item");
    history.undo();
    EXPECT_EQ (itemNames (list), "a,b,c");

    struct SelectionWatcher : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++messages; }
        int messages = 0;
    } watcher;

    list.getSelectedItems().addChangeListener (&watcher);
    list.getSelectedItems().selectOnly (list.getItem (1));
    // Delivers the message of selectOnly first, so that the count taken next is a clean base for
    // the clicks.
    list.getSelectedItems().dispatchPendingMessages();
    const int before = watcher.messages;

    comp.mouseUp (eventOn (comp));
    list.getSelectedItems().dispatchPendingMessages();
    EXPECT_EQ (list.getSelectedItems().getNumSelected(), 0);
    EXPECT_EQ (watcher.messages, before + 1);

    comp.mouseUp (eventOn (comp));
    list.getSelectedItems().dispatchPendingMessages();
    EXPECT_EQ (watcher.messages, before + 2) << "an empty selection still announces itself";

    EXPECT_FALSE (comp.keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << "keys go on to the parents";
    // The watcher ends with this test body, before the fixture's list does, so it has to be taken
    // off the selection.
    list.getSelectedItems().removeChangeListener (&watcher);
}

TEST (ListCompSource, PlainReadInterfaceIsShownButNotAddedTo)
{
    TestItemList owner;
    ReadOnlyList source;
    source.items.add (owner.add ("x"));

    ListComp comp (&source, ContentSizedComponent::column);
    comp.setSize (100, comp.getHeight());
    EXPECT_EQ (comp.getNumItems(), 1);
    EXPECT_EQ (comp.getHeight(), 24);

    comp.mouseDoubleClick (eventOn (comp));
    EXPECT_EQ (owner.getNumItems(), 1) << "no List: a double click adds nothing";
    EXPECT_EQ (source.items.size(), 1);
}

TEST (ListCompSource, ListDeletedBeforeTheComponent)
{
    auto list = std::make_unique<TestItemList>();
    list->add ("a");
    auto comp = std::make_unique<ListComp> (list.get());
    // The list goes first on purpose. The clicks below have no expectation of their own: they only
    // have to return without using the deleted list.
    list.reset();

    EXPECT_EQ (comp->getList(), nullptr);
    comp->mouseUp (eventOn (*comp));
    comp->mouseDoubleClick (eventOn (*comp));
    comp.reset();
}
