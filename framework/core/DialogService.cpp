#include "DialogService.h"
#include "WindowSystem.h"
#include <atomic>

namespace
{
    /** False where there is no screen to show a window on (a host running without a
        display): an alert window would then crash while it lays itself out, and merely asking
        for the screen would start the window system. */
    bool canShowWindows()
    {
        return WindowSystem::canStart()
                && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** Gives the keyboard focus back to the window a dialog was opened from, once the dialog
        has closed, as a window manager does. Where none runs, the focus is left on nothing
        when the dialog's window goes, and JUCE notices its window's focus again only when the
        next press has already focused the pressed component: it then moves the focus to
        whatever held it before the dialog (or to the window), and typed keys go astray. */
    class FocusReturn
    {
    public:
        explicit FocusReturn (juce::Component* associatedComponent = nullptr)
        {
            juce::Component* from = juce::Component::getCurrentlyFocusedComponent();

            if (from == nullptr)
                from = associatedComponent;

            if (from == nullptr)
                from = juce::TopLevelWindow::getActiveTopLevelWindow();

            if (from != nullptr)
                window = from->getTopLevelComponent();
        }

        /** Called with the dialog's answer: after the messages that close the dialog's
            window, its opener takes the focus again unless something else took it. */
        void dialogEnded() const
        {
            juce::MessageManager::callAsync ([w = window]
            {
                if (w == nullptr || ! w->isShowing() || juce::Component::getCurrentlyFocusedComponent() != nullptr)
                    return;

                if (auto* peer = w->getPeer(); peer != nullptr && ! peer->isFocused())
                    peer->grabFocus();
            });
        }

    private:
        juce::Component::SafePointer<juce::Component> window;
    };

    class JuceDialogService final : public DialogService
    {
    public:
        void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                       std::function<void (int)> onResult) override
        {
            menu.showMenuAsync (options, [cb = std::move (onResult)] (int result)
            {
                if (cb != nullptr)
                    cb (result);
            });
        }

        void askOkCancel (const juce::String& title, const juce::String& message,
                          juce::Component* associatedComponent,
                          std::function<void (bool)> onResult) override
        {
            if (! canShowWindows())
            {
                // Nobody can answer: cancel, asynchronously like an answer.
                juce::Logger::writeToLog (title + ": " + message);
                juce::MessageManager::callAsync ([cb = std::move (onResult)] { if (cb != nullptr) cb (false); });
                return;
            }

            auto options = juce::MessageBoxOptions()
                               .withIconType (juce::MessageBoxIconType::QuestionIcon)
                               .withTitle (title)
                               .withMessage (message)
                               .withButton ("ok")
                               .withButton ("cancel")
                               .withAssociatedComponent (associatedComponent);

            juce::AlertWindow::showAsync (options, [cb = std::move (onResult), focus = FocusReturn (associatedComponent)] (int result)
            {
                focus.dialogEnded();

                if (cb != nullptr)
                    cb (result == 1);
            });
        }

        void askText (const juce::String& title, const juce::String& message,
                      const juce::String& initialText, juce::Component* associatedComponent,
                      std::function<void (bool, juce::String)> onResult) override
        {
            if (! canShowWindows())
            {
                juce::Logger::writeToLog (title + ": " + message);
                juce::MessageManager::callAsync ([cb = std::move (onResult)] { if (cb != nullptr) cb (false, {}); });
                return;
            }

            auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon,
                                                  associatedComponent);
            window->addTextEditor ("text", initialText);
            window->addButton ("ok", 1, juce::KeyPress (juce::KeyPress::returnKey));
            window->addButton ("cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

            juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);

            window->enterModalState (true, juce::ModalCallbackFunction::create (
                [safeWindow, cb = std::move (onResult), focus = FocusReturn (associatedComponent)] (int result)
                {
                    focus.dialogEnded();
                    juce::String text;

                    if (safeWindow != nullptr)
                        text = safeWindow->getTextEditorContents ("text");

                    if (cb != nullptr)
                        cb (result == 1, result == 1 ? text : juce::String());
                }), true);
        }

        void askTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                            std::function<void (int, juce::String)> onResult) override
        {
            if (! canShowWindows())
            {
                juce::Logger::writeToLog (prompt.title + ": " + prompt.textBlock);
                juce::MessageManager::callAsync ([cb = std::move (onResult)] { if (cb != nullptr) cb (0, {}); });
                return;
            }

            auto* window = createPromptWindow (prompt, associatedComponent).release();
            juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
            const auto editorName = prompt.editorName;

            window->enterModalState (true, juce::ModalCallbackFunction::create (
                [safeWindow, editorName, cb = std::move (onResult), focus = FocusReturn (associatedComponent)] (int result)
                {
                    focus.dialogEnded();
                    const auto text = safeWindow != nullptr ? safeWindow->getTextEditorContents (editorName)
                                                            : juce::String();
                    if (cb != nullptr)
                        cb (result, text);
                }), true);
        }

        void chooseFiles (const FileRequest& request,
                          std::function<void (juce::Array<juce::File>)> onResult) override
        {
            using Flags = juce::FileBrowserComponent::FileChooserFlags;
            int flags = 0;

            switch (request.mode)
            {
                case FileRequest::Mode::openFile:            flags = Flags::openMode | Flags::canSelectFiles; break;
                case FileRequest::Mode::openFiles:           flags = Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems; break;
                case FileRequest::Mode::openFilesAndFolders: flags = Flags::openMode | Flags::canSelectFiles | Flags::canSelectDirectories | Flags::canSelectMultipleItems; break;
                case FileRequest::Mode::openFolder:          flags = Flags::openMode | Flags::canSelectDirectories; break;
                case FileRequest::Mode::saveFile:            flags = Flags::saveMode | Flags::canSelectFiles | (request.warnAboutOverwriting ? Flags::warnAboutOverwriting : 0); break;
            }

            // The desktop's own choosers on Linux (zenity, kdialog) offer files or folders,
            // never both: asked for both, they would offer files only. JUCE's own browser
            // offers both, so it asks for files and folders there.
           #if JUCE_LINUX || JUCE_BSD
            const bool useNativeChooser = request.mode != FileRequest::Mode::openFilesAndFolders;
           #else
            const bool useNativeChooser = true;
           #endif

            // The chooser must live until its callback has run.
            auto chooser = std::make_shared<juce::FileChooser> (request.title, request.initialLocation,
                                                                request.wildcard, useNativeChooser);
            chooser->launchAsync (flags, [chooser, cb = std::move (onResult), focus = FocusReturn()] (const juce::FileChooser& fc)
            {
                focus.dialogEnded();

                if (cb != nullptr)
                    cb (fc.getResults());
            });
        }

        void showMessage (const juce::String& title, const juce::String& message,
                          juce::Component* associatedComponent) override
        {
            if (! canShowWindows())
            {
                juce::Logger::writeToLog (title + ": " + message);
                return;
            }

            auto options = juce::MessageBoxOptions()
                               .withIconType (juce::MessageBoxIconType::InfoIcon)
                               .withTitle (title)
                               .withMessage (message)
                               .withButton ("ok")
                               .withAssociatedComponent (associatedComponent);

            juce::AlertWindow::showAsync (options, [focus = FocusReturn (associatedComponent)] (int) { focus.dialogEnded(); });
        }
    };

    std::atomic<DialogService*> installedService { nullptr };
}

void DialogService::askTextPrompt (const TextPrompt& prompt, juce::Component* associatedComponent,
                                   std::function<void (int, juce::String)> onResult)
{
    const int cancelResult = prompt.buttons.empty() ? 0 : prompt.buttons.back().result;

    askText (prompt.title, prompt.textBlock, prompt.initialText, associatedComponent,
             [cancelResult, cb = std::move (onResult)] (bool ok, juce::String text)
             {
                 if (cb != nullptr)
                     cb (ok ? 1 : cancelResult, ok ? text : juce::String());
             });
}

std::unique_ptr<juce::AlertWindow> DialogService::createPromptWindow (const TextPrompt& prompt,
                                                                      juce::Component* associatedComponent)
{
    auto window = std::make_unique<juce::AlertWindow> (prompt.title, prompt.message, prompt.icon, associatedComponent);

    if (prompt.textBlock.isNotEmpty())
        window->addTextBlock (prompt.textBlock);

    window->addTextEditor (prompt.editorName, prompt.initialText, {});

    // A button takes at most two shortcut keys.
    for (auto& button : prompt.buttons)
        window->addButton (button.text, button.result, button.keys[0], button.keys[1]);

    return window;
}

DialogService& DialogService::getCurrent()
{
    if (auto* s = installedService.load())
        return *s;

    static JuceDialogService defaultService;
    return defaultService;
}

DialogService* DialogService::setCurrent (DialogService* newService)
{
    return installedService.exchange (newService);
}
