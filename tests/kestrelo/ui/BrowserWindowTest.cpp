// The tag browser as a user drives it: the program's editor (the processor factory's frame
// with the Kestrelo product) in a window on a display of its own (see tests/CMakeLists.txt),
// on scratch folders with the shipped files, driven through the X server's pointer and
// keyboard with a person's timing. Every wait is for a state. Pictures of each step go to
// test-output/browser-window.

#include "ProgramWindow.h"
#include "SampleFolder.h"
#include "AudioFilePlayerGUI.h"
#include "DialogService.h"
#include "DocTool.h"
#include "FrameToolbar.h"
#include "IconButton.h"
#include "MorvHistory.h"
#include "MorvStudioFrame.h"
#include "ParameterAnalyzer.h"
#include "ParameterSlider.h"
#include "SQLLiteDB.h"
#include "TarrowLook.h"
#include "FileList.h"
#include "Kestrelo.h"
#include "KestreloGUI.h"
#include "MorvFrameGUI.h"
#include "ResultArea.h"
#include "ResultListComponent.h"
#include "SearchArea.h"
#include "Tag.h"
#include "TagListComponent.h"
#include <cstdlib>
#include <deque>
#include <X11/keysym.h>

using testing_support::ProgramWindow;
using testing_support::pumpMessages;
using testing_support::pumpUntil;

namespace
{
    constexpr const char* displayVariable = "KESTRELO_BROWSER_DISPLAY";
    constexpr const char* shots = "browser-window";

    /** The dialogs of the program as they are, but for the file chooser, which answers the
        queued files (a real chooser is another test's business). */
    struct ChosenFiles : DialogService
    {
        ChosenFiles() : real (DialogService::getCurrent())   { previous = DialogService::setCurrent (this); }
        ~ChosenFiles() override                              { DialogService::setCurrent (previous); }

        void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> cb) override
        {
            real.showMenu (std::move (menu), options, std::move (cb));
        }

        void askTextPrompt (const TextPrompt& prompt, juce::Component* c, std::function<void (int, juce::String)> cb) override
        {
            ++numPrompts;
            real.askTextPrompt (prompt, c, std::move (cb));
        }

        void askOkCancel (const juce::String& t, const juce::String& m, juce::Component* c, std::function<void (bool)> cb) override
        {
            real.askOkCancel (t, m, c, std::move (cb));
        }

        void askText (const juce::String& t, const juce::String& m, const juce::String& i, juce::Component* c,
                      std::function<void (bool, juce::String)> cb) override
        {
            real.askText (t, m, i, c, std::move (cb));
        }

        void chooseFiles (const FileRequest& request, std::function<void (juce::Array<juce::File>)> cb) override
        {
            asked.add (request.title);
            juce::Array<juce::File> answer;

            if (! answers.empty())
            {
                answer = answers.front();
                answers.pop_front();
            }

            juce::MessageManager::callAsync ([answer, cb] { if (cb != nullptr) cb (answer); });
        }

        void showMessage (const juce::String& t, const juce::String& m, juce::Component* c) override
        {
            messages.add (t + ": " + m);
            real.showMessage (t, m, c);
        }

        DialogService& real;
        DialogService* previous = nullptr;
        std::deque<juce::Array<juce::File>> answers;
        juce::StringArray asked, messages;
        int numPrompts = 0;
    };

    juce::StringArray gridTags()
    {
        juce::StringArray tags { "Drums", "Bass", "Keys", "Pads", "Vocals" };

        for (int i = tags.size(); i < 30; ++i)
            tags.add ("tag " + juce::String (i + 1));

        return tags;
    }

    KestreloGUI& browserOf (ProgramWindow& w)
    {
        return *dynamic_cast<KestreloGUI*> (w.getEditor().getContent());
    }

    /** The showing cell of the tag with that name, or nullptr. */
    TagListComponent* cellNamed (ProgramWindow& w, const juce::String& name)
    {
        for (auto* c : w.findAll ("Tag"))
            if (auto* cell = dynamic_cast<TagListComponent*> (c))
                if (auto* tag = cell->getTag(); tag != nullptr && tag->getName() == name)
                    return cell;

        return nullptr;
    }

    juce::String countOf (ProgramWindow& w, const juce::String& tag)
    {
        auto* cell = cellNamed (w, tag);
        return cell != nullptr ? cell->getCountLabel().getText() : juce::String ("<no cell " + tag + ">");
    }

    juce::String boxOf (ProgramWindow& w, const juce::String& tag)
    {
        auto* cell = cellNamed (w, tag);
        return cell != nullptr ? cell->getAssignButton().getIconName() : juce::String ("<no cell " + tag + ">");
    }

    /** The rows the result list shows. */
    juce::Array<ResultListComponent*> shownRows (ProgramWindow& w)
    {
        juce::Array<ResultListComponent*> rows;
        auto& list = browserOf (w).getResultArea().getResultList();

        for (int r = 0; r < list.getModel()->getNumRows(); ++r)
            if (auto* row = dynamic_cast<ResultListComponent*> (list.getComponentForRowNumber (r)))
                if (row->isVisible())
                    rows.add (row);

        return rows;
    }

    /** Types into the search box as a user does: a click into it, Ctrl+A, the text. */
    void search (ProgramWindow& w, const juce::String& text)
    {
        auto& box = browserOf (w).getSearchArea().getSearchBox();
        w.click (ProgramWindow::centreOf (box));
        ASSERT_TRUE (pumpUntil ([&] { return box.hasKeyboardFocus (true); }, 3000)) << "the search box takes the focus";
        w.getInput().typeKey (XK_a, true);
        pumpMessages (50);

        if (text.isEmpty())
            w.getInput().typeKey (XK_BackSpace);
        else
            w.getInput().typeText (text);

        ASSERT_TRUE (pumpUntil ([&] { return w.getModel().getSearchText().getName() == text; }, 5000))
            << "typed " << box.getText();
        ASSERT_TRUE (w.waitUntilSettled());
    }

    /** The number of bright pixels (white text or icons) in an area of a picture. */
    int countBright (const juce::Image& image, juce::Rectangle<int> area)
    {
        return testing_support::countBrighterThan (image, area);
    }

    /** The program's window on a grid of named tags, with the sample folder written and
        the dialogs answered by the test (the service comes first: the window may ask at
        once). */
    struct Browsing
    {
        explicit Browsing (const ProgramWindow::Options& options) : w (options) {}

        static ProgramWindow::Options namedGrid()
        {
            ProgramWindow::Options options;
            options.defaultTags = gridTags();
            return options;
        }

        /** Writes the sample folder below the window's scratch folder. */
        bool writeSamples (juce::String& error)
        {
            return samples.write (w.getRoot().getChildFile ("samples"), error);
        }

        ChosenFiles dialogs;
        ProgramWindow w;
        testing_support::SampleFolder samples;
    };
}

//==============================================================================
TEST (BrowserWindow, AfterFilesAreAddedTheGridAndTheListShowWhatTheLibraryHolds)
{
    if (std::getenv (displayVariable) == nullptr)
        GTEST_SKIP() << "runs as BrowserWindow.ownDisplay, on a display of its own";

    Browsing b (Browsing::namedGrid());
    auto& [dialogs, w, samples] = b;
    ASSERT_TRUE (w.isOpen());

    juce::String error;
    ASSERT_TRUE (b.writeSamples (error)) << error;
    const int numAudio = samples.audioFiles().size();
    ASSERT_TRUE (w.waitUntilSettled());

    auto& browser = browserOf (w);
    auto& list = browser.getResultArea().getResultList();
    auto* add = w.find ("AddItems");
    ASSERT_NE (add, nullptr);

    // A search that finds nothing: the list says so.
    search (w, "zzz");
    ASSERT_EQ (list.getModel()->getNumRows(), 0);
    w.shot (shots, "no-results");
    const auto listArea = list.getScreenBounds() - w.getWindow().getScreenPosition();
    const auto empty = w.captureWindow();
    EXPECT_GT (countBright (empty, listArea.reduced (8)), 30) << "\"no search results\" shows on the empty list";

    // Files added while it shows: one file, whose row leaves the middle of the list free.
    dialogs.answers.push_back ({ samples.nestedWav.getParentDirectory() });
    w.click (ProgramWindow::centreOf (*add));
    ASSERT_TRUE (pumpUntil ([&] { return list.getModel()->getNumRows() == 1 && shownRows (w).size() == 1; }, 8000));
    ASSERT_TRUE (w.waitUntilSettled());
    w.shot (shots, "one-file-added");
    {
        const auto picture = w.captureWindow();
        auto below = listArea.reduced (8);
        below.setTop (shownRows (w)[0]->getScreenBounds().getBottom() - w.getWindow().getScreenY() + 4);
        EXPECT_EQ (countBright (picture, below), 0) << "\"no search results\" is still painted under the row";
    }

    // The whole folder, while the search still finds nothing: every file shows, all selected,
    // and gets a tag from its box.
    dialogs.answers.push_back ({ samples.folder });
    w.click (ProgramWindow::centreOf (*add));
    ASSERT_TRUE (pumpUntil ([&] { return list.getModel()->getNumRows() == numAudio; }, 8000));
    ASSERT_TRUE (w.waitUntilSettled());
    EXPECT_EQ (w.getModel().getResults().getSelectedRows().size(), numAudio);
    EXPECT_EQ (countOf (w, "Drums"), "0/0");
    EXPECT_EQ (boxOf (w, "Drums"), "empty");

    w.click (ProgramWindow::centreOf (cellNamed (w, "Drums")->getAssignButton()));
    EXPECT_TRUE (pumpUntil ([&] { return countOf (w, "Drums") == juce::String (numAudio) + "/" + juce::String (numAudio); }, 8000))
        << countOf (w, "Drums");
    EXPECT_EQ (boxOf (w, "Drums"), "checked");

    // A search for one of them: its counts.
    search (w, "kick");
    ASSERT_EQ (list.getModel()->getNumRows(), 1);
    EXPECT_EQ (countOf (w, "Drums"), "1/" + juce::String (numAudio));

    // The same folder again while that search shows: the list holds the folder's files, all
    // selected; the counts are theirs and their boxes show the tag they carry.
    dialogs.answers.push_back ({ samples.folder });
    w.click (ProgramWindow::centreOf (*add));
    ASSERT_TRUE (pumpUntil ([&] { return list.getModel()->getNumRows() == numAudio; }, 8000));
    ASSERT_TRUE (w.waitUntilSettled());
    w.shot (shots, "folder-added-again");
    const auto all = juce::String (numAudio) + "/" + juce::String (numAudio);
    EXPECT_EQ (countOf (w, "Drums"), all) << "the counts follow the files the list shows";
    EXPECT_EQ (countOf (w, "Bass"), "0/0");
    EXPECT_EQ (boxOf (w, "Drums"), "checked") << "every selected file carries Drums";

    // So a click on the box takes the tag from all of them.
    w.click (ProgramWindow::centreOf (cellNamed (w, "Drums")->getAssignButton()));
    EXPECT_TRUE (pumpUntil ([&] { return countOf (w, "Drums") == "0/0"; }, 8000)) << countOf (w, "Drums");
    EXPECT_EQ (boxOf (w, "Drums"), "empty");
    ASSERT_TRUE (w.waitUntilSettled());
    w.shot (shots, "tag-taken-away");
}

//==============================================================================
namespace
{
    /** What the help bar should show for an entry: its text, or its first line when the text
        has several. */
    juce::String helpLineOf (const juce::String& id)
    {
        juce::StringArray lines;
        lines.addLines (DocTool::getInstance()->getHelpText (id));
        lines.removeEmptyStrings();
        return lines[0].trim();
    }

    /** Bright pixels in the right quarter of a button (where a centred icon never reaches). */
    int brightInRightQuarter (ProgramWindow& w, juce::Component& button)
    {
        const auto picture = w.captureWindow();
        auto area = button.getScreenBounds() - w.getWindow().getScreenPosition();
        area = area.withTrimmedLeft (area.getWidth() * 3 / 4).withTrimmedRight (3).reduced (0, 3);
        return countBright (picture, area);
    }
}

TEST (BrowserWindow, RestingOnAControlShowsItsHelpAndTheUndoButtonsSayWhatTheyWouldUndo)
{
    if (std::getenv (displayVariable) == nullptr)
        GTEST_SKIP() << "runs as BrowserWindow.ownDisplay, on a display of its own";

    Browsing b (Browsing::namedGrid());
    auto& [dialogs, w, samples] = b;
    ASSERT_TRUE (w.isOpen());

    juce::String error;
    ASSERT_TRUE (b.writeSamples (error)) << error;
    ASSERT_TRUE (w.waitUntilSettled());

    // Files in the list, one of them clicked: its preview shows below.
    auto& list = browserOf (w).getResultArea().getResultList();
    dialogs.answers.push_back ({ samples.folder });
    w.click (ProgramWindow::centreOf (*w.find ("AddItems")));
    ASSERT_TRUE (pumpUntil ([&] { return list.getModel()->getNumRows() == samples.audioFiles().size(); }, 8000));
    ASSERT_TRUE (w.waitUntilSettled());
    auto* row = shownRows (w)[1];
    w.click (ProgramWindow::centreOf (row->getNameLabel()));
    ASSERT_TRUE (pumpUntil ([&] { return w.find ("WaveView") != nullptr && w.find ("Play") != nullptr; }, 8000))
        << "no preview panel";
    pumpMessages (300);

    // Each control, one after the other: the bar tells what it does.
    auto* tag = cellNamed (w, "Bass");
    ASSERT_NE (tag, nullptr);
    const std::pair<juce::String, juce::Component*> controls[] = {
        { "SearchBox", w.find ("SearchBox") },
        { "AddItems", w.find ("AddItems") },
        { "ResultItem", &row->getNameLabel() },
        { "ResultIcon", &row->getTypeButton() },
        { "RemoveResult", &row->getRemoveButton() },
        { "Tag", &tag->getNameLabel() },
        { "TagAssign", &tag->getAssignButton() },
        { "TagCount", &tag->getCountLabel() },
        { "PreviewSwitch", w.find ("PreviewSwitch") },
        { "WaveView", w.find ("WaveView") },
        { "Play", w.find ("Play") },
        { "Refresh", w.find ("Refresh") },
    };

    for (auto& [id, control] : controls)
    {
        SCOPED_TRACE (id);
        ASSERT_NE (control, nullptr);
        const auto expected = helpLineOf (id);
        ASSERT_TRUE (expected.isNotEmpty()) << "the shipped help has no entry";
        EXPECT_EQ (w.restOn (ProgramWindow::centreOf (*control)), expected);
        EXPECT_TRUE (TarrowLook::getInstance()->fitsWhole (expected, w.getEditor().getHelpBar()->getLocalBounds().toFloat(), 12.0f))
            << "the bar shows it whole";
    }

    w.shot (shots, "help-play");

    // A place without help empties the bar.
    const auto toolbar = w.getEditor().getToolbar()->getScreenBounds();
    EXPECT_EQ (w.restOn ({ toolbar.getRight() - 10, toolbar.getCentreY() }), "") << "the toolbar's free corner has no help";

    // A slider's help row at the default width: its description can be read.
    {
        auto* rating = w.find ("Quality");
        ASSERT_NE (rating, nullptr);
        const auto shown = w.restOn (ProgramWindow::centreOf (*rating));
        w.shot (shots, "help-rating");
        auto* helpRow = dynamic_cast<ParameterAnalyzer*> (w.getEditor().getHelpBar()->getChildComponent (0));
        ASSERT_NE (helpRow, nullptr) << shown;
        auto& description = helpRow->getDescriptionLabel();
        EXPECT_EQ (w.getEditor().getWidth(), 384);
        EXPECT_NE (description.getText(), "...") << shown;
        EXPECT_TRUE (w.getModel().getRating().getDescription().startsWith (description.getText().upToLastOccurrenceOf (".", false, false)))
            << description.getText();
        EXPECT_TRUE (TarrowLook::getInstance()->fitsWhole (description.getText(), description.getLocalBounds().toFloat(),
                                                           description.getFont().getHeight()))
            << description.getText() << " in " << description.getWidth() << " pixels";
    }

    // The power switch of the standalone program speaks of no host's audio.
    {
        auto* power = w.find ("Power");
        ASSERT_NE (power, nullptr);
        const auto shown = w.restOn (ProgramWindow::centreOf (*power));
        EXPECT_TRUE (shown.startsWith ("Power | ")) << shown;
        EXPECT_FALSE (shown.endsWith ("| ...")) << shown;
        EXPECT_FALSE (shown.contains ("passes through")) << shown;
        EXPECT_FALSE (shown.contains ("plug-in")) << shown;
        w.shot (shots, "help-power");
    }

    // A file removed from the library: the undo button says what it would undo, where it
    // shows; undone, the redo button says what it would redo.
    auto* undo = dynamic_cast<IconButton*> (w.find ("UndoButton"));
    auto* redo = dynamic_cast<IconButton*> (w.find ("RedoButton"));
    ASSERT_NE (undo, nullptr);
    ASSERT_NE (redo, nullptr);
    EXPECT_EQ (brightInRightQuarter (w, *undo), 0) << "nothing to undo yet";

    const int before = list.getModel()->getNumRows();
    w.click (ProgramWindow::centreOf (shownRows (w)[0]->getRemoveButton()));
    ASSERT_TRUE (pumpUntil ([&] { return w.getFrame().getHistory().getUndoDescription() == "delete tagged items"; }, 5000));
    ASSERT_TRUE (pumpUntil ([&] { return undo->isEnabled() && list.getModel()->getNumRows() == before - 1; }, 5000));
    pumpMessages (200);
    w.shot (shots, "undo-delete");
    EXPECT_EQ (undo->getShownText(), "undo: delete tagged items");
    EXPECT_GT (brightInRightQuarter (w, *undo), 20) << "the text shows beside the arrow";

    w.click (ProgramWindow::centreOf (*undo));
    ASSERT_TRUE (pumpUntil ([&] { return redo->isEnabled() && ! undo->isEnabled(); }, 5000));
    pumpMessages (200);
    EXPECT_EQ (redo->getShownText(), "redo: delete tagged items");
    EXPECT_GT (brightInRightQuarter (w, *redo), 20);
    w.shot (shots, "redo-delete");
}

//==============================================================================
namespace
{
    /** The "add tag" prompt on the screen, or nullptr. (It asks the window, not the X server:
        a question to the server in every turn of a wait would keep the program's input
        waiting unread.) */
    juce::AlertWindow* shownPrompt()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                if (alert->isVisible() && alert->isOnDesktop() && alert->getName() == "add tag")
                    return alert;

        return nullptr;
    }

    /** Answers the prompt as a user does: a click into its text box, the text, Return (or
        Escape when text is empty). */
    void answerPrompt (ProgramWindow& w, const juce::String& text)
    {
        auto* prompt = shownPrompt();
        ASSERT_NE (prompt, nullptr);
        auto* editor = prompt->getTextEditor ("text");
        ASSERT_NE (editor, nullptr);
        w.click (ProgramWindow::centreOf (*editor));
        ASSERT_TRUE (pumpUntil ([&] { return editor->hasKeyboardFocus (true); }, 3000)) << "the prompt's text box takes the keys";

        if (text.isEmpty())
        {
            w.getInput().typeKey (XK_Escape);
        }
        else
        {
            w.getInput().typeText (text);
            ASSERT_TRUE (pumpUntil ([&] { return editor->getText() == text; }, 3000)) << editor->getText();
            w.getInput().typeKey (XK_Return);
        }


        ASSERT_TRUE (pumpUntil ([] { return shownPrompt() == nullptr; }, 5000)) << "the prompt closes";
        ASSERT_TRUE (w.waitUntilSettled());
    }

    /** The names the cells of a grid column show, top to bottom ("" for an empty cell). */
    juce::StringArray columnNames (ProgramWindow& w, int column)
    {
        auto columns = w.findAll ("TagColumn");
        juce::StringArray names;

        if (column >= columns.size())
            return { "<no column " + juce::String (column) + ">" };

        auto* list = dynamic_cast<juce::ListBox*> (columns[column]);

        for (int row = 0; row < list->getModel()->getNumRows(); ++row)
        {
            auto* cell = dynamic_cast<TagListComponent*> (list->getComponentForRowNumber (row));
            names.add (cell != nullptr && cell->getTag() != nullptr ? cell->getTag()->getName() : juce::String());
        }

        return names;
    }

    /** The screen centre of a row of a grid column. */
    juce::Point<int> cellCentre (ProgramWindow& w, int column, int row)
    {
        auto* list = dynamic_cast<juce::ListBox*> (w.findAll ("TagColumn")[column]);
        return list->getScreenBounds().getTopLeft() + list->getRowPosition (row, true).getCentre();
    }

    int countNamed (const juce::StringArray& names)
    {
        int n = 0;
        for (auto& name : names)
            n += name.isNotEmpty() ? 1 : 0;
        return n;
    }
}

TEST (BrowserWindow, TheCellsOfANewGridAreNamedInOnePromptAndAnEmptyCellByADoubleClick)
{
    if (std::getenv (displayVariable) == nullptr)
        GTEST_SKIP() << "runs as BrowserWindow.ownDisplay, on a display of its own";

    ProgramWindow::Options options;
    options.writeDefaultTags = false;      // no default tag file: every cell is empty
    Browsing b (options);
    auto& [dialogs, w, samples] = b;
    ASSERT_TRUE (w.isOpen());

    // The first start asks once, with a prompt that can be read.
    ASSERT_TRUE (pumpUntil ([] { return shownPrompt() != nullptr; }, 8000)) << "no \"add tag\" prompt";
    pumpMessages (300);
    w.shot (shots, "add-tag-prompt");
    {
        auto* prompt = shownPrompt();
        const auto picture = w.getInput().captureScreen().getClippedImage (prompt->getScreenBounds());
        ProgramWindow::savePicture (picture, shots, "add-tag-prompt-alone");

        // The title: light text on the dark box, in its top rows.
        const auto titleArea = juce::Rectangle<int> (0, 0, prompt->getWidth(), 30).reduced (8, 4);
        EXPECT_GT (countBright (picture, titleArea), 40) << "the title is drawn in a light colour";

        // Nothing is drawn under or beside the text box: no text half covered by it.
        auto* editor = prompt->getTextEditor ("text");
        ASSERT_NE (editor, nullptr);
        const auto besideBox = juce::Rectangle<int> (4, editor->getY() - 8, editor->getX() - 6, editor->getHeight() + 16);
        EXPECT_EQ (countBright (picture, besideBox), 0) << "text drawn beside and under the text box";

        // The hint stands clear of the text box.

        for (auto* child : prompt->getChildren())
            if (auto* block = dynamic_cast<juce::TextEditor*> (child); block != nullptr && block != editor)
            {
                EXPECT_FALSE (block->getBounds().intersects (editor->getBounds()))
                    << block->getBounds().toString() << " and " << editor->getBounds().toString();
                EXPECT_GE (block->getHeight(), juce::roundToInt (block->getFont().getHeight())) << "the hint has room for its line";
                const auto hint = picture.getClippedImage (block->getBounds());
                EXPECT_GT (countBright (hint, hint.getBounds()), 40) << "the hint can be read";
            }
    }

    answerPrompt (w, " Kick; Snare ;Hat");
    pumpMessages (500);
    EXPECT_EQ (dialogs.numPrompts, 1) << "one prompt for the whole grid";
    EXPECT_EQ (shownPrompt(), nullptr);

    auto first = columnNames (w, 0);
    ASSERT_EQ (first.size(), 15);
    EXPECT_EQ (first[0], "Kick");
    EXPECT_EQ (first[1], "Snare") << "names are trimmed";
    EXPECT_EQ (first[2], "Hat");
    EXPECT_EQ (countNamed (first), 3);
    EXPECT_EQ (countNamed (columnNames (w, 1)), 0);
    w.shot (shots, "three-tags-named");

    // A double click on an empty cell asks for its name, at any time.
    w.doubleClick (cellCentre (w, 1, 4));
    ASSERT_TRUE (pumpUntil ([] { return shownPrompt() != nullptr; }, 5000)) << "a double click on an empty cell asks for a name";
    answerPrompt (w, "Pad");
    EXPECT_EQ (columnNames (w, 1)[0], "Pad");
    EXPECT_EQ (countNamed (columnNames (w, 1)), 1);

    // Cancelled, it stays empty, and can be named later; several names fill the cells below.
    w.doubleClick (cellCentre (w, 0, 8));
    ASSERT_TRUE (pumpUntil ([] { return shownPrompt() != nullptr; }, 5000));
    answerPrompt (w, "");
    EXPECT_EQ (countNamed (columnNames (w, 0)), 3) << "a cancelled prompt names nothing";

    w.doubleClick (cellCentre (w, 0, 3));
    ASSERT_TRUE (pumpUntil ([] { return shownPrompt() != nullptr; }, 5000));
    answerPrompt (w, "Tom;Clap ");
    first = columnNames (w, 0);
    EXPECT_EQ (first[3], "Tom");
    EXPECT_EQ (first[4], "Clap");

    // A third column starts empty: its cells can be named too.
    w.getModel().getTagGrit().getCols().setValue (3, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return w.findAll ("TagColumn").size() == 3; }, 5000));
    pumpMessages (200);
    EXPECT_EQ (countNamed (columnNames (w, 2)), 0);
    w.doubleClick (cellCentre (w, 2, 0));
    ASSERT_TRUE (pumpUntil ([] { return shownPrompt() != nullptr; }, 5000)) << "the third column's cells are named the same way";
    answerPrompt (w, "Lead");
    EXPECT_EQ (columnNames (w, 2)[0], "Lead");
    w.shot (shots, "third-column-named");

    // Over an empty cell the help bar tells how to name it.
    EXPECT_EQ (w.restOn (cellCentre (w, 2, 5)), helpLineOf ("TagColumn"));
}

//==============================================================================
TEST (BrowserWindow, TheLibraryFileTheRatingTheTuningAndAnUnreadableFileShowWhatIsTrue)
{
    if (std::getenv (displayVariable) == nullptr)
        GTEST_SKIP() << "runs as BrowserWindow.ownDisplay, on a display of its own";

    Browsing b (Browsing::namedGrid());
    auto& [dialogs, w, samples] = b;
    ASSERT_TRUE (w.isOpen());
    ASSERT_TRUE (w.waitUntilSettled());
    auto& model = w.getModel();

    // Two files, one of which no format can read.
    auto folder = w.getRoot().getChildFile ("sounds");
    folder.createDirectory();
    juce::String error;
    ASSERT_TRUE (b.writeSamples (error)) << error;
    ASSERT_TRUE (samples.monoWav.copyFileTo (folder.getChildFile ("kick.wav")));
    juce::MemoryBlock noise;
    juce::Random random (7);
    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = (juce::uint8) random.nextInt (256);
        noise.append (&byte, 1);
    }
    ASSERT_TRUE (folder.getChildFile ("noise.wav").replaceWithData (noise.getData(), noise.getSize()));

    auto& list = browserOf (w).getResultArea().getResultList();
    dialogs.answers.push_back ({ folder });
    w.click (ProgramWindow::centreOf (*w.find ("AddItems")));
    ASSERT_TRUE (pumpUntil ([&] { return list.getModel()->getNumRows() == 2 && shownRows (w).size() == 2; }, 8000));
    ASSERT_TRUE (w.waitUntilSettled());

    auto rowNamed = [&] (const juce::String& name) -> ResultListComponent*
    {
        for (auto* r : shownRows (w))
            if (r->getNameLabel().getText() == name)
                return r;
        return nullptr;
    };

    // The rating of a clicked file shows; with nothing selected, none does.
    ASSERT_NE (rowNamed ("kick.wav"), nullptr);
    w.click (ProgramWindow::centreOf (rowNamed ("kick.wav")->getNameLabel()));
    ASSERT_TRUE (pumpUntil ([&] { return model.getResults().getSelectedRows().size() == 1; }, 5000));
    auto* rating = w.find ("Quality");
    ASSERT_NE (rating, nullptr);
    const auto ratingArea = rating->getScreenBounds();
    w.click ({ ratingArea.getX() + ratingArea.getWidth() * 4 / 5, ratingArea.getCentreY() });
    ASSERT_TRUE (pumpUntil ([&] { return model.getRating().getValue() > 0.7; }, 5000)) << model.getRating().getValue();
    ASSERT_TRUE (w.waitUntilSettled());

    w.getInput().setKeyHeld (XK_Control_L, true);
    w.click (ProgramWindow::centreOf (rowNamed ("kick.wav")->getNameLabel()));
    w.getInput().setKeyHeld (XK_Control_L, false);
    ASSERT_TRUE (pumpUntil ([&] { return model.getResults().getSelectedRows().isEmpty(); }, 5000)) << "a Ctrl-click deselects";
    EXPECT_TRUE (pumpUntil ([&] { return model.getRating().getValue() == 0.0; }, 3000))
        << "the rating bar shows " << model.getRating().getValue() << " with nothing selected";
    w.shot (shots, "nothing-selected");

    // The file that cannot be read says so in the preview.
    ASSERT_NE (rowNamed ("noise.wav"), nullptr);
    w.click (ProgramWindow::centreOf (rowNamed ("noise.wav")->getNameLabel()));
    ASSERT_TRUE (pumpUntil ([&] { return w.find ("WaveView") != nullptr; }, 8000)) << "no preview panel";
    auto* wave = dynamic_cast<AudioFilePlayerGUI::Overview*> (w.find ("WaveView"));
    ASSERT_NE (wave, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return wave->showsUnreadableFile(); }, 3000));
    pumpMessages (200);
    w.shot (shots, "unreadable-file");
    {
        const auto picture = w.captureWindow();
        const auto area = wave->getScreenBounds() - w.getWindow().getScreenPosition();
        EXPECT_GT (countBright (picture, area.reduced (4)), 60) << "the waveform area tells that the file cannot be read";
    }

    // The tuning shows its unit, and the help row's icon of a parameter without one is drawn.
    {
        auto* tune = w.find ("Tune");
        ASSERT_NE (tune, nullptr);
        w.restOn (ProgramWindow::centreOf (*tune));
        auto* helpRow = dynamic_cast<ParameterAnalyzer*> (w.getEditor().getHelpBar()->getChildComponent (0));
        ASSERT_NE (helpRow, nullptr);
        ASSERT_NE (helpRow->getSlider(), nullptr);
        EXPECT_EQ (helpRow->getSlider()->getText(), "0.00st") << "semitones";

        w.restOn (ProgramWindow::centreOf (*rating));
        helpRow = dynamic_cast<ParameterAnalyzer*> (w.getEditor().getHelpBar()->getChildComponent (0));
        ASSERT_NE (helpRow, nullptr);
        EXPECT_EQ (helpRow->getIconName(), "start");
        pumpMessages (200);
        const auto picture = w.captureWindow();
        const auto icon = helpRow->getIconButton().getScreenBounds() - w.getWindow().getScreenPosition();
        EXPECT_GT (countBright (picture, icon.reduced (3)), 20) << "the help row's icon is drawn";
        w.shot (shots, "help-row-icon");
    }

    // The settings page names the library file; resting on it tells the whole path.
    auto* toolbar = dynamic_cast<FrameToolbar*> (w.getEditor().getToolbar());
    ASSERT_NE (toolbar, nullptr);
    w.click (ProgramWindow::centreOf (toolbar->getSettingsButton()));
    ASSERT_TRUE (pumpUntil ([&] { return toolbar->getSettingsPage() != nullptr && toolbar->getSettingsPage()->isVisible(); }, 5000));
    pumpMessages (500);

    auto databaseBox = [&]() -> juce::ComboBox*
    {
        auto* page = toolbar->getSettingsPage();
        juce::ComboBox* found = nullptr;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            if (auto* row = dynamic_cast<juce::PropertyComponent*> (&c); row != nullptr && row->getName() == "db")
                for (auto* child : row->getChildren())
                    if (auto* chooser = dynamic_cast<juce::FilenameComponent*> (child))
                        for (auto* part : chooser->getChildren())
                            if (auto* box = dynamic_cast<juce::ComboBox*> (part))
                                found = box;

            for (auto* child : c.getChildren())
                walk (*child);
        };
        if (page != nullptr)
            walk (*page);
        return found;
    };

    auto shownTextWidth = [&] (juce::ComboBox& box)
    {
        // How far the light text of the box reaches from its left edge.
        const auto picture = w.captureWindow();
        const auto area = box.getScreenBounds() - w.getWindow().getScreenPosition();
        int right = 0;
        for (int y = area.getY() + 3; y < area.getBottom() - 3; ++y)
            for (int x = area.getX() + 2; x < area.getRight() - area.getHeight(); ++x)
                if (picture.getPixelAt (x, y).getBrightness() > 0.6f)
                    right = juce::jmax (right, x - area.getX());
        return right;
    };

    for (auto name : { juce::String ("default.db"), juce::String ("second.db") })
    {
        SCOPED_TRACE (name);
        const auto file = model.getDatabase()->getFile();
        ASSERT_EQ (file.getFileName(), name);
        auto* box = databaseBox();
        ASSERT_NE (box, nullptr) << "no db row";
        ASSERT_TRUE (pumpUntil ([&] { return box->getText() == file.getFullPathName(); }, 3000)) << box->getText();
        pumpMessages (200);
        w.shot (shots, "settings-" + name);

        // What the row shows looks exactly as the file's name alone would.
        const auto area = box->getScreenBounds() - w.getWindow().getScreenPosition();
        const auto shown = w.captureWindow().getClippedImage (area);
        box->setText (name, juce::dontSendNotification);
        box->repaint();
        const auto nameAlone = w.captureWindow().getClippedImage (area);
        box->setText (file.getFullPathName(), juce::dontSendNotification);
        box->repaint();
        int differing = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                differing += std::abs (shown.getPixelAt (x, y).getBrightness() - nameAlone.getPixelAt (x, y).getBrightness()) > 0.25f ? 1 : 0;
        EXPECT_LT (differing, 10) << "the row shows the file's name, not the path's first folders";
        EXPECT_GT (shownTextWidth (*box), juce::roundToInt (juce::Font (12.0f).getStringWidthFloat (name)) / 2);
        w.restOn (ProgramWindow::centreOf (toolbar->getSettingsButton()));
        EXPECT_EQ (w.restOn (ProgramWindow::centreOf (*box)), file.getFullPathName()) << "the whole path on hover";
        EXPECT_TRUE (TarrowLook::getInstance()->fitsWhole (w.getHelpShown(), w.getEditor().getHelpBar()->getLocalBounds().toFloat(),
                                                           dynamic_cast<juce::Label*> (w.getEditor().getHelpBar()->getChildComponent (0))->getFont().getHeight()))
            << "the path is shown whole";

        // Another library: the row follows.
        if (name == "default.db")
        {
            const auto second = file.getSiblingFile ("second.db");
            ASSERT_TRUE (model.openDatabase (second));
            ASSERT_TRUE (w.waitUntilSettled());
        }
    }
}
