// The tag grid, its columns and cells on the search fixture's library.

#include "BrowserTestSupport.h"
#include "FileList.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "SimpleTaggedItem.h"
#include "Tag.h"
#include "TagGrit.h"
#include "TagGritGUI.h"
#include "TagList.h"
#include "TagListComponent.h"
#include "TagListGUI.h"

using namespace browser_test;

namespace
{
    // Browser with a tag grid placed in its host window. Tests reach a cell through its tag's id
    // and not through a position, so they hold whatever column or row the tag sits in.
    struct GridFixture : Browser
    {
        GridFixture()
        {
            grid = std::make_unique<TagGritGUI> (&model->getTagGrit());
            host.setSize (600, 400);
            host.addAndMakeVisible (*grid);
            // Only the width is imposed. The height passed back is the one the grid already has,
            // which follows from its row count and the unit size.
            grid->setBounds (0, 0, 600, grid->getHeight());
            testing_support::pumpMessages (20);
        }

        // The grid refers to the model's TagGrit and is a child of host. Both come from the base,
        // whose destructor runs after this one, so the grid goes while they still exist.
        ~GridFixture()                                  { grid.reset(); }

        /** The cell of the tag with that id, or nullptr. */
        TagListComponent* cell (int tagId)
        {
            // Walks the rows each column shows now, so a tag cut off by the row limit is not
            // found. A row without a component gives a null pointer, which the cast passes on and
            // the test skips. Nothing is cached: callers ask again after a change, because the
            // list may have given the row another component.
            for (auto* column : grid->getColumns())
                for (int row = 0; row < column->getNumRows(); ++row)
                    if (auto* c = dynamic_cast<TagListComponent*> (column->getComponentForRowNumber (row)))
                        if (c->getTag() != nullptr && c->getTag()->getId() == tagId)
                            return c;

            // Records the failure without leaving the function. A fatal ASSERT could not stand
            // here, since it returns no value. The caller still gets nullptr and has to check it
            // before use.
            ADD_FAILURE() << "no cell for tag " << tagId;
            return nullptr;
        }

        // The ids of the tags the filter holds, in ascending order, so that comparisons do not
        // depend on the order in which the tags were clicked.
        juce::Array<int> filter()
        {
            auto ids = model->getTagGrit().getSelectedTagIds();
            ids.sort();
            return ids;
        }

        // Selects the rows as a user would: a plain click on the first starts a new selection, and
        // ctrl clicks add the others. Rows are positions in the present results, not file ids.
        void selectRows (std::initializer_list<int> rows)
        {
            auto& results = model->getResults();
            bool first = true;

            for (auto row : rows)
            {
                results.handleRowClick (row, first ? juce::ModifierKeys() : juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
                first = false;
            }

            testing_support::pumpMessages (10);
        }

        std::unique_ptr<TagGritGUI> grid;
    };

    // A drag source whose outcome the test picks through path: an empty path makes it give no
    // item, any other path gives a new item for that file. It keeps no pointer to what it creates.
    // The path is read at the time of the call, so it can change between two drops.
    struct Source : virtual DraggableObject, TaggedItemSource
    {
        SimpleTaggedItem* createTaggedItem() override
        {
            return path.isEmpty() ? nullptr : new SimpleTaggedItem (juce::File (path), "WAV file", "from source");
        }

        juce::String getIconName() override              { return "preset"; }

        juce::String path;
    };
}

TEST (TagGrid, ThreeColumnsOfAHundredPixelsSitAtZeroThirtyThreeAndSixtySix)
{
    GridFixture f;
    f.model->getTagGrit().getCols().setValue (3.0, nullptr);
    testing_support::pumpMessages (20);
    // 100 / 3 is 33 in whole pixels, so the columns start at 0, 33 and 66, and one pixel stays
    // free at the right edge.
    f.grid->setSize (100, f.grid->getHeight());

    ASSERT_EQ (f.grid->getColumns().size(), 3);
    EXPECT_EQ (f.grid->getHeight(), f.model->getTagGrit().getNumRows() * TarrowLook::getInstance()->unitSize);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (f.grid->getColumns()[i]->getX(), i * 33);
        EXPECT_EQ (f.grid->getColumns()[i]->getWidth(), 33);
        EXPECT_EQ (f.grid->getColumns()[i]->getRowHeight(), TarrowLook::getInstance()->unitSize);
    }

    f.grid->setSize (600, f.grid->getHeight());
    // 600 divides evenly into three columns of 200, so the third starts at 2 * 200 = 400.
    EXPECT_EQ (f.grid->getColumns()[2]->getX(), 400);
    savePng (paintOnDark (*f.grid), "tag-grid-three-columns.png");
}

TEST (TagGrid, AColumnOfTwentyTagsShowsTheFifteenWithTheHighestSort)
{
    GridFixture f;

    // Seventeen tags, t10 to t26 with sort 10 to 26, join the three that the fixture's library
    // already has in column 0, which makes twenty.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE (f.model->addTag ("t" + juce::String (i + 10), 0, 10 + i));

    f.model->loadTags();
    testing_support::pumpMessages (20);

    auto* column = f.grid->getColumns()[0];
    ASSERT_NE (column, nullptr);
    ASSERT_EQ (column->getTagList()->size(), 20);
    // The list keeps all twenty tags; only the number of rows is limited.
    ASSERT_EQ (column->getNumRows(), 15);

    for (int row = 0; row < 15; ++row)
    {
        auto* c = dynamic_cast<TagListComponent*> (column->getComponentForRowNumber (row));
        ASSERT_NE (c, nullptr) << row;
        // Row 0 has sort 26 and row 14 has 26 - 14 = 12. Left out are the tags with sort 10 and 11
        // and the fixture's own three.
        EXPECT_EQ (c->getTag()->getSort(), 26 - row) << row;
        EXPECT_EQ (c->getNameLabel().getText(), c->getTag()->getName());
    }

    f.grid->setSize (300, f.grid->getHeight());
    auto* third = dynamic_cast<TagListComponent*> (column->getComponentForRowNumber (2));
    ASSERT_NE (third, nullptr);
    // From here on the test only prepares the picture: a narrower grid with one selected tag among
    // the unselected ones. Nothing more is checked.
    f.model->getTagGrit().getTagSelection().selectOnly (third->getTag()->getId());
    testing_support::pumpMessages (20);
    savePng (paintOnDark (*f.grid), "tag-grid-fifteen-rows.png");
}

TEST (TagGrid, CountsReadInResultsSlashInLibraryAndAnUnusedTagIsHalfTransparent)
{
    GridFixture f;
    auto& grit = f.model->getTagGrit();
    // Both tables are emptied first, so no count read from the library remains and tag 3, which
    // gets no entry, reads as zero.
    grit.getSelectionCounts().clear();
    grit.getAllCounts().clear();
    grit.getSelectionCounts().set (2, 2);
    grit.getAllCounts().set (2, 5);
    // Sent once, after both tables are filled, because a cell's text joins a number from each. The
    // message is synchronous, so the labels can be read without pumping messages.
    grit.getSelectionCounts().sendSynchronousChangeMessage();

    auto* used = f.cell (2);
    auto* unused = f.cell (3);
    ASSERT_TRUE (used != nullptr && unused != nullptr);
    EXPECT_EQ (used->getCountLabel().getText(), "2/5");
    EXPECT_EQ (used->getCountLabel().getTooltip(), "2/5");
    EXPECT_FLOAT_EQ (used->getAlpha(), 1.0f);
    EXPECT_EQ (unused->getCountLabel().getText(), "0/0");
    // JUCE keeps a component's alpha in 8 bits, so one half does not come back exactly. A step is
    // 1/255, about 0.004, which the tolerance covers.
    EXPECT_NEAR (unused->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (used->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_FALSE (used->getWantsKeyboardFocus() || used->getAssignButton().getWantsKeyboardFocus());
}

TEST (TagGrid, ClickRulesOfTheTagFilter)
{
    GridFixture f;
    struct Case { int tag; int keys; int buttons; bool moved; juce::Array<int> expected; };
    const int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    const int l = juce::ModifierKeys::leftButtonModifier, r = juce::ModifierKeys::rightButtonModifier,
              m = juce::ModifierKeys::middleButtonModifier;
    // The cases form one sequence: each starts from the filter the one before it left, so they
    // cannot be reordered or removed singly. For example, the right click on tag 1 turns { 1, 2, 4
    // } into { 2, 4 }, and the middle click on tag 3 then gives { 2, 3, 4 }.
    const Case cases[] = {
        { 1, 0,     l, false, { 1 } },
        { 1, 0,     l, false, { 1 } },          // a plain click keeps the only selected tag
        { 2, shift, l, false, { 1, 2 } },
        { 4, ctrl,  l, false, { 1, 2, 4 } },
        { 1, 0,     r, false, { 2, 4 } },
        { 3, 0,     m, false, { 2, 3, 4 } },
        { 5, 0,     l, true,  { 2, 3, 4 } },    // a press that moved is a drag
        { 5, 0,     l, false, { 5 } },
        { 5, ctrl,  l, false, {} },
    };

    for (const auto& c : cases)
    {
        auto* cell = f.cell (c.tag);
        ASSERT_NE (cell, nullptr);
        const juce::Point<float> at (30, 10);
        // Four pixels between press and release are enough to count as a drag; a click ends where
        // it began.
        const auto end = c.moved ? at + juce::Point<float> (4, 0) : at;
        // Only the release is delivered, and the event carries the press position with it. Keys
        // and buttons are separate bits of the same flags, so they can be joined with or.
        cell->mouseUp (mouseEvent (*cell, end, at, juce::ModifierKeys (c.keys | c.buttons)));
        EXPECT_EQ (f.filter(), c.expected) << "tag " << c.tag;
    }
}

TEST (TagGrid, TheAssignButtonFollowsTheSelectedResults)
{
    GridFixture f;
    // Rows of kick (tag 1), snare (tags 1, 4) and bass (tag 2).
    auto rowOf = [&] (int id) { return f.ids().indexOf (id); };

    f.selectRows ({ rowOf (1), rowOf (3), rowOf (7) });
    auto* drums = f.cell (1);
    ASSERT_NE (drums, nullptr);
    // Two of the three selected files, kick and snare, have tag 1 and bass has not, hence the
    // state in between.
    EXPECT_EQ (drums->getAssignButton().getIconName(), "semiChecked");

    drums->buttonClicked (&drums->getAssignButton());
    testing_support::pumpMessages (20);
    // The assignment may have refreshed the rows, so the cell is looked up again after the
    // messages have run.
    drums = f.cell (1);
    EXPECT_EQ (drums->getAssignButton().getIconName(), "checked");
    EXPECT_EQ (f.dbRows ("SELECT file FROM tags_files WHERE tag=1 AND file IN (1,3,7) ORDER BY file"),
               juce::StringArray ({ "1", "3", "7" }));

    // Once all three have the tag, the next click takes it from all of them, also from the two
    // that had it at the start.
    drums->buttonClicked (&drums->getAssignButton());
    testing_support::pumpMessages (20);
    drums = f.cell (1);
    EXPECT_EQ (drums->getAssignButton().getIconName(), "empty");
    EXPECT_TRUE (f.dbRows ("SELECT file FROM tags_files WHERE tag=1 AND file IN (1,3,7)").isEmpty());

    // Nothing selected: the button shows "empty" and changes nothing.
    f.model->getResults().selectedRowsChanged (-1);
    testing_support::pumpMessages (20);
    drums = f.cell (1);
    EXPECT_EQ (drums->getAssignButton().getIconName(), "empty");
    // The whole table is compared, so a change to any file or tag would show.
    const auto before = f.dbRows ("SELECT file, tag FROM tags_files ORDER BY file, tag");
    drums->buttonClicked (&drums->getAssignButton());
    testing_support::pumpMessages (20);
    EXPECT_EQ (f.dbRows ("SELECT file, tag FROM tags_files ORDER BY file, tag"), before);
}

TEST (TagGrid, DragInterestOfACell)
{
    GridFixture f;
    // One payload is shared by the whole program and keeps its contents between tests. Each test
    // therefore clears it before filling it and again at its end.
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    auto* drums = f.cell (1);
    auto* bass = f.cell (2);
    ASSERT_TRUE (drums != nullptr && bass != nullptr);
    Source source;
    SimpleTaggedItem row (juce::File ("/lib/kick.wav"), "WAV file", "kick.wav");

    struct Case { const char* what; std::function<void()> fill; bool interested; };
    const Case cases[] = {
        { "the cell's own tag",  [&] { payload->addObject (drums->getTag()); }, false },
        { "another tag",         [&] { payload->addObject (bass->getTag()); }, true },
        { "a result row",        [&] { payload->addItem (&row); }, false },
        { "an item source",      [&] { payload->addObject (&source); }, true },
        { "nothing",             [&] {}, false },
    };

    for (const auto& c : cases)
    {
        // Has to come before each fill. The last case adds nothing and would otherwise still see
        // the item source of the case before it.
        payload->clearDragPayload();
        c.fill();
        EXPECT_EQ (drums->isInterestedInPayload (payload), c.interested) << c.what;
    }

    payload->clearDragPayload();
}

TEST (TagGrid, DropsOnACellTagWithThatTagAlone)
{
    GridFixture f;
    // Tags 2 and 3 are in the filter while the drops go to tag 4. An import that also took the
    // tags of the filter would give 2, 3 and 4 below instead of 4 alone.
    f.selectTags ({ 2, 3 });
    f.waitForSearch();
    testing_support::pumpMessages (20);

    // Files from the operating system.
    const auto wav = f.folder / "dropped.wav";
    database_test::writeWavFile (wav);
    auto* fx = f.cell (4);
    ASSERT_NE (fx, nullptr);
    fx->filesDropped ({ wav.getFullPathName() }, 5, 5);
    testing_support::pumpMessages (20);
    const auto id = f.dbRows ("SELECT id FROM data WHERE path='" + wav.getFullPathName() + "'");
    // Exactly one row, which also makes id[0] valid in the next query.
    ASSERT_EQ (id.size(), 1);
    EXPECT_EQ (f.dbRows ("SELECT tag FROM tags_files WHERE file=" + id[0]), juce::StringArray ("4"));

    // An item source.
    const auto other = f.folder / "from source.wav";
    database_test::writeWavFile (other);
    Source source;
    source.path = other.getFullPathName();
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    payload->clearDragPayload();
    payload->addObject (&source);
    fx = f.cell (4);
    fx->payloadDropped (5, 5, payload);
    testing_support::pumpMessages (20);
    const auto imported = f.dbRows ("SELECT id FROM data WHERE path='" + other.getFullPathName() + "'");
    ASSERT_EQ (imported.size(), 1);
    EXPECT_EQ (f.dbRows ("SELECT tag FROM tags_files WHERE file=" + imported[0]), juce::StringArray ("4"));
    EXPECT_FALSE (f.host.history.canUndo()) << "an import records no undo step";

    // A source that gives nothing changes nothing.
    source.path.clear();
    const auto before = f.dbRows ("SELECT id FROM data");
    // The payload is not filled again. With its path empty, the source now returns nullptr from
    // createTaggedItem.
    f.cell (4)->payloadDropped (5, 5, payload);
    EXPECT_EQ (f.dbRows ("SELECT id FROM data"), before);
    // The payload outlives this test, while source is a local object that ends with it.
    payload->clearDragPayload();
}

TEST (TagGrid, ATagDroppedOnAnotherTradesPlacesInOneUndoStep)
{
    GridFixture f;
    const auto places = [&f]
    {
        // One text per tag in the form id:col:sort:name. The order by id puts tag 3 at index 0 and
        // tag 4 at index 1, which the comparisons below rely on.
        return f.dbRows ("SELECT id || ':' || col || ':' || sort || ':' || name FROM tags WHERE id IN (3, 4) ORDER BY id");
    };
    const auto before = places();
    ASSERT_EQ (before.size(), 2);

    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    payload->clearDragPayload();
    payload->addObject (f.cell (3)->getTag());
    f.cell (4)->payloadDropped (5, 5, payload);
    payload->clearDragPayload();
    testing_support::pumpMessages (20);

    const auto after = places();
    ASSERT_EQ (after.size(), 2);
    // Had both tags the same column and sort, the comparisons below would hold even without a
    // trade.
    EXPECT_NE (after, before);
    auto field = [] (const juce::String& row, int i) { return juce::StringArray::fromTokens (row, ":", "")[i]; };
    EXPECT_EQ (field (after[0], 1), field (before[1], 1)) << "tag 3 takes the column of tag 4";
    EXPECT_EQ (field (after[0], 2), field (before[1], 2)) << "and its sort position";
    EXPECT_EQ (field (after[1], 1), field (before[0], 1));
    EXPECT_EQ (field (after[1], 2), field (before[0], 2));
    EXPECT_EQ (field (after[0], 3), field (before[0], 3)) << "each keeps its name";
    EXPECT_EQ (f.host.history.getUndoDescription(), "flip tags");

    ASSERT_TRUE (f.host.history.undo());
    testing_support::pumpMessages (20);
    EXPECT_EQ (places(), before) << "one undo puts both back";
    // The trade changes two tags, yet nothing is left to undo after one step.
    EXPECT_FALSE (f.host.history.canUndo());
}

TEST (TagGrid, RenameIsOneUndoStep)
{
    GridFixture f;
    auto* keys = f.cell (3);
    ASSERT_NE (keys, nullptr);
    // The synchronous notification runs the label's listeners before setText returns, so the
    // history and the database can be checked at once.
    keys->getNameLabel().setText ("piano", juce::sendNotificationSync);
    EXPECT_EQ (f.host.history.getUndoDescription(), "rename tag");
    EXPECT_EQ (f.dbRows ("SELECT name FROM tags WHERE id=3"), juce::StringArray ("piano"));
    EXPECT_EQ (keys->getTag()->getName(), "piano");
    ASSERT_TRUE (f.host.history.undo());
    EXPECT_EQ (f.dbRows ("SELECT name FROM tags WHERE id=3"), juce::StringArray ("keys"));
    testing_support::pumpMessages (20);
    // The undo changes the tag and the database directly; the label is read only after the
    // messages have run.
    EXPECT_EQ (f.cell (3)->getNameLabel().getText(), "keys") << "the label follows its tag";
}

TEST (TagGrid, ACellWhoseTagIsGoneDoesNothing)
{
    GridFixture f;
    // A tag of the test's own, not added to the model, so the test may delete it while a cell
    // still shows it.
    auto* tag = new Tag (f.model.get(), 99, 0, "loose", 0);
    auto cell = std::make_unique<TagListComponent> (tag);
    cell->setSize (200, 24);
    delete tag;

    // From here each way into the cell is tried in turn: change message, rename, button, click,
    // drag and painting. None may reach through to the deleted tag.
    cell->changeListenerCallback (nullptr);
    cell->getNameLabel().setText ("renamed", juce::sendNotificationSync);
    cell->buttonClicked (&cell->getAssignButton());
    const juce::Point<float> at (30, 10);
    cell->mouseUp (mouseEvent (*cell, at, at, left()));
    EXPECT_TRUE (f.filter().isEmpty());
    EXPECT_FALSE (cell->isInterestedInPayload (GrandelTreeItemDragAndDropComponent::getInstance()));
    paintOf (*cell);
}
