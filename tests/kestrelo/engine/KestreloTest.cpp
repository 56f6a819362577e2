/*
 * Exercises the Kestrelo model end to end against real SQLite files in temporary folders: opening
 * libraries, adding files, tagging, rating, previewing, restoring state and relocating lost files.
 * A test typically builds a Model, changes it through its methods or by SQL, calls settle(), and
 * then compares the model's own view with what is stored in the database. Because searches,
 * prompts and rating writes finish later, a check made before settling or pumping messages may see
 * the old state. DialogService, Translate and PelsoFileList are process-wide, so helpers and tests
 * put them back or delete them when done.
 */
#include "TestSupport.h"
#include "DatabaseTestSupport.h"
#include "SearchTestSupport.h"
#include "Kestrelo.h"
#include "PelsoFileList.h"
#include "DataFolders.h"
#include "Translate.h"
#include "framework/core/ParameterTestSupport.h"

using database_test::rows;
using database_test::value;

namespace
{
    /** A model on a library file of its own, with the file types registered. */
    struct Model
    {
        // File types are registered before the first settle(), so a test body starts with a model
        // whose opening search has finished and whose first messages have been handled.
        explicit Model (const juce::File& dbFile)
        {
            model = std::make_unique<Kestrelo> (dbFile);
            model->registerFileTypes();
            settle();
        }

        Model() : Model (juce::File()) {}

        // The model goes first and the messages it left queued are delivered afterwards, while the
        // temporary folder still exists. Swapping the two steps would leave those messages to
        // arrive in a later test.
        ~Model()
        {
            model.reset();
            testing_support::pumpMessages (10);
        }

        // Brings the model to rest: the running search ends, its queued messages are handled, then
        // a rating edit that is still waiting is written. Tests that set the rating and read
        // `quality` back by SQL depend on that last step. It can be called repeatedly, and a
        // search that does not settle fails the test here.
        void settle()
        {
            EXPECT_TRUE (search_test::settle (*model));
            testing_support::pumpMessages (10);
            model->flushPendingRating();
        }

        // Writes the file to disk only; the library knows nothing of it until addFiles() or
        // importFile() is called. The path is relative to this Model's own folder, not to the
        // folder that holds the database.
        juce::File wav (const juce::String& relativePath)
        {
            auto file = folder / relativePath;
            // Lets a test name nested paths such as "drop/sub/b.wav" without making the folders
            // first.
            file.getParentDirectory().createDirectory();
            database_test::writeWavFile (file);
            return file;
        }

        // Asked of the model on each call rather than remembered, because readXml(),
        // openDatabase() and the property button can switch the library during a test.
        juce::File dbFile() const                        { return juce::File (model->getDatabase()->getFilePath()); }

        // Looks the id up in the database file itself, not in the result list, so it also serves
        // as an independent check on what the list shows. Single quotes in the path are doubled,
        // as SQL string literals need.
        int idOf (const juce::File& file)
        {
            return value (dbFile(), "SELECT id FROM data WHERE path='" + file.getFullPathName().replace ("'", "''") + "'").getIntValue();
        }

        // Returns the stored value as text, so tests compare with strings such as "0.2" and see
        // what SQLite holds rather than the model's own copy.
        juce::String qualityOf (const juce::File& file)
        {
            return value (dbFile(), "SELECT quality FROM data WHERE id=" + juce::String (idOf (file)));
        }

        /** The row of the result list that shows the file, or -1. */
        int rowOf (const juce::File& file)
        {
            auto& results = model->getResults();
            // A row may have no item, so null is skipped rather than taken as a match. The
            // position is worked out afresh on each call; callers should not keep it across a new
            // search, which may reorder the rows.
            for (int row = 0; row < results.getNumRows(); ++row)
                if (auto* item = results.getItem (row); item != nullptr && item->getId() == idOf (file))
                    return row;
            return -1;
        }

        // Declared before the model so that it is destroyed after it: the files in it outlast the
        // object that uses them.
        testing_support::TempFolder folder;
        std::unique_ptr<Kestrelo> model;
    };

    // Puts the library in a folder owned by the test instead of the Model, so the file can outlive
    // one Model and be opened by the next.
    juce::File libraryIn (const testing_support::TempFolder& folder, const juce::String& name = "lib.db")
    {
        return folder / name;
    }

    /** Writes the default tag file while it lives. */
    struct DefaultTags
    {
        // Writes the names "tag 1" to "tag n", one on each line; with 0 the file is empty and each
        // cell of a new library's grid starts without a name. It has to exist before the Model is
        // built, since a new library takes its tags from it on opening.
        explicit DefaultTags (int numLines)
        {
            juce::StringArray lines;
            for (int i = 1; i <= numLines; ++i)
                lines.add ("tag " + juce::String (i));
            // The folder of the default tag file need not exist yet on the machine running the
            // tests, and writing the file would fail without it.
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (lines.joinIntoString ("\n")));
        }

        // Removes the names again so that they do not end up in the libraries of later tests.
        ~DefaultTags() { file.deleteFile(); }

        // Initialised before the constructor body runs, so the path is already set when the body
        // writes to it.
        juce::File file { LibrarySchema::getDefaultTagFile() };
    };
}

TEST (KestreloModel, ANewLibraryGetsItsTablesAndTheDefaultTags)
{
    DefaultTags defaults (30);
    testing_support::TempFolder folder;
    auto file = libraryIn (folder);

    {
        // The inner scope closes the first model before the same file is opened again below, so
        // the second opening works from what was really stored.
        Model m (file);
        EXPECT_EQ (m.model->getDatabase()->getFilePath(), file.getFullPathName());
        EXPECT_EQ (m.model->getTagCollection().size(), 30);
        // The names fill the grid column by column, 15 to a column. Counting from zero, name n
        // gets column (n-1)/15 and sort value (n-1)%15: "tag 15" gives 0 and 14, "tag 16" gives 1
        // and 0, "tag 30" gives 1 and 14.
        EXPECT_EQ (value (file, "SELECT col||':'||sort FROM tags WHERE name='tag 1'"), "0:0");
        EXPECT_EQ (value (file, "SELECT col||':'||sort FROM tags WHERE name='tag 15'"), "0:14");
        EXPECT_EQ (value (file, "SELECT col||':'||sort FROM tags WHERE name='tag 16'"), "1:0");
        EXPECT_EQ (value (file, "SELECT col||':'||sort FROM tags WHERE name='tag 30'"), "1:14");
        EXPECT_TRUE (Kestrelo::isExistingLibrary (file));
        EXPECT_TRUE (m.model->getCellsToName().isEmpty());
    }

    // Opening the same file again changes nothing in it.
    const auto before = rows (file, "SELECT * FROM tags ORDER BY id");
    {
        Model again (file);
        EXPECT_EQ (again.model->getTagCollection().size(), 30);
    }
    // Comparing whole rows, ids included, would also catch tags that were deleted and inserted
    // again with the same names.
    EXPECT_EQ (rows (file, "SELECT * FROM tags ORDER BY id"), before);
}

TEST (KestreloModel, CellsWithoutADefaultNameWaitForTheUsersNames)
{
    // Two short of the 30 cells of a new grid (2 columns of 15), so exactly two cells are left
    // waiting.
    DefaultTags defaults (28);
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    // One answer for two cells: the semicolon splits it into a name for each. The script is
    // declared before the Model and so stays in place until the Model is gone.
    dialogs.textAnswers.push_back ("first;second");

    Model m (libraryIn (folder));
    ASSERT_EQ (m.model->getCellsToName().size(), 2);
    EXPECT_TRUE (dialogs.asked.isEmpty());      // no window is shown: nothing is asked yet

    m.model->askForTagNames();                  // one prompt for both cells
    testing_support::pumpMessages (10);

    EXPECT_EQ (dialogs.asked, juce::StringArray ("add tag"));
    EXPECT_EQ (m.model->getTagCollection().size(), 30);
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags WHERE name IN ('first','second')"), "2");
    // Once asked, the cells no longer wait, so another askForTagNames() would have nothing to ask.
    EXPECT_TRUE (m.model->getCellsToName().isEmpty());
}

namespace
{
    /** Answers text prompts from a script of (result, text) and keeps every prompt asked. */
    struct PromptAnswers final : DialogService
    {
        // Takes over as the current dialog service and remembers the one it replaced; the
        // destructor puts that one back. Instances must therefore be destroyed in the reverse
        // order of their creation, as local variables are.
        PromptAnswers()                                  { previous = DialogService::setCurrent (this); }
        ~PromptAnswers() override                        { DialogService::setCurrent (previous); }

        void askTextPrompt (const TextPrompt& prompt, juce::Component*, std::function<void (int, juce::String)> onResult) override
        {
            prompts.push_back (prompt);
            // With the script used up, a prompt gets result 2, which is the cancel button of the
            // add tag prompt. An unexpected extra prompt thus adds nothing, but it still shows up
            // in the number of prompts kept.
            auto answer = answers.empty() ? std::make_pair (2, juce::String()) : answers.front();

            if (! answers.empty())
                answers.pop_front();

            // The callback runs before this call returns. The answer has been taken off the script
            // by then, so a prompt opened from inside the callback would get the next answer and
            // not the same one again.
            onResult (answer.first, answer.second);
        }

        // The remaining kinds of dialog are declined at once: menu result 0, "no" or an empty file
        // list. The callback still runs, so the caller is not left waiting for an answer.
        void showMenu (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)> cb) override   { cb (0); }
        void askOkCancel (const juce::String&, const juce::String&, juce::Component*, std::function<void (bool)> cb) override { cb (false); }
        // Counted so that a test can show that tag names were requested through askTextPrompt()
        // and not through this simpler question.
        void askText (const juce::String&, const juce::String&, const juce::String&, juce::Component*,
                      std::function<void (bool, juce::String)> cb) override    { ++plainTextQuestions; cb (false, {}); }
        void chooseFiles (const FileRequest&, std::function<void (juce::Array<juce::File>)> cb) override          { cb ({}); }
        void showMessage (const juce::String&, const juce::String&, juce::Component*) override {}

        std::deque<std::pair<int, juce::String>> answers;
        std::vector<TextPrompt> prompts;
        int plainTextQuestions = 0;
        DialogService* previous = nullptr;
    };
}

TEST (KestreloModel, TheAddTagPromptIsAQuestionWithAHintAndOkOnReturnOrSpace)
{
    // An alert window lays itself out on a screen: without one there is nothing to look at.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // The prompt is plain data and the window is built from it separately, so the test can inspect
    // both without showing the window or running a modal loop.
    const auto prompt = Kestrelo::createAddTagPrompt();
    auto window = DialogService::createPromptWindow (prompt, nullptr);

    EXPECT_EQ (window->getName(), "add tag");
    EXPECT_EQ (window->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (prompt.message, "");
    ASSERT_NE (window->getTextEditor ("text"), nullptr);
    EXPECT_EQ (window->getTextEditorContents ("text"), "");

    juce::StringArray blocks;
    juce::Array<juce::Button*> buttons;

    // Sorts the window's children into buttons and text blocks. The input field is a TextEditor as
    // well, so it is left out by comparing with the editor named "text"; what remains is the hint
    // under test.
    for (auto* child : window->getChildren())
    {
        if (auto* b = dynamic_cast<juce::Button*> (child))
            buttons.add (b);
        else if (auto* t = dynamic_cast<juce::TextEditor*> (child); t != nullptr && t != window->getTextEditor ("text"))
            blocks.add (t->getText());
    }

    EXPECT_EQ (blocks, juce::StringArray ("add multiple text by dividing texts with a \";\""));
    // An assertion rather than an expectation, because the lines below index both buttons.
    ASSERT_EQ (buttons.size(), 2);
    EXPECT_EQ (buttons[0]->getButtonText(), "ok");
    EXPECT_EQ (buttons[1]->getButtonText(), "cancel");

    using K = juce::KeyPress;
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (K (K::returnKey)));
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (K (K::spaceKey)));
    EXPECT_TRUE (buttons[1]->isRegisteredForShortcut (K (K::escapeKey)));
    EXPECT_TRUE (buttons[1]->isRegisteredForShortcut (K (K::endKey)));

    // These result numbers are what the scripts of PromptAnswers refer to: 1 accepts the text, 2
    // cancels.
    ASSERT_EQ (prompt.buttons.size(), 2u);
    EXPECT_EQ (prompt.buttons[0].result, 1);
    EXPECT_EQ (prompt.buttons[1].result, 2);
}

TEST (KestreloModel, TheEmptyCellsAreAskedForInOnePromptWhoseNamesFillThemInTheGridsOrder)
{
    DefaultTags defaults (26);                      // two columns of 15: four cells left empty
    testing_support::TempFolder folder;
    PromptAnswers dialogs;
    // The text splits at its semicolons into four parts, " hat ", " open hat" and two empty ones,
    // which is one for each empty cell.
    dialogs.answers = { { 1, " hat ; open hat;;" } };

    Model m (libraryIn (folder));
    // Name 26 lands in column 1 with sort value 10, so the sort values 11 to 14 of that column
    // have no tag.
    ASSERT_EQ (m.model->getCellsToName().size(), 4);

    m.model->askForTagNames();
    m.model->askForTagNames();                      // every cell asked once: nothing is left
    testing_support::pumpMessages (10);

    // Two calls to askForTagNames() were made, yet one prompt was shown: the first call took the
    // whole list of waiting cells.
    ASSERT_EQ (dialogs.prompts.size(), 1u);
    EXPECT_EQ (dialogs.prompts[0].title, "add tag");
    EXPECT_EQ (dialogs.plainTextQuestions, 0);
    EXPECT_TRUE (m.model->getCellsToName().isEmpty());

    // The empty cells are those of column 1 with the sort values 11 to 14; the grid shows the
    // highest first. Names are trimmed; an empty one is "unnamed".
    EXPECT_EQ (rows (m.dbFile(), "SELECT name,col,sort FROM tags WHERE name NOT LIKE 'tag %' ORDER BY sort DESC"),
               juce::StringArray ({ "hat|1|14", "open hat|1|13", "unnamed|1|12", "unnamed|1|11" }));
    EXPECT_EQ (m.model->getTagCollection().size(), 30);
}

TEST (KestreloModel, ACancelledPromptLeavesTheCellsEmptyToBeNamedOneByOne)
{
    DefaultTags defaults (0);                       // no names: all 30 cells are empty
    testing_support::TempFolder folder;
    PromptAnswers dialogs;
    // The first answer carries text but has the cancel result, which shows that the result decides
    // and the text is then ignored. The other three belong to the askForTagNameAt() calls further
    // down.
    dialogs.answers = { { 2, "typed then cancelled" }, { 1, "kick" }, { 1, "snare;hat " }, { 1, "lead" } };

    Model m (libraryIn (folder));
    ASSERT_EQ (m.model->getCellsToName().size(), 30);
    m.model->askForTagNames();
    testing_support::pumpMessages (10);
    // Cancelling creates no tags, not even "unnamed" ones, which is what an accepted but empty
    // name would have given.
    EXPECT_EQ (m.model->getTagCollection().size(), 0);
    EXPECT_TRUE (m.model->getCellsToName().isEmpty()) << "the first start asks only once";

    // Any empty cell can be named later: the names go below the column's last tag.
    EXPECT_TRUE (m.model->askForTagNameAt (0));
    EXPECT_TRUE (m.model->askForTagNameAt (0));
    EXPECT_TRUE (m.model->askForTagNameAt (1));
    testing_support::pumpMessages (10);

    // One prompt from the first start and three from the columns named afterwards.
    ASSERT_EQ (dialogs.prompts.size(), 4u);
    auto& grid = m.model->getTagGrit();
    ASSERT_EQ (grid.getLists().size(), 2);
    juce::StringArray first, second;
    for (auto* t : *grid.getLists()[0]) first.add (t->getName());
    for (auto* t : *grid.getLists()[1]) second.add (t->getName());
    // The second prompt for column 0 held "snare;hat ", so one answer added two tags, trimmed and
    // in the order they were typed.
    EXPECT_EQ (first, juce::StringArray ({ "kick", "snare", "hat" }));
    EXPECT_EQ (second, juce::StringArray ({ "lead" }));

    // A third column starts empty, and is named the same way.
    dialogs.answers = { { 1, "pad" } };
    // Raising the column count is enough to make index 2 a valid column; the grid then has a
    // third, empty list to receive the tag.
    grid.getCols().setValue (3, nullptr);
    EXPECT_TRUE (m.model->askForTagNameAt (2));
    testing_support::pumpMessages (10);
    ASSERT_EQ (grid.getLists().size(), 3);
    ASSERT_EQ (grid.getLists()[2]->size(), 1);
    EXPECT_EQ (grid.getLists()[2]->getFirst()->getName(), "pad");
}

TEST (KestreloModel, XmlHoldsTheSixParametersInOrderAndTheDatabase)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));

    // Several parameters are set to chosen values before saving, so that a value lost on the way
    // back is likely to differ from what the second model started with.
    m.model->getTagGrit().getRows().setValue (20, nullptr);
    m.model->getTagGrit().getCols().setValue (3, nullptr);
    m.model->getListen().setValue (0, nullptr);
    m.model->getRandom().setValue (1, nullptr);
    m.model->getPlayer().getVolume().setValue (0.25, nullptr);

    juce::XmlElement root ("state");
    m.model->writeXml (root, 0);

    juce::StringArray names;
    for (auto* child : root.getChildIterator())
        names.add (child->getStringAttribute ("name"));

    // The order of the children is part of the check, so adding, dropping or reordering a saved
    // parameter has to be reflected here.
    EXPECT_EQ (names.joinIntoString (","), "rows,cols,tun,vol,listen,random");
    EXPECT_EQ (root.getStringAttribute ("database"), m.dbFile().getFullPathName());

    // Starts on a library of its own, so ending up on the first model's file shows that readXml()
    // really switched it.
    Model other (libraryIn (folder, "other.db"));
    other.model->readXml (root, 0, nullptr);
    other.settle();

    EXPECT_EQ (other.model->getTagGrit().getRows().getValue(), 20);
    EXPECT_EQ (other.model->getTagGrit().getCols().getValue(), 3);
    EXPECT_EQ (other.model->getListen().getValue(), 0);
    EXPECT_EQ (other.model->getRandom().getValue(), 1);
    // Compared with the first model's value and not with the literal 0.25, so the check is about
    // the round trip, whatever value the parameter settled on when it was set.
    EXPECT_DOUBLE_EQ (other.model->getPlayer().getVolume().getValue(), m.model->getPlayer().getVolume().getValue());
    EXPECT_EQ (other.model->getDatabase()->getFilePath(), m.dbFile().getFullPathName());
    EXPECT_TRUE (other.model->getDatabaseNote().isEmpty());
}

TEST (KestreloModel, ARestoredStateOnlyChoosesAmongExistingLibraries)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    const auto current = m.dbFile().getFullPathName();

    auto text = folder / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("hello"));
    auto foreign = folder / "foreign.db";
    // A valid SQLite database, but with none of the library's tables: it can be opened as a
    // database and must still be refused as a library.
    ASSERT_TRUE (database_test::exec (foreign, "CREATE TABLE other (x);"));
    const auto foreignBytes = database_test::bytes (foreign);
    auto damaged = folder / "damaged.db";
    {
        juce::MemoryBlock noise (4096);
        // A fixed seed gives the same noise on each run, so a failure can be reproduced. The
        // content is not a readable SQLite file.
        juce::Random random (29);
        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char) random.nextInt (256);
        ASSERT_TRUE (damaged.replaceWithData (noise.getData(), noise.getSize()));
    }
    const auto damagedBytes = database_test::bytes (damaged);

    // `hasAttribute` separates a state without the attribute from one that names a file. `noted`
    // says whether the path is refused, in which case one message and a note among the properties
    // are both expected.
    struct Case { const char* label; juce::String path; bool hasAttribute; bool noted; };
    // The relative path is refused although a file called "lib.db" does exist in the test's
    // folder. The current file comes last on purpose: the cases before it left a note, so this one
    // also shows that a state which can be honoured clears it.
    const Case cases[] = {
        { "no attribute",        {},                                                  false, false },
        { "missing file",        (folder / "nowhere/new.db").getFullPathName(),   true,  true  },
        { "missing in folder",   (folder / "new.db").getFullPathName(),               true,  true  },
        { "a text file",         text.getFullPathName(),                              true,  true  },
        { "a foreign database",  foreign.getFullPathName(),                           true,  true  },
        { "a damaged library",   damaged.getFullPathName(),                           true,  true  },
        { "a relative path",     "lib.db",                                            true,  true  },
        { "the current file",    current,                                             true,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::XmlElement state ("state");
        if (c.hasAttribute)
            state.setAttribute ("database", c.path);

        // A new script for each case, so the message count below belongs to that case alone.
        testing_support::ScriptedDialogs dialogs;
        m.model->readXml (state, 0, nullptr);
        m.settle();

        // Whatever the state asked for, the library that was open stays open.
        EXPECT_EQ (m.dbFile().getFullPathName(), current);
        EXPECT_EQ (m.model->getDatabaseNote().isNotEmpty(), c.noted);

        // The user is told which file was not opened and which library is open instead.
        if (c.noted)
        {
            ASSERT_EQ (dialogs.messages.size(), 1);
            EXPECT_TRUE (dialogs.messages[0].contains ("\"" + c.path + "\"")) << dialogs.messages[0];
            EXPECT_TRUE (dialogs.messages[0].contains ("\"" + current + "\"")) << dialogs.messages[0];
        }
        else
        {
            EXPECT_TRUE (dialogs.messages.isEmpty()) << dialogs.messages.joinIntoString ("\n");
        }

        // The components are handed over to the caller, and the OwnedArray deletes them at the end
        // of each pass. The note, when there is one, is the last component.
        juce::OwnedArray<juce::PropertyComponent> rows;
        rows.addArray (m.model->getPropertyComponents());
        ASSERT_FALSE (rows.isEmpty());
        EXPECT_EQ (rows.getLast()->getComponentID() == "DatabaseNote", c.noted);
    }

    // Neither the missing database nor its missing folder was created by trying to open it.
    EXPECT_FALSE ((folder / "new.db").exists());
    EXPECT_FALSE ((folder / "nowhere").exists());
    EXPECT_EQ (text.loadFileAsString(), "hello");
    EXPECT_EQ (database_test::bytes (foreign), foreignBytes);
    EXPECT_EQ (database_test::bytes (damaged), damagedBytes) << "the damaged file is left as it was";

    // A damaged file given at the start opens nothing, and says so.
    {
        // The script has to be in place before the Model is built, because the message comes while
        // it is being constructed. There is no earlier library to fall back on, hence the
        // different wording.
        testing_support::ScriptedDialogs dialogs;
        Model none (damaged);
        ASSERT_EQ (dialogs.messages.size(), 1);
        EXPECT_TRUE (dialogs.messages[0].contains ("\"" + damaged.getFullPathName() + "\"")) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.messages[0].contains ("No library is open")) << dialogs.messages[0];
    }
    EXPECT_EQ (database_test::bytes (damaged), damagedBytes);

    // Another library that exists is taken.
    Model second (libraryIn (folder, "second.db"));
    juce::XmlElement state ("state");
    state.setAttribute ("database", second.dbFile().getFullPathName());
    // The second model still has this file open, so two models share one library here; restoring
    // does not need the file to itself.
    m.model->readXml (state, 0, nullptr);
    m.settle();
    EXPECT_EQ (m.dbFile(), second.dbFile());
    EXPECT_TRUE (m.model->getDatabaseNote().isEmpty());
}

TEST (KestreloModel, SettingsSectionAndRows)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    EXPECT_EQ (m.model->getPropertySectionName(), "Kestrelo");

    auto properties = m.model->getPropertyComponents();
    // Four rows when no note is shown; a refused library adds the note after them. The fixed
    // positions matter, since another test finds the button that makes a new library at index 2.
    ASSERT_EQ (properties.size(), 4);
    EXPECT_EQ (properties[2]->getComponentID(), "ResetDB");
    EXPECT_EQ (properties[3]->getName(), "db");
    // Ownership of the components passes to the caller, so they must be deleted here.
    for (auto* p : properties) delete p;
}

TEST (KestreloModel, AddingAFolderWalksSubfoldersOnceAndSelectsTheNewFiles)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("drop/a.wav"), b = m.wav ("drop/sub/b.wav"), c = m.wav ("drop/sub/c.wav");
    auto loop = m.folder / "drop/sub/loop";
    // Declared before the link is made, so the link is removed even if an assertion ends the test
    // early. It is also destroyed before the Model, and the folder is therefore no longer looped
    // when it is cleaned up.
    struct RemoveLink { juce::File f; ~RemoveLink() { f.deleteFile(); } } removeLink { loop };
    // The link points back to the "drop" folder that contains it. A walk that followed it without
    // remembering where it had been would meet the same files again and again; the expected count
    // of 3 shows each file was taken once.
    ASSERT_TRUE ((m.folder / "drop").createSymbolicLink (loop, true));

    // Files are added under the tags selected in the grid at that moment, so the three new files
    // should produce three rows for tag 4 in tags_files.
    m.model->getTagGrit().getTagSelection().addToSelection (4);
    EXPECT_EQ (m.model->addFiles ({ (m.folder / "drop").getFullPathName() }, {}), 3);

    auto& results = m.model->getResults();
    EXPECT_EQ (results.getNumRows(), 3);
    EXPECT_EQ (results.getSelectedIds().size(), 3);
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM data"), "3");
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags_files WHERE tag=4"), "3");

    for (int row = 0; row < results.getNumRows(); ++row)
        EXPECT_EQ (results.getItem (row)->getTags(), juce::Array<int> (4));

    // Rows of an earlier search never mix into the list of added files.
    m.settle();
    EXPECT_EQ (results.getNumRows(), 3);
}

TEST (KestreloModel, WeakReferencesFromTheSearchWorkerAndTheMessageThreadShareOneMaster)
{
    testing_support::TempFolder folder;
    const auto file = libraryIn (folder);

    {
        // Fills the library and closes it again, so that the model built below has two items to
        // load in its very first search.
        Model m (file);
        m.wav ("a.wav");
        m.wav ("b.wav");
        ASSERT_EQ (m.model->addFiles ({ m.folder.get().getFullPathName() }, {}), 2);
    }

    // The first search's worker makes the items of both files, each with a weak reference to
    // the model. This thread makes one too, without any lock or wait that would order it
    // after the worker: the shared pointer behind them must exist before the worker starts
    // (ThreadSanitizer reports a race otherwise).
    auto model = std::make_unique<Kestrelo> (file);
    // Gives the worker time to run without handling messages, so the weak reference below is made
    // after the worker's in time but with no synchronisation between them.
    juce::Thread::sleep (300);
    const juce::WeakReference<Kestrelo> fromHere (model.get());
    EXPECT_EQ (fromHere.get(), model.get());

    ASSERT_TRUE (search_test::settle (*model));
    testing_support::pumpMessages (10);
    EXPECT_EQ (model->getResults().getNumRows(), 2);

    model.reset();
    // Destroying the model clears the shared pointer, so references held elsewhere read null
    // instead of dangling.
    EXPECT_EQ (fromHere.get(), nullptr);
    testing_support::pumpMessages (10);
}

TEST (KestreloModel, WithNothingSelectedTheRatingShowsNoFilesRating)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");
    ASSERT_EQ (m.model->addFiles ({ a.getFullPathName() }, {}), 1);
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET quality=0.8"));
    // The SQL above bypasses the model, so the item already loaded in the list gets the same value
    // by hand; no new search is needed.
    m.model->getResults().getItem (0)->setQuality (0.8);

    m.model->handleRowClick (0, {});
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.8) << "the clicked file's rating";

    // Ctrl-click: the row leaves the selection, and with it the rating shown.
    m.model->handleRowClick (0, juce::ModifierKeys (juce::ModifierKeys::commandModifier));
    ASSERT_TRUE (m.model->getResults().getSelectedRows().isEmpty());
    EXPECT_EQ (m.model->getRating().getValue(), 0.0);
    // Time for a wrongly scheduled write to happen; without it the check below could pass simply
    // by reading too early.
    testing_support::pumpMessages (20);
    EXPECT_EQ (value (m.dbFile(), "SELECT quality FROM data"), "0.8") << "showing no rating writes none";
}

TEST (KestreloModel, ReAddingADeletedFileKeepsItsIdRatingAndName)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");

    ASSERT_EQ (m.model->addFiles ({ a.getFullPathName() }, {}), 1);
    const auto id = juce::String (m.idOf (a));
    // Deleting is a flag on the row, not its removal. The name and rating are changed to values a
    // fresh insert would not produce, so a replaced row could not pass for the old one.
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET deleted=1, quality=0.7, name='kept' WHERE id=" + id));

    ASSERT_EQ (m.model->addFiles ({ a.getFullPathName() }, {}), 1);
    // Exactly one row is expected: the old one with its flag cleared, not a second row for the
    // same path.
    EXPECT_EQ (rows (m.dbFile(), "SELECT id,name,quality,deleted FROM data"), juce::StringArray (id + "|kept|0.7|0"));

    auto* item = m.model->getResults().getItem (0);
    ASSERT_NE (item, nullptr);
    EXPECT_DOUBLE_EQ (item->getQuality(), 0.7);
}

TEST (KestreloModel, SelectingFilesNeverChangesStoredRatings)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto low = m.wav ("low.wav"), high = m.wav ("high.wav");
    m.model->addFiles ({ low.getFullPathName(), high.getFullPathName() }, {});
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET quality=0.2 WHERE path LIKE '%low.wav';"
                                                   "UPDATE data SET quality=0.8 WHERE path LIKE '%high.wav';"));
    // The ratings were written behind the model's back, so a new search is needed to load them
    // into the items.
    m.model->getResults().startSearch();
    m.settle();

    m.model->handleRowClick (m.rowOf (low), {});
    m.settle();
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.2);

    // Adds the second file to the selection. The shown rating follows the file clicked last and
    // changes from 0.2 to 0.8; that change must not be mistaken for a user's edit and written to
    // both files.
    m.model->handleRowClick (m.rowOf (high), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    m.settle();
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.8);
    EXPECT_EQ (m.model->getSelectedIds().size(), 2);
    EXPECT_EQ (m.qualityOf (low), "0.2");
    EXPECT_EQ (m.qualityOf (high), "0.8");

    m.model->handleRowClick (m.rowOf (low), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    m.settle();
    EXPECT_EQ (m.qualityOf (low), "0.2");
    EXPECT_EQ (m.qualityOf (high), "0.8");

    // The user's edit is written to every selected file.
    m.model->getRating().setValue (0.5, nullptr);
    // The edit is held back as a pending rating; settling writes it, and only then can the stored
    // values be compared.
    m.settle();
    EXPECT_EQ (m.qualityOf (low), "0.5");
    EXPECT_EQ (m.qualityOf (high), "0.5");
    EXPECT_DOUBLE_EQ (m.model->getResults().getItem (m.rowOf (low))->getQuality(), 0.5);
}

TEST (KestreloModel, ListenOffChangesOnlyTheSelectionAndAltRatesWithoutPreview)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav"), b = m.wav ("b.wav");
    m.model->addFiles ({ a.getFullPathName(), b.getFullPathName() }, {});
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET quality=0.4 WHERE path LIKE '%a.wav';"));
    m.model->getResults().startSearch();
    m.settle();

    m.model->getListen().setValue (0, nullptr);
    m.model->handleRowClick (m.rowOf (a), {});
    m.settle();
    EXPECT_EQ (m.model->getSelectedIds(), juce::Array<int> (m.idOf (a)));
    // File a is stored with 0.4, so 0 here means that the click changed the selection without
    // loading the rating.
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.0);
    EXPECT_EQ (m.model->getPreviewItem(), nullptr);

    m.model->getListen().setValue (1, nullptr);
    // Alt loads the rating but starts no preview, even with automatic listening switched on.
    m.model->handleRowClick (m.rowOf (a), juce::ModifierKeys (juce::ModifierKeys::altModifier));
    m.settle();
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.4);
    EXPECT_EQ (m.model->getPreviewItem(), nullptr);

    // The contrast to the two clicks before: listening on and no modifier, so the item is
    // previewed.
    m.model->handleRowClick (m.rowOf (b), {});
    m.settle();
    ASSERT_NE (m.model->getPreviewItem(), nullptr);
    EXPECT_EQ (m.model->getPreviewItem()->getId(), m.idOf (b));
    EXPECT_EQ (m.qualityOf (a), "0.4");
    m.model->stopPreview();
}

TEST (KestreloModel, TheListsClicksPreviewAgainWhileArrivingRowsDoNot)
{
    struct Counter : Kestrelo::Listener
    {
        // Keeps the ids in order and with repeats, so the test can tell a second notification for
        // the same file from none.
        void itemSelected (TaggedItem& item, const juce::Array<int>&) override   { ids.add (item.getId()); }
        juce::Array<int> ids;
    };

    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav"), b = m.wav ("b.wav");
    m.model->addFiles ({ a.getFullPathName(), b.getFullPathName() }, {});
    m.model->getResults().startSearch();
    m.settle();

    Counter counter;
    counter.listenTo (m.model.get());
    auto& results = m.model->getResults();
    // Stands in for the list box as the source of the mouse events; it is never shown.
    juce::Component list;
    // Goes through the list's own click handler, with the modifiers carried by the event. The row
    // is looked up at each click, so earlier searches cannot leave it pointing at the wrong file.
    auto click = [&] (const juce::File& file, juce::ModifierKeys mods)
    {
        results.listBoxItemClicked (m.rowOf (file), parameter_testing::makeMouseEvent (list, mods));
        m.settle();
    };

    click (a, {});
    EXPECT_EQ (counter.ids, juce::Array<int> (m.idOf (a)));
    ASSERT_NE (m.model->getPreviewItem(), nullptr);

    // The second click on the only selected row is the user's: it previews again.
    click (a, {});
    EXPECT_EQ (counter.ids, juce::Array<int> (m.idOf (a), m.idOf (a)));
    EXPECT_EQ (m.model->getSelectedIds(), juce::Array<int> (m.idOf (a)));

    // The click's own modifiers count: with Alt the rating shows and nothing previews.
    m.model->stopPreview();
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET quality=0.6 WHERE id=" + juce::String (m.idOf (b))));
    // Loads the rating of 0.6 written by SQL into the rows before b is clicked.
    results.refreshSearch();
    m.settle();
    const int handled = counter.ids.size();

    // Rows arriving (a refresh of the same files) do not preview again.
    EXPECT_EQ (counter.ids.size(), handled);

    click (b, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    // Listeners are told of an Alt-click as well, while the preview item stays the one of file a
    // from before.
    EXPECT_EQ (counter.ids.getLast(), m.idOf (b));
    EXPECT_EQ (m.model->getPreviewItem()->getId(), m.idOf (a));

    // The list box's own selection (keys): a row selects it, a negative row clears it.
    results.selectedRowsChanged (m.rowOf (a));
    m.settle();
    EXPECT_EQ (m.model->getSelectedIds(), juce::Array<int> (m.idOf (a)));
    EXPECT_EQ (counter.ids.getLast(), m.idOf (a));
    EXPECT_EQ (m.model->getPreviewItem()->getId(), m.idOf (a));

    const int before = counter.ids.size();
    // Clearing the selection through the list box empties both the list's rows and the model's
    // ids, and listeners get no call since no item was selected.
    results.selectedRowsChanged (-1);
    m.settle();
    EXPECT_TRUE (results.getSelectedRows().isEmpty());
    EXPECT_TRUE (m.model->getSelectedIds().isEmpty());
    EXPECT_EQ (counter.ids.size(), before);

    m.model->stopPreview();
}

TEST (KestreloModel, AssignUnassignAndOrphans)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav"), b = m.wav ("b.wav");
    m.model->addFiles ({ a.getFullPathName(), b.getFullPathName() }, {});
    const juce::Array<int> ids { m.idOf (a), m.idOf (b) };

    EXPECT_TRUE (m.model->assignTag (ids, 2));
    // File a already has the tag. Assigning it again succeeds and adds no second row, so the count
    // below stays at 2.
    EXPECT_TRUE (m.model->assignTag ({ m.idOf (a) }, 2));
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags_files WHERE tag=2"), "2");
    EXPECT_TRUE (m.model->unassignTag ({ m.idOf (b) }, 2));
    EXPECT_EQ (value (m.dbFile(), "SELECT file FROM tags_files WHERE tag=2"), juce::String (m.idOf (a)));

    // No file has the id 999, so this assignment is an orphan. It goes in by SQL because it
    // belongs to no file the model could be asked to tag.
    ASSERT_TRUE (database_test::exec (m.dbFile(), "INSERT INTO tags_files VALUES (999,2);"));
    m.model->cleanupOrphans();
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags_files WHERE file=999"), "0");
}

TEST (KestreloModel, AFailedWriteIsReportedAndTheShownRatingStaysTheStoredOne)
{
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");
    m.model->addFiles ({ a.getFullPathName() }, {});
    // The order of the statements matters: 0.3 is stored first, and from then on the trigger
    // aborts each UPDATE on `data`, which imitates a disk that is full.
    ASSERT_TRUE (database_test::exec (m.dbFile(), "UPDATE data SET quality=0.3;"
                                                   "CREATE TRIGGER full BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT,'full'); END;"));
    m.model->getResults().startSearch();
    m.settle();
    m.model->handleRowClick (0, {});
    m.settle();

    m.model->getRating().setValue (0.9, nullptr);
    m.settle();

    // One edit gives one error; the failed write is not repeated while settling.
    EXPECT_EQ (m.model->getNumWriteErrors(), 1);
    EXPECT_TRUE (dialogs.asked.contains ("write failed"));
    EXPECT_EQ (m.qualityOf (a), "0.3");
    // The rating control and the list item both go back from 0.9 to the stored 0.3, so the user
    // does not see a rating that was lost.
    EXPECT_DOUBLE_EQ (m.model->getRating().getValue(), 0.3);
    EXPECT_DOUBLE_EQ (m.model->getResults().getItem (0)->getQuality(), 0.3);
}

TEST (KestreloModel, AMissingFileIsRelocatedIntoItsRow)
{
    // The list of missing files is a singleton shared by the whole process. Deleting it lets this
    // test start from an empty one, whatever ran before.
    delete PelsoFileList::getInstanceWithoutCreating();
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto found = m.wav ("found/it.wav");
    auto lost = folder / "lost/it.wav";
    // Inserted by SQL because the file does not exist on disk. The fixed id 5 makes the row easy
    // to find after its path has changed.
    ASSERT_TRUE (database_test::exec (m.dbFile(),
        "INSERT INTO data (id,name,path,type,quality) VALUES (5,'it.wav','" + lost.getFullPathName() + "','WAV file',0.5);"));
    m.model->getResults().startSearch();
    m.settle();

    auto* item = m.model->getResults().getItem (0);
    ASSERT_NE (item, nullptr);
    EXPECT_FALSE (item->fileExists());

    auto* list = PelsoFileList::getInstanceWithoutCreating();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumRows(), 1);
    auto* entry = list->get (0);
    EXPECT_EQ (entry->getPath(), lost.getFullPathName());

    // The result list may be replaced meanwhile: the relocation still reaches the row.
    m.model->getResults().startSearch();
    m.settle();

    // The steps of a relocation: the entry is asked whether the file suits it, takes it, and
    // writes the new path on applyToTarget().
    ASSERT_TRUE (entry->canReceiveFile (found));
    entry->receiveFile (found);
    EXPECT_TRUE (entry->applyToTarget());
    EXPECT_EQ (value (m.dbFile(), "SELECT path FROM data WHERE id=5"), found.getFullPathName());

    // Fetched again because the search above may have replaced the earlier item. It shows the new
    // file without another search.
    auto* shown = m.model->getResults().getItem (0);
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getFile(), found);
    EXPECT_TRUE (shown->fileExists());
    list->clear();
    delete PelsoFileList::getInstanceWithoutCreating();
}

TEST (KestreloModel, AddingStopsTheRunningSearchFirst)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");

    // Adds 20000 rows, "/lib/f1.wav" to "/lib/f20000.wav", to give each search a lot to deliver.
    // The files do not exist on disk, and none of them may appear in the list of added files.
    juce::String insert ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                         "INSERT INTO data (name,path,type) SELECT 'f'||i||'.wav', '/lib/f'||i||'.wav', 'WAV file' FROM n;");
    ASSERT_TRUE (database_test::exec (m.dbFile(), insert));

    for (int round = 0; round < 3; ++round)
    {
        m.model->getResults().startSearch();
        // There is no settle() between starting the search and adding, so the two meet while the
        // search may still be delivering rows. The file has had its row since the first round and
        // still counts as added in each one.
        ASSERT_EQ (m.model->addFiles ({ a.getFullPathName() }, {}), 1);
        m.settle();
        EXPECT_EQ (m.model->getResults().getNumRows(), 1);
        EXPECT_EQ (m.model->getResults().getItem (0)->getId(), m.idOf (a));
    }
}

TEST (KestreloModel, AddingTagsByNameAndThroughThePrompt)
{
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    Model m (libraryIn (folder));
    // Starts from an empty table so that the rows and counts below come from this test alone.
    ASSERT_TRUE (database_test::exec (m.dbFile(), "DELETE FROM tags;"));

    // Two names in one text, both placed at column 1 and sort value 7. By id "b" comes before
    // "it's", so the names are stored last first. The apostrophe also checks that a name reaches
    // SQL intact.
    EXPECT_TRUE (m.model->addTag ("it's;b", 1, 7));
    EXPECT_EQ (rows (m.dbFile(), "SELECT name,col,sort FROM tags ORDER BY id"), juce::StringArray ("b|1|7", "it's|1|7"));

    dialogs.textAnswers.push_back (";");
    // An empty name opens the prompt instead, so nothing has been added by the time the call
    // returns and the result is false. The answer ";" then splits into two empty names, and each
    // becomes an "unnamed" tag.
    EXPECT_FALSE (m.model->addTag ({}, 0, 2));
    testing_support::pumpMessages (10);
    EXPECT_EQ (dialogs.asked.joinIntoString ("|"), "add tag");
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags WHERE name='unnamed' AND col=0 AND sort=2"), "2");
    EXPECT_EQ (m.model->getTagCollection().size(), 4);

    m.model->addTag ({}, 0, 3);                 // cancelled: nothing added
    testing_support::pumpMessages (10);
    EXPECT_EQ (value (m.dbFile(), "SELECT count(*) FROM tags"), "4");
}

TEST (KestreloModel, ImportingADroppedFileRefreshesTheSearch)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");

    EXPECT_TRUE (m.model->importFile ("a.wav", "WAV file", a.getFullPathName(), { 6 }));
    m.settle();
    EXPECT_EQ (m.rowOf (a), 0);
    // An imported file starts with the quality -1, which marks it as unrated, and gets the tag it
    // was dropped with.
    EXPECT_EQ (rows (m.dbFile(), "SELECT quality,tag FROM data JOIN tags_files ON file=id"), juce::StringArray ("-1|6"));
}

TEST (KestreloModel, TheCreateDBControlMakesANewLibrary)
{
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    Model m (libraryIn (folder));

    // The components are kept until the end of the test, past the switch of library that the
    // button causes, and are deleted by the caller.
    auto properties = m.model->getPropertyComponents();
    auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (properties[2]);
    ASSERT_NE (button, nullptr);

    // The chosen name has no extension; the library is expected as "fresh.db".
    dialogs.fileAnswers.push_back ({ folder / "fresh" });
    button->buttonClicked();
    m.settle();

    EXPECT_EQ (dialogs.asked, juce::StringArray ("choose file name"));
    EXPECT_EQ (m.dbFile(), folder / "fresh.db");
    EXPECT_TRUE (Kestrelo::isExistingLibrary (folder / "fresh.db"));

    for (auto* p : properties)
        delete p;
}

TEST (KestreloModel, FailedLibraryEditsAreReportedAndTheListShowsWhatIsStored)
{
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    Model m (libraryIn (folder));
    auto a = m.wav ("a.wav");
    auto b = m.wav ("b.wav");
    ASSERT_EQ (m.model->addFiles ({ a.getFullPathName() }, {}), 1);
    // Two different tags: `tag` is assigned before writes start to fail and `other` is not. The
    // unassign case therefore has a real row to remove and the assign case a real row to add.
    const int tag = value (m.dbFile(), "SELECT min(id) FROM tags").getIntValue();
    const int other = value (m.dbFile(), "SELECT max(id) FROM tags").getIntValue();
    ASSERT_TRUE (m.model->assignTag ({ m.idOf (a) }, tag));

    // Every write of files and assignments fails from now on, as on a full disk.
    ASSERT_TRUE (database_test::exec (m.dbFile(),
        "CREATE TRIGGER f1 BEFORE INSERT ON data BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f2 BEFORE UPDATE ON data BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f3 BEFORE INSERT ON tags_files BEGIN SELECT RAISE(ABORT,'full'); END;"
        "CREATE TRIGGER f4 BEFORE DELETE ON tags_files BEGIN SELECT RAISE(ABORT,'full'); END;"));
    m.model->getResults().startSearch();
    m.settle();
    // Taken after the triggers are in place, these two lists are what the database must still hold
    // after each failed edit.
    const auto storedFiles = rows (m.dbFile(), "SELECT id,name,path,deleted FROM data ORDER BY id");
    const auto storedTags = rows (m.dbFile(), "SELECT file,tag FROM tags_files ORDER BY file,tag");

    // Each edit is wrapped to return whether it succeeded, since addFiles() reports a count and
    // the others a bool.
    struct Case { const char* what; std::function<bool()> edit; };
    const Case cases[] =
    {
        { "adding a file",       [&] { return m.model->addFiles ({ b.getFullPathName() }, {}) > 0; } },
        { "importing a file",    [&] { return m.model->importFile ("b.wav", "WAV file", b.getFullPathName(), {}); } },
        { "assigning a tag",     [&] { return m.model->assignTag ({ m.idOf (a) }, other); } },
        { "unassigning a tag",   [&] { return m.model->unassignTag ({ m.idOf (a) }, tag); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto errorsBefore = m.model->getNumWriteErrors();
        EXPECT_FALSE (c.edit());
        m.settle();
        // Measured against the count before the edit, because errors add up across the cases: each
        // failed edit must report once, not once for each statement.
        EXPECT_EQ (m.model->getNumWriteErrors(), errorsBefore + 1);
        EXPECT_EQ (dialogs.asked.joinIntoString ("|").contains ("write failed"), true);
        EXPECT_EQ (rows (m.dbFile(), "SELECT id,name,path,deleted FROM data ORDER BY id"), storedFiles);
        EXPECT_EQ (rows (m.dbFile(), "SELECT file,tag FROM tags_files ORDER BY file,tag"), storedTags);

        // The list shows the stored library again: the one file, nothing that failed to arrive.
        ASSERT_EQ (m.model->getResults().getNumRows(), 1);
        EXPECT_EQ (m.model->getResults().getItem (0)->getId(), m.idOf (a));
        EXPECT_EQ (m.rowOf (b), -1);
    }
}

//==============================================================================
namespace
{
    /** Puts a text table in place while it lives and gives back the one before. */
    struct TextTableInPlace
    {
        // The old table is already saved at this point, because the member's initialiser runs
        // before the constructor body.
        explicit TextTableInPlace (const juce::var& table)   { Translate::getInstance()->setTable (table); }
        ~TextTableInPlace()                                  { Translate::getInstance()->setTable (before); }

        juce::var before { Translate::getInstance()->getTable() };
    };
}

TEST (KestreloModel, ParametersTakeTheirDescriptionsFromTheTextTable)
{
    // Several keys differ from the parameter names: "listen" is described by "autoListen",
    // "unrated" by "zero" and the grid's "quality" by "qualityFilter". The last one keeps the
    // filter apart from the rating, which has the same name.
    const TextTableInPlace texts (juce::JSON::parse (R"({ "Kestrelo": {
        "quality": "rate", "autoListen": "listen text", "random": "shuffle",
        "qualityFilter": "at least", "zero": "unrated too", "cols": "columns", "rows": "cells" } })"));

    // Built once the table is in place and destroyed before the old one returns, so the parameters
    // see the test's texts for their whole life.
    Model m;
    auto& grid = m.model->getTagGrit();

    struct Case { Parameter& parameter; const char* name; const char* description; };
    const Case cases[] = {
        { m.model->getRating(),  "quality", "rate" },
        { m.model->getListen(),  "listen",  "listen text" },
        { m.model->getRandom(),  "random",  "shuffle" },
        { grid.getQuality(),     "quality", "at least" },
        { grid.getUnrated(),     "unrated", "unrated too" },
        { grid.getCols(),     "cols",    "columns" },
        { grid.getRows(),        "rows",    "cells" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.parameter.getName(), c.name);
        EXPECT_EQ (c.parameter.getDescription(), c.description) << c.name;
    }
}

TEST (KestreloModel, MissingDescriptionsStayVisible)
{
    const TextTableInPlace texts (juce::JSON::parse (R"({ "Kestrelo": { "cols": "columns" } })"));
    Model m;

    EXPECT_EQ (m.model->getTagGrit().getCols().getDescription(), "columns");
    // A missing entry shows its section and key between exclamation marks, so a gap can be seen in
    // the interface and traced to the table.
    EXPECT_EQ (m.model->getTagGrit().getUnrated().getDescription(), "!! Kestrelo.zero !!");
    EXPECT_EQ (m.model->getListen().getDescription(), "!! Kestrelo.autoListen !!");
}

TEST (KestreloModel, TheShippedTextsDescribeEveryParameter)
{
    // The table set here is replaced by loadTable() below. The object is needed for its
    // destructor, which gives the previous table back to later tests.
    const TextTableInPlace texts ({});
    const auto file = juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo").getChildFile (Translate::getTableFileName());
    ASSERT_TRUE (Translate::getInstance()->loadTable (file)) << file.getFullPathName();

    Model m;
    auto& grid = m.model->getTagGrit();
    Parameter* parameters[] = { &m.model->getRating(), &m.model->getListen(), &m.model->getRandom(),
                                &grid.getQuality(), &grid.getUnrated(), &grid.getCols(), &grid.getRows() };

    for (auto* p : parameters)
    {
        // Two ways a text can be missing: an entry that is present but empty, and an absent entry,
        // which would show the "!!" marker.
        EXPECT_TRUE (p->getDescription().isNotEmpty()) << p->getName();
        EXPECT_FALSE (p->getDescription().startsWith ("!!")) << p->getName();
    }
}

TEST (KestreloModel, AskingForAPanelNeverListsAMissingFileAndAMissAfterTheDialogListsItAgain)
{
    delete PelsoFileList::getInstanceWithoutCreating();
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    ASSERT_TRUE (database_test::exec (m.dbFile(),
        "INSERT INTO data (id,name,path,type) VALUES (5,'it.wav','" + (folder / "lost/it.wav").getFullPathName() + "','WAV file');"));
    m.model->getResults().startSearch();
    m.settle();

    auto* item = m.model->getResults().getItem (0);
    ASSERT_NE (item, nullptr);
    // Looks the singleton up on each call, since it may be created or deleted in between; having
    // no list counts as nothing listed.
    auto numListed = []
    {
        auto* list = PelsoFileList::getInstanceWithoutCreating();
        return list != nullptr ? list->getNumRows() : 0;
    };

    // The editor asks a copy of the clicked item for its panel, again on every change.
    for (int i = 0; i < 3; ++i)
    {
        // Uses a copy, as the editor does, so the check covers what a copied item does when it is
        // created, asked and destroyed.
        TaggedItem copy (*item);
        std::unique_ptr<juce::Component> panel (copy.createComponent());
        EXPECT_EQ (panel, nullptr);
    }

    EXPECT_EQ (numListed(), 0) << "a question about the panel listed the file";

    // A preview lists it, once while it is listed.
    item->sendToHandler();
    // The second preview finds the file already listed and adds no duplicate, so the count stays
    // at 1.
    item->sendToHandler();
    EXPECT_EQ (numListed(), 1);

    // The dialog closed ("ok" or "cancel" empty the list): panels still list nothing, the next
    // preview of the same file lists it again.
    PelsoFileList::getInstanceWithoutCreating()->clear();
    {
        TaggedItem copy (*item);
        std::unique_ptr<juce::Component> panel (copy.createComponent());
    }
    EXPECT_EQ (numListed(), 0);
    item->sendToHandler();
    EXPECT_EQ (numListed(), 1);

    // A click lists it too, with automatic listening off.
    PelsoFileList::getInstanceWithoutCreating()->clear();
    // With listening off a click previews nothing, so this shows that listing a missing file does
    // not depend on the preview.
    m.model->getListen().setValue (0.0, nullptr);
    m.model->handleRowClick (0, {});
    EXPECT_EQ (numListed(), 1);

    PelsoFileList::getInstanceWithoutCreating()->clear();
    delete PelsoFileList::getInstanceWithoutCreating();
}

TEST (KestreloModel, ARelocationLandsOnlyInTheLibraryItsRowCameFrom)
{
    delete PelsoFileList::getInstanceWithoutCreating();
    testing_support::TempFolder folder;
    const auto first = libraryIn (folder, "first.db"), second = libraryIn (folder, "second.db");
    Model m (second);
    const auto secondPath = (folder / "second/it.wav").getFullPathName();
    // Both libraries get a row with id 1, so an entry that remembered the id alone could not tell
    // them apart.
    ASSERT_TRUE (database_test::exec (second, "INSERT INTO data (id,name,path,type) VALUES (1,'it.wav','" + secondPath + "','WAV file');"));

    ASSERT_TRUE (m.model->openDatabase (first));
    m.settle();
    const auto lost = (folder / "lost/it.wav").getFullPathName();
    ASSERT_TRUE (database_test::exec (first, "INSERT INTO data (id,name,path,type) VALUES (1,'it.wav','" + lost + "','WAV file');"));
    m.model->getResults().startSearch();
    m.settle();

    ASSERT_NE (m.model->getResults().getItem (0), nullptr);
    m.model->getResults().getItem (0)->sendToHandler();
    auto* list = PelsoFileList::getInstanceWithoutCreating();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumRows(), 1);
    auto* entry = list->get (0);
    const auto found = m.wav ("found/it.wav");
    // The entry takes the file now but writes nothing until applyToTarget(), which leaves room for
    // the switch of library in between.
    entry->receiveFile (found);

    // The library is switched while the dialog shows the entry; row 1 of the second library
    // goes missing too: it is an entry of its own.
    ASSERT_TRUE (m.model->openDatabase (second));
    m.settle();
    ASSERT_NE (m.model->getResults().getItem (0), nullptr);
    m.model->getResults().getItem (0)->sendToHandler();
    ASSERT_EQ (list->getNumRows(), 2) << "the second library's row 1 is not the first library's";

    // The second library is open at this point, yet the entry writes to the first, the one its row
    // came from.
    EXPECT_TRUE (entry->applyToTarget());
    EXPECT_EQ (value (first, "SELECT path FROM data WHERE id=1"), found.getFullPathName()) << "the first library's row moves";
    EXPECT_EQ (value (second, "SELECT path FROM data WHERE id=1"), secondPath) << "the open library's row 1 is left alone";

    // A library that is gone takes nothing, and nothing else does either.
    list->clear();
    ASSERT_TRUE (m.model->openDatabase (first));
    m.settle();
    // The relocation above gave this row an existing file; putting the lost path back makes it
    // missing again, so it can be listed a second time.
    ASSERT_TRUE (database_test::exec (first, "UPDATE data SET path='" + lost + "' WHERE id=1"));
    m.model->getResults().startSearch();
    m.settle();
    m.model->getResults().getItem (0)->sendToHandler();
    ASSERT_EQ (list->getNumRows(), 1);
    entry = list->get (0);
    entry->receiveFile (found);
    // Switching away first means that the model no longer works on the file that is deleted next.
    ASSERT_TRUE (m.model->openDatabase (second));
    m.settle();
    ASSERT_TRUE (first.deleteFile());
    // The result is not looked at; what counts is what the call leaves behind. Opening a missing
    // SQLite file for writing can create it, and that must not happen here.
    entry->applyToTarget();
    EXPECT_FALSE (first.existsAsFile()) << "no library is made for a relocation";
    EXPECT_EQ (value (second, "SELECT path FROM data WHERE id=1"), secondPath);

    list->clear();
    delete PelsoFileList::getInstanceWithoutCreating();
}

TEST (KestreloModel, ARestoredSettingOutsideItsRangeTakesTheNearestLimit)
{
    testing_support::TempFolder folder;
    Model m (libraryIn (folder));
    // Values far outside any sensible range, three above and one below. The state names no
    // database, so the open library stays as it is.
    auto state = juce::parseXML ("<state><parameter name='rows' value='1e9'/><parameter name='cols' value='-5'/>"
                                 "<parameter name='tun' value='1e30'/><parameter name='vol' value='1e308'/></state>");
    ASSERT_NE (state, nullptr);
    m.model->readXml (*state, 0, nullptr);
    m.settle();

    auto& player = m.model->getPlayer();
    auto& grid = m.model->getTagGrit();
    // The limits are read from the parameters themselves, so the test keeps working if a range is
    // changed. Only `cols` was given too small a value and takes its minimum; the others take
    // their maximum.
    const std::pair<Parameter*, double> expected[] = {
        { &player.getVolume(), player.getVolume().getMaximum() }, { &player.getTuning(), player.getTuning().getMaximum() },
        { &grid.getRows(), grid.getRows().getMaximum() },         { &grid.getCols(), grid.getCols().getMinimum() },
    };

    for (auto& [parameter, limit] : expected)
        EXPECT_EQ (parameter->getValue(), limit) << parameter->getName();

    // ... and is saved again within it.
    juce::XmlElement saved ("state");
    m.model->writeXml (saved, 0);

    // Saved parameters that are not in the table, such as "listen" and "random", match nothing and
    // are passed over.
    for (auto* child : saved.getChildIterator())
        for (auto& [parameter, limit] : expected)
            if (child->getStringAttribute ("name") == parameter->getName())
                EXPECT_EQ (child->getDoubleAttribute ("value"), limit) << parameter->getName();
}
