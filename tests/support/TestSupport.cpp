/*
 * Lets a test run the message thread by hand, look at pixels, work in a throwaway folder and
 * answer dialogs from a script. The pumping functions dispatch one message at a time against a
 * deadline, which keeps the test in control between messages. The scripted dialogs take the place
 * of the current dialog service while they live: a question is recorded, takes the front of its
 * answer queue or a cancelling default, and is answered through its callback at once, except for
 * menus a test chose to hold.
 */
#include "TestSupport.h"

namespace testing_support
{
    void pumpMessages (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        // The sleep keeps an empty queue from spinning the processor. The deadline is looked at
        // between messages, so a slow handler can overrun it.
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    bool pumpUntil (std::function<bool()> predicate, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! predicate())
        {
            // The predicate gets a last look, since it may have come true after the check at the
            // top of the loop.
            if (juce::Time::getMillisecondCounter() >= end)
                return predicate();

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    int countBrighterThan (const juce::Image& image, juce::Rectangle<int> area, float brightness)
    {
        int n = 0;
        // Clipping keeps the loops inside the picture: a 20 wide area at x = 90 of a 100 wide
        // image counts 10 columns, and one wholly outside gives 0.
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > brightness ? 1 : 0;

        return n;
    }

    TempFolder::TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("kestrelo-test-" + juce::Uuid().toString()))   // unique across parallel test processes
    {
        folder.createDirectory();
    }

    TempFolder::~TempFolder()
    {
        // Write permission is given back to the whole tree first, as a test may have left
        // read-only items that would hinder the deletion.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // Nested instances must end in reverse order, because each one puts back the service it found.
    ScriptedDialogs::ScriptedDialogs()   { previous = DialogService::setCurrent (this); }
    ScriptedDialogs::~ScriptedDialogs()  { DialogService::setCurrent (previous); }

    void ScriptedDialogs::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options&,
                                    std::function<void (int)> onResult)
    {
        asked.add ("menu");
        menusShown.add (menu);
        int answer = 0;

        if (! menuAnswers.empty())
        {
            // The answer is taken when the menu is shown, not when it is delivered, so held menus
            // keep their place in the queue.
            answer = menuAnswers.front();
            menuAnswers.pop_front();
        }

        if (onResult == nullptr)
            return;

        if (holdMenuAnswers)
            heldMenuAnswers.push_back ([onResult, answer] { onResult (answer); });
        else
            onResult (answer);
    }

    void ScriptedDialogs::answerHeldMenus()
    {
        // The list is moved out first because an answer may open another menu, which would add to
        // the vector being walked. Such a new answer waits for the next call.
        auto answers = std::move (heldMenuAnswers);
        heldMenuAnswers.clear();

        for (auto& answer : answers)
            answer();
    }

    void ScriptedDialogs::askOkCancel (const juce::String& title, const juce::String&, juce::Component*,
                                       std::function<void (bool)> onResult)
    {
        asked.add (title);
        bool answer = false;

        if (! okCancelAnswers.empty())
        {
            answer = okCancelAnswers.front();
            okCancelAnswers.pop_front();
        }

        if (onResult != nullptr)
            onResult (answer);
    }

    void ScriptedDialogs::askText (const juce::String& title, const juce::String&, const juce::String&,
                                   juce::Component*, std::function<void (bool, juce::String)> onResult)
    {
        asked.add (title);
        juce::String answer;
        bool ok = false;

        if (! textAnswers.empty())
        {
            answer = textAnswers.front();
            textAnswers.pop_front();
            // ok tells that an answer was queued, whatever its text.
            ok = true;
        }

        if (onResult != nullptr)
            onResult (ok, answer);
    }

    void ScriptedDialogs::chooseFiles (const FileRequest& request,
                                       std::function<void (juce::Array<juce::File>)> onResult)
    {
        asked.add (request.title);
        fileRequests.push_back (request);
        juce::Array<juce::File> answer;

        if (! fileAnswers.empty())
        {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }

        if (onResult != nullptr)
            onResult (answer);
    }

    void ScriptedDialogs::showMessage (const juce::String& title, const juce::String& message, juce::Component*)
    {
        asked.add (title);
        messages.add (message);
    }
}
