/*
 * Runs the create button and the file row of a settings page against a real model on a temporary
 * library. Fixture puts both controls on a Page, whose history collects the steps they make, and
 * scripted answers take the place of the dialogs. A test clicks the button or picks a file, lets
 * the model settle, and then compares the file the database uses with the one the row displays.
 * Those two must agree after a switch, an undo, a redo, a cancel and a refusal.
 */
#include "TestSupport.h"
#include "DBResetButton.h"
#include "FilePropertyComp.h"
#include "TarrowLook.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "UnodableFileChange.h"

namespace
{
    /** The settings page's stand-in: a history source holding the rows. */
    struct Page : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override                 { return withHistory ? &history : nullptr; }

        MorvHistory history;
        bool withHistory = true;
    };

    /** A model on a library of its own, its rows on a page. */
    struct Fixture
    {
        // The first load is allowed to finish before the controls exist, so each test starts from
        // an idle model on first.db. The controls get no history through their constructors; being
        // children of the page is what links them to it.
        Fixture()
        {
            model = std::make_unique<Kestrelo> (folder / "first.db");
            model->registerFileTypes();
            settle();

            resetButton = std::make_unique<DBResetButton> (model.get());
            fileRow = std::make_unique<FilePropertyComp> ("db", model->getDatabase(), "*.*", juce::String(), "choose file");
            page.setSize (300, 100);
            page.addAndMakeVisible (*resetButton);
            page.addAndMakeVisible (*fileRow);
            resetButton->setBounds (0, 0, 300, 25);
            fileRow->setBounds (0, 25, 300, 25);
        }

        // The controls were built on raw pointers from the model, so they go before it. The final
        // pump delivers messages still queued by the teardown while the page, the dialogs and the
        // folder are alive, since members are destroyed only after this body.
        ~Fixture()
        {
            fileRow.reset();
            resetButton.reset();
            model.reset();
            testing_support::pumpMessages (10);
        }

        // Waits for the results thread to stop, then pumps once more so that messages it posted at
        // its end are handled too. A timeout is recorded as a failure, but the test goes on.
        void settle()
        {
            auto& results = model->getResults();
            EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! results.isThreadRunning(); }, 10000));
            testing_support::pumpMessages (20);
        }

        juce::File inUse()                                 { return model->getDatabase()->getFile(); }
        juce::File shown()                                 { return fileRow->getChooser().getCurrentFile(); }

        /** Picks a file in the row's browser, as the chooser reports it. */
        void pick (const juce::File& file)
        {
            // The notification is asynchronous, so the row reacts only once messages are pumped.
            // Calling settle() straight away could find the thread idle because the change had not
            // begun.
            fileRow->getChooser().setCurrentFile (file, false, juce::sendNotificationAsync);
            testing_support::pumpMessages (30);
            settle();
        }

        // Declared first and therefore destroyed last, after everything that may hold a file open
        // in it.
        testing_support::TempFolder folder;
        testing_support::ScriptedDialogs dialogs;
        std::unique_ptr<Kestrelo> model;
        Page page;
        std::unique_ptr<DBResetButton> resetButton;
        std::unique_ptr<FilePropertyComp> fileRow;
    };
}

TEST (DatabaseControls, ChosenNamesGetTheDatabaseExtension)
{
    const juce::File folder ("/tmp/libraries");
    // Only what follows the last dot is replaced: my.lib.txt keeps "my.lib" and becomes my.lib.db,
    // and the trailing dot of "lib." is not doubled.
    const struct { const char* chosen; const char* expected; } table[] =
    {
        { "lib", "lib.db" }, { "lib.db", "lib.db" }, { "lib.sqlite", "lib.db" },
        { "my.lib.txt", "my.lib.db" }, { "lib.", "lib.db" }
    };

    for (auto row : table)
        EXPECT_EQ (DBResetButton::databaseFileFor (folder.getChildFile (row.chosen)).getFileName(), juce::String (row.expected)) << row.chosen;
}

TEST (DatabaseControls, CreateDBSwitchesTheRealDatabaseAndUndoAndRedoSwitchBack)
{
    Fixture fx;
    const auto first = fx.inUse();
    ASSERT_EQ (first, fx.folder / "first.db");
    EXPECT_EQ (fx.resetButton->getButtonText(), "create DB");
    EXPECT_EQ (fx.resetButton->getComponentID(), "ResetDB");
    EXPECT_EQ (fx.shown(), first);

    // The answer has no extension, so the switch to second.db below also shows that the button
    // completes the chosen name.
    fx.dialogs.fileAnswers.push_back ({ fx.folder / "second" });
    fx.resetButton->buttonClicked();
    fx.settle();

    EXPECT_EQ (fx.dialogs.asked, juce::StringArray ({ "choose file name" }));
    const auto second = fx.folder / "second.db";
    EXPECT_EQ (fx.inUse(), second);
    EXPECT_TRUE (second.existsAsFile()) << "a new library was created";
    EXPECT_EQ (fx.page.history.getUndoDescription(), "change db");
    EXPECT_EQ (fx.shown(), second) << "the row follows the switch";

    ASSERT_TRUE (fx.page.history.undo());
    fx.settle();
    EXPECT_EQ (fx.inUse(), first);
    EXPECT_EQ (fx.shown(), first) << "after undo the row shows the file in use";

    ASSERT_TRUE (fx.page.history.redo());
    fx.settle();
    EXPECT_EQ (fx.inUse(), second);
    EXPECT_EQ (fx.shown(), second);

    // Cancelled: nothing changes.
    fx.resetButton->buttonClicked();
    // No second answer was queued for this click, which is what makes it a cancelled dialog.
    fx.settle();
    EXPECT_EQ (fx.inUse(), second);
    EXPECT_TRUE (fx.dialogs.messages.isEmpty());
}

TEST (DatabaseControls, APickInTheDbRowIsTheUndoableChangeFile)
{
    Fixture fx;
    const auto first = fx.inUse();
    // Not created here: a path with no file behind it is a valid pick, unlike an existing file
    // with other content.
    const auto other = fx.folder / "other.db";

    fx.pick (other);
    EXPECT_EQ (fx.inUse(), other);
    EXPECT_EQ (fx.page.history.getUndoDescription(), "change file");
    EXPECT_EQ (fx.shown(), other);

    fx.page.history.undo();
    fx.settle();
    EXPECT_EQ (fx.inUse(), first);
    EXPECT_EQ (fx.shown(), first);

    // Without a history the file is handed over directly.
    fx.page.withHistory = false;
    // The undo above put the first file back, so finding the other one in use afterwards can't be
    // left over from the earlier pick.
    fx.pick (other);
    EXPECT_EQ (fx.inUse(), other);
}

TEST (DatabaseControls, TheDbRowShowsTheFilesNameWithTheWholePathAsItsHelp)
{
    Fixture fx;
    const auto other = fx.folder / "other.db";
    auto& chooser = fx.fileRow->getChooser();
    juce::ComboBox* box = nullptr;

    // The chooser offers no accessor for its box, so it is looked up among the direct children.
    for (auto* child : chooser.getChildren())
        if (auto* b = dynamic_cast<juce::ComboBox*> (child))
            box = b;

    ASSERT_NE (box, nullptr);
    EXPECT_TRUE ((bool) box->getProperties()[TarrowLook::showsFileNameProperty]);
    fx.fileRow->setSize (400, 25);

    // Painted through the program's look, as the frame editor makes it the default.
    juce::LookAndFeel::setDefaultLookAndFeel (TarrowLook::getInstance());
    // Resets the default look on every way out of the test, so later tests don't inherit this one.
    struct LeaveLook { ~LeaveLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); } } leaveLook;

    // The box draws the name alone, as a box holding only the name does.
    auto drawn = [&]
    {
        // Starts out transparent, so two drawings differ only where the box itself paints
        // differently.
        juce::Image image (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
        juce::Graphics g (image);
        box->paintEntireComponent (g, false);
        return image;
    };

    // The first round checks the file set at construction, the second one a file picked later.
    for (auto file : { fx.inUse(), other })
    {
        if (file == other)
            fx.pick (other);

        SCOPED_TRACE (file.getFileName());
        EXPECT_EQ (box->getTooltip(), file.getFullPathName());
        EXPECT_EQ (chooser.getCurrentFile(), file) << "the row still holds the whole path";

        const auto shown = drawn();
        // Silent, so that swapping the text is not taken for a pick.
        box->setText (file.getFileName(), juce::dontSendNotification);
        const auto nameAlone = drawn();
        // The chooser reads its current file from this text, so the whole path has to be back
        // before the next round.
        box->setText (file.getFullPathName(), juce::dontSendNotification);
        int differing = 0;

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                differing += shown.getPixelAt (x, y) != nameAlone.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}

TEST (DatabaseControls, ARefusedFileIsNoStepTheRowShowsTheFileInUseAndTheUserIsTold)
{
    Fixture fx;
    const auto first = fx.inUse();

    // Not a database: refused by the row before anything happens.
    const auto text = fx.folder / "notes.txt";
    text.replaceWithText ("these are notes, not a library");
    fx.pick (text);
    EXPECT_EQ (fx.inUse(), first);
    EXPECT_EQ (fx.shown(), first) << "the refused file is not shown";
    EXPECT_FALSE (fx.page.history.canUndo());
    EXPECT_EQ (fx.dialogs.messages.size(), 1);

    // "create DB" onto a file of another kind: the switch fails, so no step is recorded.
    const auto taken = fx.folder / "taken.db";
    // The name already ends in .db and stays as it is, so it is the content that makes the switch
    // fail.
    taken.replaceWithText ("not an sqlite file at all");
    fx.dialogs.fileAnswers.push_back ({ taken });
    fx.resetButton->buttonClicked();
    fx.settle();
    EXPECT_EQ (fx.inUse(), first);
    EXPECT_FALSE (fx.page.history.canUndo()) << "a failed switch is no undo step";
    // The count runs through the whole test: one message for the refused pick, one for the failed
    // switch.
    EXPECT_EQ (fx.dialogs.messages.size(), 2);
    EXPECT_TRUE (fx.dialogs.messages[1].contains (first.getFullPathName()));
    EXPECT_EQ (fx.shown(), first);
}

TEST (DatabaseControls, AnUndoToAFileThatIsNoLongerUsableFailsAndKeepsTheDatabase)
{
    Fixture fx;
    const auto first = fx.inUse();
    const auto second = fx.folder / "second.db";

    fx.dialogs.fileAnswers.push_back ({ second });
    fx.resetButton->buttonClicked();
    fx.settle();
    ASSERT_EQ (fx.inUse(), second);

    // The earlier library was replaced by something else meanwhile.
    // The failed step leaves the database alone, and the history (which cannot step past it)
    // is emptied.
    ASSERT_TRUE (first.replaceWithText ("damaged"));
    fx.page.history.undo();
    fx.settle();
    EXPECT_FALSE (fx.page.history.canUndo());
    EXPECT_FALSE (fx.page.history.canRedo());
    EXPECT_EQ (fx.inUse(), second);
    EXPECT_EQ (fx.shown(), second);
    EXPECT_EQ (fx.dialogs.messages.size(), 1);

    // A receiver that is gone: the step fails and changes nothing.
    FileReciever* gone = nullptr;
    {
        auto receiver = std::make_unique<FileReciever>();
        gone = receiver.get();
        // The change is handed a plain pointer, yet must notice the deletion itself: both calls
        // report failure instead of reaching the dead receiver.
        UnodableFileChange change (gone, second);
        receiver.reset();
        EXPECT_FALSE (change.perform());
        EXPECT_FALSE (change.undo());
    }
}
