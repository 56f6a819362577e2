// The tag browser: its layout, the search box, the preview slot, automatic listening, the
// rating's recount, adding files and the search area following the grid's rows.

#include "BrowserTestSupport.h"
#include "AudioFilePlayerGUI.h"
#include "AudioFormatManagerEx.h"
#include "FileList.h"
#include "KestreloGUI.h"
#include "LibrarySchema.h"
#include "PelsoFileList.h"
#include "ResultArea.h"
#include "SearchArea.h"
#include "TagGritGUI.h"
#include "ToolbarSlider.h"
#include "TypeFilterListGUI.h"
#include "UIController.h"

using namespace browser_test;

namespace juce
{
    // Rectangles in failure messages as x, y, w, h.
    inline void PrintTo (const Rectangle<int>& r, std::ostream* os)  { *os << r.toString(); }
}

namespace
{
    /** A component's bounds in the coordinates of root. */
    juce::Rectangle<int> boundsIn (juce::Component& root, const juce::String& id)
    {
        // Looks the component up by id and converts its bounds from its parent's coordinates,
        // since getBounds is relative to the parent. An unknown id fails the test by name and
        // yields an empty rectangle, so the remaining checks still run.
        auto* c = findComponentWithId (root, id);
        EXPECT_NE (c, nullptr) << id;
        return c != nullptr ? root.getLocalArea (c->getParentComponent(), c->getBounds()) : juce::Rectangle<int>();
    }

    /** A preview handler with a panel, counting how often it is asked and what it makes. */
    struct PanelHandler : TaggedItemHandler
    {
        // Being asked to handle an item and being asked to show it are counted apart, so a test
        // can prove that showing a file never went through the question that leads to playing.
        bool canHandleItem (TaggedItemBase*) override     { ++handleQuestions; return true; }
        bool canShowItem (TaggedItemBase*) override       { ++showQuestions; return true; }
        void handleItem (TaggedItemBase* item) override   { handled.add (item->getName()); }

        // Each call makes a fresh panel and keeps no pointer to it. The count therefore tells a
        // panel that was kept (count unchanged) from one rebuilt for the same file, which would
        // look identical on screen.
        juce::Component* createComponent() override
        {
            ++panelsMade;
            auto* panel = new juce::Component();
            panel->setComponentID ("TestPanel");
            return panel;
        }

        int handleQuestions = 0, showQuestions = 0, panelsMade = 0;
        juce::StringArray handled;
    };

    /** The fixture's library shown in a tag browser with the host above it. */
    struct Editor : Browser
    {
        // The default height is the sum of the layout: 432 for the search area, 6 for a bar, 292
        // for the results, 6 for the second bar and 72 for the preview make 808.
        explicit Editor (int width = 600, int height = 808)
        {
            gui = std::make_unique<KestreloGUI> (model.get());
            host.addAndMakeVisible (*gui);
            host.setSize (width, height);
            gui->setBounds (0, 0, width, height);
        }

        ~Editor()
        {
            // The view goes first, while the model and the host in the base and the panel handler
            // still exist.
            gui.reset();
        }

        void usePanelHandler()
        {
            // All type filters share the one handler, so its counts cover a clicked file whatever
            // its type.
            for (auto* f : model->getTypeFilters())
                f->setHandler (&panels);
        }

        PanelHandler panels;
        std::unique_ptr<KestreloGUI> gui;
    };

    /** A wav file of a sine at half scale. */
    juce::File writeSine (const juce::File& file, double seconds)
    {
        juce::WavAudioFormat wav;
        // The output stream can't create a missing folder, so the folder has to exist before the
        // file is opened.
        file.getParentDirectory().createDirectory();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(),
                                                                              44100.0, 1, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        // The length is cut to whole samples: 0.1 seconds give 4410, 4 seconds give 176400.
        juce::AudioBuffer<float> buffer (1, (int) (seconds * 44100.0));

        // A step of 0.05 radians per sample is a tone of about 351 Hz at 44100 Hz.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));

        // The writer's destructor finishes the header and closes the stream as the function
        // returns, so the caller gets a complete file.
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());

        return file;
    }
}

//==============================================================================
TEST (TagBrowser, RowsAndControlsTakeTheirPlacesAtBothWidths)
{
    // The expected places in the search area's top row. Its four buttons take 96 of the width; the
    // text box and the rating filter share the rest, 228 + 276 = 504 at width 600 and 120 + 168 =
    // 288 at width 384, so the filter is 48 wider than the box both times.
    struct Case { int width; juce::Rectangle<int> box, clear, filter, unrated, random; };

    for (const auto& c : { Case { 600, { 24, 0, 228, 24 }, { 252, 0, 24, 24 }, { 276, 0, 276, 24 }, { 552, 0, 24, 24 }, { 576, 0, 24, 24 } },
                           Case { 384, { 24, 0, 120, 24 }, { 144, 0, 24, 24 }, { 168, 0, 168, 24 }, { 336, 0, 24, 24 }, { 360, 0, 24, 24 } } })
    {
        Editor e (c.width, 808);
        auto& gui = *e.gui;
        const int w = c.width;

        // 15 rows of tags: 360 + 72 for the search area; the preview keeps three units.
        EXPECT_EQ (gui.getSearchArea().getBounds(), juce::Rectangle<int> (0, 0, w, 432)) << w;
        // The results get what is left between the two 6 pixel bars: 808 - 432 - 72 - 12 = 292.
        // The preview then starts at 808 - 72 = 736.
        EXPECT_EQ (gui.getResultArea().getBounds(), juce::Rectangle<int> (0, 438, w, 292)) << w;
        EXPECT_EQ (boundsIn (gui, "KestreloPreview"), juce::Rectangle<int> (0, 736, w, 72)) << w;

        auto& search = gui.getSearchArea();
        EXPECT_EQ (boundsIn (search, "Refresh"), juce::Rectangle<int> (0, 0, 24, 24));
        EXPECT_EQ (boundsIn (search, "SearchBox"), c.box) << w;
        EXPECT_EQ (boundsIn (search, "ClearSearch"), c.clear) << w;
        EXPECT_EQ (boundsIn (search, "QualityFilter"), c.filter) << w;
        EXPECT_EQ (boundsIn (search, "Unrated"), c.unrated) << w;
        EXPECT_EQ (boundsIn (search, "Random"), c.random) << w;
        // Below the 24 pixel top row come 48 pixels of type filters, so the grid starts at 72 and
        // its 15 rows of 24 end at 432, the area's lower edge.
        EXPECT_EQ (search.getTypeFilterBar().getBounds(), juce::Rectangle<int> (0, 24, w, 48));
        EXPECT_EQ (search.getTagGrid().getBounds(), juce::Rectangle<int> (0, 72, w, 360));

        // The filter starts beside the clear button: none of it (its zero end least of all)
        // lies under the button.
        EXPECT_FALSE (search.getClearButton().getBounds().intersects (search.getQualityFilter().getBounds())) << w;

        auto& result = gui.getResultArea();
        EXPECT_EQ (result.getPreviewButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
        // Three buttons of 24 leave the rating w - 72: 528 at width 600, 312 at 384. The list
        // below takes 292 - 24 = 268.
        EXPECT_EQ (boundsIn (result, "Quality"), juce::Rectangle<int> (24, 0, w - 72, 24));
        EXPECT_EQ (boundsIn (result, "AddItems"), juce::Rectangle<int> (w - 48, 0, 24, 24));
        EXPECT_EQ (boundsIn (result, "AutoListen"), juce::Rectangle<int> (w - 24, 0, 24, 24));
        EXPECT_EQ (boundsIn (result, "Results"), juce::Rectangle<int> (0, 24, w, 268));

        // Both resizer bars stay put: the first and last rows are rigid.
        for (auto* bar : gui.getBars())
            EXPECT_FALSE (bar->isEnabled());

        savePng (paintOf (gui), "tag-browser-" + juce::String (w) + ".png");
    }
}

TEST (TagBrowser, TheRatingFilterHasAHelpKeyOfItsOwn)
{
    Editor e;
    auto& search = e.gui->getSearchArea();
    // The rating filter and the rating of the selected file are two parameters with two help
    // texts. Each component's id equals the help key of its parameter, so a change of one has to
    // be made in both.
    EXPECT_EQ (e.model->getTagGrit().getQuality().getHelpKey(), "QualityFilter");
    EXPECT_EQ (e.model->getRating().getHelpKey(), "Quality");
    EXPECT_EQ (search.getQualityFilter().getComponentID(), "QualityFilter");
    EXPECT_EQ (e.gui->getResultArea().getQuality().getComponentID(), "Quality");
    EXPECT_EQ (e.gui->getResultArea().getAutoListen().getComponentID(), "AutoListen");
}

TEST (TagBrowser, TheSearchBoxSetsTheSearchTextAndClearEmptiesIt)
{
    Editor e;
    auto& search = e.gui->getSearchArea();
    auto& box = search.getSearchBox();
    auto* look = TarrowLook::getInstance();

    EXPECT_EQ (box.getTextToShowWhenEmpty(), "<search term>");
    EXPECT_EQ (box.findColour (juce::TextEditor::textColourId), look->whiteColour);

    // The empty box shows its hint dimmed: nothing in it is brighter than the dim white.
    {
        // The box is painted over a dark ground, so anything brighter than that ground comes from
        // the hint.
        const auto image = paintOnDark (box);
        float brightest = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getPerceivedBrightness());

        // The lower bound proves that a hint was drawn at all; without it a blank picture would
        // pass the upper bound. The 0.02 above the dim white allows for rounding in the rendering.
        EXPECT_GT (brightest, look->darkColour.getPerceivedBrightness() + 0.2f);
        EXPECT_LE (brightest, look->dimWhiteColour.getPerceivedBrightness() + 0.02f);
        savePng (image, "tag-browser-search-box-empty.png");
    }

    box.setText ("kick", true);                     // the box tells its listeners by message
    testing_support::pumpMessages (20);
    EXPECT_EQ (e.model->getSearchText().getName(), "kick");
    // The text reaches the model by message, but the rows come from a search that runs on after
    // that, so the ids are read only when it has ended.
    e.waitForSearch();
    EXPECT_EQ (e.ids(), juce::Array<int> ({ 1 }));

    // Return sets the same text again.
    e.model->getSearchText().setName ("other");
    // No messages are pumped after the model's text was changed, so the box still holds "kick" and
    // Return has to write that into the model again.
    search.textEditorReturnKeyPressed (box);
    EXPECT_EQ (e.model->getSearchText().getName(), "kick");

    search.buttonClicked (&search.getClearButton());
    testing_support::pumpMessages (20);
    EXPECT_EQ (box.getText(), "");
    EXPECT_EQ (e.model->getSearchText().getName(), "");
    // An empty search text filters nothing, so all six files of the fixture's library are back.
    e.waitForSearch();
    EXPECT_EQ (e.ids().size(), 6);
}

TEST (TagBrowser, TheSlotShowsThePanelOfTheClickedFileAndKeepsItWhileOnlyMessagesArrive)
{
    Editor e;
    e.usePanelHandler();
    auto* slot = e.gui->getPreviewSlot();
    ASSERT_NE (slot, nullptr);

    // No row clicked: messages leave the slot empty.
    e.model->getResults().sendSynchronousChangeMessage();
    // Both senders are tried, the result list and the model, because either could make the browser
    // look for a file to show. The id -1 stands for no file.
    e.model->sendSynchronousChangeMessage();
    EXPECT_EQ (slot->getNumChildComponents(), 0);
    EXPECT_EQ (e.gui->getShownPreviewId(), -1);

    // With listening off a click only selects and shows the file, which keeps the count of handle
    // questions below at zero.
    e.model->getListen().setValue (0.0, nullptr);
    e.model->handleRowClick (1, left());
    // The browser takes in the click by message, so the slot is filled only after pumping.
    testing_support::pumpMessages (20);

    ASSERT_EQ (slot->getNumChildComponents(), 1);
    EXPECT_EQ (slot->getChildComponent (0)->getComponentID(), "TestPanel");
    EXPECT_EQ (slot->getChildComponent (0)->getBounds(), slot->getLocalBounds());
    EXPECT_EQ (slot->getLocalBounds(), juce::Rectangle<int> (0, 0, 600, 72));
    // Rows count from 0: the click on row 1 shows the second id of the list.
    EXPECT_EQ (e.gui->getShownPreviewId(), e.ids()[1]);
    EXPECT_EQ (e.panels.panelsMade, 1);
    EXPECT_EQ (e.panels.handleQuestions, 0);        // showing asks nothing that plays

    // A new search, a recount, a rating and a grid change: the same file keeps its panel.
    e.search();
    e.model->getTagGrit().updateCounts (true);
    // The recount ends before messages are pumped, so its notice is among those the browser gets
    // before the panels are counted again.
    e.model->getTagGrit().waitForCounts();
    e.model->getRating().setValue (0.3, nullptr);
    e.model->getTagGrit().sendSynchronousChangeMessage();
    testing_support::pumpMessages (20);
    // A rebuilt panel would raise the count to 2 even though it shows the same file. For a file
    // being played, a rebuild would replace the player's view in the middle of the sound.
    EXPECT_EQ (e.panels.panelsMade, 1);
    EXPECT_EQ (e.panels.handleQuestions, 0);

    // A resize after the layout keeps the panel at the slot's own bounds.
    e.gui->setSize (384, 808);
    // Only the width changed, so the slot stays at 736 with its height of 72 and the panel follows
    // the new width.
    EXPECT_EQ (slot->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 384, 72));
    EXPECT_EQ (slot->getBounds().getY(), 736);

    // Another file: a new panel in place of the old one.
    e.model->handleRowClick (2, left());
    testing_support::pumpMessages (20);
    EXPECT_EQ (e.panels.panelsMade, 2);
    // One child shows that the old panel left the slot when the new one came in; the id of row 2
    // shows that the slot's record moved on with it.
    EXPECT_EQ (slot->getNumChildComponents(), 1);
    EXPECT_EQ (e.gui->getShownPreviewId(), e.ids()[2]);
}

TEST (TagBrowser, AutomaticListeningKeepsThePreviewPlayingWhileRowsAndCountsArrive)
{
    // This test builds its own model instead of using the fixture, because the files have to exist
    // as audio that can be played.
    testing_support::TempFolder folder;
    auto model = std::make_unique<Kestrelo> (folder / "library.db");
    model->registerFileTypes();
    EXPECT_TRUE (search_test::settle (*model));

    juce::StringArray paths;
    // Four seconds outlast the rendering below. At about 5 ms a pass its 500 ms take some 100
    // blocks of 512 samples, 51200 of the file's 176400, so a silent player can't be explained by
    // the end of the file.
    for (auto name : { "a long tone.wav", "b long tone.wav", "c long tone.wav" })
        paths.add (writeSine (folder / ("audio/" + juce::String (name)), 4.0).getFullPathName());

    ASSERT_EQ (model->addFiles (paths, {}), 3);
    model->getResults().startSearch();
    EXPECT_TRUE (search_test::settle (*model));

    auto& player = model->getPlayer();
    // The player has to know rate and block size before the first block is rendered.
    player.prepare (44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    // Plays the part of the audio device and the message loop in turn on this one thread: a block
    // is rendered, finished playbacks are deleted and waiting messages are delivered, until the
    // time is up.
    auto renderFor = [&] (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (juce::Time::getMillisecondCounter() < end)
        {
            player.renderNextBlock (block);
            player.deleteFinishedPlaybacks();
            testing_support::pumpMessages (5);
        }
    };

    {
        // The inner scope ends the browser and then its host before the model is reset further
        // down; the browser works on the model through a plain pointer.
        slider_testing::Host host;
        KestreloGUI gui (model.get());
        host.addAndMakeVisible (gui);
        gui.setBounds (0, 0, 384, 808);

        // Listening is on without being set here. The test rests on that, so it is asserted first.
        ASSERT_GT (model->getListen().getValue(), 0.5);
        model->handleRowClick (0, left());
        // The click starts the playback at once, before any message is pumped.
        ASSERT_TRUE (player.isPlaying());
        renderFor (100);                            // the browser takes in the click

        // The search brings its rows again, the counts come, the rating changes.
        model->getResults().startSearch();
        // Recounts are asked for with both flag values, here and after the rating, with messages
        // delivered after each round.
        model->getTagGrit().updateCounts (true);
        renderFor (200);
        model->getRating().setValue (0.5, nullptr);
        model->getTagGrit().updateCounts (false);
        renderFor (200);

        EXPECT_TRUE (player.isPlaying());
        EXPECT_TRUE (player.isSounding());
        // One playback means that nothing was started a second time: a restart would still be
        // playing and sounding, and only this count or a gap could give it away.
        EXPECT_EQ (player.getNumPlaybacks(), 1);
        // Looks at the last block rendered. The limit is far below the half scale tone, which
        // leaves room for the player's volume.
        EXPECT_GT (block.getMagnitude (0, 0, 512), 0.01f);

        // The player's panel in the slot, at the slot's own bounds.
        auto* slot = gui.getPreviewSlot();
        ASSERT_EQ (slot->getNumChildComponents(), 1);
        // No test handler is set here, so the panel is the one the player itself makes.
        EXPECT_NE (dynamic_cast<AudioFilePlayerGUI*> (slot->getChildComponent (0)), nullptr);
        EXPECT_EQ (slot->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 384, 72));
        savePng (paintOf (gui), "tag-browser-listening.png");
    }

    // The playback is stopped and then rendered to its end, so that it is deleted before the model
    // that owns the player goes.
    player.stop();
    renderFor (50);
    model.reset();
    testing_support::pumpMessages (20);
}

TEST (TagBrowser, ReleasingTheRatingRecountsEvenWhenItStayed)
{
    Editor e;
    auto& grid = e.model->getTagGrit();
    // A recount still running from the start would add to the number taken below and blur the
    // comparison.
    grid.waitForCounts();
    auto& area = e.gui->getResultArea();
    auto& quality = area.getQuality();
    const int before = grid.getNumRecounts();

    // Press and release at the same point: the rating's value does not move, and the release alone
    // has to cause the recount.
    const auto at = quality.getLocalBounds().getCentre().toFloat();
    // The result area gets the release itself and tells by the event's component which of its
    // children was meant.
    area.mouseUp (mouseEvent (quality, at, at, left()));
    EXPECT_TRUE (grid.waitForCounts());
    testing_support::pumpMessages (20);
    // Exactly one more: none would miss the release, two would mean that it was taken in twice.
    EXPECT_EQ (grid.getNumRecounts(), before + 1);

    // A release on the result list is no rating.
    auto& list = area.getResultList();
    area.mouseUp (mouseEvent (list, { 5.0f, 5.0f }, { 5.0f, 5.0f }, left()));
    // No recount is expected here, so the result of the wait is left aside and only the number is
    // compared.
    grid.waitForCounts();
    testing_support::pumpMessages (20);
    EXPECT_EQ (grid.getNumRecounts(), before + 1);

    // A click on the rating does not take the keyboard focus.
    EXPECT_FALSE (quality.getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (quality.isFocusContainer());
}

TEST (TagBrowser, TheChooserAsksForAudioFilesAndFoldersAndACancelAddsNothing)
{
    Editor e;
    // Stands in for the real dialogs and records each request. With no answer queued, the request
    // counts as cancelled.
    testing_support::ScriptedDialogs dialogs;
    const auto countBefore = e.dbRows ("SELECT count(*) FROM data");

    auto& area = e.gui->getResultArea();
    area.buttonClicked (&area.getAddButton());
    testing_support::pumpMessages (20);

    // Asserted, not just expected, since the first request is read next.
    ASSERT_EQ (dialogs.fileRequests.size(), 1u);
    const auto& request = dialogs.fileRequests.front();
    EXPECT_EQ (request.title, "add files");
    EXPECT_EQ (request.initialLocation, juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    EXPECT_EQ (request.wildcard, AudioFormatManagerEx::getInstance()->getWildcard());
    EXPECT_TRUE (request.mode == DialogService::FileRequest::Mode::openFilesAndFolders);
    EXPECT_EQ (e.dbRows ("SELECT count(*) FROM data"), countBefore);
    EXPECT_EQ (e.ids().size(), 6);

    // Confirmed: the files are added with the selected tag and shown, all selected.
    e.selectTags ({ 4 });
    // Selecting a tag starts a search; it ends before the files are added, so its rows can't be
    // mistaken for the new ones.
    e.waitForSearch();
    const auto added = writeSine (e.folder / "new/added.wav", 0.1);
    // The answer is the folder, not the file, so adding also has to look inside folders.
    dialogs.fileAnswers.push_back (juce::Array<juce::File> { added.getParentDirectory() });
    area.buttonClicked (&area.getAddButton());
    testing_support::pumpMessages (20);

    ASSERT_EQ (e.model->getResults().getNumRows(), 1);
    EXPECT_EQ (e.model->getResults().getItem (0)->getFile(), added);
    // Reads the link from the library itself: one row, carrying the number of the tag selected
    // above.
    EXPECT_EQ (e.dbRows ("SELECT t.tag FROM tags_files t JOIN data d ON d.id=t.file WHERE d.name='added.wav'"),
               juce::StringArray ("4"));
}

TEST (TagBrowser, TheSearchAreaFollowsTheGridsRows)
{
    Editor e;
    auto& grid = e.model->getTagGrit();

    // The height is 72 + 24 per row: 10 rows give 312, 20 give 552. The last case returns to the
    // default 15, so the area is tested growing and shrinking.
    struct Case { int rows; int searchHeight; };
    for (const auto& c : { Case { 10, 312 }, Case { 20, 552 }, Case { 15, 432 } })
    {
        grid.getRows().setValue (c.rows, nullptr);
        // The new layout arrives by message after the parameter has changed.
        testing_support::pumpMessages (20);

        auto& search = e.gui->getSearchArea();
        EXPECT_EQ (search.getBounds(), juce::Rectangle<int> (0, 0, 600, c.searchHeight)) << c.rows;
        EXPECT_EQ (search.getTagGrid().getBounds(), juce::Rectangle<int> (0, 72, 600, c.rows * 24)) << c.rows;
        // The results give up what the search area gains: 412 pixels at 10 rows, 172 at 20, 292 at
        // 15. The preview does not move.
        EXPECT_EQ (e.gui->getResultArea().getBounds(), juce::Rectangle<int> (0, c.searchHeight + 6, 600, 808 - 72 - 12 - c.searchHeight)) << c.rows;
        EXPECT_EQ (boundsIn (*e.gui, "KestreloPreview"), juce::Rectangle<int> (0, 736, 600, 72)) << c.rows;
    }
}

TEST (TagBrowser, AnnouncedMissingFilesOpenTheDialogInsideTheEditor)
{
    Editor e (384, 864);
    auto* list = PelsoFileList::getInstance();
    ASSERT_NE (list, nullptr);
    // The list is one instance shared by the whole process, so it is emptied here and again at the
    // end.
    list->clear();

    e.model->queueMissingFile (1, juce::File ("/lib/kick.wav"));
    // The dialog opens some time after the file was queued, so the test waits for it, two seconds
    // at most.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return e.model->getModalComponent() != nullptr; }, 2000));

    auto* dialog = e.model->getModalComponent();
    EXPECT_TRUE (e.gui->isParentOf (dialog));
    EXPECT_TRUE (e.gui->getModalBackdrop().isVisible());
    const auto bounds = e.gui->getLocalArea (dialog->getParentComponent(), dialog->getBounds());
    // Checked before the containment, which an empty rectangle could pass without a visible
    // dialog.
    EXPECT_FALSE (bounds.isEmpty());
    EXPECT_TRUE (e.gui->getLocalBounds().contains (bounds)) << bounds.toString();

    // A second entry goes into the open dialog.
    e.model->queueMissingFile (2, juce::File ("/lib/snare.wav"));
    testing_support::pumpMessages (20);
    // The same pointer means that the dialog was reused; the two rows show that the second file
    // reached it.
    EXPECT_EQ (e.model->getModalComponent(), dialog);
    EXPECT_EQ (list->getNumRows(), 2);

    savePng (paintOf (*e.gui), "tag-browser-missing-files.png");
    e.gui->closeModal();
    list->clear();
    testing_support::pumpMessages (20);
}

TEST (TagBrowser, ShownTheFirstTimeItAsksForTheNamesOfANewLibrarysEmptyCells)
{
    // The names are asked for only once the browser is really showing, and that takes a window on
    // a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    // Two names short of the grid's thirty cells.
    auto tagFile = LibrarySchema::getDefaultTagFile();
    // The tag file must be written before the model is made, because a new library takes its tags
    // from it.
    tagFile.getParentDirectory().createDirectory();
    juce::StringArray tags;
    for (int i = 1; i <= 28; ++i)
        tags.add ("tag " + juce::String (i));
    ASSERT_TRUE (tagFile.replaceWithText (tags.joinIntoString ("\n")));

    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    // A single answer is queued for two empty cells.
    dialogs.textAnswers.push_back ("first");

    {
        Kestrelo model (folder / "new.db");
        ASSERT_EQ (model.getCellsToName().size(), 2);

        slider_testing::Host host;
        KestreloGUI gui (&model);
        host.addAndMakeVisible (gui);
        gui.setBounds (0, 0, 384, 808);
        // Pumping here proves that being added to a host without a window does not count as being
        // shown.
        testing_support::pumpMessages (20);
        EXPECT_TRUE (dialogs.asked.isEmpty()) << "not shown yet";

        host.addToDesktop (0);
        host.setVisible (true);
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return gui.isShowing(); }));
        testing_support::pumpMessages (50);

        // One prompt for both cells: its one name fills the first, the other stays empty;
        // shown again, nothing more is asked.
        EXPECT_EQ (dialogs.asked, juce::StringArray ({ "add tag" }));
        EXPECT_TRUE (model.getCellsToName().isEmpty());
        // 28 tags from the file and the one typed in make 29. No cell is left to ask for, though
        // one is still empty.
        EXPECT_EQ (model.getTagCollection().size(), 29);

        host.setVisible (false);
        host.setVisible (true);
        testing_support::pumpMessages (20);
        EXPECT_EQ (dialogs.asked.size(), 1);

        host.removeFromDesktop();
    }

    // The tag file lies outside the temporary folder, so it is removed by hand; left behind, it
    // would seed later libraries.
    tagFile.deleteFile();
    testing_support::pumpMessages (20);
}
