/*
 * Checks how a preset list turns into XML and back, how opening a preset file joins the undo
 * history, when change messages go out, and how a frame's state carries a product's list. In the
 * list tests an Amp is both source and listener, so state leaves through createPreset and comes
 * back through presetSelected, and its gain shows which preset was applied last. The tests write
 * real files into the fixture's folders, while file choosers get their answers from the scripted
 * dialogs, queued before the call that asks. Most gains are picked to differ from step to step, so
 * that a value can be traced to one file, snapshot or live state.
 */
#include "PresetListTestSupport.h"
#include "framework/frame/FrameTestSupport.h"
#include <sys/stat.h>

using namespace preset_test;

namespace
{
    // Keeps the order in which the attributes were added, so a comparison with this result fixes
    // their order as well as their names.
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;

        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));

        return names;
    }

    // Lists direct children only, in document order; with it the tests prove that the preset
    // stands before the snapshots.
    juce::StringArray childTags (const juce::XmlElement& e)
    {
        juce::StringArray tags;

        for (auto* c : e.getChildIterator())
            tags.add (c->getTagName());

        return tags;
    }

    /** The list's element as its owner writes it. */
    std::unique_ptr<juce::XmlElement> listElement (PresetListBase& list)
    {
        juce::XmlElement parent ("owner");
        list.addToParentXml (parent, 0);
        auto* own = parent.getFirstChildElement();
        // The first child belongs to parent, which is destroyed on return, so the caller gets a
        // copy of its own. Null means that the list wrote nothing.
        return own != nullptr ? std::make_unique<juce::XmlElement> (*own) : nullptr;
    }
}

//==============================================================================
TEST_F (PresetListTest, WritesTypeIdLastFileThePresetAndTheSnapshots)
{
    // No source and no preset: only the snapshot list.
    {
        PresetList<Preset> bare ("amp", folderName);
        auto e = listElement (bare);
        ASSERT_NE (e, nullptr);
        EXPECT_EQ (e->getTagName(), "presetlistbase");
        EXPECT_EQ (attributeNames (*e), juce::StringArray ({ "type", "id", "lastfile" }));
        EXPECT_EQ (e->getStringAttribute ("type"), "amp");
        EXPECT_EQ (e->getStringAttribute ("id"), bare.getIdText());
        EXPECT_EQ (e->getStringAttribute ("lastfile"), "");
        EXPECT_EQ (childTags (*e), juce::StringArray ("snapshots"));
        EXPECT_EQ (e->getChildByName ("snapshots")->getNumChildElements(), 0);

        // Read back, the snapshot list is not taken for a preset.
        PresetList<Preset> reader ("amp", folderName);
        reader.addListener (&amp);
        juce::XmlElement parent ("owner");
        // The parent takes ownership of the child, so it gets a heap copy and e stays valid.
        parent.addChildElement (new juce::XmlElement (*e));
        reader.restoreFromParentXml (parent, 0, nullptr);
        // Amp counts each presetSelected call, so zero proves that the snapshots element never
        // reached the listener.
        EXPECT_EQ (amp.applied, 0);
        EXPECT_EQ (reader.getCurrentPreset(), nullptr);
        EXPECT_EQ (reader.getIdText(), bare.getIdText());
    }

    // No source but a current preset: a copy of it.
    {
        // Written before the list is constructed, because the test expects the new list to hold it
        // as current preset with no further call.
        writeText (factory().getChildFile ("init.xml"), "<preset type=\"amp\" name=\"Init\" gain=\"2\"/>");
        PresetList<Preset> withInit ("amp", folderName);
        auto e = listElement (withInit);
        EXPECT_EQ (childTags (*e), juce::StringArray ({ "preset", "snapshots" }));
        EXPECT_EQ (e->getChildElement (0)->getStringAttribute ("name"), "Init");
        EXPECT_EQ (e->getStringAttribute ("lastfile"), factory().getChildFile ("init.xml").getFullPathName());
        // Removed so that the list made next starts with no current preset; the placeholder text
        // expected in "presetName" below depends on that.
        factory().getChildFile ("init.xml").deleteFile();
    }

    // With a source: a fresh preset of its state carrying "presetName", then the snapshots.
    auto list = makeList();
    // Gains 3 and 4 go into snapshots and 5 stays live. The written preset must therefore show 5
    // and the first snapshot 3, which tells fresh state from stored state.
    amp.gain.setValue (3.0, nullptr);
    list->storeSnapshot();
    amp.gain.setValue (4.0, nullptr);
    list->storeSnapshot();
    amp.gain.setValue (5.0, nullptr);

    auto e = listElement (*list);
    EXPECT_EQ (childTags (*e), juce::StringArray ({ "preset", "snapshots" }));
    auto* preset = e->getChildElement (0);
    EXPECT_EQ (preset->getStringAttribute ("presetName"), "(select amp preset)");
    EXPECT_DOUBLE_EQ (preset->getChildElement (0)->getDoubleAttribute ("value"), 5.0);
    auto* snapshots = e->getChildByName ("snapshots");
    ASSERT_EQ (snapshots->getNumChildElements(), 2);
    EXPECT_DOUBLE_EQ (snapshots->getChildElement (0)->getChildElement (0)->getDoubleAttribute ("value"), 3.0);
    EXPECT_TRUE (snapshots->getChildElement (1)->hasAttribute ("time"));

    // Read into another list: the preset is applied, last file and snapshots are taken over.
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 5.0, "Lead");
    // The file holds gain 5, the same as the preset in the element. After reading, state and file
    // agree, which matchesLastFile needs to return true further down.
    e->setAttribute ("lastfile", lead.getFullPathName());

    // A second Amp takes the state, so a gain of 5 here can only come from the element and not
    // from the object that wrote it.
    Amp other;
    PresetList<Preset> reader ("amp", folderName);
    reader.addListener (&other);
    reader.setPresetSource (&other);
    MorvHistory history;
    reader.readXml (*e, 1, &history);
    EXPECT_DOUBLE_EQ (other.gain.getValue(), 5.0);
    // The history given to readXml must arrive at the listener unchanged, since the listener is
    // the one that changes the parameter.
    EXPECT_EQ (other.lastHistory, &history);
    EXPECT_EQ (reader.getLastFile(), lead.getFullPathName());
    EXPECT_EQ (reader.getNumSnapshots(), 2);
    EXPECT_TRUE (reader.matchesLastFile());
}

TEST_F (PresetListTest, ReadsPresetListSiblingsAndTakesAForeignElementAsAPreset)
{
    auto list = makeList();

    // An element of another type followed by an older "presetlist" element of this type.
    auto parent = juce::parseXML (
        "<owner>"
        "  <presetlistbase type=\"cabinet\" lastfile=\"\"><preset type=\"cabinet\"/><snapshots/></presetlistbase>"
        "  <other type=\"amp\"/>"
        "  <PresetList type=\"amp\" lastfile=\"/somewhere/old.xml\">"
        "    <preset type=\"amp\" name=\"Old\"><parameter name=\"gain\" value=\"7\"/></preset>"
        "  </PresetList>"
        "</owner>");
    ASSERT_NE (parent, nullptr);

    // Two elements have to be passed over: the first has the right tag but type "cabinet", the
    // second has type "amp" but a foreign tag. The third matches although its tag is written in
    // mixed case, and brings gain 7.
    list->restoreFromParentXml (*parent, 0, nullptr);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 7.0);
    EXPECT_EQ (list->getPresetDisplayName(), "Old");
    // The absolute path is kept as text, though the test creates no such file.
    EXPECT_EQ (list->getLastFile(), "/somewhere/old.xml");

    // Only an older element: found by its tag.
    auto older = juce::parseXML ("<owner><presetlist type=\"amp\"><preset type=\"amp\" name=\"Older\"/></presetlist></owner>");
    list->restoreFromParentXml (*older, 0, nullptr);
    EXPECT_EQ (list->getPresetDisplayName(), "Older");

    // No element of this type at all: the element itself is the preset.
    auto foreign = juce::parseXML ("<presetlistbase type=\"cabinet\" name=\"Itself\"><parameter name=\"gain\" value=\"4\"/></presetlistbase>");
    // Calls readXml directly, without the search through a parent. The element's type is not the
    // list's and it has no matching child, so its own name and gain 4 are applied.
    list->readXml (*foreign, 1, nullptr);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 4.0);
    EXPECT_EQ (list->getPresetDisplayName(), "Itself");
    EXPECT_EQ (list->getLastFile(), "");
}

TEST_F (PresetListTest, LastFileFromOutsideIsOnlyReadWhenItIsAnExistingXmlFile)
{
    auto list = makeList();
    // The live gain equals the gain in both written files, so when the .txt file does not match,
    // its extension is the reason and not a different state.
    amp.gain.setValue (2.0, nullptr);

    const auto good = writePreset (user().getChildFile ("good.xml"), 2.0, "Good");
    const auto asText = writePreset (user().getChildFile ("good.txt"), 2.0, "Text");
    const auto folder = user().getChildFile ("folder.xml");
    // A directory with an .xml name shows that the extension alone is not enough.
    folder.createDirectory();
    const auto fifo = user().getChildFile ("pipe.xml");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);   // opening it would wait for a writer

    // The fields kept and matches are separate because an absolute path is remembered even when it
    // can't be read as a preset, while a relative path is dropped to an empty string.
    struct Case { juce::String lastfile; juce::String kept; bool matches; };
    const Case cases[] = {
        { good.getFullPathName(),                    good.getFullPathName(),                    true },
        { asText.getFullPathName(),                  asText.getFullPathName(),                  false },
        { folder.getFullPathName(),                  folder.getFullPathName(),                  false },
        { fifo.getFullPathName(),                    fifo.getFullPathName(),                    false },
        { user().getChildFile ("gone.xml").getFullPathName(), user().getChildFile ("gone.xml").getFullPathName(), false },
        { "presets/relative.xml",                    "",                                        false },
        { "../../etc/passwd",                        "",                                        false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lastfile.toStdString());
        // The element is written anew from the list in each round, so the preset in it keeps gain
        // 2 and only the last file differs between cases.
        auto e = listElement (*list);
        e->setAttribute ("lastfile", c.lastfile);
        list->readXml (*e, 0, nullptr);

        EXPECT_EQ (list->getLastFile(), c.kept);
        EXPECT_EQ (list->matchesLastFile(), c.matches);
        EXPECT_FALSE (list->hasNext());
    }
}

//==============================================================================
TEST_F (PresetListTest, UndoOfOpeningAFileRestoresPresetLastFileAndSnapshots)
{
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    const auto bass = writePreset (user().getChildFile ("bass.xml"), 7.0, "Bass");

    auto list = makeList();
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));
    amp.gain.setValue (3.0, nullptr);
    list->storeSnapshot();
    // The live gain 2.5 differs from the file's 2 and the snapshot's 3. An undo that merely read
    // lead.xml again would give 2, so 2.5 proves that the state itself was kept.
    amp.gain.setValue (2.5, nullptr);

    MorvHistory history;
    list->openPresetFile (bass, &history);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 7.0);
    EXPECT_EQ (list->getPresetDisplayName(), "Bass");
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());
    EXPECT_EQ (history.getUndoDescription(), "change preset");

    // Snapshots taken after the file was opened go with the undo.
    list->storeSnapshot();
    list->storeSnapshot();
    // One snapshot from before the file was opened plus two after it; the undo must bring the
    // count back to 1.
    ASSERT_EQ (list->getNumSnapshots(), 3);

    ASSERT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.5) << "the listeners get the state from before";
    EXPECT_EQ (list->getPresetDisplayName(), "Lead");
    EXPECT_EQ (list->getCurrentPreset()->getStringAttribute ("name"), "Lead");
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());
    ASSERT_EQ (list->getNumSnapshots(), 1);
    EXPECT_DOUBLE_EQ (list->getSnapshot (0)->getChildElement (0)->getDoubleAttribute ("value"), 3.0);

    ASSERT_TRUE (history.redo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 7.0);
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());

    // A redo of a file that has gone meanwhile applies nothing and keeps the history.
    ASSERT_TRUE (history.undo());
    // The step is undone first, so that the redo has to fetch the file again and finds it missing.
    ASSERT_TRUE (bass.deleteFile());
    // Cleared so that the single message counted below belongs to this redo.
    dialogs.messages.clear();
    // The redo still reports success although nothing is applied, and the step stays available for
    // undo.
    ASSERT_TRUE (history.redo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.5);
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());
    EXPECT_EQ (dialogs.messages.size(), 1);
    EXPECT_TRUE (history.canUndo());

    // Without the undoable-open flag the file is applied and nothing is recorded.
    history.clearHistory();
    list->setUndoableOpen (false);
    list->openPresetFile (lead, &history);
    EXPECT_FALSE (history.canUndo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);

    // The chooser of the load button.
    list->setUndoableOpen (true);
    // The file was deleted above and must exist again before the chooser can return it.
    writePreset (bass, 7.0, "Bass");
    dialogs.fileAnswers.push_back ({ bass });
    list->showOpenPresetDialog (&history);
    ASSERT_FALSE (dialogs.fileRequests.empty());
    EXPECT_EQ (dialogs.fileRequests.back().title, "open preset");
    EXPECT_EQ (dialogs.fileRequests.back().initialLocation, user());
    EXPECT_EQ (dialogs.fileRequests.back().wildcard, "*");
    EXPECT_EQ (dialogs.fileRequests.back().mode, DialogService::FileRequest::Mode::openFile);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 7.0);
    EXPECT_TRUE (history.canUndo());

    // Undo steps of a list that is gone do nothing.
    list.reset();
    // The history outlives the list, so its recorded step has to notice that the list is gone. The
    // undo succeeds and the gain stays at 7.
    EXPECT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 7.0);
}

TEST_F (PresetListTest, ChangeMessagesFollowEveryChangeOfTheList)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    auto list = makeList();
    list->addChangeListener (&counter);

    // The entries run in order and build on each other: removeSnapshot (0) needs the snapshot
    // stored by the entry before it. The fourth entry makes two changes yet still counts as one,
    // because a ChangeBroadcaster merges messages that are still pending.
    const std::function<void()> changes[] = {
        [&] { list->applyPresetFile (lead, nullptr, 1); },
        [&] { list->storeSnapshot(); },
        [&] { list->removeSnapshot (0); },
        [&] { list->storeSnapshot(); list->clearSnapshots(); },
        [&] { dialogs.fileAnswers.push_back ({ user().getChildFile ("saved.xml") }); list->showSavePresetDialog(); },
        [&] { list->changeListenerCallback (nullptr); },
    };

    for (const auto& change : changes)
    {
        counter.count = 0;
        change();
        // Change messages are asynchronous; this delivers a pending one at once, so the count can
        // be checked without running a message loop.
        list->dispatchPendingMessages();
        EXPECT_EQ (counter.count, 1);
    }

    list->storeSnapshot();
    // Delivers the message for the new snapshot before the counter is reset, or it would be
    // counted against the recall.
    list->dispatchPendingMessages();
    counter.count = 0;
    list->recallSnapshot (0, nullptr);
    list->dispatchPendingMessages();
    EXPECT_EQ (counter.count, 0) << "a recall changes the listeners, not the list";

    list->removeChangeListener (&counter);
}

//==============================================================================
namespace
{
    /** A product whose state goes through a preset list of its own type. */
    class ListProduct : public frame_test::TestProduct
    {
    public:
        // The product is listener and source of its own list, so the list asks it for state when
        // written and hands presets back to it when read.
        explicit ListProduct (MorvStudioFrame& f, const juce::String& folder)
            : TestProduct (f), presets ("kestrelo", folder)
        {
            presets.addListener (this);
            presets.setPresetSource (this);
        }

        ~ListProduct() override
        {
            // A destructor body runs before the members are destroyed, so presets can still be
            // used here.
            presets.removeListener (this);
        }

        PresetListBase* getPresetList() override         { return &presets; }

        std::unique_ptr<Preset> createPreset (PresetListBase* list, int xmlMode) override
        {
            // The qualified call gets the basic preset without calling this override again;
            // writeXml then adds the product's state to it.
            auto preset = Product::createPreset (list, xmlMode);
            writeXml (*preset, xmlMode);
            return preset;
        }

        PresetList<Preset> presets;
    };
}

TEST_F (PresetListTest, TheFrameStateCarriesTheProductsListInPlaceOfItsParameters)
{
    auto makeFrame = [this] (std::unique_ptr<MorvStudioFrame>& frame)
    {
        frame = std::make_unique<MorvStudioFrame>();
        return new ListProduct (*frame, folderName);
    };

    std::unique_ptr<MorvStudioFrame> a, b;
    auto* productA = makeFrame (a);
    auto* productB = makeFrame (b);

    // Set in the first product only, so the 11 found in the second one must have travelled through
    // the state XML.
    productA->mine = 11;
    productA->presets.storeSnapshot();
    auto state = a->createStateXml();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getChildByName ("parameters"), nullptr);
    auto* own = state->getChildByName ("presetlistbase");
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (own->getStringAttribute ("type"), "kestrelo");

    b->restoreStateXml (*state);
    EXPECT_EQ (productB->mine, 11);
    EXPECT_EQ (productB->presets.getNumSnapshots(), 1);
    // The two lists were constructed separately; restoring the state also takes over the id of the
    // list that was written.
    EXPECT_EQ (productB->presets.getIdText(), productA->presets.getIdText());
}
