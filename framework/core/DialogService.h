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

    /** A text prompt in full: its title, message, icon, a text block under the message, the
        text editor's name and initial text, and its buttons with their results and keys. */
    struct TextPrompt
    {
        struct Button
        {
            juce::String text;
            int result = 0;
            juce::Array<juce::KeyPress> keys;      // at most two
        };

        juce::String title, message, textBlock;
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::String editorName = "text", initialText;
        std::vector<Button> buttons;
    };

    /** Asks for text with a prompt built exactly as described; the callback gets the result
        of the button that ended it (0 when dismissed otherwise) and the editor's text.
        The default asks through askText (result 1 for ok, else the prompt's last button),
        so a service that only answers askText answers this too. */
    virtual void askTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                                std::function<void (int, juce::String)> onResult);

    /** The alert window of a prompt, not yet shown; the caller owns it. */
    static std::unique_ptr<juce::AlertWindow> createPromptWindow (const TextPrompt& prompt,
                                                                  juce::Component* associatedComponent);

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
