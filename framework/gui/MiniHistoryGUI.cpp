/*
 * Shows undo and redo buttons for a history and offers the same two actions as application
 * commands. Each change message from the history refreshes both buttons, and a command triggers
 * its button, so clicks and key presses reach the history through buttonClicked. The history can
 * disappear before the strip does, so it is fetched and checked at each use.
 */
#include "MiniHistoryGUI.h"
#include "DialogService.h"
#include "MorvHistory.h"
#include "ObjectInterfaces.h"

MiniHistoryGUI::MiniHistoryGUI (MorvHistory* h)
    : history (h)
{
    undoButton = std::make_unique<IconButton> ("leftComic");
    addAndMakeVisible (*undoButton);
    undoButton->addListener (this);
    undoButton->setComponentID ("UndoButton");

    redoButton = std::make_unique<IconButton> ("rightComic");
    addAndMakeVisible (*redoButton);
    redoButton->addListener (this);
    redoButton->setComponentID ("RedoButton");

    // The clear button is shown but gets no bounds of its own: the strip has room only for the
    // two arrows. Its place may be given by whoever lays the strip out.
    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    if (h != nullptr)
        h->addChangeListener (this);

    commandIds.add (historyUndoCommand);
    commandIds.add (historyRedoCommand);

    // Called directly to give the buttons their first texts and states, since no change message
    // has arrived yet. The buttons must exist by now.
    changeListenerCallback (nullptr);
}

MiniHistoryGUI::~MiniHistoryGUI()
{
    // From here on an unanswered clear question finds its weak reference null and does nothing.
    masterReference.clear();

    // Unregistering comes before the buttons are destroyed, because changeListenerCallback uses
    // them unchecked.
    if (auto* h = history.get())
        h->removeChangeListener (this);

    redoButton.reset();
    undoButton.reset();
}

void MiniHistoryGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* h = history.get();

    const auto undoText = "undo: " + (h != nullptr ? h->getUndoDescription() : juce::String());
    undoButton->setEnabled (h != nullptr && h->canUndo());
    // The button text is separate from the icon name, so the arrow stays the same. With nothing to
    // undo, the visible text is just "undo".
    undoButton->setButtonText (undoText);
    undoButton->setTooltip (undoText);
    undoButton->setShownText (h != nullptr && h->canUndo() ? undoText : juce::String ("undo"));

    const auto redoText = "redo: " + (h != nullptr ? h->getRedoDescription() : juce::String());
    redoButton->setEnabled (h != nullptr && h->canRedo());
    redoButton->setButtonText (redoText);
    redoButton->setTooltip (redoText);
    redoButton->setShownText (h != nullptr && h->canRedo() ? redoText : juce::String ("redo"));
}

// A strip of 200 by 30 gives two buttons of 100 by 30, undo on the left. A square or upright strip
// stacks them with redo on top. Halves are rounded down, so an odd size leaves one pixel free at
// the end.
void MiniHistoryGUI::resized()
{
    const int w = getWidth(), h = getHeight();

    if (w > h)
    {
        undoButton->setBounds (0, 0, w / 2, h);
        redoButton->setBounds (undoButton->getWidth(), 0, w / 2, h);
    }
    else
    {
        redoButton->setBounds (0, 0, w, h / 2);
        undoButton->setBounds (0, redoButton->getHeight(), w, h / 2);
    }
}

void MiniHistoryGUI::buttonClicked (juce::Button* button)
{
    auto* h = history.get();

    if (h == nullptr)
        return;

    if (button == undoButton.get())
    {
        // The lock is held for the whole undo, so code that takes the same lock cannot run in the
        // middle of it.
        const juce::ScopedLock sl (LockSource::findForComponent (this));
        h->undo();
    }
    else if (button == redoButton.get())
    {
        const juce::ScopedLock sl (LockSource::findForComponent (this));
        h->redo();
    }
    else if (button == &clearButton)
    {
        askToClear();
    }
}

void MiniHistoryGUI::askToClear()
{
    juce::WeakReference<MiniHistoryGUI> self (this);

    // The question is answered before any lock is taken.
    DialogService::getCurrent().askOkCancel (clearTitle, clearMessage, nullptr, [self] (bool confirmed)
    {
        // The strip may have been deleted before the answer came, and the history may be gone too,
        // so both are checked again here.
        if (! confirmed || self == nullptr)
            return;

        if (auto* h = self->history.get())
        {
            const juce::ScopedLock sl (LockSource::findForComponent (self.get()));
            h->clearHistory();
        }
    });
}

void MiniHistoryGUI::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (commandIds);
}

void MiniHistoryGUI::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID == historyUndoCommand)
    {
        result.setInfo ("undo", "undo last action", "edit", 0);
        // Only the key code is taken from the description; the Ctrl modifier comes from the second
        // argument.
        result.addDefaultKeypress (juce::KeyPress::createFromDescription ("CTRL + Z").getKeyCode(), juce::ModifierKeys::ctrlModifier);
    }
    else if (commandID == historyRedoCommand)
    {
        result.setInfo ("redo", "redo last action", "edit", 0);
        result.addDefaultKeypress (juce::KeyPress::createFromDescription ("CTRL + Y").getKeyCode(), juce::ModifierKeys::ctrlModifier);
    }
}

bool MiniHistoryGUI::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    if (info.commandID == historyUndoCommand)
    {
        // triggerClick posts the click instead of running it, so true means the command was
        // accepted, not that the undo has happened. A disabled button ignores the click.
        undoButton->triggerClick();
        return true;
    }

    if (info.commandID == historyRedoCommand)
    {
        redoButton->triggerClick();
        return true;
    }

    return false;
}
