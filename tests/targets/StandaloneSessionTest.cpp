// The standalone program as a user meets it: started on a virtual display of its own with a
// fresh home folder and the shipped files, driven only through that display's pointer and
// keyboard, quit with its window's close button and started again. Where components are is
// read from the program's component report; what each step did is checked in what the user
// would see (the report's texts and rows, pictures of the screen) and in the files the program
// keeps. Each step leaves a picture in the build folder's "test-output/standalone-session".
//
// It runs as the ctest entry StandaloneSession.userSession (label "e2e"); the copy that the
// test discovery makes skips itself.

#include "TestSupport.h"
#include "ProgramDriver.h"
#include "SampleFolder.h"
#include <cstdlib>
#include <X11/keysym.h>

using testing_support::ComponentReport;
using testing_support::ReportedComponent;

namespace
{
    constexpr const char* sessionVariable = "KESTRELO_STANDALONE_SESSION";

    juce::File standaloneProgram()
    {
        return juce::File (KESTRELO_BINARY_DIR).getChildFile ("Kestrelo_artefacts/Release/Standalone/Kestrelo");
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

    struct Session
    {
        testing_support::TempFolder scratch;
        testing_support::ProgramSession::Folders folders { scratch / "home", scratch / "user", scratch / "common" };
        juce::File shots = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output/standalone-session");
        testing_support::OwnDisplay display;
        std::unique_ptr<testing_support::ProgramSession> program;
        int step = 0;

        juce::File libraryFolder() const   { return folders.userData.getChildFile ("Morv/Kestrelo"); }

        /** A picture of the screen, with the pointer moved off the window first (hovered
            controls look different). */
        juce::Image calmShot (const juce::String& what)
        {
            program->getInput().moveTo ({ 1910, 1070 });
            program->settle (300);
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
        GTEST_SKIP() << "runs as the ctest entry StandaloneSession.userSession, on a display of its own";

    ASSERT_TRUE (standaloneProgram().existsAsFile()) << standaloneProgram().getFullPathName();

    Session s;
    s.shots.deleteRecursively();
    juce::String error;
    ASSERT_TRUE (s.display.start (1920, 1080, error)) << error;

    // A first start: the shipped files in the common folder, nothing else anywhere.
    ASSERT_TRUE (s.folders.commonData.getChildFile ("Morv").createDirectory());
    ASSERT_TRUE (juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common")
                     .copyDirectoryTo (s.folders.commonData.getChildFile ("Morv")));
    testing_support::SampleFolder samples;
    ASSERT_TRUE (samples.write (s.folders.home.getChildFile ("Samples"), error)) << error;

    bool ok = false;
    s.start (error, ok);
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
    ASSERT_TRUE (p.clickOn ("GlobalSettings"));
    ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return now.withId ("AdvancedSettings") != nullptr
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
        p.click (slider->bounds.getCentre());
        const ReportedComponent* seven = nullptr;
        ASSERT_TRUE (p.waitFor ([&] (const ComponentReport& now)
                                {
                                    for (auto& c : now.all())
                                        if (c.kind == "menuitem" && c.text == "7")
                                            return true;
                                    return false;
                                }, 3000))
            << "no menu with the value 7:\n" << p.lastReport.text;
        for (auto& c : p.lastReport.all())
            if (c.kind == "menuitem" && c.text == "7")
                seven = &c;
        s.shot ("rows-menu");
        p.click (seven->bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return rowValue (now, "Rows") == "7"; }, 3000))
            << "rows was " << rowsBefore << ", shows " << rowValue (p.lastReport, "Rows");
        s.shot ("rows-7");
    }

    // "create DB": a new library file chosen by name, then undone back to the first.
    {
        auto* button = p.report().insideOfKind ("ResetDB", "button");
        ASSERT_NE (button, nullptr) << p.report().text;
        p.click (button->bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return now.withName ("choose file name") != nullptr
                                                                          && now.insideOfKind ("choose file name", "texteditor") != nullptr; }, 5000))
            << "no chooser for the new file's name:\n" << p.lastReport.text;
        s.shot ("create-db-chooser");

        auto* nameBox = p.lastReport.insideOfKind ("choose file name", "texteditor");
        p.click (nameBox->bounds.getCentre());
        p.typeKey (XK_a, true);
        p.typeText ("second");
        p.typeKey (XK_Return);

        const auto second = s.libraryFolder().getChildFile ("second.db");
        ASSERT_TRUE (p.waitFor ([&] (const ComponentReport& now) { return now.withName ("choose file name") == nullptr
                                                                           && second.existsAsFile(); }, 5000))
            << "no second.db after the chooser:\n" << p.lastReport.text;
        EXPECT_TRUE (p.waitFor ([] (const ComponentReport& now) { return databaseShown (now).endsWith ("second.db"); }, 3000))
            << databaseShown (p.lastReport);
        EXPECT_TRUE (p.lastReport.withId ("UndoButton")->text.contains ("change db")) << p.lastReport.withId ("UndoButton")->text;
        s.shot ("second-db");

        ASSERT_TRUE (p.clickOn ("UndoButton"));
        EXPECT_TRUE (p.waitFor ([] (const ComponentReport& now) { return databaseShown (now).endsWith ("default.db"); }, 3000))
            << "undo did not go back to the first library: " << databaseShown (p.lastReport);
        s.shot ("db-undone");
    }

    ASSERT_TRUE (p.clickOn ("GlobalSettings"));
    ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return now.withId ("AdvancedSettings") == nullptr; }, 3000));

    //==============================================================================
    // Power off lays a veil over the editor (the toolbar's icons grow dim: the empty product
    // slot is as dark as the veil); on again lifts it.
    {
        const auto editor = p.report().withId ("UI")->bounds;
        const auto toolbar = editor.withHeight (28).withWidth (56);   // the power switch and the gear
        const auto lit = s.calmShot ("power-on");
        p.click (powerSwitch (p.report()).bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return powerSwitch (now).text == "off"; }, 3000))
            << powerSwitch (p.lastReport).text;
        const auto veiled = s.calmShot ("power-off");
        EXPECT_LT (brightness (veiled, toolbar), brightness (lit, toolbar) * 0.8f) << "no veil over the toolbar";

        p.click (powerSwitch (p.report()).bounds.getCentre());
        ASSERT_TRUE (p.waitFor ([] (const ComponentReport& now) { return powerSwitch (now).text == "on"; }, 3000));
        const auto litAgain = s.calmShot ("power-on-again");
        EXPECT_NEAR (brightness (litAgain, toolbar), brightness (lit, toolbar), 0.02f);
    }

    // The window made larger from its lower right corner.
    juce::Rectangle<int> resized;
    {
        const auto corner = p.report().withId ("UI")->bounds.getBottomRight() - juce::Point<int> (2, 2);
        p.drag (corner, corner + juce::Point<int> (60, 40));
        ASSERT_TRUE (p.waitFor ([&] (const ComponentReport& now) { return now.withId ("UI")->bounds.getWidth() > firstSize.getWidth() + 40; }, 3000))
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

    ASSERT_TRUE (again.clickOn ("GlobalSettings"));
    ASSERT_TRUE (again.waitFor ([] (const ComponentReport& now) { return now.withId ("Rows") != nullptr; }));
    EXPECT_EQ (rowValue (again.lastReport, "Rows"), "7") << "rows kept";
    EXPECT_TRUE (databaseShown (again.lastReport).endsWith ("default.db")) << databaseShown (again.lastReport);
    s.shot ("restarted-settings");

    ASSERT_TRUE (again.quitByCloseButton (20000, error)) << error;
    juce::ignoreUnused (firstPicture);
}
