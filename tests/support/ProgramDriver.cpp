/*
 * Runs the real program on a virtual X display and uses it as a person would, by pointer moves,
 * presses and wheel turns. The program is told through environment variables where to write a
 * component report and its audio counts; ProgramSession reads those files again and again and
 * finds its click positions in them. ComponentReport turns the report's text into a flat list in
 * which the depth of each entry gives the tree. A display has to be running before a session is
 * made for it, and the session's start has to succeed before anything is clicked.
 */
#include "ProgramDriver.h"

namespace testing_support
{
    //==============================================================================
    bool OwnDisplay::start (int width, int height, juce::String& errorMessage)
    {
        const juce::File xvfb ("/usr/bin/Xvfb");

        if (! xvfb.existsAsFile())
        {
            errorMessage = "the test needs Xvfb (Debian package xvfb)";
            return false;
        }

        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output, which ChildProgram reads. With -noreset it stays as it is when its last client
        // leaves, so programs can follow one another on it.
        if (! server.start ({ xvfb.getFullPathName(), "-displayfd", "1", "-screen", "0",
                              juce::String (width) + "x" + juce::String (height) + "x24", "-nolisten", "tcp", "-noreset" }))
        {
            errorMessage = "could not start Xvfb";
            return false;
        }

        // The number is the first line made of digits only. The empty check is needed because
        // containsOnly is also true for an empty text.
        if (! server.waitForLine ([] (const juce::String& l) { return l.trim().isNotEmpty() && l.trim().containsOnly ("0123456789"); },
                                  15000))
        {
            errorMessage = "Xvfb did not say which display it opened:\n" + server.getOutput();
            return false;
        }

        // A line of "99" becomes the display name ":99".
        name = ":" + server.lastMatch.trim();
        return true;
    }

    //==============================================================================
    ComponentReport::ComponentReport (const juce::String& fileText) : text (fileText)
    {
        auto lines = juce::StringArray::fromLines (fileText);

        for (auto& line : lines)
        {
            if (line.startsWith ("report "))
            {
                number = line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
                continue;
            }

            juce::StringArray fields;
            fields.addTokens (line, "\t", {});

            if (fields.size() < 10)
                continue;

            ReportedComponent c;
            c.depth = fields[0].getIntValue();
            c.id = fields[1];
            c.name = fields[2];
            c.kind = fields[3];
            c.bounds = { fields[4].getIntValue(), fields[5].getIntValue(), fields[6].getIntValue(), fields[7].getIntValue() };
            c.text = fields[8];
            c.state = fields[9];
            entries.add (c);
        }
    }

    // Finds the first entry at or after from that has this id or name; an empty kind accepts all
    // kinds. The result is -1 when there is none, which callers must check before they use it as
    // an index.
    int ComponentReport::indexOf (const juce::String& idOrName, int from, const juce::String& kind) const
    {
        for (int i = from; i < entries.size(); ++i)
            if ((entries.getReference (i).id == idOrName || entries.getReference (i).name == idOrName)
                 && (kind.isEmpty() || entries.getReference (i).kind == kind))
                return i;

        return -1;
    }

    // Looks for an id or name as clickOn and current need it, leaving out whatever has its centre
    // inside the help bar, the bar itself included. Without a help bar the rectangle is empty and
    // leaves nothing out. The pointer leads into this report's own entries, so the report must
    // outlive it.
    const ReportedComponent* ComponentReport::find (const juce::String& idOrName) const&
    {
        juce::Rectangle<int> helpBar;

        if (auto* bar = withId ("InlineHelpBar"))
            helpBar = bar->bounds;

        for (auto& c : entries)
            if ((c.id == idOrName || c.name == idOrName) && ! helpBar.contains (c.bounds.getCentre()))
                return &c;

        return nullptr;
    }

    const ReportedComponent* ComponentReport::withId (const juce::String& id) const&
    {
        for (auto& c : entries)
            if (c.id == id)
                return &c;

        return nullptr;
    }

    const ReportedComponent* ComponentReport::withName (const juce::String& name) const&
    {
        for (auto& c : entries)
            if (c.name == name)
                return &c;

        return nullptr;
    }

    // Relies on the order of the report, where a component is followed by its descendants, each
    // with a greater depth. After an outer entry of depth 2, depths 3, 4, 3 belong to it and the
    // next 2 ends the search. Only the first match for outer is looked into.
    const ReportedComponent* ComponentReport::inside (const juce::String& outer, const juce::String& idOrName) const&
    {
        const int start = indexOf (outer);

        if (start < 0)
            return nullptr;

        const int depth = entries.getReference (start).depth;

        for (int i = start + 1; i < entries.size() && entries.getReference (i).depth > depth; ++i)
            if (entries.getReference (i).id == idOrName || entries.getReference (i).name == idOrName)
                return &entries.getReference (i);

        return nullptr;
    }

    // Works like inside but looks for a kind; outerKind picks the right outer one when components
    // of different kinds share an id or name.
    const ReportedComponent* ComponentReport::insideOfKind (const juce::String& outer, const juce::String& kind,
                                                            const juce::String& outerKind) const&
    {
        const int start = indexOf (outer, 0, outerKind);

        if (start < 0)
            return nullptr;

        const int depth = entries.getReference (start).depth;

        for (int i = start + 1; i < entries.size() && entries.getReference (i).depth > depth; ++i)
            if (entries.getReference (i).kind == kind)
                return &entries.getReference (i);

        return nullptr;
    }

    juce::String ComponentReport::focused() const
    {
        // The line holds the word focus, then the id, then possibly more, so the text between the
        // first two spaces is taken. A dash stands for no such line.
        for (auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith ("focus "))
                return line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

        return "-";
    }

    int ComponentReport::numModal() const
    {
        for (auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith ("modal "))
                return line.fromFirstOccurrenceOf (" ", false, false).getIntValue();

        return 0;
    }

    // Returns copies, so unlike the pointers from find the result may be kept after the report is
    // gone.
    juce::Array<ReportedComponent> ComponentReport::allWithId (const juce::String& id) const
    {
        juce::Array<ReportedComponent> found;

        for (auto& c : entries)
            if (c.id == id)
                found.add (c);

        return found;
    }

    juce::Array<ReportedComponent> ComponentReport::rowsOf (const juce::String& listIdOrName) const
    {
        juce::Array<ReportedComponent> rows;
        const int start = indexOf (listIdOrName);

        if (start < 0)
            return rows;

        // The list box itself, or the first list box inside the component of that id.
        int list = start;

        while (list < entries.size() && entries.getReference (list).kind != "listbox")
            ++list;

        if (list >= entries.size())
            return rows;

        const int depth = entries.getReference (list).depth;

        for (int i = list + 1; i < entries.size() && entries.getReference (i).depth > depth; ++i)
            if (entries.getReference (i).kind == "row" && entries.getReference (i).depth == depth + 1)
                rows.add (entries.getReference (i));

        return rows;
    }

    //==============================================================================
    ProgramSession::ProgramSession (const juce::File& p, const juce::String& d, const Folders& f, const juce::File& shots)
        : executable (p), display (d), folders (f), screenshots (shots),
          reportFile (f.home.getParentDirectory().getChildFile ("component-report.txt")),
          audioFile (f.home.getParentDirectory().getChildFile ("audio-counts.txt")),
          input (d)
    {
        screenshots.createDirectory();
    }

    ProgramSession::~ProgramSession()
    {
        // Stopped here, while all members still exist.
        program.stop();
    }

    bool ProgramSession::start (const juce::String& windowName, juce::String& errorMessage, const juce::StringArray& arguments)
    {
        // The connection was tried in the constructor, which cannot return an error, so its result
        // is checked here.
        if (! input.isOpen())
        {
            errorMessage = "cannot open the display " + display;
            return false;
        }

        // A report left by an earlier run could satisfy the wait below before the new program has
        // drawn anything, so both files go before the start.
        reportFile.deleteFile();
        audioFile.deleteFile();
        folders.home.createDirectory();

        auto args = arguments;
        // ChildProgram takes the path of the program from the first argument.
        args.insert (0, executable.getFullPathName());

        // HOME, the config folder and the data folders all point into the test's own folders, so
        // the program neither reads nor changes the settings of the user who runs the test.
        if (! program.start (args, { { "DISPLAY", display },
                                     { "HOME", folders.home.getFullPathName() },
                                     { "XDG_CONFIG_HOME", folders.home.getChildFile (".config").getFullPathName() },
                                     { "MORV_USER_DATA_DIR", folders.userData.getFullPathName() },
                                     { "MORV_COMMON_DATA_DIR", folders.commonData.getFullPathName() },
                                     { "KESTRELO_COMPONENT_REPORT", reportFile.getFullPathName() },
                                     { "KESTRELO_TEST_AUDIO", audioFile.getFullPathName() } }))
        {
            errorMessage = "could not start " + executable.getFullPathName();
            return false;
        }

        if (! waitFor ([&] (const ComponentReport& r)
                       {
                           auto* w = r.withName (windowName);
                           // The window alone is not enough; the component with the id "UI" has to
                           // be in the same report.
                           return w != nullptr && w->kind == "window" && r.withId ("UI") != nullptr;
                       }, 60000))
        {
            errorMessage = "no window named " + windowName + " with the editor after 60 s:\n" + lastReport.text
                           + "\nprogram output:\n" + program.getOutput();
            return false;
        }

        // The program opens its audio device (the paced test device, which then counts its
        // blocks) and counts its tags right after its window shows; a user's first click
        // comes later than that too.
        const auto deviceDeadline = juce::Time::getMillisecondCounter() + 15000;

        // Running out of time here is no error: the start goes on, and a test that needs sound
        // checks the counts itself.
        while (audioCounts().blocks <= 0 && program.isRunning() && juce::Time::getMillisecondCounter() < deviceDeadline)
            settle (50);

        settle (1500);
        return true;
    }

    // Reads the file afresh on each call. A missing file or line leaves that count at its default.
    // The numbers passed to substring are the lengths of the prefixes, so "sounding 120" gives
    // 120.
    ProgramSession::AudioCounts ProgramSession::audioCounts() const
    {
        AudioCounts counts;
        const auto lines = juce::StringArray::fromLines (audioFile.loadFileAsString());

        for (auto& line : lines)
        {
            if (line.startsWith ("blocks "))        counts.blocks = line.substring (7).getLargeIntValue();
            else if (line.startsWith ("sounding ")) counts.sounding = line.substring (9).getLargeIntValue();
            else if (line.startsWith ("silent "))   counts.silentInARow = line.substring (7).getLargeIntValue();
        }

        return counts;
    }

    ComponentReport ProgramSession::report() const
    {
        return ComponentReport (reportFile.loadFileAsString());
    }

    // Waits by asking for a line that never matches, which keeps reading the program's output;
    // with a plain sleep the pipe could fill up and block the program. The body runs at least
    // once, even for 0 ms.
    void ProgramSession::settle (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        do
            program.waitForLine ([] (const juce::String&) { return false; }, juce::jmin (20, ms));
        while (juce::Time::getMillisecondCounter() < end);
    }

    // Reads the report about every 50 ms until the predicate holds. It is tried before the clock
    // is looked at, so even a timeout of 0 gives one try. An empty report is never passed on, and
    // the last one read stays in lastReport for error messages.
    bool ProgramSession::waitFor (std::function<bool (const ComponentReport&)> predicate, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            lastReport = report();

            if (! lastReport.isEmpty() && predicate (lastReport))
                return true;

            if (juce::Time::getMillisecondCounter() > end || ! program.isRunning())
                return false;

            settle (50);
        }
    }

    void ProgramSession::settleUntil (juce::uint32 time)
    {
        const auto now = juce::Time::getMillisecondCounter();

        // The times are unsigned, so a moment already past must not be subtracted; it would become
        // a huge wait.
        if (time > now)
            settle ((int) (time - now));
    }

    void ProgramSession::arriveAt (juce::Point<int> at)
    {
        // A second click at the place of the last press waits until it is a click of its own.
        if (at.getDistanceFrom (lastPressAt) < 6)
            settleUntil (lastPressTime + (juce::uint32) doubleClickMs);

        // Arrive as a hand does, so the component under the pointer has seen it enter.
        input.moveTo (at + juce::Point<int> (3, 2));
        settle (80);
        input.moveTo (at);
        settle (150);
        // Noted here, so each press must come after its own arriveAt for the next distance check
        // to be right.
        lastPressAt = at;
    }

    // The time is taken before the button goes down, and the hold is measured from there, so time
    // spent sending the press does not lengthen it. A hold of 0 or less sends press and release
    // together.
    void ProgramSession::pressAndHold (int button, int holdMs)
    {
        lastPressTime = juce::Time::getMillisecondCounter();

        if (holdMs <= 0)
        {
            input.tap (button);
            return;
        }

        input.press (button);
        settleUntil (lastPressTime + (juce::uint32) holdMs);
        input.release (button);
    }

    void ProgramSession::click (juce::Point<int> at, int button)
    {
        arriveAt (at);
        pressAndHold (button, 80);
        settle (200);
    }

    // Arrives only once, because a second arriveAt would wait until the presses no longer made a
    // double click. The gap runs from press to press: with a gap of 150 and a hold of 80 ms, the
    // button goes up at 80 and down again at 150. A hold longer than the gap makes the second
    // press follow right after the release.
    void ProgramSession::doubleClick (juce::Point<int> at, int pressGapMs, int holdMs)
    {
        arriveAt (at);
        pressAndHold (1, holdMs);
        const auto first = lastPressTime;
        settleUntil (first + (juce::uint32) pressGapMs);
        pressAndHold (1, holdMs);
        settle (200);
    }

    bool ProgramSession::clickToOpen (juce::Point<int> at, std::function<bool (const ComponentReport&)> opened, int timeoutMs)
    {
        click (at);
        return waitFor (opened, timeoutMs);
    }

    // Returns a copy, since the report it was found in ends with this method. A component that is
    // not there gives a default one, which callers have to tell apart from a real one.
    ReportedComponent ProgramSession::current (const juce::String& idOrName) const
    {
        const auto now = report();

        if (auto* c = now.find (idOrName))
            return *c;

        return {};
    }

    bool ProgramSession::clickOn (const juce::String& idOrName, int button)
    {
        // The report is kept in a variable because c points into it. The result true means that
        // the component was found and clicked, not that the program reacted.
        const auto now = report();
        const auto* c = now.find (idOrName);

        if (c == nullptr)
            return false;

        click (c->bounds.getCentre(), button);
        return true;
    }

    void ProgramSession::wheel (juce::Point<int> at, int notches)
    {
        input.moveTo (at);
        settle (60);

        for (int i = 0; i < std::abs (notches); ++i)
        {
            // X11 sends the wheel as buttons, 4 for up and 5 for down, with a press and release
            // for each notch; -3 notches are three clicks of button 5, and 0 only moves the
            // pointer.
            input.press (notches > 0 ? 4 : 5);
            input.release (notches > 0 ? 4 : 5);
            settle (40);
        }

        settle (100);
    }

    void ProgramSession::drag (juce::Point<int> from, juce::Point<int> to, int button)
    {
        input.moveTo (from);
        settle (80);
        input.press (button);
        settle (80);
        constexpr int steps = 20;

        for (int i = 1; i <= steps; ++i)
        {
            // Multiplied before the division, so that whole numbers lose little and the last step
            // lands exactly on the target. From 0 to 10 pixels, step 10 gives 10 * 10 / 20 = 5,
            // while dividing first would give 0 at every step.
            input.moveTo (from + (to - from) * i / steps);
            settle (20);
        }

        // The pointer rests on the target before the button goes up, so the program can handle the
        // last move before the drop.
        settle (100);
        input.release (button);
        settle (200);
    }

    juce::Image ProgramSession::screenshot (const juce::String& name)
    {
        auto image = input.captureScreen();

        if (image.isValid())
        {
            auto file = screenshots.getChildFile (name + ".png");
            // JUCE's FileOutputStream writes on at the end of an existing file, so an old picture
            // of this name has to go first. The image is returned even when it could not be saved.
            file.deleteFile();
            juce::FileOutputStream out (file);

            if (out.openedOk())
                juce::PNGImageFormat().writeImageToStream (image, out);
        }

        return image;
    }

    bool ProgramSession::quitByCloseButton (int timeoutMs, juce::String& errorMessage)
    {
        const auto now = report();
        const ReportedComponent* close = nullptr;

        for (auto& c : now.all())
            if (c.kind == "button" && c.name == "close" && c.depth == 1)
                close = &c;

        if (close == nullptr)
        {
            errorMessage = "the window shows no close button:\n" + now.text;
            return false;
        }

        const auto at = close->bounds.getCentre();
        click (at);
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        int exitCode = -1;

        while (juce::Time::getMillisecondCounter() < end)
        {
            // Waiting in slices of 100 ms also reads the output, so it is complete for the message
            // below. Only an exit code of 0 counts as success; any other returns false at once
            // with the code and the output.
            if (program.waitForExit (100, exitCode))
            {
                if (exitCode != 0)
                    errorMessage = "the program ended with " + juce::String (exitCode) + ":\n" + program.getOutput();

                return exitCode == 0;
            }
        }

        errorMessage = "the program did not end within " + juce::String (timeoutMs) + " ms of its close button";
        return false;
    }
}
