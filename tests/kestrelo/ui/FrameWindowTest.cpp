// The program's window on a display of its own (see tests/CMakeLists.txt): the frame editor
// of the real product in a document window, as the standalone program shows it, driven
// through the X server's pointer and keyboard.

#include "TestSupport.h"
#include "XServerInput.h"
#include "FrameToolbar.h"
#include "ToolbarSlider.h"
#include "LibrarySchema.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <X11/keysym.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    struct Step : juce::UndoableAction
    {
        explicit Step (int& v) : value (v) {}
        bool perform() override                            { ++value; return true; }
        bool undo() override                               { --value; return true; }
        int& value;
    };

    void savePng (const juce::Image& image, const juce::String& name)
    {
        auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    void click (testing_support::XServerInput& input, juce::Point<int> at)
    {
        input.moveTo (at);
        testing_support::pumpMessages (50);
        input.press (1);
        testing_support::pumpMessages (50);
        input.release (1);
        testing_support::pumpMessages (100);
    }

    /** The luma of each pixel of an area of the image, brightest first. */
    std::vector<float> lumas (const juce::Image& image, juce::Rectangle<int> area)
    {
        std::vector<float> result;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                result.push_back (0.2126f * c.getFloatRed() + 0.7152f * c.getFloatGreen() + 0.0722f * c.getFloatBlue());
            }

        std::sort (result.begin(), result.end(), std::greater<float>());
        return result;
    }

    /** How many pixels of the area are brighter than the luma. */
    int countBrighter (const juce::Image& image, juce::Rectangle<int> area, float luma)
    {
        const auto l = lumas (image, area);
        return (int) std::count_if (l.begin(), l.end(), [luma] (float v) { return v > luma; });
    }
}

TEST (FrameWindow, TheProgramWindowShowsTheEditorTakesKeysOpensTheSettingsAndResizes)
{
    if (std::getenv ("KESTRELO_FRAME_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as FrameWindow.ownDisplay, on a 1920 x 1080 display of its own";

    auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    ASSERT_EQ (display->userArea, juce::Rectangle<int> (0, 0, 1920, 1080));

    testing_support::XServerInput input;
    ASSERT_TRUE (input.isOpen());

    // A default tag for every cell of the grid: the browser has no names to ask for.
    {
        juce::StringArray tags;
        for (int i = 1; i <= 30; ++i)
            tags.add ("tag " + juce::String (i));
        auto tagFile = LibrarySchema::getDefaultTagFile();
        tagFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (tagFile.replaceWithText (tags.joinIntoString ("\n")));
    }

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto* frame = dynamic_cast<MorvStudioFrame*> (processor.get());
    ASSERT_NE (frame, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto* gui = dynamic_cast<MorvFrameGUI*> (editor.get());
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->getWidth(), 384) << "20 % of the display's width";
    EXPECT_EQ (gui->getHeight(), 864) << "80 % of its height";

    auto window = std::make_unique<juce::DocumentWindow> ("Kestrelo", juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton);
    window->setUsingNativeTitleBar (true);
    window->setContentNonOwned (editor.get(), true);
    window->setResizable (editor->isResizable(), false);
    window->setTopLeftPosition (200, 100);
    window->setVisible (true);
    window->toFront (true);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window->isShowing() && gui->isShowing(); }));
    testing_support::pumpMessages (200);

    EXPECT_EQ (gui->getDocumentWindow(), window.get()) << "the editor found its window";
    EXPECT_EQ (gui->getWidth(), 384);
    EXPECT_EQ (gui->getHeight(), 864);

    // Ctrl+Z from the keyboard undoes through the frame's key mappings.
    int value = 0;
    frame->getHistory().beginNewTransaction ("step");
    frame->getHistory().perform (new Step (value));
    ASSERT_EQ (value, 1);

    input.moveTo (gui->getScreenBounds().getCentre());
    gui->grabKeyboardFocus();
    testing_support::pumpMessages (100);
    input.typeKey (XK_z, true);
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return value == 0; }, 3000)) << "Ctrl+Z reached the undo command";
    input.typeKey (XK_y, true);
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return value == 1; }, 3000)) << "Ctrl+Y reached the redo command";

    // The gear opens the settings page over the product's slot and closes it again.
    auto* toolbar = dynamic_cast<FrameToolbar*> (gui->getToolbar());
    ASSERT_NE (toolbar, nullptr);
    click (input, toolbar->getSettingsButton().getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return toolbar->getSettingsPage() != nullptr
                                                          && gui->getModalBackdrop().isVisible()
                                                          && gui->getModalBackdrop().getAlpha() > 0.85f; }));
    auto* page = toolbar->getSettingsPage();
    EXPECT_TRUE (page->isShowing());
    ASSERT_NE (gui->getContent(), nullptr);
    EXPECT_EQ (page->getScreenBounds(), gui->getContent()->getScreenBounds().reduced (10));
    EXPECT_EQ (page->getSectionNames(), juce::StringArray ({ "global settings", "Kestrelo" }))
        << page->getSectionNames().joinIntoString (", ").toStdString();
    testing_support::pumpMessages (200);
    savePng (input.captureScreen(), "frame-window-settings.png");

    click (input, toolbar->getSettingsButton().getScreenBounds().getCentre());
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return toolbar->getSettingsPage() == nullptr && ! gui->getModalBackdrop().isVisible(); }));
    EXPECT_FALSE (toolbar->getSettingsButton().getToggleState());

    // The power switch veils the tag browser; the switch under the veil still answers and
    // takes the veil away again.
    // The pictures are taken once the screen shows the state (the settings page gone, the
    // veil drawn): a loaded machine paints later.
    const auto browserArea = gui->getContent()->getScreenBounds();
    juce::Image lit, veiled;
    testing_support::pumpUntil ([&] { lit = input.captureScreen(); return countBrighter (lit, browserArea, 0.6f) > 500; }, 10000);
    auto& power = toolbar->getPowerSlider();
    click (input, power.getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return frame->isBypassed(); }, 3000));
    testing_support::pumpUntil ([&] { veiled = input.captureScreen(); return countBrighter (veiled, browserArea, 0.45f) == 0; }, 10000);
    savePng (veiled, "frame-window-power-off.png");
    // The veil is the editor's own dark ground at 75 %: the ground stays, every text and
    // icon of the browser sinks to a dim grey.
    EXPECT_GT (countBrighter (lit, browserArea, 0.6f), 500) << "the lit browser shows white text and icons";
    EXPECT_EQ (countBrighter (veiled, browserArea, 0.45f), 0) << "nothing of the veiled browser stays bright";
    EXPECT_GT (countBrighter (veiled, browserArea, 0.3f), 500) << "its texts still show, dimmed";
    EXPECT_GT (lumas (veiled, power.getScreenBounds()).front(), 0.3f) << "the switch still shows";

    click (input, power.getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! frame->isBypassed(); }, 3000)) << "the veiled switch answers";
    juce::Image litAgain;
    testing_support::pumpUntil ([&] { litAgain = input.captureScreen();
                                      return countBrighter (litAgain, browserArea, 0.6f) == countBrighter (lit, browserArea, 0.6f); }, 10000);
    EXPECT_EQ (countBrighter (litAgain, browserArea, 0.6f), countBrighter (lit, browserArea, 0.6f));

    // The resize border: dragging the lower right corner makes the editor, the window and the
    // stored size larger.
    const auto corner = gui->getScreenBounds().getBottomRight() - juce::Point<int> (2, 2);
    input.moveTo (corner);
    testing_support::pumpMessages (50);
    input.press (1);
    testing_support::pumpMessages (50);

    for (int step = 1; step <= 10; ++step)
    {
        input.moveTo (corner + juce::Point<int> (6 * step, 4 * step));
        testing_support::pumpMessages (30);
    }

    input.release (1);
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return gui->getWidth() > 420 && gui->getHeight() > 890; }, 3000))
        << gui->getWidth() << " x " << gui->getHeight();
    testing_support::pumpMessages (200);
    EXPECT_EQ (frame->getGuiW(), gui->getWidth());
    EXPECT_EQ (frame->getGuiH(), gui->getHeight());
    EXPECT_EQ (window->getContentComponent()->getWidth(), gui->getWidth()) << "the window follows the editor";
    EXPECT_EQ (gui->getHelpBar()->getBottom(), gui->getHeight());
    savePng (input.captureScreen(), "frame-window.png");

    window->clearContentComponent();
    window.reset();
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    testing_support::pumpMessages (50);
}
