#include "DBResetButton.h"
#include "Kestrelo.h"
#include "DialogService.h"

DBResetButton::DBResetButton (Kestrelo* m)
    : juce::ButtonPropertyComponent ("database", false), model (m)
{
    setComponentID ("ResetDB");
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
    request.initialLocation = juce::File (m->getDatabase()->getFilePath()).getParentDirectory();

    juce::WeakReference<Kestrelo> weakModel (m);

    DialogService::getCurrent().chooseFiles (request, [weakModel] (juce::Array<juce::File> files)
    {
        auto* target = weakModel.get();

        if (target == nullptr || files.isEmpty())
            return;

        // The undoable form of this change belongs to the settings page's history; until it
        // is there, the file is handed over directly.
        target->getDatabase()->receiveFile (files.getFirst().withFileExtension (".db"));
    });
}
