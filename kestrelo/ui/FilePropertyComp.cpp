/*
 * Keeps a file chooser and its receiver showing the same file in both directions. A user's choice
 * arrives in filenameComponentChanged, is checked by the receiver and then switched through the
 * history or directly, while the receiver's own change messages lead to refresh. Because refresh
 * sets the chooser without notification, the two directions do not trigger each other.
 */
#include "FilePropertyComp.h"
#include "DialogService.h"
#include "MorvHistory.h"
#include "TarrowLook.h"
#include "UnodableFileChange.h"

FilePropertyComp::FilePropertyComp (const juce::String& name, FileReciever* r, const juce::String& wildcard,
                                    const juce::String& suffix, const juce::String& textWhenNothingSelected)
    : juce::PropertyComponent (name),
      receiver (r),
      chooser (name, r != nullptr ? r->getFile() : juce::File(), false, false, false, wildcard, suffix,
               textWhenNothingSelected)
{
    addAndMakeVisible (chooser);

    // The row shows the file's name; the whole path is its help (its tooltip).
    for (auto* child : chooser.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            box->getProperties().set (TarrowLook::showsFileNameProperty, true);

    refresh();
    chooser.addListener (this);

    // A receiver that announces its changes (the database does) keeps the row up to date
    // through undo and redo.
    receiverNotices = dynamic_cast<juce::ChangeBroadcaster*> (r);

    if (receiverNotices != nullptr)
        receiverNotices->addChangeListener (this);
}

FilePropertyComp::~FilePropertyComp()
{
    // receiverNotices is a raw pointer to the same object as receiver, so the weak reference tells
    // whether it still exists.
    if (receiverNotices != nullptr && receiver != nullptr)
        receiverNotices->removeChangeListener (this);

    chooser.removeListener (this);
}

void FilePropertyComp::refresh()
{
    if (auto* r = receiver.get())
    {
        chooser.setCurrentFile (r->getFile(), false, juce::dontSendNotification);
        chooser.setTooltip (r->getFile().getFullPathName());
    }
}

void FilePropertyComp::filenameComponentChanged (juce::FilenameComponent*)
{
    auto* r = receiver.get();
    const auto file = chooser.getCurrentFile();

    // Choosing the file already in use ends here and adds no undo step.
    if (r == nullptr || file == r->getFile())
        return;

    if (! r->canReceiveFile (file))
    {
        // Restores the row first, so it shows the file in use while the message is up.
        refresh();
        DialogService::getCurrent().showMessage ("change file", r->getFileProblem(), nullptr);
        return;
    }

    if (auto* history = MorvHistory::findForComponent (&chooser))
    {
        history->beginNewTransaction ("change file");
        history->perform (new UnodableFileChange (r, file));
    }
    else
    {
        UnodableFileChange::switchTo (r, file);
    }

    // Reads the file back from the receiver, so the row is right even if the switch did not take
    // place.
    refresh();
}
