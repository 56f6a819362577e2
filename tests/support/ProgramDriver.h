#pragma once

// Drives a whole program as a user would: a virtual X server of its own, the program started
// on it with a fresh home folder, every action through that server's pointer and keyboard,
// and what the windows show read from the program's component report (the
// "KESTRELO_COMPONENT_REPORT" file, see ComponentBoundsReport) and from pictures of the screen.

#include <JuceHeader.h>
#include <functional>
#include <memory>
#include "ChildProgram.h"
#include "XServerInput.h"

namespace testing_support
{
    /** An Xvfb of its own, on the first free display number. */
    class OwnDisplay
    {
    public:
        /** Starts the server; false (with the server's words) when it did not come up. */
        bool start (int width, int height, juce::String& errorMessage);

        /** ":<number>" once started. */
        const juce::String& getName() const noexcept     { return name; }

    private:
        ChildProgram server;
        juce::String name;
    };

    /** One line of the component report. */
    struct ReportedComponent
    {
        int depth = 0;
        juce::String id, name, kind;
        juce::Rectangle<int> bounds;
        juce::String text, state;
    };

    /** What the program's windows showed at one moment. */
    class ComponentReport
    {
    public:
        ComponentReport() = default;
        explicit ComponentReport (const juce::String& fileText);

        /** The first component with that id or name outside the help bar (which shows a copy
            of the control the mouse rests on, with the same id), or nullptr. */
        const ReportedComponent* find (const juce::String& idOrName) const&;
        const ReportedComponent* find (const juce::String& idOrName) const&& = delete;   // would point into a dying report

        /** The first component with that id (or nullptr). */
        const ReportedComponent* withId (const juce::String& id) const&;
        const ReportedComponent* withId (const juce::String& id) const&& = delete;   // would point into a dying report

        /** The first component with that name (or nullptr). */
        const ReportedComponent* withName (const juce::String& name) const&;
        const ReportedComponent* withName (const juce::String& name) const&& = delete;   // would point into a dying report

        /** The first component with that id or name below (after, and deeper than) the
            first one with the outer id or name. */
        const ReportedComponent* inside (const juce::String& outer, const juce::String& idOrName) const&;
        const ReportedComponent* inside (const juce::String& outer, const juce::String& idOrName) const&& = delete;   // would point into a dying report

        /** The first component of that kind ("label", "button" ...) below the first one with
            the outer id or name (and of the outer kind, when given). */
        const ReportedComponent* insideOfKind (const juce::String& outer, const juce::String& kind,
                                               const juce::String& outerKind = {}) const&;
        const ReportedComponent* insideOfKind (const juce::String&, const juce::String&, const juce::String& = {}) const&& = delete;

        /** The id (or, without one, the name) of the component that holds the keyboard
            focus, "-" when none does. */
        juce::String focused() const;

        /** The number of modal components (dialogs, menus, open label editors). */
        int numModal() const;

        /** Every component of that id. */
        juce::Array<ReportedComponent> allWithId (const juce::String& id) const;

        /** The rows of the first list box with that id or name, in order. */
        juce::Array<ReportedComponent> rowsOf (const juce::String& listIdOrName) const;

        const juce::Array<ReportedComponent>& all() const noexcept { return entries; }
        int getNumber() const noexcept                   { return number; }
        bool isEmpty() const noexcept                    { return entries.isEmpty(); }
        juce::String text;

    private:
        int indexOf (const juce::String& idOrName, int from = 0, const juce::String& kind = {}) const;
        juce::Array<ReportedComponent> entries;
        int number = 0;
    };

    /** A program started on an own display with a fresh home, data folders and report. */
    class ProgramSession
    {
    public:
        struct Folders
        {
            juce::File home, userData, commonData;
        };

        ProgramSession (const juce::File& program, const juce::String& displayName, const Folders& folders,
                        const juce::File& screenshotFolder);
        ~ProgramSession();

        /** Starts the program and waits until a window named windowName shows in the report. */
        bool start (const juce::String& windowName, juce::String& errorMessage, const juce::StringArray& arguments = {});

        /** The report as it is now. */
        ComponentReport report() const;

        /** What the program's paced test audio device counted since it opened (the program
            plays on it instead of a sound card: "KESTRELO_TEST_AUDIO", see StandaloneTestAudio):
            blocks run, blocks that were not silent and the silent blocks in a row since the
            last sounding one; -1 before its first count. */
        struct AudioCounts { juce::int64 blocks = -1, sounding = -1, silentInARow = -1; };
        AudioCounts audioCounts() const;

        /** Waits (reading the program's output meanwhile) until the report satisfies the
            predicate; the last report read is kept in lastReport either way. */
        bool waitFor (std::function<bool (const ComponentReport&)> predicate, int timeoutMs = 10000);

        /** Clicks (press and release of a button) at a screen position as a hand does: the
            pointer arrives, rests, the button is held a moment. A click where the last press
            was comes only once it cannot count as the second click of a double click. */
        void click (juce::Point<int> at, int button = 1);

        /** A double click with the left button: two presses pressGapMs apart, each held for
            holdMs (0: a tap, press and release at once, as a touchpad sends them). */
        void doubleClick (juce::Point<int> at, int pressGapMs = 150, int holdMs = 80);

        /** How long after a press another press at the same place still makes a double click
            (JUCE's time, 400 ms, with some room). */
        static constexpr int doubleClickMs = 500;

        /** A copy of the first component with that id or name outside the help bar, as the
            report shows it now (empty bounds when there is none). */
        ReportedComponent current (const juce::String& idOrName) const;

        /** Clicks a place that opens something (a chooser, a menu) and waits until the
            predicate holds; false when it did not within the time. */
        bool clickToOpen (juce::Point<int> at, std::function<bool (const ComponentReport&)> opened, int timeoutMs = 15000);

        /** Clicks the centre of the first showing component with that id or name; false when
            the report has none. */
        bool clickOn (const juce::String& idOrName, int button = 1);

        /** Moves the pointer over the component and types the keys into it. */
        void typeText (const juce::String& text)         { input.typeText (text); settle (100); }
        void typeKey (unsigned long keysym, bool withCtrl = false) { input.typeKey (keysym, withCtrl); settle (100); }

        /** Turns the mouse wheel over a place by notches (positive: up, away from the user). */
        void wheel (juce::Point<int> at, int notches);

        /** Drags with the left button from one place to another in small steps. */
        void drag (juce::Point<int> from, juce::Point<int> to, int button = 1);

        /** Saves a picture of the whole screen as <screenshot folder>/<name>.png and returns it. */
        juce::Image screenshot (const juce::String& name);

        /** Waits a little, reading the program's output. */
        void settle (int ms);

        /** Ends the program as a user would: the close button of its window (JUCE's own title
            bar: no window manager runs), then waits for it to exit. */
        bool quitByCloseButton (int timeoutMs, juce::String& errorMessage);

        bool isRunning() const noexcept                  { return program.isRunning(); }
        XServerInput& getInput() noexcept                { return input; }
        juce::String getOutput() const                   { return program.getOutput(); }

        ComponentReport lastReport;

    private:
        juce::File executable;
        juce::String display;
        Folders folders;
        juce::File screenshots, reportFile, audioFile;
        ChildProgram program;
        XServerInput input;
        juce::Point<int> lastPressAt { -100, -100 };
        juce::uint32 lastPressTime = 0;

        void arriveAt (juce::Point<int> at);
        void pressAndHold (int button, int holdMs);
        void settleUntil (juce::uint32 time);
    };
}
