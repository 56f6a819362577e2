/*
 * Lets the user choose a database file and moves the model over to it. The dialog answers through
 * a callback, which passes the adjusted name to switchDatabase; that method goes through the
 * history found for this row or switches directly. The model is held weakly and looked up again in
 * each step, as it may go while the dialog is open.
 */
#include "DBResetButton.h"
#include "DialogService.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "UnodableFileChange.h"

DBResetButton::DBResetButton (Kestrelo* m)
    : juce::ButtonPropertyComponent ("create DB", false), model (m)
{
    setComponentID ("ResetDB");
}

juce::File DBResetButton::databaseFileFor (const juce::File& chosen)
{
    return chosen.withFileExtension (".db");
}

void DBResetButton::buttonClicked()
{
    auto* m = model.get();

    if (m == nullptr)
        return;

    DialogService::FileRequest request;
    request.title = "choose file name";
    request.wildcard = "*.db";
    request.mode = DialogService::FileRequest::Mode::saveFile;
    request.warnAboutOverwriting = false;
    request.initialLocation = m->getDatabase()->getFile().getParentDirectory();

    // The row may be deleted before the dialog answers; the pointer is then null and the choice is
    // dropped.
    juce::Component::SafePointer<DBResetButton> self (this);

    DialogService::getCurrent().chooseFiles (request, [self] (juce::Array<juce::File> files)
    {
        if (self != nullptr && ! files.isEmpty())
            self->switchDatabase (databaseFileFor (files.getFirst()));
    });
}

bool DBResetButton::switchDatabase (const juce::File& file)
{
    auto* m = model.get();

    if (m == nullptr)
        return false;

    auto* database = m->getDatabase();

    if (auto* history = MorvHistory::findForComponent (this))
    {
        history->beginNewTransaction ("change db");
        return history->perform (new UnodableFileChange (database, file));
    }

    return UnodableFileChange::switchTo (database, file);
}
