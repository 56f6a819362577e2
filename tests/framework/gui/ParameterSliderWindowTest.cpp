// The slider in a real window: focus and typing through the window's peer. It runs on a
// display of its own (see tests/CMakeLists.txt), where no other test's window can take the
// keyboard focus.

#include "SliderTestSupport.h"
#include "ParameterSlider.h"
#include "SimpleParameter.h"
#include <cstdlib>
#include "X11EventQueueWake.h"

using namespace slider_testing;

TEST (SliderWindow, ADoubleClickOpensAnEditorThatTakesTypedDigitsAndReturn)
{
    if (std::getenv ("KESTRELO_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as SliderWindow.ownDisplay, on a display of its own";

    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);

    // As in the program: input that JUCE's own round trips leave queued is dispatched.
    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;
    Host host;
    host.setSize (260, 64);
    SimpleParameter level ("level", 0.0, 100.0, 50.0);
    ParameterSlider slider (&level, {}, false);
    host.addAndMakeVisible (slider);
    slider.setBounds (20, 20, 220, 24);

    host.addToDesktop (0);
    host.setVisible (true);
    host.toFront (true);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return host.isShowing() && host.getPeer() != nullptr; }));

    const juce::Point<float> at (100, 12);
    slider.mouseDown (mouseEvent (slider, at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    slider.mouseUp (mouseEvent (slider, at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    slider.mouseDoubleClick (mouseEvent (slider, at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2));
    ASSERT_TRUE (slider.isBeingEdited());
    auto* editor = slider.getCurrentTextEditor();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return editor->hasKeyboardFocus (true); }))
        << "the editor never got the keyboard focus";
    EXPECT_EQ (editor->getBounds(), slider.getLocalBounds());

    auto* peer = host.getPeer();

    for (auto c : juce::String ("42"))
        peer->handleKeyPress (juce::KeyPress ((int) c, juce::ModifierKeys(), c));

    testing_support::pumpMessages (50);
    EXPECT_EQ (editor->getText(), "42");
    savePng (host.createComponentSnapshot (host.getLocalBounds()), "parameter-slider-typing.png");

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! slider.isBeingEdited(); }));
    EXPECT_EQ (level.getValue(), 42.0);
    EXPECT_EQ (host.history.getUndoDescription(), "level");
    ASSERT_TRUE (host.history.undo());
    EXPECT_EQ (level.getValue(), 50.0);

    host.removeFromDesktop();
}
