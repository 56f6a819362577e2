// A modulation source dragged onto a toolbar slider in a real window: the pointer is pressed
// on the source's row, moved through the X server onto the slider and released there, so the
// drop comes through the window's drag container as a user's would. It runs on a display of
// its own (see tests/CMakeLists.txt), where no other test moves the pointer; pictures of the
// window go to the build folder's "test-output".

#include "framework/gui/SliderTestSupport.h"
#include "framework/gui/DragTestSupport.h"
#include "framework/core/ModulationTestSupport.h"
#include "ModulationSourceGUI.h"
#include "ToolbarSlider.h"
#include "XServerInput.h"
#include "X11EventQueueWake.h"
#include "TarrowLook.h"
#include <cstdlib>

using namespace modulation_testing;

namespace
{
    /** An editor window: a drag container with an undo history, a source row and a slider. */
    struct SliderWindow : drag_test::TestContainer, HistorySource
    {
        SliderWindow (ModulationSource& shownSource, Parameter& parameter)
            : row (&shownSource), slider (&parameter, {})
        {
            addAndMakeVisible (row);
            addAndMakeVisible (slider);
            setBounds (60, 60, 320, 160);
            row.setBounds (10, 10, 200, 24);
            slider.setBounds (10, 80, 72, 72);
        }

        MorvHistory* getHistory() override               { return &history; }
        void paint (juce::Graphics& g) override          { g.fillAll (TarrowLook::getInstance()->baseColour); }

        MorvHistory history;
        ModulationSourceGUI row;
        ToolbarSlider slider;
    };

    /** Releases a button the test pressed, whatever way the test leaves. */
    struct HeldButton
    {
        explicit HeldButton (testing_support::XServerInput& in) : input (in)  { input.press (1); }
        ~HeldButton()                                    { release(); }
        void release()                                   { if (held) input.release (1); held = false; }

        testing_support::XServerInput& input;
        bool held = true;
    };
}

TEST (ToolbarSliderWindow, ASourceDraggedOntoTheSliderIsLinkedToItsParameterInOneStep)
{
    if (std::getenv ("KESTRELO_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as ToolbarSliderWindow.ownDisplay, on a display of its own";

    testing_support::XServerInput input;
    ASSERT_TRUE (input.isOpen()) << "no X display with the XTest extension";
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    ASSERT_EQ (input.heldButtons(), 0u) << "a mouse button is still held from before";

    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;
    drag_test::ensureIcon ("start");

    FakeProvider provider;
    FakeSourceList sources;
    auto* source = sources.addSource();
    source->setName ("lfo");
    SimpleParameter cutoff ("cutoff", 0.0, 1.0, 0.5);
    cutoff.setProvider (&provider, { &sources }, {});

    SliderWindow window (*source, cutoff);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }))
        << "the window did not appear";
    testing_support::pumpMessages (100);
    EXPECT_EQ (window.slider.getDragContainer(), &window) << "the slider joined the window's drag container";

    const auto from = window.row.getScreenBounds().getCentre();
    const auto to = window.slider.getScreenBounds().getCentre();

    input.moveTo (from);
    testing_support::pumpMessages (50);

    {
        HeldButton button (input);
        testing_support::pumpMessages (50);

        // Over to the slider in steps, as a hand would move, until the drag runs there.
        constexpr int steps = 20;

        for (int i = 1; i <= steps; ++i)
        {
            input.moveTo (from + (to - from) * i / steps);
            testing_support::pumpMessages (15);
        }

        int wiggle = 0;
        ASSERT_TRUE (testing_support::pumpUntil ([&]
        {
            input.moveTo (to + juce::Point<int> ((++wiggle % 2) * 2, 0));
            testing_support::pumpMessages (10);
            return window.isDragAndDropActive();
        }, 10000)) << "the row's drag did not start";

        slider_testing::savePng (input.captureScreen().getClippedImage (window.getScreenBounds()),
                                  "toolbar-slider-drag-over.png");
        EXPECT_FALSE (cutoff.isConnectedTo (source, 0)) << "nothing before the drop";
        button.release();
    }

    ASSERT_TRUE (testing_support::pumpUntil ([&] { return cutoff.isConnectedTo (source, 0); }, 10000))
        << "the dropped source was not linked to the slider's parameter";
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! window.isDragAndDropActive(); }, 5000));
    slider_testing::savePng (input.captureScreen().getClippedImage (window.getScreenBounds()),
                              "toolbar-slider-dropped.png");

    EXPECT_EQ (window.history.getUndoDescription(), "add modulation");
    EXPECT_EQ (input.heldButtons(), 0u);

    ASSERT_TRUE (window.history.undo());
    EXPECT_FALSE (cutoff.isConnectedTo (source, -1)) << "the drop was one step";

    window.removeFromDesktop();
    cutoff.removeAllModulations (nullptr);
}
