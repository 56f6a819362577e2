/*
 * Tests the undo bar over a history of small steps: what its buttons show, how they are laid out,
 * and what clicks and commands do to the history. A test performs an action, lets settle() deliver
 * the history's change messages, and then reads the buttons, which follow those messages. Clicks
 * come either from calling buttonClicked() directly or from commands, whose clicks are posted. The
 * last test times audio blocks on a second thread while a slow undo runs.
 */
#include "FrameEditorTestSupport.h"
#include "MiniHistoryGUI.h"
#include "MorvHistory.h"

using namespace frame_editor_test;

namespace
{
    /** An action that counts up and down one value. */
    struct Step : juce::UndoableAction
    {
        // The step keeps a reference, so the counted value must be alive whenever the history
        // performs or undoes it. One perform and one undo bring the value back to 0.
        explicit Step (int& v) : value (v) {}
        bool perform() override                            { ++value; return true; }
        bool undo() override                               { --value; return true; }
        int& value;
    };

    /** The history's change messages delivered, then the posted clicks. */
    void settle (MorvHistory& history)
    {
        history.dispatchPendingMessages();
        testing_support::pumpMessages (20);
        // A click delivered by the pumping may change the history again, and that change has its
        // own message to deliver.
        history.dispatchPendingMessages();
    }
}

TEST (UndoBar, ButtonsFollowTheHistoryWithTheirTooltips)
{
    MorvHistory history;
    MiniHistoryGUI bar (&history);
    auto& undo = bar.getUndoButton();
    auto& redo = bar.getRedoButton();

    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "undo: ");
    EXPECT_EQ (redo.getTooltip(), "redo: ");
    EXPECT_EQ (undo.getComponentID(), "UndoButton");
    EXPECT_EQ (redo.getComponentID(), "RedoButton");
    EXPECT_EQ (undo.getIconName(), "leftComic");
    EXPECT_EQ (redo.getIconName(), "rightComic");

    int value = 0;
    history.beginNewTransaction ("rename tag");
    history.perform (new Step (value));
    settle (history);
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "undo: rename tag");
    EXPECT_EQ (undo.getButtonText(), "undo: rename tag");
    EXPECT_EQ (redo.getTooltip(), "redo: ");

    bar.buttonClicked (&undo);
    settle (history);
    EXPECT_EQ (value, 0);
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_TRUE (redo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "undo: ");
    EXPECT_EQ (redo.getTooltip(), "redo: rename tag");

    bar.buttonClicked (&redo);
    settle (history);
    EXPECT_EQ (value, 1);
    EXPECT_EQ (undo.getTooltip(), "undo: rename tag");
    EXPECT_EQ (redo.getTooltip(), "redo: ");

    // What the buttons would do shows on them (a tooltip alone is never seen), and only the
    // name of a button with nothing to do.
    EXPECT_EQ (undo.getShownText(), "undo: rename tag");
    EXPECT_EQ (redo.getShownText(), "redo");
    bar.buttonClicked (&undo);
    settle (history);
    EXPECT_EQ (undo.getShownText(), "undo");
    EXPECT_EQ (redo.getShownText(), "redo: rename tag");
}

TEST (UndoBar, LaysOutSideBySideOrStacked)
{
    MorvHistory history;
    MiniHistoryGUI bar (&history);

    bar.setSize (101, 24);
    // 101 / 2 is 50 for each button; the odd pixel at the right stays empty.
    EXPECT_EQ (bar.getUndoButton().getBounds(), juce::Rectangle<int> (0, 0, 50, 24));
    EXPECT_EQ (bar.getRedoButton().getBounds(), juce::Rectangle<int> (50, 0, 50, 24));

    bar.setSize (24, 24);
    // Stacked, redo lies above undo, and the height of 24 is split into 12 and 12.
    EXPECT_EQ (bar.getRedoButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 12));
    EXPECT_EQ (bar.getUndoButton().getBounds(), juce::Rectangle<int> (0, 12, 24, 12));
}

TEST (UndoBar, CommandsPressTheButtonsAndOnlyTheirOwnIds)
{
    MorvHistory history;
    MiniHistoryGUI bar (&history);

    juce::Array<juce::CommandID> ids;
    bar.getAllCommands (ids);
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({ 200, 201 }));

    juce::ApplicationCommandInfo undoInfo (200), redoInfo (201), other (9);
    bar.getCommandInfo (200, undoInfo);
    bar.getCommandInfo (201, redoInfo);
    bar.getCommandInfo (9, other);
    EXPECT_EQ (undoInfo.shortName, "undo");
    EXPECT_EQ (undoInfo.description, "undo last action");
    EXPECT_EQ (undoInfo.categoryName, "edit");
    // Asked while there is nothing to undo, and still no flag is set: the command does not report
    // itself as disabled.
    EXPECT_EQ (undoInfo.flags, 0);
    ASSERT_EQ (undoInfo.defaultKeypresses.size(), 1);
    EXPECT_EQ (undoInfo.defaultKeypresses[0], juce::KeyPress ('Z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (redoInfo.shortName, "redo");
    EXPECT_EQ (redoInfo.description, "redo last action");
    EXPECT_EQ (redoInfo.defaultKeypresses[0], juce::KeyPress ('Y', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (other.shortName.isEmpty()) << "another id is left as it was";
    EXPECT_EQ (bar.getNextCommandTarget(), nullptr);

    int value = 0;
    juce::ApplicationCommandTarget::InvocationInfo undoCommand (200), redoCommand (201), unknown (9);

    // Nothing to undo: the click goes to a disabled button and changes nothing.
    EXPECT_TRUE (bar.perform (undoCommand));
    settle (history);
    EXPECT_EQ (value, 0);

    history.beginNewTransaction ("step");
    history.perform (new Step (value));
    settle (history);

    // The click has yet to be delivered when perform() returns, so the value is read after
    // settle(). True tells that the id is the bar's, not that anything was undone, as the first
    // call showed.
    EXPECT_TRUE (bar.perform (undoCommand));
    settle (history);
    EXPECT_EQ (value, 0);
    EXPECT_TRUE (bar.perform (redoCommand));
    settle (history);
    EXPECT_EQ (value, 1);
    EXPECT_FALSE (bar.perform (unknown));
}

TEST (UndoBar, ClearingAsksFirstAndCancelKeepsEverything)
{
    testing_support::ScriptedDialogs dialogs;
    MorvHistory history;
    MiniHistoryGUI bar (&history);

    int value = 0;
    history.beginNewTransaction ("step");
    history.perform (new Step (value));

    // The answer has to be queued before the click, because the question is asked and answered
    // inside buttonClicked().
    dialogs.okCancelAnswers.push_back (false);
    bar.buttonClicked (&bar.getClearButton());
    EXPECT_EQ (dialogs.asked, juce::StringArray ({ MiniHistoryGUI::clearTitle }));
    EXPECT_TRUE (history.canUndo());

    dialogs.okCancelAnswers.push_back (true);
    bar.buttonClicked (&bar.getClearButton());
    EXPECT_FALSE (history.canUndo());
    // The history is empty at once, but the buttons learn of it by message.
    settle (history);
    EXPECT_FALSE (bar.getUndoButton().isEnabled());
}

TEST (UndoBar, UndoRunsOutsideTheFrameLockSoAudioBlocksNeverWaitForIt)
{
    // An undo that takes long (a database write, a search restart) while the audio thread
    // renders blocks under the frame lock: the blocks must go on.
    Fixture fx;
    fx.frame->setRateAndBufferSizeDetails (44100.0, 64);
    fx.frame->prepareToPlay (44100.0, 64);
    auto& editor = fx.open();
    editor.setSize (384, 864);
    auto* toolbar = dynamic_cast<FrameToolbar*> (editor.getToolbar());
    ASSERT_NE (toolbar, nullptr);

    struct SlowStep : juce::UndoableAction
    {
        bool perform() override                            { return true; }
        bool undo() override                               { juce::Thread::sleep (300); return true; }
    };

    fx.frame->getHistory().beginNewTransaction ("slow");
    fx.frame->getHistory().perform (new SlowStep());

    // Shared between the two threads, hence atomic. The audio thread alone writes longestBlockMs,
    // so its compare and store need not be one step.
    std::atomic<bool> running { true };
    std::atomic<double> longestBlockMs { 0.0 };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        while (running)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            fx.frame->processBlock (buffer, midi);
            const auto took = juce::Time::getMillisecondCounterHiRes() - start;

            if (took > longestBlockMs)
                longestBlockMs = took;

            ++blocks;
            juce::Thread::sleep (1);
        }
    });

    // Gives the audio thread time to get going, so that blocks are already running when the undo
    // starts.
    juce::Thread::sleep (20);
    const auto undoStart = juce::Time::getMillisecondCounterHiRes();
    // The direct call runs the undo on this thread and returns when it is done, so the time around
    // it is the time of the undo.
    toolbar->getHistoryBar().buttonClicked (&toolbar->getHistoryBar().getUndoButton());
    const auto undoTook = juce::Time::getMillisecondCounterHiRes() - undoStart;
    // Must come before join(), since the loop ends only when it reads false.
    running = false;
    audio.join();

    // Shows that the 300 ms undo really ran, with 10 ms of slack for the timers. Had a block
    // waited for it, that block could have taken close to 300 ms, far over the limit of 50.
    EXPECT_GE (undoTook, 290.0);
    EXPECT_GT (blocks.load(), 50) << "blocks went on during the undo";
    EXPECT_LT (longestBlockMs.load(), 50.0) << "no block waited for the undo";
    std::printf ("longest audio block during a 300 ms undo: %.3f ms over %d blocks\n", longestBlockMs.load(), blocks.load());
}
