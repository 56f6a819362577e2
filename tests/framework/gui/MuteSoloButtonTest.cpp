/*
 * Drives a mute and a solo button with hand-made mouse events and checks the item behind them, the
 * toggle state and the painted pixels. A press travels from the helper through the button's mouse
 * handlers to the item, which changes its flag and tells its set. A button that was not clicked
 * catches up when its item's pending change messages are dispatched, so the tests dispatch them
 * before looking at it. Helper items and listeners note whether the parent's lock is held while
 * they are being called. The tests that attach items to a set detach them again at the end.
 */
#include "TestSupport.h"
#include "framework/frame/GraphTestSupport.h"
#include "MuteSoloButton.h"
#include "MuteSoloSet.h"
#include "ObjectInterfaces.h"
#include "TarrowLook.h"
#include <thread>

using graph_test::TestItem;

namespace
{
    TarrowLook& look()          { return *TarrowLook::getInstance(); }

    // The position and the press position are the same point, (12, 12), the middle of the 24 x 24
    // buttons used here. The event counts as one click without a drag, so whether a gesture
    // becomes a click depends on the calls made and on the modifier keys.
    juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 12.0f, 12.0f }, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, { 12.0f, 12.0f }, now, 1, false);
    }

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    /** A press and release in place, as the mouse makes it. Without a window the pointer is
        never over the button, so a drag between the two takes the press off the button. */
    void press (juce::Component& b, juce::ModifierKeys mods, bool dragOff = false)
    {
        b.mouseDown (mouseEvent (b, mods));

        if (dragOff)
            b.mouseDrag (mouseEvent (b, mods));

        b.mouseUp (mouseEvent (b, mods));
    }

    /** Whether another thread would have to wait for the lock now. */
    bool heldElsewhere (juce::CriticalSection& lock)
    {
        bool free = false;
        // A juce::CriticalSection is re-entrant, so tryEnter() on the thread that holds it would
        // succeed and prove nothing. The attempt therefore comes from a second thread, and joining
        // it first makes the result ready to read.
        std::thread probe ([&] { if (lock.tryEnter()) { free = true; lock.exit(); } });
        probe.join();
        return ! free;
    }

    /** A parent offering its own lock, as the frame editor does. */
    struct LockingParent : juce::Component, LockSource
    {
        juce::CriticalSection& getLock() override    { return lock; }
        juce::CriticalSection lock;
    };

    /** An item that notes whether the parent's lock was held when its set told it of a change. */
    struct LockProbeItem : TestItem
    {
        // Runs inside the change itself, so the probe sees the lock as it is at that moment. Each
        // notice overwrites the last result, and without a lock the flag stays false.
        void muteSoloChanged() override              { if (lock != nullptr) lockedOnChange = heldElsewhere (*lock); }
        juce::CriticalSection* lock = nullptr;
        bool lockedOnChange = false;
    };

    /** Notes the item's flags and the lock at the moment a click reaches a listener. */
    struct ClickListener : juce::Button::Listener
    {
        // The item is used without a null check, so it has to be set before the first click. The
        // lock may stay null, which counts as not held.
        void buttonClicked (juce::Button*) override
        {
            ++clicks;
            mutedWhenHeard = item->isMuted();
            lockedWhenHeard = lock != nullptr && heldElsewhere (*lock);
        }

        MuteSoloItem* item = nullptr;
        juce::CriticalSection* lock = nullptr;
        int clicks = 0;
        bool mutedWhenHeard = false, lockedWhenHeard = false;
    };

    /** The colour inside the icon's box at its left edge, clear of the icon. */
    juce::Colour boxColour (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds()).getPixelAt (3, 12);
    }

    // Sums the differences of red, green and blue and ignores alpha, giving 0 for equal colours
    // and 765 for black against white. For example (10, 20, 30) and (16, 12, 30) are 6 + 8 + 0 =
    // 14 apart, which the tests' limit of 24 takes as the same colour.
    int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
             + std::abs (a.getBlue() - b.getBlue());
    }
}

TEST (MuteButton, ShowsPowerOnWhileUnmutedAndAClickFlipsTheItemBeforeListenersHear)
{
    MuteSoloSet set;
    LockingParent parent;
    LockProbeItem item;
    item.lock = &parent.lock;
    item.setMuteSoloSet (&set);

    MuteButton button (&item);
    // Being a child of the parent is what puts a LockSource above the button. The two lock checks
    // below depend on it.
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 24, 24);

    ClickListener listener;
    listener.item = &item;
    listener.lock = &parent.lock;
    button.addListener (&listener);

    EXPECT_EQ (button.getIconName(), "power");
    EXPECT_TRUE (button.getToggleState()) << "an unmuted item shows its power on";

    press (button, left);
    // No messages are dispatched between the press and these checks, so the flag, the toggle state
    // and the listener call all have to be done before mouseUp returns.
    EXPECT_TRUE (item.isMuted());
    EXPECT_FALSE (button.getToggleState()) << "the button shows the muted item at once";
    EXPECT_TRUE (item.lockedOnChange) << "the flag changes under the parent's lock";
    EXPECT_EQ (listener.clicks, 1);
    EXPECT_TRUE (listener.mutedWhenHeard) << "the listener sees the new state";
    EXPECT_TRUE (listener.lockedWhenHeard) << "a mouse click reaches the listeners under the lock";

    press (button, left);
    EXPECT_FALSE (item.isMuted());
    EXPECT_TRUE (button.getToggleState());

    // triggerClick() only posts a message, so the click happens once the message loop runs. The
    // second press left the item unmuted, hence the wait for it to become muted.
    button.triggerClick();
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return item.isMuted(); }, 2000)) << "a click from the keyboard flips too";

    // The listener was declared after the button and is destroyed before it, so it is taken off
    // while both still exist.
    button.removeListener (&listener);
    item.setMuteSoloSet (nullptr);
}

TEST (MuteButton, ReleasesThatAreNoClickChangeNothing)
{
    TestItem item;
    MuteButton mute (&item);
    SoloButton solo (&item);

    struct Case { const char* what; std::function<void (juce::Component&)> gesture; };
    const Case cases[] =
    {
        { "a right-button click",            [] (juce::Component& b) { press (b, right); } },
        { "a press dragged off the button",  [] (juce::Component& b) { press (b, left, true); } },
        { "a release without a press",       [] (juce::Component& b) { b.mouseUp (mouseEvent (b, left)); } },
    };

    for (auto* b : { (juce::Button*) &mute, (juce::Button*) &solo })
    {
        b->setBounds (0, 0, 24, 24);
        b->setVisible (true);

        // The flags are not reset between cases. A gesture that wrongly flipped one would also
        // show in the cases after it.
        for (auto& c : cases)
        {
            c.gesture (*b);
            EXPECT_FALSE (item.isMuted()) << c.what << " on " << b->getName();
            EXPECT_FALSE (item.isSoloed()) << c.what << " on " << b->getName();
        }
    }

    // Shows that the same button and item do react to a proper click, so the unchanged flags above
    // are not just the result of a dead button.
    press (solo, left);
    EXPECT_TRUE (item.isSoloed()) << "a plain click still solos";
    EXPECT_FALSE (item.isMuted());
}

TEST (MuteButton, ASoloedMutedItemIsVeiledInAccent)
{
    TestItem item;
    MuteButton button (&item);
    button.setBounds (0, 0, 24, 24);

    item.setMuted (true);
    // The button repaints from the item's change message, which is still waiting. Without the
    // dispatch the snapshot would show the state before.
    item.dispatchPendingMessages();
    const auto muted = boxColour (button);
    EXPECT_LT (distance (muted, look().baseColour), 24) << "only muted: the plain box";

    item.setSoloed (true);
    item.dispatchPendingMessages();
    const auto veiled = boxColour (button);
    // The veil is measured against the plain muted box: it has to bring the pixel closer to the
    // accent colour than that box is, and the next check keeps it from reaching the accent colour
    // itself.
    EXPECT_LT (distance (veiled, look().accentColour), distance (muted, look().accentColour))
        << "soloed and muted: half the accent colour over the box";
    EXPECT_GT (distance (veiled, look().accentColour), 24) << "half transparent, not solid";

    item.setMuted (false);
    item.dispatchPendingMessages();
    EXPECT_LT (distance (boxColour (button), look().baseColour), 24) << "soloed but unmuted: no veil";

    // The states side by side, four times enlarged, to look at: power on, off, veiled; solo
    // off, on.
    TestItem other;
    SoloButton solo (&other);
    solo.setBounds (0, 0, 24, 24);
    juce::Array<juce::Image> states;

    // Each pair is muted, then soloed.
    for (auto flags : { std::pair { false, false }, std::pair { true, false }, std::pair { true, true } })
    {
        item.setMuted (flags.first);
        item.setSoloed (flags.second);
        item.dispatchPendingMessages();
        states.add (button.createComponentSnapshot (button.getLocalBounds()));
    }

    for (bool on : { false, true })
    {
        other.setSoloed (on);
        other.dispatchPendingMessages();
        states.add (solo.createComponentSnapshot (solo.getLocalBounds()));
    }

    // Each state gets a cell of 112 pixels: 24 x 4 = 96 for the picture and 8 on either side. Five
    // states make 560 pixels, and the third picture starts at 2 * 112 + 8 = 232.
    juce::Image strip (juce::Image::ARGB, states.size() * 112, 112, true);
    {
        juce::Graphics g (strip);
        g.fillAll (look().darkColour);
        // Low quality keeps the enlarged pixels as hard squares instead of blurring them.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        for (int i = 0; i < states.size(); ++i)
            g.drawImage (states.getReference (i), i * 112 + 8, 8, 96, 96, 0, 0, 24, 24);
    }

    auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
    folder.createDirectory();
    const auto file = folder.getChildFile ("mute-solo-buttons-x4.png");
    // A FileOutputStream on an existing file writes on from its end, so a picture left by an
    // earlier run would stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (strip, out));
}

TEST (SoloButton, SoloingOneMemberOfAnExclusiveSetTurnsTheOthersOff)
{
    // The flag makes the set exclusive: soloing one member clears the solo of the others.
    MuteSoloSet set (true);
    TestItem a ("a"), b ("b");
    a.setMuteSoloSet (&set);
    b.setMuteSoloSet (&set);

    SoloButton soloA (&a), soloB (&b);

    for (auto* button : { &soloA, &soloB })
    {
        button->setBounds (0, 0, 24, 24);
        button->setVisible (true);
    }

    EXPECT_EQ (soloA.getIconName(), "solo");
    EXPECT_FALSE (soloA.getToggleState());

    press (soloB, left);
    EXPECT_TRUE (b.isSoloed());
    EXPECT_TRUE (soloB.getToggleState());

    press (soloA, left);
    // Only soloA was clicked. The other button learns of the cleared solo through the change
    // message of b, so both items are dispatched before the buttons are compared.
    a.dispatchPendingMessages();
    b.dispatchPendingMessages();
    EXPECT_TRUE (a.isSoloed());
    EXPECT_FALSE (b.isSoloed()) << "exclusive solo";
    EXPECT_TRUE (soloA.getToggleState());
    EXPECT_FALSE (soloB.getToggleState()) << "the other member's button follows its item";
    EXPECT_TRUE (a.isAudible());
    EXPECT_FALSE (b.isAudible());

    press (soloA, left);
    EXPECT_FALSE (a.isSoloed()) << "a second click unsolos";

    a.setMuteSoloSet (nullptr);
    b.setMuteSoloSet (nullptr);
}

TEST (MuteButton, ButtonsOutliveTheirItemSafely)
{
    // Held by pointers so that the item can be destroyed while both buttons still refer to it.
    auto item = std::make_unique<TestItem>();
    auto mute = std::make_unique<MuteButton> (item.get());
    auto solo = std::make_unique<SoloButton> (item.get());
    // Muting first turns the power button off, which differs from the on state of an unmuted item.
    // The last check can then tell a kept look from one that a press or a refresh has reset.
    item->setMuted (true);
    item->dispatchPendingMessages();
    item.reset();

    for (auto* b : { (MuteSoloButton*) mute.get(), (MuteSoloButton*) solo.get() })
    {
        b->setBounds (0, 0, 24, 24);
        b->setVisible (true);
        press (*b, left);
        b->refresh();
        EXPECT_EQ (b->getItem(), nullptr);
    }

    EXPECT_FALSE (mute->getToggleState()) << "the last look stays";
    mute.reset();
    solo.reset();
}
