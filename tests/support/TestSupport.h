#pragma once

// Helpers shared by the tests: message pumping with modal loops off, temporary folders,
// and a scripted dialog service.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <vector>
#include "DialogService.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace testing_support
{
    /** Delivers pending messages of the message thread for about ms milliseconds. */
    void pumpMessages (int ms);

    /** Delivers messages until the predicate holds or timeoutMs passes; true when it held. */
    bool pumpUntil (std::function<bool()> predicate, int timeoutMs = 5000);

    /** The number of pixels in an area of a picture (clipped to it) brighter than the
        brightness (0 to 1): light text and icons on the program's dark grounds. */
    int countBrighterThan (const juce::Image& image, juce::Rectangle<int> area, float brightness = 0.6f);

    /** A fresh temporary folder, deleted with the object. */
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();

        const juce::File& get() const noexcept           { return folder; }
        juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    private:
        juce::File folder;
        JUCE_DECLARE_NON_COPYABLE (TempFolder)
    };

    /** Replaces the dialog service while it lives. Answers are queued by the test; a question
        without a queued answer is answered "cancel" (0, false, no files). Every question is
        recorded by its title (or "menu"). */
    class ScriptedDialogs final : public DialogService
    {
    public:
        ScriptedDialogs();
        ~ScriptedDialogs() override;

        std::deque<int> menuAnswers;

        /** When set, a menu's answer is kept until answerHeldMenus, as a real menu answers
            later, after whatever happened while it was open. */
        bool holdMenuAnswers = false;
        std::vector<std::function<void()>> heldMenuAnswers;

        /** Delivers the kept answers, oldest first. */
        void answerHeldMenus();
        std::deque<bool> okCancelAnswers;
        std::deque<juce::String> textAnswers;      // a void string means cancel
        std::deque<juce::Array<juce::File>> fileAnswers;
        std::vector<FileRequest> fileRequests;     // every file chooser asked for, in order
        juce::StringArray asked;
        juce::Array<juce::PopupMenu> menusShown;
        juce::StringArray messages;

        void showMenu (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)>) override;
        void askOkCancel (const juce::String&, const juce::String&, juce::Component*, std::function<void (bool)>) override;
        void askText (const juce::String&, const juce::String&, const juce::String&, juce::Component*,
                      std::function<void (bool, juce::String)>) override;
        void chooseFiles (const FileRequest&, std::function<void (juce::Array<juce::File>)>) override;
        void showMessage (const juce::String&, const juce::String&, juce::Component*) override;

    private:
        DialogService* previous = nullptr;
    };
}
