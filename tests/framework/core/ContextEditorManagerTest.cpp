/*
 * Checks how change notices travel through a ChangeTransporter and how a ContextEditorManager
 * keeps its scenes, each an ordered stack of sources with the last one on top. Changes to a scene
 * are announced through the manager's change messages, which are asynchronous. The tests therefore
 * count them with a listener that delivers pending messages on demand, so no message loop has to
 * run.
 */
#include "TestSupport.h"
#include "ContextEditorManager.h"

namespace
{
    struct ChangeCounter : juce::ChangeListener
    {
        // Listens from construction to destruction, so a counter has to be declared after its
        // broadcaster and go before it.
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override         { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // Delivers a waiting message at once and returns the total so far, not the number since
        // the last call.
        int flush()                       { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    /** Scenes only store and compare the items' pointers: distinct addresses stand in for
        the items here. */
    struct Sources
    {
        // The result is an address to compare and must not be dereferenced, since no
        // ContextEditorSource lives there. Indices 0 to 3 are valid.
        ContextEditorSource* operator[] (int i)   { return reinterpret_cast<ContextEditorSource*> (&slots[i]); }
        int slots[4] {};
    };

    struct NamedListener : ChangeTransporter::Listener
    {
        NamedListener (const juce::String& n, juce::StringArray& j) : name (n), journal (j) {}
        // Writes into a journal shared by all listeners, which therefore shows the order of the
        // calls as well as their number.
        void changeTransported (ChangeTransporter*) override  { journal.add (name); }
        juce::String name;
        juce::StringArray& journal;
    };
}

TEST (ChangeTransport, PassesNoticesOnToListenersAndAsItsOwnMessage)
{
    juce::ChangeBroadcaster source;
    ChangeTransporter transporter;
    source.addChangeListener (&transporter);

    juce::StringArray journal;
    NamedListener first ("first", journal), second ("second", journal);
    transporter.addTransporterListener (&first);
    transporter.addTransporterListener (&second);
    // Adding the same listener again must change nothing: "first" appears once in the journal and
    // keeps its place.
    transporter.addTransporterListener (&first);
    ChangeCounter changes (transporter);

    source.sendChangeMessage();
    source.dispatchPendingMessages();
    EXPECT_EQ (journal, juce::StringArray ({ "second", "first" })) << "synchronously, the last added first";
    EXPECT_EQ (changes.count, 0) << "the transporter's own message is asynchronous";
    EXPECT_EQ (changes.flush(), 1);

    transporter.removeTransporterListener (&second);
    journal.clear();
    // Called directly with no source: the notice is passed on all the same, now only to the
    // listener that is left.
    transporter.changeListenerCallback (nullptr);
    EXPECT_EQ (journal, juce::StringArray ({ "first" }));

    // The transporter is destroyed before the source, so it has to leave the source's listener
    // list first.
    source.removeChangeListener (&transporter);
}

TEST (ContextEditors, AddingASourceTwiceMovesItToTheTop)
{
    ContextEditorManager manager;
    ContextEditorManagerScene scene (&manager);
    Sources s;
    ChangeCounter changes (manager);

    EXPECT_TRUE (scene.isOnTop (nullptr)) << "an empty scene has nothing on top";
    EXPECT_FALSE (scene.isOnTop (s[0]));

    scene.addSource (s[0]);
    scene.addSource (s[1]);
    // The scene holds s[0], s[1] at this point; adding s[0] again takes it from the bottom and
    // puts it on top without a second entry.
    scene.addSource (s[0]);

    EXPECT_EQ (scene.getSources(), juce::Array<ContextEditorSource*> ({ s[1], s[0] }));
    EXPECT_TRUE (scene.isOnTop (s[0]));
    EXPECT_FALSE (scene.isOnTop (nullptr));
    EXPECT_EQ (changes.flush(), 1) << "change messages are coalesced and asynchronous";

    scene.removeSource (s[2]);
    EXPECT_EQ (changes.flush(), 2) << "a removal sends a message even when nothing was there";
    scene.removeSource (s[0]);
    EXPECT_TRUE (scene.isOnTop (s[1]));
}

TEST (ContextEditors, RemoveFromAllScenesTellsWhetherTheSourceWasOnTop)
{
    ContextEditorManager manager;
    ContextEditorManagerScene first (&manager), second (&manager), empty (&manager);
    Sources s;

    first.addSource (s[0]);
    first.addSource (s[1]);
    second.addSource (s[1]);
    second.addSource (s[0]);

    // The first scene now holds s[0], s[1] and the second s[1], s[0]. Being on top of one scene is
    // enough for true, and the source leaves both.
    EXPECT_TRUE (manager.removeFromAllScenes (s[0])) << "on top of the second scene";
    EXPECT_EQ (first.getSources(), juce::Array<ContextEditorSource*> ({ s[1] }));
    EXPECT_EQ (second.getSources(), juce::Array<ContextEditorSource*> ({ s[1] }));

    first.addSource (s[2]);
    second.addSource (s[2]);
    // Both scenes hold s[1] below s[2], so it is removed from each and the answer is false.
    EXPECT_FALSE (manager.removeFromAllScenes (s[1])) << "in both scenes, on top of neither";
    EXPECT_TRUE (first.getSources() == juce::Array<ContextEditorSource*> ({ s[2] }));
    EXPECT_FALSE (manager.removeFromAllScenes (s[3]));
    // The scene named empty makes this true; the other two still hold s[2].
    EXPECT_TRUE (manager.removeFromAllScenes (nullptr)) << "null counts as the top of an empty scene";
}

TEST (ContextEditors, CurrentSceneChangesAreAnnouncedOnce)
{
    ContextEditorManager manager;
    ChangeCounter changes (manager);
    EXPECT_EQ (manager.getCurrentScene(), nullptr);

    // Held by pointer so that the scene can be deleted while its manager lives on.
    auto scene = std::make_unique<ContextEditorManagerScene> (&manager);
    manager.setCurrentScene (scene.get());
    EXPECT_EQ (changes.flush(), 1);
    manager.setCurrentScene (scene.get());
    EXPECT_EQ (changes.flush(), 1) << "the current scene again sends nothing";
    EXPECT_EQ (manager.getCurrentScene(), scene.get());

    scene.reset();
    EXPECT_EQ (manager.getCurrentScene(), nullptr) << "a deleted scene is no longer current";
    EXPECT_TRUE (manager.getScenes().isEmpty()) << "and has left the manager";
}

TEST (ContextEditors, ScenesOutliveTheirManagerHarmlessly)
{
    auto manager = std::make_unique<ContextEditorManager>();
    ContextEditorManagerScene scene (manager.get()), other (manager.get());
    // Scenes enter the manager by their constructor, in the order they are made.
    EXPECT_EQ (manager->getScenes(), juce::Array<ContextEditorManagerScene*> ({ &scene, &other }));
    Sources s;
    scene.addSource (s[0]);

    // The manager goes first here, the reverse of the test above; the scenes must notice and drop
    // their link to it.
    manager.reset();
    EXPECT_EQ (scene.getManager(), nullptr);
    scene.addSource (s[1]);
    scene.removeSource (s[0]);
    EXPECT_EQ (scene.getSources(), juce::Array<ContextEditorSource*> ({ s[0] })) << "nothing changes without a manager";
}
