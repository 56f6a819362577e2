#pragma once

#include <JuceHeader.h>
#include <functional>

/** The one way the program asks the user something: popup menus, yes/no questions, text
    prompts and file choosers. Every call returns at once and delivers the answer later
    through its callback, on the message thread (a plug-in must never run a modal loop).

    The default service shows JUCE's asynchronous menus, alert windows and file choosers.
    Tests install a scripted service with DialogService::setCurrent.
*/
class DialogService
{
public:
    virtual ~DialogService() = default;

    /** What a file chooser asks for. */
    struct FileRequest
    {
        enum class Mode { openFile, openFiles, openFilesAndFolders, openFolder, saveFile };

        juce::String title;
        juce::File initialLocation;
        juce::String wildcard = "*";
        Mode mode = Mode::openFile;

        /** In save mode: asks before an existing file is chosen. */
        bool warnAboutOverwriting = true;
    };

    /** Shows a menu; the callback gets the chosen item id, 0 when dismissed. */
    virtual void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> onResult) = 0;

    /** Asks an ok/cancel question; the callback gets true for ok. */
    virtual void askOkCancel (const juce::String& title, const juce::String& message,
                              juce::Component* associatedComponent,
                              std::function<void (bool)> onResult) = 0;

    /** Asks for a line of text; the callback gets (true, text) for ok, (false, "") otherwise. */
    virtual void askText (const juce::String& title, const juce::String& message,
                          const juce::String& initialText, juce::Component* associatedComponent,
                          std::function<void (bool, juce::String)> onResult) = 0;

    /** Asks for files; the callback gets the chosen files (empty when cancelled). */
    virtual void chooseFiles (const FileRequest& request,
                              std::function<void (juce::Array<juce::File>)> onResult) = 0;

    /** Tells the user something; no answer. */
    virtual void showMessage (const juce::String& title, const juce::String& message,
                              juce::Component* associatedComponent) = 0;

    /** The service in use: the installed one, else the default JUCE one. */
    static DialogService& getCurrent();

    /** Installs a service (not owned; nullptr brings back the default). Returns the one
        installed before. */
    static DialogService* setCurrent (DialogService* newService);
};
