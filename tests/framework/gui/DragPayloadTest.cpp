// The drag payload: what a drag of result rows, tags and items carries, the drag image, the
// typed views that drop targets read, and the file list for the operating system.

#include "DragTestSupport.h"
#include "kestrelo/engine/SearchTestSupport.h"
#include "AudioItem.h"
#include "MorvHistory.h"
#include "Tag.h"
#include "TaggedItem.h"
#include "TarrowLook.h"

using drag_test::CountingItem;
using drag_test::paintedPixels;
using search_test::Library;

namespace
{
    // Searches by ID so that the tests do not depend on the order of the result rows. Returns
    // nullptr if no row has the ID, so callers check before use.
    TaggedItem* resultWithId (Library& lib, int id)
    {
        auto& results = lib.model->getResults();

        for (int row = 0; row < results.getNumRows(); ++row)
            if (results.getItem (row)->getId() == id)
                return results.getItem (row);

        return nullptr;
    }

    /** Gives a file of the fixture library a real WAV file in the test folder. */
    juce::File giveRealFile (Library& lib, int id, const juce::String& name)
    {
        auto f = lib.folder / name;
        database_test::writeWavFile (f);
        // Points the database row at the new file. Single quotes in the path are doubled, as an
        // SQL text literal needs: it's becomes it''s.
        database_test::exec (lib.file, "UPDATE data SET path='" + f.getFullPathName().replace ("'", "''")
                                           + "' WHERE id=" + juce::String (id));
        return f;
    }
}

TEST (DragPayload, OneResultRowIsOneCopyOnePathAndATwoSquareImageWithItsTypeIcon)
{
    Library lib;
    const auto real = giveRealFile (lib, 1, "kick.wav");
    auto* row = resultWithId (lib, 1);
    ASSERT_NE (row, nullptr);

    GrandelTreeItemDragAndDropComponent payload;
    payload.addItem (row);

    ASSERT_EQ (payload.getObjects().size(), 1);
    auto* copy = dynamic_cast<TaggedItem*> (payload.getObjects()[0]);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, row) << "the payload carries a copy of the row's item";
    EXPECT_TRUE (copy->isLoaded());
    EXPECT_EQ (copy->getId(), 1);
    // The file exists, so adding one row gives both an object and a path.
    EXPECT_EQ (payload.getFilePaths(), juce::StringArray (real.getFullPathName()));
    EXPECT_EQ (payload.getTaggedItems(), juce::Array<TaggedItemBase*> { static_cast<TaggedItemBase*> (copy) });
    // The object and the path name the same file, and the external list gives it once.
    EXPECT_EQ (payload.getFilesForExternalDrag(), juce::StringArray (real.getFullPathName()));

    const auto image = payload.createDragImage();
    // A square is 24 pixels wide, so one object and one path make 2 * 24 = 48.
    ASSERT_EQ (image.getWidth(), 48) << "one square for the object, one for the path";
    ASSERT_EQ (image.getHeight(), 24);
    EXPECT_EQ (payload.getWidth(), 48);
    // The first square is the item's type icon in white, as the sheet draws it at that size.
    auto icon = SVGIcon::getInstance()->getSpritePath (copy->getIconName());
    ASSERT_FALSE (icon.isEmpty()) << "no icon for " << copy->getIconName();
    // Drawn on a transparent image with the same size, colour and fit as the payload's icon,
    // because the loop below compares pixels exactly, soft edges included.
    juce::Image expected (juce::Image::ARGB, 24, 24, true);
    {
        juce::Graphics g (expected);
        g.setColour (TarrowLook::getInstance()->whiteColour);
        g.fillPath (icon, icon.getTransformToScaleToFit (0.0f, 0.0f, 24.0f, 24.0f, true));
    }

    // Rules out two blank squares, which the pixel comparison alone would accept.
    EXPECT_GT (paintedPixels (image, { 0, 0, 24, 24 }), 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << "at " << x << ", " << y;

    EXPECT_EQ (paintedPixels (image, { 24, 0, 24, 24 }), 0) << "a file path has no icon";
}

TEST (DragPayload, MissingFileGivesNoPathButIsStillHandedOutOnce)
{
    Library lib;
    auto* row = resultWithId (lib, 2);     // "/lib/snare.wav" does not exist
    ASSERT_NE (row, nullptr);

    GrandelTreeItemDragAndDropComponent payload;
    payload.addItem (row);
    payload.addItem (row);

    // Adding the same row twice keeps two objects, hence an image of 2 * 24 = 48 pixels. A missing
    // file adds no path and so no further square.
    EXPECT_EQ (payload.getObjects().size(), 2);
    EXPECT_TRUE (payload.getFilePaths().isEmpty());
    EXPECT_TRUE (payload.getPluginChainElements().isEmpty());
    // The external list also takes files from the items themselves, whether or not they exist, and
    // merges the two equal ones.
    EXPECT_EQ (payload.getFilesForExternalDrag(), juce::StringArray ("/lib/snare.wav"));
    EXPECT_EQ (payload.createDragImage().getWidth(), 48);
}

TEST (DragPayload, TagIsOneObjectWithItsIconAndDropsOutWhenTheTagsAreReloaded)
{
    // Done before anything is drawn, since the painted-pixel check below needs an icon for the
    // tag.
    drag_test::ensureIcon ("tag");
    Library lib;
    auto* drums = lib.model->getTagCollection()[0];
    ASSERT_NE (drums, nullptr);

    GrandelTreeItemDragAndDropComponent payload;
    payload.addObject (drums);

    EXPECT_EQ (payload.getNumTags(), 1);
    // A tag is held as the object itself, not as a copy like a result row, which is why a reload
    // matters to the payload.
    EXPECT_EQ (payload.getFirstTag(), drums);
    EXPECT_TRUE (payload.getFilesForExternalDrag().isEmpty());
    const auto image = payload.createDragImage();
    EXPECT_EQ (image.getWidth(), 24);
    EXPECT_GT (paintedPixels (image, image.getBounds()), 0);

    // A reload deletes every tag object: the payload must not hand out the old pointer.
    lib.model->loadTags();
    // From here on drums points to a deleted object, so the checks ask the payload and do not
    // touch drums.
    EXPECT_EQ (payload.getNumTags(), 0);
    EXPECT_EQ (payload.getFirstTag(), nullptr);
    EXPECT_TRUE (payload.getObjects().isEmpty());
    EXPECT_EQ (payload.createDragImage().getWidth(), 0);
    // With nothing left to carry and no source component, the drag is refused and the call returns
    // false.
    EXPECT_FALSE (payload.startItemDrag (nullptr));
}

TEST (DragPayload, TypedViewsGiveTheLastAddedFirstAndTypeLookupsTheFirstAdded)
{
    testing_support::TempFolder folder;
    juce::StringArray stopped;
    const auto first = folder / "first.xml", second = folder / "second.xml";
    first.replaceWithText ("<audioitem name=\"first\"/>");
    second.replaceWithText ("<audioitem name=\"second\"/>");

    // The file x.wav is never written, so wav stands for an item whose file is missing. All three
    // items share one stopped list.
    CountingItem a (first, "audioitem", "a", stopped), b (second, "audioitem", "b", stopped),
                 wav (folder / "x.wav", "WAV file", "wav", stopped);
    GrandelTreeItemDragAndDropComponent payload;
    payload.addItem (&a);
    payload.addItem (&wav);
    payload.addItem (&b);

    // The items were added as a, wav, b, and this view returns them as b, wav, a.
    const auto items = payload.getTaggedItems();
    ASSERT_EQ (items.size(), 3);
    EXPECT_EQ (items[0]->getName(), "b");
    EXPECT_EQ (items[2]->getName(), "a");

    EXPECT_TRUE (payload.hasItemOfType ("audioitem"));
    EXPECT_FALSE (payload.hasItemOfType ("AudioItem")) << "type texts compare exactly";
    // Both a and b have this type. The lookup goes in the order of adding and returns a's file,
    // although getTaggedItems lists b first.
    EXPECT_EQ (payload.getItemDataOfType ("audioitem"), first);
    EXPECT_EQ (payload.getItemDataOfType ("routingnode"), juce::File());
    auto xml = payload.findItemXmlOfType ("audioitem");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), "first");
    EXPECT_EQ (payload.findItemXmlOfType ("WAV file"), nullptr) << "a missing file holds no XML";

    payload.notifyDragEnded();
    // The list is shared, so a single "a" also shows that wav and b were not stopped.
    EXPECT_EQ (stopped, juce::StringArray ("a")) << "the preview of the first item added stops";

    // Offered from the first added; acceptance of one ends the search.
    struct Handler : TaggedItemHandler
    {
        // Notes the question before answering it, so the tests can compare which items were
        // offered and in what order.
        bool canHandleItem (TaggedItemBase* item) override   { asked.add (item->getName()); return item->getName() == accept; }
        void handleItem (TaggedItemBase*) override           {}
        juce::String accept;
        juce::StringArray asked;
    } handler;

    handler.accept = "wav";
    EXPECT_TRUE (payload.isAcceptedBy (&handler));
    // Item a is refused and wav accepted, so b is never offered.
    EXPECT_EQ (handler.asked, juce::StringArray ({ "a", "wav" }));

    // Drops the questions noted by isAcceptedBy, which would otherwise stand in front of the new
    // ones.
    handler.asked.clear();
    const auto handed = payload.handTaggedItemsTo (&handler);
    // Here acceptance does not end the round: b is asked after wav has been accepted. All three
    // items come back, not just the accepted one, and in the order of adding, the reverse of
    // getTaggedItems.
    EXPECT_EQ (handler.asked, juce::StringArray ({ "a", "wav", "b" }));
    ASSERT_EQ (handed.size(), 3);
    EXPECT_EQ (handed[0]->getName(), "a");

    handler.accept = "nobody";
    EXPECT_FALSE (payload.isAcceptedBy (&handler));
    // A null handler is allowed and accepts nothing.
    EXPECT_FALSE (payload.isAcceptedBy (nullptr));
}

TEST (DragPayload, ExternalListHasThePathsThenEachItemFileOnce)
{
    testing_support::TempFolder folder;
    juce::StringArray stopped;
    const auto existing = folder / "a.wav";
    database_test::writeWavFile (existing);

    struct Case { const char* name; juce::StringArray itemPaths; juce::StringArray expected; };
    const auto a = existing.getFullPathName();

    // In the third row the file a exists, so its two items add two paths, a and a, and these are
    // not merged. Then the items add files not yet listed: m.wav is new, a is not, which gives a,
    // a, m.wav. In the second row the two names differ in case, so both stay, the later added one
    // first.
    const Case cases[] = {
        { "the same missing file twice", { "/lib/x.wav", "/lib/x.wav" }, { "/lib/x.wav" } },
        { "letter case differs", { "/lib/x.wav", "/lib/X.wav" }, { "/lib/X.wav", "/lib/x.wav" } },
        { "dragged paths stay as they are, items add what is missing", { a, "/lib/m.wav", a }, { a, a, "/lib/m.wav" } },
        { "items without a file add nothing", { "", "/lib/m.wav" }, { "/lib/m.wav" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GrandelTreeItemDragAndDropComponent payload;

        for (auto& path : c.itemPaths)
        {
            // The item is destroyed at the end of each turn, before the payload is read, so the
            // payload must not depend on the original staying alive.
            CountingItem item (path.isEmpty() ? juce::File() : juce::File (path), "WAV file", "item", stopped);
            payload.addItem (&item);
        }

        EXPECT_EQ (payload.getFilesForExternalDrag(), c.expected);
    }

    GrandelTreeItemDragAndDropComponent payload;
    // A path added directly is listed without an item behind it, and it comes before the files of
    // the items.
    payload.addFilePath ("/lib/dragged.wav");
    CountingItem item (juce::File ("/lib/item.wav"), "WAV file", "item", stopped);
    payload.addItem (&item);
    EXPECT_EQ (payload.getFilesForExternalDrag(), juce::StringArray ({ "/lib/dragged.wav", "/lib/item.wav" }));
}

TEST (DragPayload, ClearingKeepsModifiersSourceAndDropHistory)
{
    juce::StringArray stopped;
    // The payload keeps a pointer to the history. Declared earlier, the history is destroyed after
    // the payload.
    MorvHistory history;
    juce::Component source;
    GrandelTreeItemDragAndDropComponent payload;

    CountingItem item (juce::File ("/lib/item.wav"), "WAV file", "item", stopped);
    payload.addItem (&item);
    payload.addFilePath ("/lib/other.wav");
    // The right button is what allows moving the files, so allowsMovingFiles() can show after the
    // clearing whether the modifiers were kept.
    payload.setDragModifiers (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    payload.setDropHistory (&history);

    {
        // The payload is cleared under its own lock. The inner block gives the lock back before
        // the checks read the payload.
        const juce::ScopedLock sl (payload.getLock());
        payload.clearDragPayload();
    }

    EXPECT_TRUE (payload.getObjects().isEmpty());
    EXPECT_TRUE (payload.getFilePaths().isEmpty());
    EXPECT_TRUE (payload.getFilesForExternalDrag().isEmpty());
    EXPECT_TRUE (payload.allowsMovingFiles());
    EXPECT_EQ (payload.getDropHistory(), &history);

    // New modifiers replace the old ones instead of adding to them, so the right button is
    // forgotten. Shift with the left button does not allow moving.
    payload.setDragModifiers (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_FALSE (payload.allowsMovingFiles());
}

TEST (DragPayload, StartsOnlyInsideAContainerAndFindsTheOutermostOne)
{
    drag_test::TestContainer outer, inner;
    juce::Component row;
    outer.addAndMakeVisible (inner);
    inner.addAndMakeVisible (row);

    // Inner is a container too, but the search does not stop at the nearest one: from row, and
    // from inner itself, it goes on to outer.
    EXPECT_EQ (AudioDragAndDropContainer::findDragContainer (&row), &outer);
    EXPECT_EQ (AudioDragAndDropContainer::findDragContainer (&inner), &outer);

    juce::Component alone;
    EXPECT_EQ (AudioDragAndDropContainer::findDragContainer (&alone), nullptr);
    EXPECT_EQ (AudioDragAndDropContainer::findDragContainer (nullptr), nullptr);

    GrandelTreeItemDragAndDropComponent payload;
    // Gives the payload something to carry, so that the refusal below comes from the missing
    // container and not from an empty payload.
    payload.addFilePath ("/lib/a.wav");
    EXPECT_FALSE (payload.startItemDrag (&alone)) << "no container above the source";
    // A refused start must not leave the component behind as the source.
    EXPECT_EQ (payload.getSourceComponent(), nullptr);
}
