// The standalone program as a user meets it: started on a virtual display of its own with a
// fresh home folder and the shipped files, driven only through that display's pointer and
// keyboard, quit with its window's close button and started again. Where components are is
// read from the program's component report; what each step did is checked in what the user
// would see (the report's texts and rows, pictures of the screen) and in the files the program
// keeps. Each step leaves a picture in the build folder's "test-output/standalone-session".
//
// They run as the ctest entries StandaloneSession.frame and .browser (label "e2e"); the copy that the
// test discovery makes skips itself.

#include "TestSupport.h"
#include "ProgramDriver.h"
#include "SampleFolder.h"
#include "TarrowLookColours.h"
#include <cstdlib>
#include <sqlite3.h>
#include <X11/keysym.h>

using testing_support::ComponentReport;
using testing_support::ReportedComponent;

namespace
{
    constexpr const char* sessionVariable = "KESTRELO_STANDALONE_SESSION";

    juce::File standaloneProgram()
    {
        return juce::File (KESTRELO_STANDALONE_PROGRAM);
    }

    /** The mean brightness (0 to 1) of an area of a picture. */
    float brightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        double sum = 0;
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
            {
                sum += image.getPixelAt (x, y).getBrightness();
                ++n;
            }

        return n > 0 ? (float) (sum / n) : 0.0f;
    }

    /** The text of the value slider of a settings row. */
    juce::String rowValue (const ComponentReport& r, const juce::String& rowName)
    {
        auto* label = r.insideOfKind (rowName, "label", "property");
        return label != nullptr ? label->text : juce::String ("<no row " + rowName + ">");
    }

    /** The power switch of the toolbar (the help bar shows one of the same id while it tells
        about it). */
    ReportedComponent powerSwitch (const ComponentReport& r)
    {
        ReportedComponent top;
        top.bounds = { 0, 1 << 20, 0, 0 };

        for (auto& c : r.allWithId ("Power"))
            if (c.kind == "label" && c.bounds.getY() < top.bounds.getY())
                top = c;

        return top;
    }

    juce::String databaseShown (const ComponentReport& r)
    {
        auto* box = r.insideOfKind ("db", "combobox");
        return box != nullptr ? box->text : juce::String ("<no db row>");
    }

    /** One integer answered by a query on a library file, -1 when it cannot be read. */
    int queryInt (const juce::File& library, const juce::String& sql)
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        int value = -1;

        if (sqlite3_open_v2 (library.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
             && sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK
             && sqlite3_step (statement) == SQLITE_ROW)
            value = sqlite3_column_int (statement, 0);

        sqlite3_finalize (statement);
        sqlite3_close (db);
        return value;
    }

    /** A row of the result list as the user sees it. */
    struct ResultRow
    {
        juce::Rectangle<int> bounds, icon, name, remove;
        juce::String iconName, text;
    };

    juce::Array<ResultRow> resultRows (const ComponentReport& r)
    {
        juce::Array<ResultRow> rows;
        const auto& all = r.all();
        int start = -1;

        for (int i = 0; i < all.size(); ++i)
            if (all.getReference (i).id == "Results" && all.getReference (i).kind == "listbox")
                start = i;

        if (start < 0)
            return rows;

        const int depth = all.getReference (start).depth;

        for (int i = start + 1; i < all.size() && all.getReference (i).depth > depth; ++i)
        {
            auto& c = all.getReference (i);

            if (c.id == "ResultItem")
            {
                rows.add ({});
                rows.getReference (rows.size() - 1).bounds = c.bounds;
            }
            else if (! rows.isEmpty())
            {
                auto& row = rows.getReference (rows.size() - 1);

                if (c.id == "ResultIcon")          { row.icon = c.bounds; row.iconName = c.name; }
                else if (c.id == "RemoveResult")   row.remove = c.bounds;
                else if (c.name == "name" && c.kind == "label") { row.name = c.bounds; row.text = c.text; }
            }
        }

        // The list keeps the components of rows it no longer has: only those in a row count.
        juce::Array<ResultRow> shown;

        for (auto& listRow : r.rowsOf ("Results"))
            for (auto& row : rows)
                if (row.bounds.getY() == listRow.bounds.getY())
                {
                    shown.add (row);
                    break;
                }

        return shown;
    }

    juce::StringArray namesOf (const juce::Array<ResultRow>& rows)
    {
        juce::StringArray names;

        for (auto& row : rows)
            names.add (row.text);

        return names;
    }

    /** The number of rows and selected rows the result list reports ("rows/selected"). */
    int resultCount (const ComponentReport& r)
    {
        for (auto& c : r.all())
            if (c.id == "Results" && c.kind == "listbox")
                return c.state.upToFirstOccurrenceOf ("/", false, false).getIntValue();

        return -1;
    }

    /** The text a control outside the help bar shows ("<none>" when there is none). */
    juce::String textOf (const ComponentReport& r, const juce::String& id)
    {
        auto* c = r.find (id);
        return c != nullptr ? c->text : juce::String ("<none>");
    }

    /** The toggle state a button outside the help bar shows ("<none>" when there is none). */
    juce::String stateOf (const ComponentReport& r, const juce::String& id)
    {
        auto* c = r.find (id);
        return c != nullptr ? c->state : juce::String ("<none>");
    }

    /** The share (0 to 1) of sampled pixels of an area that differ clearly between two pictures. */
    float differingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
        int differing = 0, n = 0;

        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                differing += std::abs (p.getBrightness() - q.getBrightness()) > 0.15f ? 1 : 0;
                ++n;
            }

        return n > 0 ? (float) differing / (float) n : 0.0f;
    }

    /** Where (0 to 1 of the width) the play line stands in a picture of the waveform: the
        column with the most pixels of the highlight colour; -1 when none shows. */
    float playLineAt (const juce::Image& image, juce::Rectangle<int> waveform)
    {
        waveform = waveform.getIntersection (image.getBounds());
        const auto accent = TarrowLookColours::accent();
        int bestX = -1, bestCount = 0;

        for (int x = waveform.getX(); x < waveform.getRight(); ++x)
        {
            int count = 0;

            for (int y = waveform.getY(); y < waveform.getBottom(); ++y)
            {
                const auto c = image.getPixelAt (x, y);
                count += std::abs (c.getRed() - accent.getRed()) + std::abs (c.getGreen() - accent.getGreen())
                           + std::abs (c.getBlue() - accent.getBlue()) < 40 ? 1 : 0;
            }

            if (count > bestCount)
            {
                bestCount = count;
                bestX = x;
            }
        }

        return bestCount >= waveform.getHeight() / 2 && waveform.getWidth() > 0
                 ? (float) (bestX - waveform.getX()) / (float) waveform.getWidth() : -1.0f;
    }

    /** The rows the result list shows selected. */
    int numSelected (const ComponentReport& r)
    {
        int n = 0;

        for (auto& row : r.rowsOf ("Results"))
            n += row.state == "on" ? 1 : 0;

        return n;
    }

    /** True when the result list shows that row selected. */
    bool isSelected (const ComponentReport& r, const ResultRow& row)
    {
        for (auto& listRow : r.rowsOf ("Results"))
            if (listRow.bounds.getY() == row.bounds.getY())
                return listRow.state == "on";

        return false;
    }

    /** The text editor open inside an area (a row's or a cell's name editor), or nullptr. */
    const ReportedComponent* editorIn (const ComponentReport& r, juce::Rectangle<int> area)
    {
        for (auto& c : r.all())
            if (c.kind == "texteditor" && area.contains (c.bounds.getCentre()))
                return &c;

        return nullptr;
    }

    /** A tag cell as the user sees it: its counts, its name, its assign button. */
    struct TagCell
    {
        juce::Rectangle<int> bounds, name, assign;
        juce::String count, text, assignState;
    };

    juce::Array<TagCell> tagCells (const ComponentReport& r)
    {
        juce::Array<TagCell> cells;

        for (auto& c : r.all())
        {
            if (c.id == "Tag")
            {
                cells.add ({});
                cells.getReference (cells.size() - 1).bounds = c.bounds;
            }
            else if (! cells.isEmpty() && cells.getReference (cells.size() - 1).bounds.contains (c.bounds.getCentre()))
            {
                auto& cell = cells.getReference (cells.size() - 1);

                if (c.id == "TagCount")          cell.count = c.text;
                else if (c.id == "TagAssign")    { cell.assign = c.bounds; cell.assignState = c.name; }
                else if (c.name == "name")       { cell.name = c.bounds; cell.text = c.text; }
            }
        }

        return cells;
    }

    TagCell tagNamed (const ComponentReport& r, const juce::String& name)
    {
        for (auto& cell : tagCells (r))
            if (cell.text == name)
                return cell;

        return {};
    }

    /** The first button of a window that shows the text. */
    const ReportedComponent* buttonInWindow (const ComponentReport& r, const juce::String& window, const juce::String& text)
    {
        bool inside = false;

        for (auto& c : r.all())
        {
            if (c.depth == 0)
                inside = c.name == window;
            else if (inside && c.kind == "button" && c.text == text)
                return &c;
        }

        return nullptr;
    }

    struct Session
    {
        testing_support::TempFolder scratch;
        testing_support::ProgramSession::Folders folders { scratch / "home", scratch / "user", scratch / "common" };
        explicit Session (const juce::String& name = "standalone-session")
            : shots (juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output").getChildFile (name)) {}

        ~Session()
        {
            // What the screen showed when a step failed, and the last report, beside the steps.
            if (::testing::Test::HasFailure() && program != nullptr && program->isRunning())
            {
                shot ("failed");
                shots.getChildFile ("failed-report.txt").replaceWithText (program->report().text);
                shots.getChildFile ("failed-output.txt").replaceWithText (program->getOutput());
            }
        }

        juce::File shots;
        testing_support::OwnDisplay display;
        std::unique_ptr<testing_support::ProgramSession> program;
        int step = 0;

        juce::File libraryFolder() const   { return folders.userData.getChildFile ("Morv/Kestrelo"); }
        juce::File library() const         { return libraryFolder().getChildFile ("default.db"); }

        /** A fresh start: the shipped files, a sample folder in the home folder, the program
            on a 1920 x 1080 display of its own. */
        void firstStart (testing_support::SampleFolder& samples, juce::String& error, bool& ok)
        {
            ok = false;
            shots.deleteRecursively();

            if (! display.start (1920, 1080, error))
                return;

            folders.commonData.getChildFile ("Morv").createDirectory();

            if (! juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common").copyDirectoryTo (folders.commonData.getChildFile ("Morv")))
            {
                error = "cannot copy the shipped files";
                return;
            }

            if (! samples.write (folders.home.getChildFile ("Samples"), error))
                return;

            start (error, ok);
        }

        /** A picture of the screen, with the pointer moved off the window first (hovered
            controls look different). */
        juce::Image calmShot (const juce::String& what)
        {
            program->getInput().moveTo ({ 1910, 1070 });
            program->settle (700);   // a changed slider shows its value for half a second
            return shot (what);
        }

        juce::Image shot (const juce::String& what)
        {
            return program->screenshot (juce::String (++step).paddedLeft ('0', 2) + "-" + what);
        }

        void start (juce::String& error, bool& ok)
        {
            program = std::make_unique<testing_support::ProgramSession> (standaloneProgram(), display.getName(), folders, shots);
            ok = program->start ("Kestrelo", error);
        }
    };
}

TEST (StandaloneSession, AUserWorksInTheProgramQuitsAndFindsItAsTheyLeftIt)
{
    if (std::getenv (sessionVariable) == nullptr)
        GTEST_SKIP() << "runs as the ctest entry StandaloneSession.frame, on a display of its own";

    ASSERT_TRUE (standaloneProgram().existsAsFile()) << standaloneProgram().getFullPathName();

    Session s;
    testing_support::SampleFolder samples;
    juce::String error;
    bool ok = false;
    s.firstStart (samples, error, ok);
    ASSERT_TRUE (ok) << error;
    auto& p = *s.program;

    const auto defaultLibrary = s.libraryFolder().getChildFile ("default.db");
    EXPECT_TRUE (defaultLibrary.existsAsFile()) << "the library is made on the first start";
    auto r = p.lastReport;
    ASSERT_NE (r.withId ("GlobalSettings"), nullptr) << r.text;
    EXPECT_EQ (powerSwitch (r).text, "on");
    const auto firstSize = r.withId ("UI")->bounds;
    EXPECT_EQ (firstSize.getWidth(), 384) << "a fifth of the display's width";
    EXPECT_EQ (firstSize.getHeight(), 864) << "four fifths of its height";
    const auto firstPicture = s.shot ("first-start");

    //==============================================================================
    // The settings page over the product, with both sections.
    ASSERT_TRUE (p.clickToOpen (p.current ("GlobalSettings").bounds.getCentre(),
                                [] (const ComponentReport& now) { return now.withId ("AdvancedSettings") != nullptr
                                                                          && now.withId ("Rows") != nullptr; }))
        << "the gear opened no settings page:\n" << p.lastReport.text;
    r = p.lastReport;
    EXPECT_NE (r.withName ("global settings"), nullptr);
    EXPECT_NE (r.withName ("Kestrelo"), nullptr);
    const auto rowsBefore = rowValue (r, "Rows");
    const auto databaseBefore = databaseShown (r);
    EXPECT_TRUE (databaseBefore.endsWith ("default.db")) << databaseBefore;
    s.shot ("settings");

    // "rows": a click opens the menu of its values; 7 is picked from it.
    {
        auto* slider = r.insideOfKind ("Rows", "label", "property");
        ASSERT_NE (slider, nullptr) << r.text;
        const ReportedComponent* seven = nullptr;
        ASSERT_TRUE (p.clickToOpen (slider->bounds.getCentre(), [&] (const ComponentReport& now)
                                    {
                                        for (auto& c : now.all())
                                            if (c.kind == "menuitem" && c.text == "7")
                                                return true;
                                        return false;
                                    }))
            << "no menu with the value 7:\n" << p.lastReport.text;
        for (auto& c : p.lastReport.all())
            if (c.kind == "menuitem" && c.text == "7")
                seven = &c;
        s.shot ("rows-menu");
        p.settle (400);   // a menu takes no click in its first quarter of a second
        p.click (seven->bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return rowValue (now, "Rows") == "7"; }, 8000))
            << "rows was " << rowsBefore << ", shows " << rowValue (p.lastReport, "Rows");
        s.shot ("rows-7");
    }

    // "create DB": a new library file chosen by name, then undone back to the first.
    {
        const auto before = p.report();
        auto* button = before.insideOfKind ("ResetDB", "button");
        ASSERT_NE (button, nullptr) << before.text;
        ASSERT_TRUE (p.clickToOpen (button->bounds.getCentre(), [] (const ComponentReport& now) { return now.withName ("choose file name") != nullptr
                                                                          && now.insideOfKind ("choose file name", "texteditor") != nullptr; }))
            << "no chooser for the new file's name:\n" << p.lastReport.text;
        s.shot ("create-db-chooser");

        auto* nameBox = p.lastReport.insideOfKind ("choose file name", "texteditor");
        p.click (nameBox->bounds.getCentre());
        p.typeKey (XK_a, true);
        p.typeText ("second");
        p.typeKey (XK_Return);

        const auto second = s.libraryFolder().getChildFile ("second.db");
        ASSERT_TRUE (p.waitFor ([&] (const ComponentReport& now) { return now.withName ("choose file name") == nullptr
                                                                           && second.existsAsFile(); }, 15000))
            << "no second.db after the chooser:\n" << p.lastReport.text;
        EXPECT_TRUE (p.waitFor ([] (const ComponentReport& now) { return databaseShown (now).endsWith ("second.db"); }, 8000))
            << databaseShown (p.lastReport);
        EXPECT_TRUE (p.lastReport.withId ("UndoButton")->text.contains ("change db")) << p.lastReport.withId ("UndoButton")->text;
        s.shot ("second-db");

        // The chooser's modal state ends a moment after its window: clicks before that are
        // refused.
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return now.numModal() == 0; }, 8000))
            << p.lastReport.numModal() << " modal components after the chooser";
        ASSERT_TRUE (p.clickOn ("UndoButton"));
        EXPECT_TRUE (p.waitFor ([] (const ComponentReport& now) { return databaseShown (now).endsWith ("default.db"); }, 8000))
            << "undo did not go back to the first library: " << databaseShown (p.lastReport);
        s.shot ("db-undone");
    }

    ASSERT_TRUE (p.clickOn ("GlobalSettings"));
    ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return now.withId ("AdvancedSettings") == nullptr; }, 8000));

    //==============================================================================
    // Power off lays a veil over the editor (the toolbar's icons grow dim: the empty product
    // slot is as dark as the veil); on again lifts it.
    {
        const auto editor = p.current ("UI").bounds;
        const auto toolbar = editor.withHeight (28).withWidth (56);   // the power switch and the gear
        const auto lit = s.calmShot ("power-on");
        p.click (powerSwitch (p.report()).bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return powerSwitch (now).text == "off"; }, 8000))
            << powerSwitch (p.lastReport).text;
        const auto veiled = s.calmShot ("power-off");
        EXPECT_LT (brightness (veiled, toolbar), brightness (lit, toolbar) * 0.8f) << "no veil over the toolbar";

        p.click (powerSwitch (p.report()).bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return powerSwitch (now).text == "on"; }, 8000));
        const auto litAgain = s.calmShot ("power-on-again");
        EXPECT_GT (brightness (litAgain, toolbar), brightness (lit, toolbar) * 0.9f) << "the veil stayed";
    }

    // The window made larger from its lower right corner.
    juce::Rectangle<int> resized;
    {
        const auto corner = p.current ("UI").bounds.getBottomRight() - juce::Point<int> (2, 2);
        p.drag (corner, corner + juce::Point<int> (60, 40));
        ASSERT_TRUE (p.waitFor ([&] (const ComponentReport& now) { return now.withId ("UI")->bounds.getWidth() > firstSize.getWidth() + 40; }, 8000))
            << p.lastReport.withId ("UI")->bounds.toString();
        resized = p.lastReport.withId ("UI")->bounds;
        s.shot ("resized");
    }

    //==============================================================================
    // Quit with the window's close button, start again: everything as it was left.
    ASSERT_TRUE (p.quitByCloseButton (20000, error)) << error;
    EXPECT_TRUE (s.folders.home.getChildFile (".config/Kestrelo.settings").existsAsFile())
        << "the program keeps its window's state in the user's settings";

    s.start (error, ok);
    ASSERT_TRUE (ok) << error;
    auto& again = *s.program;
    r = again.lastReport;
    EXPECT_EQ (r.withId ("UI")->bounds.getWidth(), resized.getWidth());
    EXPECT_EQ (r.withId ("UI")->bounds.getHeight(), resized.getHeight());
    EXPECT_EQ (powerSwitch (r).text, "on");
    s.shot ("restarted");

    ASSERT_TRUE (again.clickToOpen (again.current ("GlobalSettings").bounds.getCentre(),
                                    [] (const ComponentReport& now) { return now.withId ("Rows") != nullptr; }));
    EXPECT_EQ (rowValue (again.lastReport, "Rows"), "7") << "rows kept";
    EXPECT_TRUE (databaseShown (again.lastReport).endsWith ("default.db")) << databaseShown (again.lastReport);
    s.shot ("restarted-settings");
    ASSERT_TRUE (again.clickOn ("GlobalSettings"));
    EXPECT_TRUE (again.waitFor ([] (const ComponentReport& now) { return now.withId ("AdvancedSettings") == nullptr; }, 8000))
        << "the gear did not close the settings page";

    ASSERT_TRUE (again.quitByCloseButton (20000, error)) << error;
    juce::ignoreUnused (firstPicture);
}

TEST (StandaloneSession, AUserAddsTagsSearchesAndEditsTheirLibrary)
{
    if (std::getenv (sessionVariable) == nullptr)
        GTEST_SKIP() << "runs as the ctest entry StandaloneSession.browser, on a display of its own";

    ASSERT_TRUE (standaloneProgram().existsAsFile()) << standaloneProgram().getFullPathName();

    Session s ("standalone-browser");
    testing_support::SampleFolder samples;
    juce::String error;
    bool ok = false;
    s.firstStart (samples, error, ok);
    ASSERT_TRUE (ok) << error;
    auto* p = s.program.get();
    const auto library = s.library();
    const int numAudio = samples.audioFiles().size();

    EXPECT_EQ (resultCount (p->lastReport), 0) << "a new library finds nothing";
    s.shot ("empty-library");

    //==============================================================================
    // "add files" cancelled: the first click into the search box gives it the keyboard focus,
    // and what is typed lands there (Return too: it only searches again).
    {
        ASSERT_TRUE (p->clickToOpen (p->current ("AddItems").bounds.getCentre(),
                                     [] (const ComponentReport& now) { return buttonInWindow (now, "add files", "Cancel") != nullptr; }))
            << "no chooser \"add files\":\n" << p->lastReport.text;
        p->click (buttonInWindow (p->lastReport, "add files", "Cancel")->bounds.getCentre());
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.withName ("add files") == nullptr && now.numModal() == 0; }, 15000))
            << "the chooser stays open:\n" << p->lastReport.text;

        ASSERT_TRUE (p->clickOn ("SearchBox"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.focused() == "SearchBox"; }, 8000))
            << "after a cancelled chooser a click into the search box leaves the focus on " << p->lastReport.focused();
        p->typeText ("zq");
        p->typeKey (XK_Return);
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "SearchBox") == "zq" && now.numModal() == 0; }, 8000))
            << "typed into the search box after a cancelled chooser: \"" << textOf (p->lastReport, "SearchBox")
            << "\", focus on " << p->lastReport.focused() << ", " << p->lastReport.numModal() << " modal";
        s.calmShot ("typed-after-cancelled-chooser");
        ASSERT_TRUE (p->clickOn ("ClearSearch"));
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "SearchBox").isEmpty(); }, 8000));
    }

    //==============================================================================
    // "add files": the chooser opens in the home folder; the sample folder is chosen whole.
    ASSERT_TRUE (p->clickToOpen (p->current ("AddItems").bounds.getCentre(),
                                 [] (const ComponentReport& now) { return ! now.rowsOf ("add files").isEmpty(); }))
        << "no chooser \"add files\" with the home folder's entries:\n" << p->lastReport.text;
    p->click (p->lastReport.rowsOf ("add files")[0].bounds.getCentre());
    ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now)
                             {
                                 const auto entries = now.rowsOf ("add files");
                                 auto* name = now.insideOfKind ("add files", "texteditor");
                                 return ! entries.isEmpty() && entries[0].state == "on" && name != nullptr && name->text == "Samples";
                             }, 8000))
        << "the chooser does not show the folder chosen:\n" << p->lastReport.text;
    s.shot ("add-files-chooser");
    const auto chooser = p->report();
    auto* open = buttonInWindow (chooser, "add files", "Open");
    ASSERT_NE (open, nullptr) << chooser.text;
    p->click (open->bounds.getCentre());
    ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.withName ("add files") == nullptr; }, 15000))
        << "the chooser stays open after a click on \"Open\":\n" << p->lastReport.text;
    ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return now.withName ("add files") == nullptr
                                                                      && resultCount (now) == numAudio
                                                                      && resultRows (now).size() == numAudio; }, 20000))
        << "the result list shows " << resultCount (p->lastReport) << " rows, not " << numAudio;
    s.calmShot ("files-added");

    {
        auto rows = resultRows (p->report());
        auto names = namesOf (rows);
        auto expected = samples.audioRowNames();
        names.sort (true);
        expected.sort (true);
        EXPECT_EQ (names.joinIntoString ("|"), expected.joinIntoString ("|")) << "one row per sound file, none for the text file";

        for (auto& row : rows)
            EXPECT_TRUE (row.iconName.isNotEmpty() && ! row.icon.isEmpty()) << row.text << " shows no type icon";

        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE deleted = 0"), numAudio);
        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE path LIKE '%.txt'"), 0);
        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE path LIKE '%/more/bass deep.wav'"), 1) << "the sub-folder's file too";
    }

    //==============================================================================
    // Selection: a click selects one row, Ctrl adds one, Shift adds the range.
    auto rows = resultRows (p->report());
    ASSERT_EQ (rows.size(), numAudio);
    auto& input = p->getInput();
    p->click (rows[0].name.getCentre());
    EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return numSelected (now) == 1; }, 8000)) << numSelected (p->lastReport);
    input.setKeyHeld (XK_Control_L, true);
    p->click (rows[2].name.getCentre());
    input.setKeyHeld (XK_Control_L, false);
    EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return numSelected (now) == 2; }, 8000)) << numSelected (p->lastReport);
    input.setKeyHeld (XK_Shift_L, true);
    p->click (rows[4].name.getCentre());
    input.setKeyHeld (XK_Shift_L, false);
    EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return numSelected (now) == 4; }, 8000))
        << "rows 0, 2, 3 and 4: " << numSelected (p->lastReport);
    s.calmShot ("selected-four");

    // Tags: the assign button of "Kick" gives the tag to the four, its counts follow; a second
    // press takes it from them.
    {
        const auto kick = tagNamed (p->report(), "Kick");
        ASSERT_FALSE (kick.assign.isEmpty()) << p->report().text;
        EXPECT_EQ (kick.count, "0/0");
        p->click (kick.assign.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return tagNamed (now, "Kick").count == "4/4"; }, 15000))
            << tagNamed (p->lastReport, "Kick").count;
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return queryInt (library, "SELECT count(*) FROM tags_files JOIN tags ON tags.id = tags_files.tag WHERE tags.name = 'Kick'") == 4; }, 15000))
            << "the library holds no four files tagged Kick";
        s.calmShot ("kick-assigned");

        const auto snare = tagNamed (p->report(), "Snare");
        p->click (snare.assign.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return tagNamed (now, "Snare").count == "4/4"; }, 15000))
            << tagNamed (p->lastReport, "Snare").count;
        p->click (tagNamed (p->report(), "Snare").assign.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return tagNamed (now, "Snare").count == "0/0"; }, 15000))
            << "unassigned: " << tagNamed (p->lastReport, "Snare").count;
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return queryInt (library, "SELECT count(*) FROM tags_files JOIN tags ON tags.id = tags_files.tag WHERE tags.name = 'Snare'") == 0; }, 15000));
    }

    // Rating: a click on "Quality" rates the selected files.
    {
        p->click (rows[0].name.getCentre());
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return numSelected (now) == 1; }, 8000));
        const auto quality = p->current ("Quality").bounds;
        ASSERT_FALSE (quality.isEmpty());
        p->click ({ quality.getX() + quality.getWidth() * 9 / 10, quality.getCentreY() });
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return queryInt (library, "SELECT count(*) FROM data WHERE quality > 0") == 1; }, 15000))
            << "no file was rated";
        s.calmShot ("rated");
    }

    //==============================================================================
    // Searches: typed text, a tag, a file type, a minimum rating, unrated, random, refresh, clear.
    {
        ASSERT_TRUE (p->clickOn ("SearchBox"));
        p->typeText ("kick");
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return resultCount (now) == 1 && namesOf (resultRows (now)) == juce::StringArray ("kick mono.wav"); }, 15000))
            << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        s.calmShot ("search-kick");
        ASSERT_TRUE (p->clickOn ("ClearSearch"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000)) << resultCount (p->lastReport);

        p->click (tagNamed (p->report(), "Kick").name.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return resultCount (now) == 4; }, 15000))
            << "the tag Kick finds " << resultCount (p->lastReport);
        s.calmShot ("search-tag-kick");
        input.setKeyHeld (XK_Control_L, true);
        p->click (tagNamed (p->report(), "Kick").name.getCentre());
        input.setKeyHeld (XK_Control_L, false);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000))
            << "a Ctrl-click takes the tag out of the search: " << resultCount (p->lastReport);

        // The file-type switches: one type on shows that type only.
        const auto flac = p->current ("ItemTypeFLAC").bounds;
        ASSERT_FALSE (flac.isEmpty());
        p->click (flac.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return namesOf (resultRows (now)) == juce::StringArray ("snare.flac"); }, 15000))
            << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        s.calmShot ("search-flac");
        p->click (p->current ("ItemTypeFLAC").bounds.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000)) << resultCount (p->lastReport);

        // A minimum rating finds the rated file only; "unrated" the others.
        const auto minimum = p->current ("QualityFilter").bounds;
        ASSERT_FALSE (minimum.isEmpty());
        p->click ({ minimum.getX() + minimum.getWidth() / 2, minimum.getCentreY() });
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return namesOf (resultRows (now)) == juce::StringArray (rows[0].text); }, 15000))
            << "a minimum rating of one half finds " << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        s.calmShot ("search-minimum-rating");

        // "unrated" lets the files without a rating through the minimum too.
        ASSERT_TRUE (p->clickOn ("Unrated"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000))
            << "with unrated: " << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        s.calmShot ("search-minimum-and-unrated");
        ASSERT_TRUE (p->clickOn ("Unrated"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == 1; }, 15000)) << resultCount (p->lastReport);

        // A click at the left end of the filter, where it shows (right of the clear button,
        // a hand's two pixels in), takes it back to "all", unrated files too.
        const auto filter = p->current ("QualityFilter").bounds, clear = p->current ("ClearSearch").bounds;
        const int shownFrom = clear.getY() == filter.getY() && clear.getX() <= filter.getX() && clear.getRight() > filter.getX()
                                ? clear.getRight() : filter.getX();
        p->click ({ shownFrom + 2, filter.getCentreY() });
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio && textOf (now, "QualityFilter") == "0.00"; }, 15000))
            << "the filter's left end gives " << textOf (p->lastReport, "QualityFilter") << " and finds " << resultCount (p->lastReport);
        s.calmShot ("search-filter-left-end");

        p->click ({ minimum.getX() + minimum.getWidth() / 2, minimum.getCentreY() });
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == 1; }, 15000)) << resultCount (p->lastReport);
        input.setKeyHeld (XK_Control_L, true);   // Ctrl-click: back to the default, no minimum
        p->click (p->current ("QualityFilter").bounds.getCentre());
        input.setKeyHeld (XK_Control_L, false);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000)) << resultCount (p->lastReport);

        // Random order: the same files; refresh finds them again.
        ASSERT_TRUE (p->clickOn ("Random"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "Random") == "on"; }, 8000));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000)) << resultCount (p->lastReport);
        ASSERT_TRUE (p->clickOn ("Refresh"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000)) << resultCount (p->lastReport);
        ASSERT_TRUE (p->clickOn ("Random"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "Random") == "off"; }, 8000));
    }

    //==============================================================================
    // Preview: a press on a row's type icon shows its panel with the waveform.
    {
        rows = resultRows (p->report());
        const auto before = p->audioCounts();
        p->click (rows[1].icon.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.find ("WaveView") != nullptr && now.find ("Play") != nullptr; }, 15000))
            << "no preview panel:\n" << p->lastReport.text;
        EXPECT_GT (before.blocks, 0) << "the program's audio device runs no blocks";
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return p->audioCounts().sounding > before.sounding; }, 8000))
            << "the preview is not heard: " << p->audioCounts().sounding << " sounding blocks of " << p->audioCounts().blocks;
        s.calmShot ("preview");
    }

    // Volume and tuning of the preview: two notches of the wheel each; automatic listening
    // off, which is found again after the restart below.
    juce::String volumeText, tuneText;
    {
        auto valueAfterWheel = [&] (const juce::String& id, int notches)
        {
            const auto slider = p->current (id);
            EXPECT_FALSE (slider.bounds.isEmpty()) << id;

            if (slider.bounds.isEmpty())
                return juce::String();

            // One notch at a time, each awaited: the value moves one step per notch.
            auto shown = slider.text;

            for (int i = 0; i < std::abs (notches); ++i)
            {
                p->wheel (slider.bounds.getCentre(), notches > 0 ? 1 : -1);
                EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return textOf (now, id) != shown; }, 8000))
                    << id << " stays at " << shown << " after a notch of the wheel";
                shown = textOf (p->lastReport, id);
            }

            return shown;
        };

        volumeText = valueAfterWheel ("Volume", -2);
        tuneText = valueAfterWheel ("Tune", 2);
        EXPECT_TRUE (volumeText.containsAnyOf ("0123456789")) << "the volume shows no value: " << volumeText;
        EXPECT_TRUE (tuneText.containsAnyOf ("0123456789")) << "the tuning shows no value: " << tuneText;
        ASSERT_TRUE (p->clickOn ("AutoListen"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "AutoListen") == "off"; }, 8000))
            << textOf (p->lastReport, "AutoListen");
        s.calmShot ("volume-tuning-listen");
    }

    // Preview by keyboard: with automatic listening off a click only selects; the Right
    // arrow then previews the selected row, and the panel's waveform shows that file.
    const auto rowNamed = [&] (const juce::String& name)
    {
        for (auto& row : resultRows (p->report()))
            if (row.text == name)
                return row;

        return ResultRow();
    };
    {
        const auto waveform = [&] { return p->current ("WaveView").bounds; };
        const auto mono = rowNamed (samples.monoWav.getFileName()), stereo = rowNamed (samples.stereoWav.getFileName());
        ASSERT_FALSE (mono.name.isEmpty() || stereo.name.isEmpty()) << namesOf (resultRows (p->report())).joinIntoString ("|");

        p->click (mono.name.getCentre());
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return numSelected (now) == 1 && now.find ("WaveView") != nullptr; }, 8000));
        const auto before = p->audioCounts();
        p->typeKey (XK_Right);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return p->audioCounts().sounding > before.sounding; }, 8000))
            << "the Right arrow played nothing";
        const auto monoShown = s.calmShot ("preview-right-arrow-mono");

        p->click (rowNamed (samples.stereoWav.getFileName()).name.getCentre());
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return numSelected (now) == 1 && now.find ("WaveView") != nullptr; }, 8000));
        const auto onlySelected = s.calmShot ("stereo-selected");
        EXPECT_LT (differingShare (monoShown, onlySelected, waveform()), 0.02f)
            << "a click with automatic listening off changed the previewed file";
        p->getInput().moveTo (rowNamed (samples.stereoWav.getFileName()).name.getCentre());
        p->typeKey (XK_Right);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&)
                                 {
                                     p->getInput().moveTo ({ 1910, 1070 });
                                     return differingShare (monoShown, p->screenshot ("stereo-waiting"), waveform()) > 0.05f;
                                 }, 8000))
            << "the Right arrow did not bring the selected file's waveform";
        const auto stereoShown = s.calmShot ("preview-right-arrow-stereo");

        // A press on another row's icon previews that row and leaves the selection and the
        // keys with the highlighted row: Right previews the highlighted one again.
        p->click (rowNamed (samples.monoWav.getFileName()).icon.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&)
                                 {
                                     p->getInput().moveTo ({ 1910, 1070 });
                                     return differingShare (monoShown, p->screenshot ("mono-icon-waiting"), waveform()) < 0.02f;
                                 }, 8000))
            << "a press on the mono row's icon did not bring its waveform";
        EXPECT_TRUE (isSelected (p->report(), rowNamed (samples.stereoWav.getFileName())) && numSelected (p->lastReport) == 1)
            << "a press on a row's icon changed the selection";
        s.calmShot ("preview-icon-mono");
        p->getInput().moveTo (rowNamed (samples.stereoWav.getFileName()).name.getCentre());
        p->typeKey (XK_Right);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&)
                                 {
                                     p->getInput().moveTo ({ 1910, 1070 });
                                     return differingShare (stereoShown, p->screenshot ("stereo-again-waiting"), waveform()) < 0.02f;
                                 }, 8000))
            << "after a press on the mono row's icon the Right arrow did not preview the highlighted stereo row (the focus is on "
            << p->report().focused() << ")";
        s.calmShot ("preview-right-arrow-highlighted");
    }

    // On the waveform a left click plays from the start, a right click from the clicked
    // point: the play line stands there.
    {
        // The pad (twelve seconds) is previewed by its icon first, whatever the last step left.
        const auto heard = p->audioCounts();
        p->click (rowNamed (samples.stereoWav.getFileName()).icon.getCentre());
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return stateOf (now, "Play") == "on" && p->audioCounts().sounding > heard.sounding; }, 8000))
            << "the pad's icon previews nothing";

        const auto waveform = p->current ("WaveView").bounds;
        ASSERT_FALSE (waveform.isEmpty());
        const juce::Point<int> threeQuarters (waveform.getX() + waveform.getWidth() * 3 / 4, waveform.getCentreY());

        // Where the play line stands once it shows (the pad lasts twelve seconds: the line
        // moves a twelfth of the width a second).
        const auto playLineShown = [&] (const juce::String& shot, std::function<bool (float)> where)
        {
            float at = -1.0f;
            p->waitFor ([&] (const ComponentReport& now)
                        {
                            if (stateOf (now, "Play") != "on")
                                return false;

                            at = playLineAt (s.shot (shot), waveform);
                            return at >= 0.0f && where (at);
                        }, 8000);
            return at;
        };

        p->click (threeQuarters, 3);
        const auto fromPoint = playLineShown ("waveform-right-click", [] (float at) { return at > 0.7f; });
        EXPECT_GT (fromPoint, 0.7f) << "a right click at three quarters plays from " << fromPoint
                                    << " (Play reads " << stateOf (p->lastReport, "Play") << ")";

        p->click (threeQuarters, 1);
        const auto fromStart = playLineShown ("waveform-left-click", [] (float at) { return at < 0.4f; });
        EXPECT_GE (fromStart, 0.0f) << "a left click shows no play line";
        EXPECT_LT (fromStart, 0.4f) << "a left click plays from " << fromStart << ", not from the start";

        // A drag on the waveform takes the file along and ends the preview as it begins: the
        // output falls silent while the button is still held.
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return stateOf (now, "Play") == "on" && p->audioCounts().silentInARow == 0; }, 8000))
            << "the preview does not sound before the drag";
        const auto from = waveform.getCentre();
        input.moveTo (from);
        p->settle (100);
        input.press (1);
        p->settle (100);

        for (int i = 1; i <= 10; ++i)
        {
            input.moveTo (from + juce::Point<int> (0, -8 * i));
            p->settle (20);
        }

        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return p->audioCounts().silentInARow >= 10; }, 5000))
            << "the preview sounds on while its file is dragged: " << p->audioCounts().silentInARow << " silent blocks in a row";
        s.shot ("waveform-dragged");
        input.release (1);
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return stateOf (now, "Play") == "off"; }, 8000))
            << "Play reads " << stateOf (p->lastReport, "Play") << " after the drag";
        s.calmShot ("waveform-drag-dropped");
    }

    // Rename a row: a double click on its name opens its editor with the keyboard focus, the
    // typed name lands there and Return stores it, after which the row holds the focus again;
    // Ctrl+Z and the undo button each take a rename back. The first double click is a mouse's
    // (presses 150 ms apart, each held 80 ms) on a row that is not selected, with automatic
    // listening on, so that each press previews the row; the second is a touchpad's two taps
    // (each press and its release at once) on the selected row, with automatic listening off:
    // every press changes the result set, and its message comes after the release.
    {
        rows = resultRows (p->report());
        int target = -1;

        for (int i = 0; i < rows.size() && target < 0; ++i)
            if (! isSelected (p->report(), rows[i]))
                target = i;

        ASSERT_GE (target, 0) << "every row is selected";
        const auto old = rows[target].text;
        const auto newName = juce::String ("renamed one");
        auto rename = [&] (int pressGapMs, int holdMs)
        {
            const auto row = resultRows (p->report())[target];
            p->doubleClick (row.name.getCentre(), pressGapMs, holdMs);
            EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return editorIn (now, row.bounds) != nullptr && now.focused() == "name"; }, 8000))
                << "no name editor holding the focus on the row (" << pressGapMs << " ms apart, held " << holdMs
                << " ms); the focus is on " << p->lastReport.focused();
            p->typeKey (XK_a, true);
            p->typeText (newName);
            EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { auto* e = editorIn (now, row.bounds); return e != nullptr && e->text == newName; }, 8000))
                << "the typed name is not in the row's editor; the focus is on " << p->lastReport.focused();
            p->typeKey (XK_Return);
            return p->waitFor ([&] (const ComponentReport& now) { return namesOf (resultRows (now)).contains (newName) && editorIn (now, row.bounds) == nullptr; }, 15000);
        };
        auto nameInLibrary = [&] (const juce::String& name) { return queryInt (library, "SELECT count(*) FROM data WHERE name = '" + name + "'"); };
        auto setListening = [&] (const juce::String& state)
        {
            if (textOf (p->report(), "AutoListen") != state)
                EXPECT_TRUE (p->clickOn ("AutoListen"));

            EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return textOf (now, "AutoListen") == state; }, 8000))
                << "automatic listening reads " << textOf (p->lastReport, "AutoListen");
        };

        setListening ("on");
        ASSERT_TRUE (rename (150, 80)) << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        EXPECT_EQ (nameInLibrary (newName), 1);
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.focused() == "ResultItem"; }, 8000))
            << "after the rename the focus is on " << p->lastReport.focused();
        s.calmShot ("renamed");
        p->getInput().moveTo (resultRows (p->report())[target].name.getCentre());
        p->typeKey (XK_z, true);
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return namesOf (resultRows (now)).contains (old); }, 15000))
            << "Ctrl+Z: " << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        EXPECT_EQ (nameInLibrary (old), 1);

        setListening ("off");
        ASSERT_EQ (resultRows (p->report())[target].text, old) << "the row moved";
        ASSERT_TRUE (isSelected (p->report(), resultRows (p->report())[target]));
        ASSERT_TRUE (rename (120, 0)) << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "UndoButton").contains ("rename"); }, 8000))
            << textOf (p->lastReport, "UndoButton");
        ASSERT_TRUE (p->clickOn ("UndoButton"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return namesOf (resultRows (now)).contains (old); }, 15000))
            << "undo button: " << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        EXPECT_EQ (nameInLibrary (newName), 0);
    }

    // Delete a row with its button; undo brings it back.
    {
        rows = resultRows (p->report());
        const auto gone = rows[2].text;
        p->click (rows[2].remove.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio - 1 && ! namesOf (resultRows (now)).contains (gone); }, 15000))
            << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE deleted = 0"), numAudio - 1);
        s.calmShot ("deleted");
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "UndoButton").contains ("delete"); }, 8000))
            << textOf (p->lastReport, "UndoButton");
        ASSERT_TRUE (p->clickOn ("UndoButton"));
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio && namesOf (resultRows (now)).contains (gone); }, 15000))
            << namesOf (resultRows (p->lastReport)).joinIntoString ("|");
        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE deleted = 0"), numAudio);
    }

    // Rename a tag: a double click on its name, a new name, Return; Ctrl+Z and the undo
    // button each take the rename back, in the cell and in the library.
    {
        const auto renameTag = [&] (const juce::String& from, const juce::String& to)
        {
            const auto cell = tagNamed (p->report(), from);
            EXPECT_FALSE (cell.name.isEmpty()) << "no tag " << from;
            p->doubleClick (cell.name.getCentre());
            EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return editorIn (now, cell.bounds) != nullptr && now.focused() == "name"; }, 8000))
                << "no name editor holding the focus on the tag; the focus is on " << p->lastReport.focused();
            p->typeKey (XK_a, true);
            p->typeText (to);
            p->typeKey (XK_Return);
            return p->waitFor ([&] (const ComponentReport& now) { return ! tagNamed (now, to).name.isEmpty()
                                                                          && tagNamed (now, from).name.isEmpty(); }, 15000);
        };
        const auto tagsNamed = [&] (const juce::String& name) { return queryInt (library, "SELECT count(*) FROM tags WHERE deleted = 0 AND name = '" + name + "'"); };
        const auto snareBounds = tagNamed (p->report(), "Snare").bounds;

        ASSERT_TRUE (renameTag ("Snare", "Clap"));
        EXPECT_EQ (tagNamed (p->lastReport, "Clap").bounds, snareBounds) << "the renamed tag keeps its cell";
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return tagsNamed ("Clap") == 1; }, 8000)) << "the library keeps the old name";
        s.calmShot ("tag-renamed");
        p->getInput().moveTo (tagNamed (p->report(), "Clap").name.getCentre());
        p->typeKey (XK_z, true);
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return ! tagNamed (now, "Snare").name.isEmpty(); }, 15000))
            << "Ctrl+Z left the tag renamed";
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return tagsNamed ("Snare") == 1 && tagsNamed ("Clap") == 0; }, 8000));

        ASSERT_TRUE (renameTag ("Snare", "Clap"));
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return textOf (now, "UndoButton").contains ("rename"); }, 8000))
            << textOf (p->lastReport, "UndoButton");
        ASSERT_TRUE (p->clickOn ("UndoButton"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return ! tagNamed (now, "Snare").name.isEmpty(); }, 15000))
            << "the undo button left the tag renamed";
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return tagsNamed ("Snare") == 1 && tagsNamed ("Clap") == 0; }, 8000));
        s.calmShot ("tag-rename-undone");

        // The double clicks also made the tag a search term (a click on a tag searches by
        // it); a Ctrl-click takes it out again.
        p->getInput().setKeyHeld (XK_Control_L, true);
        p->click (tagNamed (p->report(), "Snare").name.getCentre());
        p->getInput().setKeyHeld (XK_Control_L, false);
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio && resultRows (now).size() == numAudio; }, 15000))
            << "the search after the tag's rename finds " << resultCount (p->lastReport);
    }

    //==============================================================================
    // A row dragged out of the window onto another program hands it the file's path.
    {
        const juce::Rectangle<int> receiverArea (1300, 300, 400, 300);
        testing_support::ChildProgram receiver;
        ASSERT_TRUE (receiver.start ({ KESTRELO_XDND_TARGET,
                                       juce::String (receiverArea.getX()), juce::String (receiverArea.getY()),
                                       juce::String (receiverArea.getWidth()), juce::String (receiverArea.getHeight()),
                                       (s.scratch / "receiver.log").getFullPathName() },
                                     { { "DISPLAY", s.display.getName() } }));
        ASSERT_TRUE (receiver.waitForLine ([] (const juce::String& l) { return l.startsWith ("ready"); }, 10000)) << receiver.getOutput();

        rows = resultRows (p->report());
        const auto from = rows[3].name.getCentre();
        const auto to = receiverArea.getCentre();
        input.moveTo (from);
        p->settle (100);
        input.press (1);
        p->settle (100);

        for (int i = 1; i <= 30; ++i)
        {
            input.moveTo (from + (to - from) * i / 30);
            p->settle (15);
        }

        int wiggle = 0;
        const auto until = juce::Time::getMillisecondCounter() + 10000;
        bool accepted = false;

        while (! accepted && juce::Time::getMillisecondCounter() < until)
        {
            input.moveTo (to + juce::Point<int> ((++wiggle % 2) * 4, 0));
            p->settle (30);
            accepted = receiver.waitForLine ([] (const juce::String& l) { return l.startsWith ("status accept"); }, 0);
        }

        s.shot ("drag-out-over-receiver");
        input.release (1);
        EXPECT_TRUE (accepted) << "the other program was never offered the drag:\n" << receiver.getOutput();
        EXPECT_TRUE (receiver.waitForLine ([] (const juce::String& l) { return l.startsWith ("done"); }, 10000)) << receiver.getOutput();

        juce::StringArray files;

        for (auto& line : receiver.getLines())
            if (line.startsWith ("file "))
                files.add (line.substring (5));

        const auto dragged = samples.folder.findChildFiles (juce::File::findFiles, true, rows[3].text);
        ASSERT_EQ (dragged.size(), 1);
        EXPECT_EQ (files, juce::StringArray (dragged[0].getFullPathName())) << receiver.getOutput();
        s.calmShot ("drag-out-dropped");
    }

    //==============================================================================
    // Two tags exchanged by dragging one onto the other; the exchange survives a restart.
    {
        const auto kick = tagNamed (p->report(), "Kick"), snare = tagNamed (p->report(), "Snare");
        ASSERT_FALSE (kick.name.isEmpty() || snare.name.isEmpty());
        p->drag (kick.name.getCentre(), snare.name.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return tagNamed (now, "Kick").bounds == snare.bounds
                                                                           && tagNamed (now, "Snare").bounds == kick.bounds; }, 15000))
            << "Kick at " << tagNamed (p->lastReport, "Kick").bounds.toString() << ", Snare at " << tagNamed (p->lastReport, "Snare").bounds.toString();
        s.calmShot ("tags-flipped");

        ASSERT_TRUE (p->quitByCloseButton (20000, error)) << error;
        s.start (error, ok);
        ASSERT_TRUE (ok) << error;
        p = s.program.get();
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return tagNamed (now, "Kick").bounds == snare.bounds
                                                                           && tagNamed (now, "Snare").bounds == kick.bounds; }, 15000))
            << "after a restart Kick is at " << tagNamed (p->lastReport, "Kick").bounds.toString();
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000))
            << "the library after a restart: " << resultCount (p->lastReport);
        EXPECT_EQ (tagNamed (p->lastReport, "Kick").count.fromFirstOccurrenceOf ("/", false, false), "4") << "Kick keeps its four files";
        EXPECT_EQ (textOf (p->lastReport, "AutoListen"), "off") << "automatic listening kept";

        // A row's icon previews it (heard; the panel follows the last clicked row, and an
        // icon press selects nothing); a click on the row shows the player's panel with the
        // volume and tuning as they were left.
        const auto heardBefore = p->audioCounts();
        p->click (resultRows (p->report())[0].icon.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return p->audioCounts().sounding > heardBefore.sounding; }, 8000))
            << "after a restart the preview is not heard";
        p->click (resultRows (p->report())[0].name.getCentre());
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.find ("Volume") != nullptr && now.find ("WaveView") != nullptr; }, 8000))
            << "no preview panel for a clicked row after the restart:\n" << p->lastReport.text;
        EXPECT_EQ (textOf (p->lastReport, "Volume"), volumeText) << "the volume after a restart";
        EXPECT_EQ (textOf (p->lastReport, "Tune"), tuneText) << "the tuning after a restart";

        s.calmShot ("restarted");
        ASSERT_TRUE (p->quitByCloseButton (20000, error)) << error;
    }

    //==============================================================================
    // A library file moved on disk while the program was closed: clicking it asks for its new
    // place in the missing-file dialog, which stays closed after "ok" and "cancel" until the
    // file is met again; a relocation lands only in the library its row came from, also when
    // the library is switched while the dialog is open; and the relocated file previews.
    {
        const auto moved = samples.folder.getChildFile ("moved").getChildFile (samples.aiff.getFileName());
        ASSERT_TRUE (moved.getParentDirectory().createDirectory());
        ASSERT_TRUE (samples.aiff.moveFileTo (moved));

        // A second library with the same rows, to switch to while the dialog is open.
        const auto second = s.libraryFolder().getChildFile ("second.db");
        ASSERT_TRUE (library.copyFileTo (second));

        s.start (error, ok);
        ASSERT_TRUE (ok) << error;
        p = s.program.get();
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return resultCount (now) == numAudio; }, 15000));

        auto hatRow = [&] (const ComponentReport& now)
        {
            for (auto& row : resultRows (now))
                if (row.text == samples.aiff.getFileName())
                    return row;

            return ResultRow();
        };

        auto dialogShown = [] (const ComponentReport& now) { return now.find ("PelsoFileDialog") != nullptr
                                                                     && now.insideOfKind ("PelsoFile", "combobox") != nullptr; };

        // The dialog closed, the search refreshed: it stays closed over the reports that follow.
        auto staysClosedAfterARefresh = [&] (const char* after)
        {
            EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.find ("PelsoFileDialog") == nullptr; }, 8000))
                << "the dialog did not close after " << after;
            ASSERT_TRUE (p->clickOn ("Refresh"));
            const int from = p->report().getNumber();
            int opened = 0;
            p->waitFor ([&] (const ComponentReport& now)
                        {
                            opened += now.find ("PelsoFileDialog") != nullptr ? 1 : 0;
                            return opened > 0 || (now.getNumber() >= from + 8 && resultCount (now) == numAudio);
                        }, 15000);
            EXPECT_EQ (opened, 0) << "after " << after << " the dialog came back:\n" << p->lastReport.text;
        };

        const auto hat = hatRow (p->report());
        ASSERT_FALSE (hat.icon.isEmpty()) << "no row for " << samples.aiff.getFileName();

        // A click on the row finds the file missing: the dialog is opaque and says what it is for.
        p->click (hat.name.getCentre());
        ASSERT_TRUE (p->waitFor (dialogShown, 15000)) << "no missing-file dialog:\n" << p->lastReport.text;
        EXPECT_EQ (textOf (p->lastReport, "PelsoTitle"), "1 missing file");
        EXPECT_TRUE (textOf (p->lastReport, "PelsoExplanation").contains ("not where they were")) << textOf (p->lastReport, "PelsoExplanation");
        {
            const auto picture = s.calmShot ("missing-file-dialog");
            const auto files = p->current ("PelsoFiles").bounds;
            const auto row = p->lastReport.insideOfKind ("PelsoFile", "combobox")->bounds;
            const auto empty = files.withTop (row.getBottom() + 6).reduced (4, 4);
            ASSERT_GT (empty.getHeight(), 24) << files.toString();
            const auto ground = picture.getPixelAt (empty.getX(), empty.getY());
            int differing = 0;

            for (int y = empty.getY(); y < empty.getBottom(); y += 2)
                for (int x = empty.getX(); x < empty.getRight(); x += 2)
                    differing += std::abs (picture.getPixelAt (x, y).getBrightness() - ground.getBrightness()) > 0.04f ? 1 : 0;

            EXPECT_EQ (differing, 0) << "the grid or the list shows through the dialog's empty list";
        }

        // "ok" without a new place, and "cancel": the dialog stays closed until the file is met again.
        ASSERT_TRUE (p->clickOn ("PelsoOk"));
        staysClosedAfterARefresh ("\"ok\"");
        s.calmShot ("missing-file-ok-stays-closed");

        p->click (hatRow (p->report()).icon.getCentre());
        ASSERT_TRUE (p->waitFor (dialogShown, 15000)) << "a preview of the missing file did not bring the dialog back";
        ASSERT_TRUE (p->clickOn ("PelsoCancel"));
        staysClosedAfterARefresh ("\"cancel\"");

        // The new place is typed; the library is switched to the second one while the dialog
        // is open; "ok" then writes only into the first library, where the row came from.
        p->click (hatRow (p->report()).icon.getCentre());
        ASSERT_TRUE (p->waitFor (dialogShown, 15000)) << "no missing-file dialog:\n" << p->lastReport.text;
        auto* box = p->lastReport.insideOfKind ("PelsoFile", "combobox");
        EXPECT_TRUE (box->text.endsWith (samples.aiff.getFileName())) << box->text;
        p->click (box->bounds.getCentre());
        p->typeKey (XK_a, true);
        p->typeText (moved.getFullPathName());
        p->typeKey (XK_Return);
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now)
                                 {
                                     auto* b = now.insideOfKind ("PelsoFile", "combobox");
                                     return b != nullptr && b->text == moved.getFullPathName();
                                 }, 15000))
            << "the row does not show the typed path:\n" << p->lastReport.text;
        s.calmShot ("missing-file-relocated");

        ASSERT_TRUE (p->clickToOpen (p->current ("GlobalSettings").bounds.getCentre(),
                                     [] (const ComponentReport& now) { return now.insideOfKind ("ResetDB", "button") != nullptr; }))
            << "the gear opened no settings page:\n" << p->lastReport.text;
        ASSERT_TRUE (p->clickToOpen (p->lastReport.insideOfKind ("ResetDB", "button")->bounds.getCentre(),
                                     [] (const ComponentReport& now) { return now.insideOfKind ("choose file name", "texteditor") != nullptr; }))
            << "no chooser for the library's name:\n" << p->lastReport.text;
        p->click (p->lastReport.insideOfKind ("choose file name", "texteditor")->bounds.getCentre());
        p->typeKey (XK_a, true);
        p->typeText ("second");
        p->typeKey (XK_Return);
        ASSERT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.withName ("choose file name") == nullptr
                                                                           && databaseShown (now).endsWith ("second.db"); }, 15000))
            << "the library was not switched: " << databaseShown (p->lastReport);
        p->settle (500);   // the chooser's modal state ends a moment after its window
        ASSERT_TRUE (p->clickOn ("GlobalSettings"));
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return now.withId ("AdvancedSettings") == nullptr && dialogShown (now); }, 8000))
            << "the dialog is gone after the switch:\n" << p->lastReport.text;
        s.calmShot ("missing-file-other-library");

        ASSERT_TRUE (p->clickOn ("PelsoOk"));
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.find ("PelsoFileDialog") == nullptr; }, 8000))
            << "the dialog stayed";
        const auto movedInFirst = "SELECT count(*) FROM data WHERE path = '" + moved.getFullPathName() + "'";
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return queryInt (library, movedInFirst) == 1; }, 15000))
            << "the first library does not know the file's new place";
        EXPECT_EQ (queryInt (library, "SELECT count(*) FROM data WHERE path = '" + samples.aiff.getFullPathName() + "'"), 0);
        EXPECT_EQ (queryInt (second, movedInFirst), 0) << "the relocation landed in the second library";
        EXPECT_EQ (queryInt (second, "SELECT count(*) FROM data WHERE path = '" + samples.aiff.getFullPathName() + "'"), 1)
            << "the second library's row changed";

        // Back on the first library (undo of the switch), the first press on the relocated
        // file's icon previews it.
        p->settle (300);
        ASSERT_TRUE (p->clickOn ("UndoButton"));
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return textOf (now, "UndoButton").isNotEmpty()
                                                                           && resultCount (now) == numAudio
                                                                           && ! hatRow (now).icon.isEmpty(); }, 15000));
        ASSERT_TRUE (p->clickToOpen (p->current ("GlobalSettings").bounds.getCentre(),
                                     [] (const ComponentReport& now) { return now.insideOfKind ("db", "combobox") != nullptr; }));
        EXPECT_TRUE (databaseShown (p->lastReport).endsWith ("default.db")) << databaseShown (p->lastReport);
        ASSERT_TRUE (p->clickOn ("GlobalSettings"));
        ASSERT_TRUE (p->waitFor ([&] (const ComponentReport& now) { return now.withId ("AdvancedSettings") == nullptr
                                                                           && ! hatRow (now).icon.isEmpty(); }, 8000));
        p->settle (300);
        const auto heardBefore = p->audioCounts();
        p->click (hatRow (p->report()).icon.getCentre());
        EXPECT_TRUE (p->waitFor ([&] (const ComponentReport&) { return p->audioCounts().sounding > heardBefore.sounding; }, 8000))
            << "the first press on the relocated file's icon is not heard";
        EXPECT_TRUE (p->waitFor ([] (const ComponentReport& now) { return now.find ("PelsoFileDialog") == nullptr; }, 2000))
            << "the relocated file is listed as missing again";
        s.calmShot ("missing-file-done");
        ASSERT_TRUE (p->quitByCloseButton (20000, error)) << error;
    }
}
