// The result list and its rows on the search fixture's library.

#include "BrowserTestSupport.h"
#include "FileList.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "ResultListComponent.h"
#include "Results.h"

using namespace browser_test;

namespace
{
    // Adds a visible list to the browser fixture, which supplies the model, the host window, the
    // undo history and the handler that records previews.
    struct ResultList : Browser
    {
        ResultList()
        {
            list = std::make_unique<FileList> (&model->getResults());
            host.setSize (300, 240);
            host.addAndMakeVisible (*list);
            list->setBounds (host.getLocalBounds());
            // The list makes its row components only once the loop has run, and row() needs them
            // to exist.
            testing_support::pumpMessages (20);
        }

        ~ResultList()
        {
            // The list works on the model's results and sits in the host, both of which belong to
            // the base, so it is gone before they are.
            list.reset();
        }

        ResultListComponent& row (int index)
        {
            // The list has components only for rows on screen and may reuse them for other rows,
            // so tests ask again by index instead of keeping a reference across changes.
            auto* c = dynamic_cast<ResultListComponent*> (list->getComponentForRowNumber (index));
            EXPECT_NE (c, nullptr) << "no row component for row " << index;
            return *c;
        }

        juce::Array<int> selected()
        {
            juce::Array<int> rows;
            // The set is kept in ascending order, so the result does not depend on the order of
            // the clicks.
            const auto& set = model->getResults().getSelectedRows();

            for (int i = 0; i < set.size(); ++i)
                rows.add (set[i]);

            return rows;
        }

        // The host has the list only as a child; ownership stays here.
        std::unique_ptr<FileList> list;
    };

    int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    ++n;

        return n;
    }
}

TEST (ResultList, NoSearchResultsIsPaintedOnlyWhenTheSetIsEmpty)
{
    ResultList f;
    ASSERT_EQ (f.model->getResults().getNumRows(), 6);
    const auto full = paintOf (*f.list);
    savePng (full, "result-list-rows.png");

    // Changing the text starts a search that finishes later, so the row count is valid only after
    // waitForSearch.
    f.model->getSearchText().setName ("no such file at all");
    f.waitForSearch();
    ASSERT_EQ (f.model->getResults().getNumRows(), 0);
    const auto empty = paintOf (*f.list);
    savePng (empty, "result-list-empty.png");

    // The text sits in the middle of the list; with six rows that band (below the rows) holds
    // nothing bright.
    const juce::Rectangle<int> middle (40, 150, 220, 40);
    // The middle of a 240 pixel high list is 120, inside the band from 100 to 139. Over 20 bright
    // pixels out of 8800 are enough to show writing without depending on a font.
    EXPECT_GT (brightPixels (empty, { 40, 100, 220, 40 }), 20);
    EXPECT_EQ (brightPixels (full, middle), 0);

    // In a list taller than wide (a narrow, tall editor) the text still reads across.
    f.list->setSize (240, 600);
    const auto tall = paintOf (*f.list);
    savePng (tall, "result-list-empty-tall.png");
    // Grows to the bounding box of all bright pixels, so its shape tells how the text runs.
    juce::Rectangle<int> ink;

    for (int y = 0; y < tall.getHeight(); ++y)
        for (int x = 0; x < tall.getWidth(); ++x)
            if (tall.getPixelAt (x, y).getBrightness() > 0.8f)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

    // Text that is turned or broken into many short lines would give a tall, narrow box. The next
    // check expects it around the middle, 600 / 2 = 300.
    EXPECT_GT (ink.getWidth(), 3 * ink.getHeight()) << ink.toString();
    EXPECT_NEAR (ink.getCentreY(), 300, 20) << ink.toString();
}

TEST (ResultList, RowClicksSelectPlainShiftRangeCtrlToggleAndRightNothing)
{
    ResultList f;
    const int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;

    struct Case { int row; juce::ModifierKeys mods; juce::Array<int> expected; };
    // The cases build on each other. After 1 is clicked, shift on 4 selects 1 to 4, the first ctrl
    // click takes 2 out and the second puts it back, and a right click on 0 changes nothing. A
    // plain click on 5 then replaces it all, and shift on 3 extends backwards to 3, 4, 5.
    const Case cases[] = {
        { 1, left(),        { 1 } },
        { 4, left (shift),  { 1, 2, 3, 4 } },
        { 2, left (ctrl),   { 1, 3, 4 } },
        { 2, left (ctrl),   { 1, 2, 3, 4 } },
        { 0, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), { 1, 2, 3, 4 } },
        { 5, left(),        { 5 } },
        { 3, left (shift),  { 3, 4, 5 } },
    };

    for (const auto& c : cases)
    {
        press (f.row (c.row), c.mods, &f.row (c.row).getNameLabel());
        // The list keeps its own copy of the selection, compared below, and gets a moment here to
        // catch up with the model's.
        testing_support::pumpMessages (5);
        EXPECT_EQ (f.selected(), c.expected) << "click on row " << c.row;
        EXPECT_EQ (f.list->getSelectedRows().size(), c.expected.size()) << "the list's copy follows";
    }

    // Clicks may preview only while listening is switched on, so either nothing was previewed or
    // the switch is not 0.
    EXPECT_TRUE (f.handler.previewed.isEmpty() || f.model->getListen().getValue() != 0.0);
}

TEST (ResultList, ThePressOnTheTypeIconPreviewsWithoutChangingTheSelection)
{
    ResultList f;
    // With listening off, the preview recorded later can come only from the icon, not from an
    // ordinary row click.
    f.model->getListen().setValue (0.0, nullptr);
    press (f.row (0), left(), &f.row (0).getNameLabel());
    testing_support::pumpMessages (5);
    // Cleared after the first press, so that only what the icon does is counted.
    f.handler.previewed.clear();

    auto& third = f.row (2);
    press (third, left(), &third.getTypeButton());
    testing_support::pumpMessages (5);

    EXPECT_EQ (f.selected(), juce::Array<int> ({ 0 }));
    EXPECT_EQ (f.handler.previewed, juce::StringArray (third.getItem()->getName()));

    // The right arrow previews the row too.
    f.handler.previewed.clear();
    EXPECT_TRUE (third.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (f.handler.previewed.size(), 1);
    // An unused key returns false and so goes on to the parent components.
    EXPECT_FALSE (third.keyPressed (juce::KeyPress ('a')));
}

TEST (ResultList, DeleteRemovesTheSelectionInOneStepAndTheButtonOnlyItsOwnRow)
{
    ResultList f;
    // The ids are noted before the deletion, because row numbers shift once rows are gone.
    auto ids = f.ids();
    press (f.row (1), left(), &f.row (1).getNameLabel());
    press (f.row (3), left (juce::ModifierKeys::shiftModifier), &f.row (3).getNameLabel());
    ASSERT_EQ (f.selected(), juce::Array<int> ({ 1, 2, 3 }));

    // The key goes to row 2 alone, yet it removes the whole selection of rows 1 to 3 and leaves 6
    // - 3 = 3.
    EXPECT_TRUE (f.row (2).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (f.host.history.getUndoDescription(), "delete tagged items");
    f.waitForSearch();
    EXPECT_EQ (f.model->getResults().getNumRows(), 3);
    EXPECT_FALSE (f.ids().contains (ids[1]) || f.ids().contains (ids[2]) || f.ids().contains (ids[3]));

    ASSERT_TRUE (f.host.history.undo());
    f.waitForSearch();
    EXPECT_EQ (f.model->getResults().getNumRows(), 6) << "one undo brings all three back";

    // The remove button of an unselected row takes only that row, whatever is selected.
    press (f.row (0), left(), &f.row (0).getNameLabel());
    press (f.row (1), left (juce::ModifierKeys::ctrlModifier), &f.row (1).getNameLabel());
    // Read afresh after the undo, so that index 4 refers to the list as it is now.
    ids = f.ids();
    // Rows 0 and 1 are selected and row 4 is not, so a button acting on the selection would remove
    // the wrong rows.
    f.row (4).buttonClicked (&f.row (4).getRemoveButton());
    f.waitForSearch();
    EXPECT_EQ (f.model->getResults().getNumRows(), 5);
    EXPECT_FALSE (f.ids().contains (ids[4]));
    EXPECT_TRUE (f.ids().contains (ids[0]) && f.ids().contains (ids[1]));
}

TEST (ResultList, RenameAndUndoWriteTheNamesToTheRow)
{
    ResultList f;
    auto& first = f.row (0);
    // Kept before the rename, so that the database can be asked for the same record whatever the
    // row shows later.
    const int id = first.getItem()->getId();
    const auto oldName = first.getNameLabel().getText();
    ASSERT_TRUE (oldName.isNotEmpty());

    // The synchronous notification runs the rename before setText returns, so the history and the
    // database can be checked without pumping.
    first.getNameLabel().setText ("renamed.wav", juce::sendNotificationSync);
    EXPECT_EQ (f.host.history.getUndoDescription(), "rename tagged item");
    EXPECT_EQ (f.dbRows ("SELECT name FROM data WHERE id=" + juce::String (id)), juce::StringArray ("renamed.wav"));

    ASSERT_TRUE (f.host.history.undo());
    EXPECT_EQ (f.dbRows ("SELECT name FROM data WHERE id=" + juce::String (id)), juce::StringArray (oldName));
}

TEST (ResultList, FilesDroppedOnTheListGetTheSelectedTags)
{
    ResultList f;
    const auto wav = f.folder / "dropped.wav";
    database_test::writeWavFile (wav);
    f.selectTags ({ 2, 3 });
    f.waitForSearch();

    // A relative path comes along with the real one and must not keep the real one from being
    // added.
    f.list->filesDropped ({ wav.getFullPathName(), "relative/path.wav" }, 10, 10);
    testing_support::pumpMessages (20);

    const auto id = f.dbRows ("SELECT id FROM data WHERE path='" + wav.getFullPathName() + "'");
    ASSERT_EQ (id.size(), 1);
    // Ordered by tag, since the comparison is with a list in a fixed order.
    EXPECT_EQ (f.dbRows ("SELECT tag FROM tags_files WHERE file=" + id[0] + " ORDER BY tag"), juce::StringArray ({ "2", "3" }));
}

TEST (ResultList, DragInterestFollowsTheDescription)
{
    ResultList f;
    struct Case { const char* description; bool interested; };
    const Case cases[] = {
        { "morvdndsource", false }, { "tag", true }, { "pluginchainelement", true },
        { "tarrowtreeitem", true }, { "morvdndobject", false }, { "something else", false },
    };

    for (const auto& c : cases)
    {
        // There is no source component, so the description alone has to decide. An unknown
        // description is refused.
        juce::DragAndDropTarget::SourceDetails details (juce::String (c.description), nullptr, {});
        EXPECT_EQ (f.list->isInterestedInDragSource (details), c.interested) << c.description;
    }
}

TEST (ResultList, ARowDragFillsThePayloadWithItsFile)
{
    ResultList f;
    const auto wav = f.folder / "kick one.wav";
    database_test::writeWavFile (wav);
    // After the adding, the results show just the new file instead of the fixture's six, so row 0
    // is the dropped-in sound.
    ASSERT_EQ (f.model->addFiles ({ wav.getFullPathName() }, {}), 1);
    testing_support::pumpMessages (20);
    ASSERT_EQ (f.model->getResults().getNumRows(), 1);

    auto& r = f.row (0);
    const juce::Point<float> at (40, 10);
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    payload->clearDragPayload();   // the payload is the program's one: an earlier drag may have filled it
    // Both moves are measured from the same press point: 0.3 pixels must not start a drag, the 6
    // pixels below must.
    r.mouseDrag (mouseEvent (r, at + juce::Point<float> (0.3f, 0), at, mods));

    EXPECT_TRUE (payload->getObjects().isEmpty() || payload->getTaggedItems().isEmpty()) << "no drag below one pixel";

    r.mouseDrag (mouseEvent (r, at + juce::Point<float> (6, 0), at, mods));
    ASSERT_EQ (payload->getObjects().size(), 1);
    ASSERT_EQ (payload->getTaggedItems().size(), 1);
    EXPECT_EQ (payload->getTaggedItems()[0]->getFile(), wav);
    EXPECT_EQ (payload->getFilePaths(), juce::StringArray (wav.getFullPathName()));
    EXPECT_TRUE (payload->allowsMovingFiles()) << "a right-button drag may move the file outside";
}

TEST (ResultList, RowsReadTheirNameOnceAndThenFromTheItem)
{
    ResultList f;
    auto& r = f.row (0);
    auto* item = r.getItem();
    ASSERT_TRUE (item->isLoaded());
    EXPECT_EQ (r.getNameLabel().getText(), item->getName());

    // Rebinding to the same and to another row shows the item of that row.
    r.setRow (1);
    EXPECT_EQ (r.getItem(), f.model->getResults().getItem (1));
    EXPECT_EQ (r.getNameLabel().getText(), f.model->getResults().getItem (1)->getName());
    // Far beyond the six rows: the component then has no item, and the delete key has nothing to
    // act on.
    r.setRow (99);
    EXPECT_EQ (r.getItem(), nullptr);
    EXPECT_FALSE (r.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "a row without item uses no key";
}
