/*
 * Checks the three views of an effect's parameters: the grid of square sliders, the compact row,
 * and the context editor that wraps a grid with a preset bar and a property panel. Layouts are
 * compared with exact bounds, worked out by hand from a unit of 24 or a square size of 28. Change
 * callbacks are called directly or pending messages are dispatched by hand, so the tests need no
 * running message loop. Some tests also save a picture for looking at; apart from one pixel
 * comparison the pictures decide nothing.
 */
#include "ChainEditorTestSupport.h"
#include "IconButton.h"
#include "MultiFXEditor.h"
#include "MultiFXEditorII.h"
#include "MultiFXGUI.h"
#include "PresetListGUI.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

using namespace chain_editor_testing;

namespace
{
    // Renders the component with its children and without a window. The base colour goes in first
    // so that transparent parts look as they would on screen, and the component needs its size
    // beforehand because the image takes it over.
    juce::Image paint (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (TarrowLook::getInstance()->baseColour);
        c.paintEntireComponent (g, true);
        return image;
    }
}

// The offsets are half the space left over by the columns and rows in use. Five squares of 16 take
// 80 of 100, so x starts at 10, and one row leaves 34 of 50, so y starts at 17. A short last row
// is not centred by itself: the fourth of four squares goes to the left edge of the block.
TEST (MultiFXEditor, SquaresAreCentredInAsManyColumnsAsFit)
{
    using R = juce::Rectangle<int>;

    // 100 x 50 with five parameters: e = min (72, 16, 33) = 16, five columns, one row.
    EXPECT_EQ (MultiFXEditor::layoutSquares (5, 100, 50, 24),
               juce::Array<R> ({ R (10, 17, 16, 16), R (26, 17, 16, 16), R (42, 17, 16, 16),
                                 R (58, 17, 16, 16), R (74, 17, 16, 16) }));

    // 150 x 150 with four: e = 50, three columns, two rows; the fourth starts the second row.
    EXPECT_EQ (MultiFXEditor::layoutSquares (4, 150, 150, 24),
               juce::Array<R> ({ R (0, 25, 50, 50), R (50, 25, 50, 50), R (100, 25, 50, 50), R (0, 75, 50, 50) }));

    // Large editors stop at three units a square.
    EXPECT_EQ (MultiFXEditor::layoutSquares (2, 600, 400, 24),
               juce::Array<R> ({ R (228, 164, 72, 72), R (300, 164, 72, 72) }));

    // With no parameters, or no room for a square of at least one pixel, the result is an empty
    // list rather than squares of zero size.
    EXPECT_TRUE (MultiFXEditor::layoutSquares (0, 100, 100, 24).isEmpty());
    EXPECT_TRUE (MultiFXEditor::layoutSquares (3, 2, 100, 24).isEmpty()) << "e = 0 places nothing";
    EXPECT_TRUE (MultiFXEditor::layoutSquares (3, 100, 0, 24).isEmpty());
}

TEST (MultiFXEditor, OneSliderPerParameterInParameterOrder)
{
    TestEffect effect (5);
    MultiFXEditor editor (&effect);
    editor.setSize (100, 50);
    ASSERT_EQ (editor.getNumSliders(), 5);

    for (int i = 0; i < 5; ++i)
    {
        // The same figures as the first layout case above: five sliders in 100 x 50 start at x =
        // 10 and follow at steps of 16.
        EXPECT_EQ (editor.getSlider (i)->getBounds(), juce::Rectangle<int> (10 + 16 * i, 17, 16, 16));
        EXPECT_EQ (editor.getSlider (i)->getParameter(), effect.getParameters()[i]);
        EXPECT_TRUE (editor.getSlider (i)->isVisible());
    }

    // A change message with the same parameters keeps the sliders.
    auto* first = editor.getSlider (0);
    editor.changeListenerCallback (&effect);
    // Comparing the pointers shows that the slider was kept and not replaced by an equal one.
    EXPECT_EQ (editor.getSlider (0), first);

    editor.setSize (300, 150);
    auto image = paint (editor);
    slider_testing::savePng (image, "chain-parameter-editor.png");
}

TEST (MultiFXGUI, ShowsTheFirstFiveParametersInOneRow)
{
    TestEffect effect (8);
    MultiFXGUI gui (&effect);
    // Asserted first because the bounds below are multiples of it: five squares of 28 make a width
    // of 140.
    ASSERT_EQ (MultiFXGUI::getSquareSize(), 28);
    EXPECT_EQ (gui.getNumSliders(), 5);
    EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 140, 28));
    EXPECT_FALSE (gui.getMoreButton().isVisible());

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (gui.getSlider (i)->getBounds(), juce::Rectangle<int> (28 * i, 0, 28, 28));
        EXPECT_EQ (gui.getSlider (i)->getParameter(), effect.getParameters()[i]);
    }

    // The editor keeps its position when it resizes itself.
    gui.setTopLeftPosition (40, 7);
    // Two parameters give 2 * 28 = 56 in width; the callback sets that size again, and the
    // position 40, 7 has to survive it.
    TestEffect small (2);
    MultiFXGUI two (&small);
    two.setTopLeftPosition (40, 7);
    two.changeListenerCallback (&small);
    EXPECT_EQ (two.getBounds(), juce::Rectangle<int> (40, 7, 56, 28));

    slider_testing::savePng (paint (gui), "chain-compact-editor.png");
}

TEST (MultiFXEditorII, GearShowsTheElementsPropertiesOverTheEditor)
{
    TestEffectFactory factory (true);
    std::unique_ptr<MultiFXChainElement> made (dynamic_cast<MultiFXChainElement*> (factory.create (nullptr)));
    ASSERT_NE (made, nullptr);
    auto& effect = *made;
    effect.setName ("filter");
    slider_testing::Host host;
    auto* editor = new MultiFXEditorII (&effect, nullptr);
    // Declared after the element and the host, so the editor is destroyed before both of them.
    std::unique_ptr<MultiFXEditorII> owner (editor);
    host.addAndMakeVisible (editor);
    editor->setBounds (0, 0, 240, 160);

    const int u = 24;
    EXPECT_EQ (editor->getGearButton().getBounds(), juce::Rectangle<int> (0, 0, u, u));
    EXPECT_EQ (editor->getPresetBar().getBounds(), juce::Rectangle<int> (u, 0, 240 - u, u));
    EXPECT_EQ (editor->getPresetBar().getPresetList(), effect.getPresetList());
    EXPECT_NE (effect.getPresetList(), nullptr) << "an element made by a factory has presets";
    // The editor, the backdrop and the property panel share the area below the 24 pixel bar, so
    // the latter two can cover the editor completely when they are shown.
    EXPECT_EQ (editor->getEditor().getBounds(), juce::Rectangle<int> (0, u, 240, 160 - u));
    EXPECT_EQ (editor->getBackDrop().getBounds(), editor->getEditor().getBounds());
    EXPECT_EQ (editor->getPropertyPanel().getBounds(), editor->getEditor().getBounds());
    ASSERT_NE (dynamic_cast<MultiFXEditor*> (&editor->getEditor()), nullptr) << "the default grid";
    EXPECT_EQ (dynamic_cast<MultiFXEditor*> (&editor->getEditor())->getNumSliders(), 2);
    EXPECT_FALSE (editor->getBackDrop().isVisible());
    EXPECT_FALSE (editor->getPropertyPanel().isVisible());
    EXPECT_FLOAT_EQ (editor->getBackDrop().getAlpha(), 0.8f);

    auto closed = paint (*editor);

    editor->buttonClicked (&editor->getGearButton());
    // The click only changes the state kept in the element. The button and the panel follow when
    // its change message arrives, which is why the message is dispatched before they are checked.
    EXPECT_TRUE (effect.isEditorExpanded());
    static_cast<juce::ChangeBroadcaster&> (effect).dispatchPendingMessages();
    EXPECT_TRUE (editor->getGearButton().getToggleState());
    EXPECT_TRUE (editor->getBackDrop().isVisible());
    EXPECT_TRUE (editor->getPropertyPanel().isVisible());
    EXPECT_FALSE (editor->getPropertyPanel().isEmpty()) << "the element's sections";
    EXPECT_EQ (editor->getPropertyPanel().getSectionNames()[0], effect.getPropertySectionName());

    auto open = paint (*editor);

    // A new context editor opens as the last one was left.
    {
        MultiFXEditorII again (&effect, nullptr);
        // No message is dispatched here: the constructor itself has to read the expanded state
        // from the element.
        EXPECT_TRUE (again.getPropertyPanel().isVisible());
    }

    editor->buttonClicked (&editor->getGearButton());
    static_cast<juce::ChangeBroadcaster&> (effect).dispatchPendingMessages();
    EXPECT_FALSE (editor->getPropertyPanel().isVisible());
    EXPECT_FALSE (editor->getGearButton().getToggleState());

    // Two pictures of 240 with a gap of 8 between them, so the second one starts at 248.
    juce::Image both (juce::Image::ARGB, 240 * 2 + 8, 160, true);
    {
        juce::Graphics g (both);
        g.drawImageAt (closed, 0, 0);
        g.drawImageAt (open, 248, 0);
    }
    slider_testing::savePng (both, "chain-context-editor.png");
    // The point lies below the bar, near the bottom centre, where the closed state shows the
    // editor and the open one the covering panel.
    EXPECT_NE (open.getPixelAt (120, 150), closed.getPixelAt (120, 150)) << "the properties cover the editor";

    // A custom editor takes the grid's place and is owned by the context editor.
    auto* custom = new juce::Label ("custom", "custom");
    MultiFXEditorII withCustom (&effect, custom);
    EXPECT_EQ (&withCustom.getEditor(), custom);
}

TEST (MultiFXEditors, DoNothingOnceTheElementHasGone)
{
    // Held by pointer so that the element can be destroyed while its three editors live on.
    auto effect = std::make_unique<TestEffect> (3);
    MultiFXEditor grid (effect.get());
    MultiFXGUI compact (effect.get());
    MultiFXEditorII context (effect.get(), nullptr);
    grid.setSize (100, 50);
    context.setSize (200, 100);
    effect.reset();

    // The null source gives the editors nothing to go by, so they have to notice for themselves
    // that their element is gone. The grid and the compact row then drop their sliders, which
    // would otherwise refer to parameters that no longer exist.
    grid.changeListenerCallback (nullptr);
    compact.changeListenerCallback (nullptr);
    context.changeListenerCallback (nullptr);
    context.buttonClicked (&context.getGearButton());
    EXPECT_EQ (grid.getNumSliders(), 0);
    EXPECT_EQ (compact.getNumSliders(), 0);
    // Drawing must also work without the element, since a window may repaint before its editor is
    // closed.
    paint (context);
}
