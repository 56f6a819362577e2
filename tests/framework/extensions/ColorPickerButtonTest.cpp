/*
 * Exercises how a colour travels between a colourable object, its listeners and the button that
 * edits it. Colour listeners are told directly inside setColour, while change listeners hear
 * through a message that the tests deliver by hand with dispatchPendingMessages. The recording
 * listeners write into one shared log, so the order of its entries is the order of the calls
 * across listeners. The last test feeds mouse events straight to the button, reads the recorded
 * menu and judges the painted swatch by its pixels.
 */
#include "framework/gui/SliderTestSupport.h"
#include "ColorPickerButton.h"
#include "ColoredObject.h"
#include "Meter.h"
#include "TarrowLook.h"

namespace
{
    /** Records every colour it is told, into a log shared by several listeners. */
    struct RecordingListener : ColorListener
    {
        // Keeps a reference to the log, so the log has to be declared before the listeners that
        // write to it.
        RecordingListener (juce::StringArray& l, juce::String n) : log (l), name (std::move (n)) {}
        // The alpha is left out of the text, so opaque blue from listener "b" is logged as
        // "b:0000FF".
        void colourChanged (juce::Colour c) override   { log.add (name + ":" + c.toDisplayString (false)); }
        juce::StringArray& log;
        juce::String name;
    };

    // Counts delivered messages, not colour changes: a ChangeBroadcaster merges changes made
    // before a dispatch into one callback.
    struct CountingChangeListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    };
}

TEST (SimpleColorableObject, StoresNewColoursAndTellsListenersLastToFirst)
{
    juce::StringArray log;
    RecordingListener a (log, "a"), b (log, "b");
    SimpleColorableObject object (juce::Colours::red);
    CountingChangeListener changes;
    object.addChangeListener (&changes);
    object.addColourListener (&a);
    object.addColourListener (&b);
    object.addColourListener (&a);   // once only

    object.setColour (juce::Colours::red);
    // Dispatched even though nothing is expected, because a message still waiting in the queue
    // would leave the count at 0 as well.
    object.dispatchPendingMessages();
    EXPECT_TRUE (log.isEmpty()) << "the same colour changes nothing";
    EXPECT_EQ (changes.count, 0);

    object.setColour (juce::Colours::blue);
    object.dispatchPendingMessages();
    EXPECT_EQ (object.getColour(), juce::Colours::blue);
    // The second add of a neither doubles nor moves it: the list stays a, b and is walked
    // backwards, giving b, then a.
    EXPECT_EQ (log, juce::StringArray ({ "b:0000FF", "a:0000FF" }));
    EXPECT_EQ (changes.count, 1);

    // As a colour listener itself it takes on what it is told.
    static_cast<ColorListener&> (object).colourChanged (juce::Colours::green);
    EXPECT_EQ (object.getColour(), juce::Colours::green);

    object.removeColourListener (&b);
    log.clear();
    object.setColour (juce::Colours::white);
    EXPECT_EQ (log, juce::StringArray ({ "a:FFFFFF" }));
    // The change listener is declared after the object and so destroyed before it; without this
    // the object would be left with a dangling pointer.
    object.removeChangeListener (&changes);
}

TEST (Meter, IsAColourableObjectWithLinksAndALevelBuffer)
{
    Meter master (juce::Colours::orange), follower;
    // An empty link is enough here, since only its identity and its reference count are looked at.
    struct Link : juce::ReferenceCountedObject {};
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> link (new Link());
    master.setLink (link.get());
    follower.setLink (link.get());
    follower.setMaster (&master);
    EXPECT_EQ (follower.getMaster(), &master);
    EXPECT_EQ (follower.getLink(), master.getLink());
    // One reference is held by the local pointer and one by each of the two meters, 1 + 1 + 1 = 3.
    EXPECT_EQ (link->getReferenceCount(), 3);

    follower.getLevelBuffer().setCount (64);
    follower.getLevelBuffer().clear();
    EXPECT_EQ (follower.getLevelBuffer().count(), 64);
    // The storage must start on a 16-byte boundary, which means the low four bits of its address
    // are zero.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (follower.getLevelBuffer().data()) % 16, 0u);

    // A meter follows its master's colour when it listens to it.
    master.addColourListener (&follower);
    master.setColour (juce::Colours::cyan);
    EXPECT_EQ (follower.getColour(), juce::Colours::cyan);
    master.removeColourListener (&follower);

    {
        // This master dies at the end of the inner scope while the follower still refers to it,
        // which is the case the check after the scope needs.
        auto gone = std::make_unique<Meter>();
        follower.setMaster (gone.get());
    }
    EXPECT_EQ (follower.getMaster(), nullptr) << "the master is held weakly";
}

TEST (ColorPickerButton, FollowsItsSourceAndPassesPickedColoursOn)
{
    juce::StringArray log;
    RecordingListener a (log, "a"), b (log, "b");
    auto source = std::make_unique<SimpleColorableObject> (juce::Colour (0xff3070c0));
    ColorPickerButton button (source.get());
    EXPECT_EQ (button.getCurrentColour(), juce::Colour (0xff3070c0));

    source->setColour (juce::Colour (0xffc03030));
    // The button learns of the new colour through the source's change message, so that has to be
    // delivered before the swatch is read.
    source->dispatchPendingMessages();
    EXPECT_EQ (button.getCurrentColour(), juce::Colour (0xffc03030)) << "the swatch follows its source";
    EXPECT_TRUE (log.isEmpty()) << "following the source tells nobody";

    // A colour picked in the selector goes to the listeners, last first; the source follows
    // when it is one of them.
    button.addColourListener (source.get());
    button.addColourListener (&a);
    button.addColourListener (&b);
    button.getSelector().setCurrentColour (juce::Colour (0xff30c060));
    // The selector also reports by change message; until this dispatch neither the log nor the
    // source has been told.
    button.getSelector().dispatchPendingMessages();
    EXPECT_EQ (log, juce::StringArray ({ "b:30C060", "a:30C060" }));
    EXPECT_EQ (source->getColour(), juce::Colour (0xff30c060));
    // The source now has a change message of its own for the button; delivering it closes the
    // circle, and the colour must come out unchanged.
    source->dispatchPendingMessages();
    EXPECT_EQ (button.getCurrentColour(), juce::Colour (0xff30c060));

    source.reset();   // the button outlives its source and keeps its colour
    EXPECT_EQ (button.getCurrentColour(), juce::Colour (0xff30c060));
}

TEST (ColorPickerButton, RightClickShowsTheSelectorInAMenuAndPaintsTheSwatch)
{
    testing_support::ScriptedDialogs dialogs;
    SimpleColorableObject source (juce::Colour (0xffd08020));
    ColorPickerButton button (&source);
    button.setSize (48, 24);

    button.mouseUp (slider_testing::mouseEvent (button, { 5, 5 }, { 5, 5 }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (dialogs.asked.isEmpty()) << "a left click opens nothing";

    button.mouseUp (slider_testing::mouseEvent (button, { 5, 5 }, { 5, 5 }, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    int items = 0;
    // The iterator stays on the top level of the menu, and the count after the loop makes sure
    // that the checks inside it ran for exactly one item.
    for (juce::PopupMenu::MenuItemIterator it (dialogs.menusShown.getReference (0)); it.next();)
    {
        ++items;
        auto& item = it.getItem();
        ASSERT_NE (item.customComponent, nullptr);
        int w = 0, h = 0;
        item.customComponent->getIdealSize (w, h);
        EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (300, 300));
        // The menu shows the button's own selector and not a copy, so what is picked there reaches
        // the button's listeners.
        EXPECT_EQ (item.customComponent->getChildComponent (0), &button.getSelector());
    }
    EXPECT_EQ (items, 1);
    EXPECT_EQ (button.getCurrentColour(), juce::Colour (0xffd08020)) << "the menu's answer changes nothing";

    dialogs.menusShown.clear();   // before the selector it holds goes

    // The image starts fully transparent, so the alpha at a corner tells whether the button
    // painted there.
    juce::Image image (juce::Image::ARGB, 48, 24, true);
    { juce::Graphics g (image); button.paintEntireComponent (g, true); }
    slider_testing::savePng (image.rescaled (192, 96, juce::Graphics::lowResamplingQuality), "colour-picker-button.png");

    const auto middle = image.getPixelAt (24, 12);
    // The tolerance leaves room for shading of the swatch: red 0xd0 is 208, so 168 to 248 passes.
    EXPECT_NEAR (middle.getRed(), 0xd0, 40);
    EXPECT_NEAR (middle.getGreen(), 0x80, 40);
    EXPECT_NEAR (middle.getBlue(), 0x20, 40);
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 255) << "rounded corners";
}
