// Drop targets and the drag container without a real drag: joining, the interested and
// dragging flags, the zones and their painting, drops, files from the operating system and
// the check the container makes when a drag leaves the program.

#include "DragTestSupport.h"
#include "TestSupport.h"
#include "MorvHistory.h"
#include "TarrowLook.h"
#include "X11FileDragSource.h"
#include "kestrelo/engine/DatabaseTestSupport.h"

using drag_test::CountingItem;
using drag_test::RecordingTarget;
using drag_test::TestContainer;
using drag_test::near;
using drag_test::overBlack;
using SourceDetails = juce::DragAndDropTarget::SourceDetails;

namespace
{
    /** An editor-like container with a history, holding two targets side by side. */
    struct Window : public TestContainer,
                    public HistorySource
    {
        // The two halves tile the window: columns 0 to 99 belong to the willing target and 100 to
        // 199 to the refusing one. The painting test relies on this, as it reads pixel (50, 20) as
        // the middle of the first and (150, 20) as the middle of the second.
        Window()
        {
            setSize (200, 40);
            wanting.setBounds (0, 0, 100, 40);
            refusing.setBounds (100, 0, 100, 40);
            refusing.wantsPayload = false;
            addAndMakeVisible (wanting);
            addAndMakeVisible (refusing);
        }

        MorvHistory* getHistory() override               { return &history; }

        // Declared ahead of the targets, so it is destroyed after them; the container base goes
        // last, so both targets can still leave it.
        MorvHistory history;
        RecordingTarget wanting, refusing;
    };

    // Builds the details JUCE would pass for a payload drag. The payload itself is the source
    // component and is held by address, so it has to outlive the details. Left out, the position
    // is the origin, which suits the calls whose result does not depend on the mouse.
    SourceDetails payloadDrag (GrandelTreeItemDragAndDropComponent& payload, juce::Point<int> at = {})
    {
        return SourceDetails (GrandelTreeItemDragAndDropComponent::sourceDescription, &payload, at);
    }

    juce::Colour shade()
    {
        return TarrowLook::getInstance()->shadeColour;
    }
}

TEST (DropTargets, JoinTheOutermostContainerOnceInsideItAndLeaveItWhenDeleted)
{
    TestContainer container;
    auto target = std::make_unique<RecordingTarget>();
    EXPECT_EQ (target->getDragContainer(), nullptr) << "not yet inside an editor";

    // A parent that is no drag container must not count as one, so the target still has none after
    // this.
    juce::Component panel;
    panel.addAndMakeVisible (*target);
    EXPECT_EQ (target->getDragContainer(), nullptr);

    // The panel is added here, not the target, so the target has to notice a change two levels
    // above itself and register without being told.
    container.addAndMakeVisible (panel);
    EXPECT_EQ (target->getDragContainer(), &container);
    EXPECT_EQ (container.getTargets(), juce::Array<AudioDragAndDropTarget*> { static_cast<AudioDragAndDropTarget*> (target.get()) });

    // Joins by hand a container it has already joined by itself; the list must keep a single
    // entry, or one drag would notify the target twice.
    target->setDragContainer (&container);
    EXPECT_EQ (container.getTargets().size(), 1) << "no duplicates";

    // The container lists targets by plain pointer. A deleted target that stayed in the list would
    // be called at the next drag, so its destructor has to take it out while the container still
    // exists.
    target.reset();
    EXPECT_TRUE (container.getTargets().isEmpty());
}

TEST (DropTargets, FlagsAndZoneShadingFollowTheDrag)
{
    Window window;
    GrandelTreeItemDragAndDropComponent payload;
    payload.addFilePath ("/lib/a.wav");
    const auto accent = TarrowLook::getInstance()->accentColour;

    // The container is called directly, as JUCE would when a drag begins, and passes the news to
    // both targets. Dragging becomes true for both, while interest follows the wantsPayload switch
    // of the target.
    window.dragOperationStarted (payloadDrag (payload));

    EXPECT_TRUE (window.wanting.isDragging());
    EXPECT_TRUE (window.wanting.isInterested());
    EXPECT_TRUE (window.refusing.isDragging());
    EXPECT_FALSE (window.refusing.isInterested());

    // Interested: its zone at 0.333; the zone under the mouse at 0.666. Not interested: shaded.
    auto image = drag_test::snapshot (window);
    // Worked on one channel: accent 255 at 0.333 over black gives about 85, and at 0.666 about
    // 170. The tolerance of 3 in near() absorbs rounding but cannot confuse the two states of a
    // bright channel.
    EXPECT_TRUE (near (image.getPixelAt (50, 20), overBlack (accent, 0.333f))) << image.getPixelAt (50, 20).toDisplayString (true);
    // The shade colour brings its own alpha. overBlack() makes the colour opaque before blending,
    // so the alpha is handed over separately and is not applied twice.
    EXPECT_TRUE (near (image.getPixelAt (150, 20), overBlack (shade(), shade().getFloatAlpha()))) << image.getPixelAt (150, 20).toDisplayString (true);

    // The point is in the target's own coordinates. (10, 10) lies in the default zone, which spans
    // the whole target, so the pixel at (50, 20) brightens although the mouse is elsewhere.
    window.wanting.itemDragMove (payloadDrag (payload, { 10, 10 }));
    ASSERT_NE (window.wanting.getHoveredZone(), nullptr);
    image = drag_test::snapshot (window);
    EXPECT_TRUE (near (image.getPixelAt (50, 20), overBlack (accent, 0.666f))) << image.getPixelAt (50, 20).toDisplayString (true);

    // Leaving the target clears the hovered zone, unlike a move to a point outside the zones,
    // which keeps the last one.
    window.wanting.itemDragExit (payloadDrag (payload));
    EXPECT_EQ (window.wanting.getHoveredZone(), nullptr);

    window.dragOperationEnded (payloadDrag (payload));
    for (auto* target : { &window.wanting, &window.refusing })
    {
        EXPECT_FALSE (target->isDragging());
        EXPECT_FALSE (target->isInterested());
    }

    // Without zones just the black fill of the targets remains, so these pixels are compared
    // exactly, with no blending to allow for.
    image = drag_test::snapshot (window);
    EXPECT_EQ (image.getPixelAt (50, 20), juce::Colours::black) << "no zones once the drag is over";
    EXPECT_EQ (image.getPixelAt (150, 20), juce::Colours::black);
}

TEST (DropTargets, DefaultZoneFollowsItsOwnerAndAddedZonesReplaceIt)
{
    RecordingTarget target;
    target.setBounds (0, 0, 100, 20);

    auto zones = target.getDropZones();
    ASSERT_EQ (zones.size(), 1);
    EXPECT_EQ (zones[0]->area, juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_TRUE (zones[0]->caption.isEmpty());

    // The default zone must be measured again after a resize; an area remembered from the first
    // call would still be 100 by 20.
    target.setSize (250, 30);
    EXPECT_EQ (target.getDropZones()[0]->area, juce::Rectangle<int> (0, 0, 250, 30));

    // The target keeps the addresses of these zones, as the list comparison below shows, so the
    // caller owns them. They are destroyed before the target, being declared after it, and are
    // therefore removed at the end of the test. Their rows are 0 to 14 and 15 to 29, with no
    // overlap.
    DropZone before ("drop before", { 0, 0, 250, 15 }), after ("drop after", { 0, 15, 250, 15 });
    target.addDropZone (before);
    target.addDropZone (after);
    EXPECT_EQ (target.getDropZones(), juce::Array<DropZone*> ({ &before, &after }));

    // The hovered zone: the last zone that holds the point; outside every zone it stays.
    GrandelTreeItemDragAndDropComponent payload;
    // Row 20 falls in the second zone and row 14 is the last row of the first. Row 99 is in
    // neither, so the zone found before it stays hovered.
    target.itemDragMove (payloadDrag (payload, { 5, 20 }));
    EXPECT_EQ (target.getHoveredZone(), &after);
    target.itemDragMove (payloadDrag (payload, { 5, 14 }));
    EXPECT_EQ (target.getHoveredZone(), &before);
    target.itemDragMove (payloadDrag (payload, { 5, 99 }));
    EXPECT_EQ (target.getHoveredZone(), &before);
    target.itemDragMove (payloadDrag (payload, { 250, 5 }));
    EXPECT_EQ (target.getHoveredZone(), &before) << "the right edge is outside";

    // With both added zones gone the count returns to one, not zero, because the default zone
    // takes their place again.
    target.removeDropZone (before);
    target.removeDropZone (after);
    EXPECT_EQ (target.getDropZones().size(), 1);
}

TEST (DropTargets, InterestByDescription)
{
    struct Handling : public RecordingTarget, public TaggedItemHandler
    {
        // RecordingTarget answers with a fixed switch. This goes back to the framework's own test,
        // so that canHandleItem() decides about the payload's items.
        bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* p) override  { return GrandelDragAndDropTarget::isInterestedInPayload (p); }
        bool canHandleItem (TaggedItemBase* item) override                              { return item->getType() == "WAV file"; }
        void handleItem (TaggedItemBase*) override                                      {}
        bool acceptsTreeItems() override                                                { return trees; }
        bool acceptsPluginChainElements() override                                      { return chains; }
        bool trees = true, chains = true;
    } target;

    juce::StringArray stopped;
    GrandelTreeItemDragAndDropComponent payload;
    juce::Component other;
    EXPECT_FALSE (target.isInterestedInDragSource (payloadDrag (payload))) << "nothing it handles";

    CountingItem wav (juce::File ("/lib/a.wav"), "WAV file", "a", stopped);
    payload.addItem (&wav);
    EXPECT_TRUE (target.isInterestedInDragSource (payloadDrag (payload)));

    // For these two descriptions the source is a plain component with nothing to inspect, so the
    // answer comes from acceptsTreeItems() and acceptsPluginChainElements(). The three
    // descriptions after them are refused even while both switches are on.
    EXPECT_TRUE (target.isInterestedInDragSource (SourceDetails ("tarrowtreeitem", &other, {})));
    EXPECT_TRUE (target.isInterestedInDragSource (SourceDetails ("pluginchainelement", &other, {})));
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("morvdndobject", &other, {})));
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("browserfiles", &other, {})));
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("tag", &other, {})));

    target.trees = target.chains = false;
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("tarrowtreeitem", &other, {})));
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("pluginchainelement", &other, {})));

    RecordingTarget plain;
    // The qualified call bypasses the override in RecordingTarget, whose switch is on and would
    // say yes. The payload still holds the WAV item, so the refusal is due to the target not being
    // a TaggedItemHandler.
    EXPECT_FALSE (static_cast<GrandelDragAndDropTarget&> (plain).GrandelDragAndDropTarget::isInterestedInPayload (&payload))
        << "a target that handles no tagged items";
}

TEST (DropTargets, BaseInterestTestIsCachedPerSourceAndDescription)
{
    // Counts how often the question is really put to the target, which tells a remembered answer
    // from a new one that happens to be equal.
    struct Base : public juce::Component, public AudioDragAndDropTarget
    {
        bool acceptsPluginChainElements() override       { ++asked; return chains; }
        void payloadDropped (int, int, GrandelTreeItemDragAndDropComponent*) override {}
        int asked = 0;
        bool chains = true;
    } target;

    juce::Component first, second;
    EXPECT_TRUE (target.isInterestedInDragSource (SourceDetails ("pluginchainelement", &first, {})));
    // Turning the switch off makes a remembered answer visible: the same source and description
    // still give true and the count stays at 1. The second component then forces a new question,
    // which sees the switch off.
    target.chains = false;
    EXPECT_TRUE (target.isInterestedInDragSource (SourceDetails ("pluginchainelement", &first, {}))) << "cached";
    EXPECT_EQ (target.asked, 1);
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails ("pluginchainelement", &second, {}))) << "another source";
    EXPECT_FALSE (target.isInterestedInDragSource (SourceDetails (GrandelTreeItemDragAndDropComponent::sourceDescription, &second, {})));
}

TEST (DropTargets, EachDropReachesTheHandlerOnceWithTheOwnersHistory)
{
    Window window;
    GrandelTreeItemDragAndDropComponent payload;
    juce::StringArray stopped;
    CountingItem item (juce::File ("/lib/a.wav"), "WAV file", "a", stopped);
    payload.addItem (&item);

    window.dragOperationStarted (payloadDrag (payload));
    // The drop has to follow the start of the drag, as the flags checked below are set there. No
    // dragOperationEnded() comes after it: the drop alone must clear both flags and stop the
    // preview.
    window.wanting.itemDropped (payloadDrag (payload, { 7, 9 }));

    EXPECT_EQ (window.wanting.drops, 1);
    EXPECT_EQ (window.wanting.lastDrop, juce::Point<int> (7, 9));
    // Nobody gave the payload a history. It is found through the window around the target, which
    // is the HistorySource.
    EXPECT_EQ (payload.getDropHistory(), &window.history);
    // Copies made by clone() write their name to the same log, so it does not matter which copy is
    // stopped; a second stop would show as a second entry.
    EXPECT_EQ (stopped, juce::StringArray ("a")) << "the preview stops when the drag ends";
    EXPECT_FALSE (window.wanting.isDragging());
    EXPECT_FALSE (window.wanting.isInterested());
    EXPECT_EQ (payload.getObjects().size(), 1) << "a drop inside the program keeps the payload";

    struct Case { const char* description; int drops; };
    // The source is the same payload in each round and the description alone differs, so a drop is
    // passed on because of its description. A new target per round starts the count at zero.
    for (auto c : { Case { "tarrowtreeitem", 1 }, Case { "pluginchainelement", 0 }, Case { "morvdndobject", 0 },
                    Case { "browserfiles", 0 } })
    {
        SCOPED_TRACE (c.description);
        RecordingTarget target;
        target.itemDropped (SourceDetails (c.description, &payload, {}));
        EXPECT_EQ (target.drops, c.drops);
    }
}

TEST (DropTargets, OperatingSystemFilesArriveAsCheckedPathsOnly)
{
    testing_support::TempFolder folder;
    const auto wav = folder / "kick.wav", text = folder / "notes.txt", sub = folder / "sub";
    database_test::writeWavFile (wav);
    text.replaceWithText ("not audio");
    sub.createDirectory();

    struct WavOnly : RecordingTarget
    {
        // Narrows the general check instead of replacing it: a folder named "x.wav" has the right
        // extension but still fails the first half.
        bool acceptsDroppedFile (const juce::File& f) override
        {
            return RecordingTarget::acceptsDroppedFile (f) && f.hasFileExtension ("wav");
        }
    };

    // Of these seven entries two paths survive. The missing file, the folder, the relative name
    // and the empty string are dropped, and the last entry, which names kick.wav again by way of
    // "..", adds no second path.
    const juce::StringArray dropped { text.getFullPathName(), "/no/such/file.wav", sub.getFullPathName(),
                                      "relative.wav", "", wav.getFullPathName(),
                                      wav.getFullPathName() + "/../kick.wav" };

    RecordingTarget anyFile;
    anyFile.filesDropped (dropped, 3, 4);
    EXPECT_EQ (anyFile.drops, 1);
    EXPECT_EQ (anyFile.lastDrop, juce::Point<int> (3, 4));
    EXPECT_EQ (anyFile.droppedPaths, juce::StringArray (wav.getFullPathName(), text.getFullPathName()))
        << "existing files only, last dropped first";
    // The member starts at -1, so 0 proves that the handler ran and found a payload of paths
    // without objects.
    EXPECT_EQ (anyFile.droppedObjects, 0);

    WavOnly wavOnly;
    wavOnly.filesDropped (dropped, 0, 0);
    EXPECT_EQ (wavOnly.droppedPaths, juce::StringArray (wav.getFullPathName()));

    RecordingTarget nothing;
    // This payload is shared, so an earlier test may have left something in it. It is emptied and
    // given a known path first, which makes a later change visible.
    auto* shared = GrandelTreeItemDragAndDropComponent::getInstance();
    shared->clearDragPayload();
    shared->addFilePath ("/kept.wav");
    nothing.filesDropped ({ "/no/such/file.wav", sub.getFullPathName() }, 0, 0);
    EXPECT_EQ (nothing.drops, 0) << "nothing it takes: no drop at all";
    EXPECT_EQ (shared->getFilePaths(), juce::StringArray ("/kept.wav")) << "and the payload is left alone";
}

TEST (DragContainer, ExternalDropClearsAndStopsOnlyWhenItHandsOutFiles)
{
    // The system drag is left to JUCE here, so that what the pointer of a shared display does
    // meanwhile cannot start one.
    struct Container : TestContainer
    {
        // Records the offer, for example "/lib/dragged.wav|/lib/missing.wav move", and returns
        // false to say that no drag was started here, which leaves the file list to JUCE.
        bool startSystemFileDrag (const juce::StringArray& files, bool move) override
        {
            handedOut.add (files.joinIntoString ("|") + (move ? " move" : " copy"));
            return false;
        }

        juce::StringArray handedOut;
    } container;

    GrandelTreeItemDragAndDropComponent payload;
    juce::StringArray stopped;

    // A dragged item without a file (a preset with no path, say): nothing for the system.
    CountingItem fileless (juce::File(), "preset", "fileless", stopped);
    payload.addItem (&fileless);

    juce::StringArray files;
    bool canMove = true;
    // True with an empty list is harmless: JUCE starts a system drag only when there are files as
    // well.
    EXPECT_TRUE (container.shouldDropFilesWhenDraggedExternally (payloadDrag (payload), files, canMove));
    EXPECT_TRUE (files.isEmpty());
    EXPECT_TRUE (stopped.isEmpty()) << "no system drag starts, so the preview goes on";
    EXPECT_TRUE (container.handedOut.isEmpty());
    EXPECT_EQ (payload.getObjects().size(), 1) << "and the drag inside the program keeps its contents";

    // The right button asks for a move and the left one for a copy; Ctrl held with the right
    // button changes nothing.
    struct Case { int modifiers; bool move; };
    for (auto c : { Case { juce::ModifierKeys::leftButtonModifier, false },
                    Case { juce::ModifierKeys::rightButtonModifier, true },
                    Case { juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier, true } })
    {
        stopped.clear();
        payload.clearDragPayload();
        // The file need not exist to be handed out, in contrast to files that arrive from the
        // system. Plain paths come first in the result, then the files of the items.
        CountingItem missing (juce::File ("/lib/missing.wav"), "WAV file", "missing", stopped);
        payload.addFilePath ("/lib/dragged.wav");
        payload.addItem (&missing);
        payload.setDragModifiers (juce::ModifierKeys (c.modifiers));

        files.clear();
        // Starts as the opposite of the expected value, so a call that left the flag untouched
        // would fail the check below.
        canMove = ! c.move;
        EXPECT_TRUE (container.shouldDropFilesWhenDraggedExternally (payloadDrag (payload), files, canMove));
        EXPECT_EQ (files, juce::StringArray ({ "/lib/dragged.wav", "/lib/missing.wav" }));
        EXPECT_EQ (canMove, c.move);
        EXPECT_EQ (container.handedOut.joinIntoString (";"),
                   juce::String ("/lib/dragged.wav|/lib/missing.wav") + (c.move ? " move" : " copy"));
        container.handedOut.clear();
        EXPECT_EQ (stopped, juce::StringArray ("missing"));
        EXPECT_TRUE (payload.getObjects().isEmpty()) << "a drag out of the program clears the payload";
        EXPECT_TRUE (payload.getFilePaths().isEmpty());
    }

    // Drags of other descriptions carry nothing for the system.
    files.clear();
    juce::Component other;
    EXPECT_TRUE (container.shouldDropFilesWhenDraggedExternally (SourceDetails ("tarrowtreeitem", &other, {}), files, canMove));
    EXPECT_TRUE (files.isEmpty());
}

TEST (DragContainer, FileUrisEscapeEverythingButUnreservedCharacters)
{
    struct Case { const char* path; const char* uri; };
    // Escaping works on UTF-8 bytes: the u with umlaut is C3 BC and becomes %C3%BC. Slashes stay,
    // and a percent sign becomes %25 so that it cannot be read as an escape. The literal is split
    // after \x9f because the following "e" would otherwise be taken as another hex digit.
    const Case cases[] = {
        { "/lib/kick.wav", "file:///lib/kick.wav" },
        { "/lib/two words.wav", "file:///lib/two%20words.wav" },
        { "/lib/100%.wav", "file:///lib/100%25.wav" },
        { "/lib/a#b?c+d&e.wav", "file:///lib/a%23b%3Fc%2Bd%26e.wav" },
        { "/lib/Gr\xc3\xbc\xc3\x9f" "e.wav", "file:///lib/Gr%C3%BC%C3%9Fe.wav" },
        { "/lib/x_y-z~.wav", "file:///lib/x_y-z~.wav" },
    };

    juce::StringArray paths;
    juce::String expected;

    for (auto& c : cases)
    {
        // The path holds bytes above 127, so it has to be declared as UTF-8; the plain constructor
        // of juce::String expects ASCII.
        paths.add (juce::String (juce::CharPointer_UTF8 (c.path)));
        // Every entry ends with CR LF, the last one included, as the uri-list format asks.
        expected << c.uri << "\r\n";
    }

    EXPECT_EQ (X11FileDragSource::toUriList (paths), expected);
    // An empty path yields nothing at all, not even a line end.
    EXPECT_EQ (X11FileDragSource::toUriList ({ "" }), "");
}
