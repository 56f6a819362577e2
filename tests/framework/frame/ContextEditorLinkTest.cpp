/*
 * Follows one item through a press, the trash and an undoable restore, checking the context editor
 * scene at each step. The press is reported on a row whose parent is a
 * ContextEditorManager::Source, and that manager has been given its current scene beforehand. The
 * moves in and out of the trash go through the same history, each as its own transaction.
 */
#include "GraphTestSupport.h"
#include "framework/extensions/ItemListTestSupport.h"
#include "MorvHistory.h"

using graph_test::TestItem;
using item_list_testing::TestItemList;

namespace
{
    struct ManagerHost : juce::Component, ContextEditorManager::Source
    {
        ContextEditorManager* getContextEditorManager() override  { return &manager; }
        ContextEditorManager manager;
    };

    juce::MouseEvent pressOn (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    }
}

TEST (ContextEditorLink, PressPutsTheItemOnTopAndTrashingTakesItOut)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ManagerHost host;
    ContextEditorManagerScene scene (&host.manager);
    host.manager.setCurrentScene (&scene);

    juce::Component row;
    host.addAndMakeVisible (row);

    MorvHistory history;
    TestItemList list;
    auto* item = dynamic_cast<TestItem*> (list.createItem (nullptr, nullptr, 0));
    auto* other = dynamic_cast<TestItem*> (list.createItem (nullptr, nullptr, 0));

    item->mouseDown (pressOn (row));
    EXPECT_EQ (scene.getTopSource(), static_cast<ContextEditorSource*> (item));

    history.beginNewTransaction ("remove");
    item->moveToTrash (&history);
    EXPECT_TRUE (scene.getSources().isEmpty()) << "the trashed item left its scene";
    EXPECT_TRUE (item->wasOnTopWhenLeft());

    // back out of the trash as a new action: on top again
    history.beginNewTransaction ("restore");
    // There is no second press here: the item was on top when it left, and going back to its list
    // is enough to make it the top source again.
    item->setOwnerList (&list, -1, &history);
    EXPECT_EQ (scene.getTopSource(), static_cast<ContextEditorSource*> (item));

    juce::ignoreUnused (other);
}
