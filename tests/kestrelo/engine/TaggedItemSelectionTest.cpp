// The selection of result items: order, membership and change messages, also for large sets.

#include <gtest/gtest.h>
#include <vector>
#include "TaggedItemSelection.h"

namespace
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++messages; }
        int messages = 0;
    };

    /** Distinct addresses standing for items (never dereferenced). */
    struct Items
    {
        explicit Items (int n) : storage ((size_t) n) {}
        // The storage is never resized after construction, so the same index gives the same
        // address for as long as Items lives.
        TaggedItem* operator[] (int i)                    { return reinterpret_cast<TaggedItem*> (&storage[(size_t) i]); }
        std::vector<juce::int64> storage;
    };
}

TEST (TaggedItemSelection, KeepsOrderAndMembershipThroughEveryChange)
{
    // Items from 150000 up are never selected and serve as the negative half of the membership
    // checks.
    Items items (200000);
    TaggedItemSelection selection;
    Counter counter;
    selection.addChangeListener (&counter);

    juce::Array<TaggedItem*> many;

    for (int i = 0; i < 150000; ++i)
        many.add (items[i]);

    many.add (items[7]);       // given twice: taken once
    many.add (nullptr);
    selection.setItems (many);
    // ChangeBroadcaster delivers later through the message loop; this call delivers at once, so
    // the count can be checked here.
    selection.dispatchPendingMessages();
    EXPECT_EQ (counter.messages, 1);
    ASSERT_EQ (selection.getNumSelected(), 150000);
    EXPECT_EQ (selection.getSelectedItem (0), items[0]);
    EXPECT_EQ (selection.getSelectedItem (149999), items[149999]);

    // The step samples both sides of the border: 149550 is the last index tested inside the
    // selection, 150547 the first outside.
    for (int i = 0; i < 200000; i += 997)
        EXPECT_EQ (selection.isSelected (items[i]), i < 150000) << i;

    EXPECT_FALSE (selection.isSelected (nullptr));

    // Drops the null and the second items[7], leaving exactly the list that is already selected.
    many.removeLast (2);
    selection.setItems (many);
    selection.dispatchPendingMessages();
    EXPECT_EQ (counter.messages, 1) << "the same content sends nothing";

    selection.deselect (items[10]);
    EXPECT_FALSE (selection.isSelected (items[10]));
    EXPECT_TRUE (selection.isSelected (items[11]));
    EXPECT_EQ (selection.getNumSelected(), 149999);

    selection.addToSelection (items[10]);
    // The second add must change nothing: the count returns to 150000, not 150001.
    selection.addToSelection (items[10]);
    EXPECT_EQ (selection.getNumSelected(), 150000);
    EXPECT_EQ (selection.getSelectedItem (149999), items[10]) << "added at the end";

    selection.deselectAll();
    EXPECT_EQ (selection.getNumSelected(), 0);
    EXPECT_FALSE (selection.isSelected (items[0]));

    // Growing one by one from empty.
    for (int i = 0; i < 1000; ++i)
        selection.addToSelection (items[i]);

    for (int i = 0; i < 1100; ++i)
        EXPECT_EQ (selection.isSelected (items[i]), i < 1000) << i;

    selection.dispatchPendingMessages();
    // The counter is declared after the selection and so is destroyed first; it must be
    // unregistered before that.
    selection.removeChangeListener (&counter);
}
