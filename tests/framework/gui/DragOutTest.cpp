// A real drag out of the program: the pointer is pressed on a row of a window, moved through
// the X server onto the window of another program (a small X client of ours that takes file
// drops the way a music host or a file manager does) and released there. That program must
// receive the dragged files' paths, offered for copying, and for moving too when the drag was
// made with the right button. Screenshots of the screen during and after each drag are left
// in the build folder's "test-output".
//
// Other tests running at the same time may use the pointer of a shared display, so the drags
// run in an X server of their own, in a second run of this program (DragOut.DragsInTheirOwnDisplay).

#include "DragTestSupport.h"
#include "TestSupport.h"
#include "ChildProgram.h"
#include "XServerInput.h"
#include "TarrowLook.h"
#include "kestrelo/engine/DatabaseTestSupport.h"

using testing_support::pumpMessages;
using testing_support::pumpUntil;

namespace
{
    /** A row that drags its items as the result list does: on every drag event it clears the
        payload under its lock, adds its items and asks the payload to start the drag (which
        it refuses while one is running). */
    class DraggingRow : public juce::Component
    {
    public:
        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (! e.mouseWasDraggedSinceMouseDown())
                return;

            auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();

            {
                const juce::ScopedLock sl (payload->getLock());
                payload->clearDragPayload();

                for (auto& item : items)
                    payload->addItem (item.get());
            }

            payload->setDragModifiers (e.mods);

            if (payload->startItemDrag (this))
                ++drags;
        }

        void paint (juce::Graphics& g) override
        {
            auto* look = TarrowLook::getInstance();
            g.fillAll (look->brightBaseColour);
            g.setColour (look->whiteColour);
            juce::StringArray names;

            for (auto& item : items)
                names.add (item->getFile().getFileName());

            g.drawFittedText (names.joinIntoString (", "), getLocalBounds().reduced (6, 0),
                              juce::Justification::centredLeft, 1);
        }

        std::vector<std::unique_ptr<SimpleTaggedItem>> items;
        int drags = 0;
    };

    struct DragWindow : public drag_test::TestContainer
    {
        DragWindow()
        {
            addAndMakeVisible (row);
            setBounds (40, 40, 360, 120);
            row.setBounds (10, 40, 340, 40);
        }

        void paint (juce::Graphics& g) override  { g.fillAll (TarrowLook::getInstance()->baseColour); }

        DraggingRow row;
    };

    /** Releases a button the test pressed, whatever way the test leaves. */
    struct HeldButton
    {
        HeldButton (testing_support::XServerInput& in, int b) : input (in), button (b)  { input.press (button); }
        ~HeldButton()                                    { release(); }
        void release()                                   { if (held) input.release (button); held = false; }

        testing_support::XServerInput& input;
        int button;
        bool held = true;
    };

    juce::File screenshotFolder()
    {
        auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
        folder.createDirectory();
        return folder;
    }

    void saveScreenshot (testing_support::XServerInput& input, const juce::String& name)
    {
        const auto image = input.captureScreen();
        ASSERT_TRUE (image.isValid()) << "no picture of the screen";

        auto file = screenshotFolder().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::StringArray linesStartingWith (const testing_support::ChildProgram& program, const juce::String& start)
    {
        juce::StringArray found;

        for (auto& line : program.getLines())
            if (line.startsWith (start))
                found.add (line.fromFirstOccurrenceOf (start, false, false));

        return found;
    }

    /** Set for the second run of the program, which makes the drags. */
    constexpr const char* ownDisplayVariable = "KESTRELO_DRAG_OUT_IN_OWN_DISPLAY";

    /** Pumps messages until the program has written a line that starts with the text. */
    bool pumpUntilLine (testing_support::ChildProgram& program, const juce::String& start, int timeoutMs)
    {
        return pumpUntil ([&] { return program.waitForLine ([&] (const juce::String& l) { return l.startsWith (start); }, 0); },
                          timeoutMs);
    }
}

TEST (DragOut, RowDraggedOntoAnotherProgramHandsItThePathsForCopyOrMove)
{
    const juce::File xvfb ("/usr/bin/Xvfb");
    ASSERT_TRUE (xvfb.existsAsFile()) << "the drag-out test needs Xvfb (Debian package xvfb)";

    testing_support::ChildProgram server;
    ASSERT_TRUE (server.start ({ xvfb.getFullPathName(), "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp" }));
    ASSERT_TRUE (server.waitForLine ([] (const juce::String& l)
                                     {
                                         return l.trim().isNotEmpty() && l.trim().containsOnly ("0123456789");
                                     }, 15000))
        << "Xvfb did not say which display it opened:\n" << server.getOutput();

    const auto display = ":" + server.lastMatch.trim();
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    testing_support::ChildProgram drags;
    ASSERT_TRUE (drags.start ({ self.getFullPathName(), "--gtest_filter=DragOut.DragsInTheirOwnDisplay" },
                              { { "DISPLAY", display }, { ownDisplayVariable, "1" } }));

    int exitCode = -1;
    ASSERT_TRUE (drags.waitForExit (90000, exitCode))
        << "the drags did not end within 90 seconds:\n" << drags.getOutput();
    EXPECT_EQ (exitCode, 0) << drags.getOutput();
    EXPECT_TRUE (drags.getOutput().contains ("[       OK ] DragOut.DragsInTheirOwnDisplay"))
        << "the drags did not run:\n" << drags.getOutput();
}

TEST (DragOut, DragsInTheirOwnDisplay)
{
    if (std::getenv (ownDisplayVariable) == nullptr)
        GTEST_SKIP() << "runs only in the display of its own that RowDraggedOntoAnotherProgramHandsItThePathsForCopyOrMove opens";

    testing_support::XServerInput input;
    ASSERT_TRUE (input.isOpen()) << "no X display with the XTest extension";
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);

    ASSERT_EQ (input.heldButtons(), 0u) << "a mouse button is still held from before";

    testing_support::TempFolder folder;
    const auto kick = folder / "kick.wav", odd = folder / "two words & 100%.wav";
    database_test::writeWavFile (kick);
    database_test::writeWavFile (odd);

    DragWindow window;
    window.row.items.push_back (std::make_unique<SimpleTaggedItem> (kick, "WAV file", "kick"));
    window.row.items.push_back (std::make_unique<SimpleTaggedItem> (odd, "WAV file", "two words"));
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing(); }, 5000)) << "the window did not appear";
    pumpMessages (200);

    const juce::Rectangle<int> receiverArea (620, 260, 360, 220);

    struct Case { const char* name; int button; const char* offered; const char* action; };
    const Case cases[] = {
        { "left-button", 1, "XdndActionCopy", "XdndActionCopy" },
        { "right-button", 3, "XdndActionMove,XdndActionCopy", "XdndActionMove" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        testing_support::ChildProgram receiver;
        ASSERT_TRUE (receiver.start ({ KESTRELO_XDND_TARGET,
                                       juce::String (receiverArea.getX()), juce::String (receiverArea.getY()),
                                       juce::String (receiverArea.getWidth()), juce::String (receiverArea.getHeight()),
                                       (folder / ("receiver-" + juce::String (c.name) + ".log")).getFullPathName() }))
            << "could not start " << KESTRELO_XDND_TARGET;
        ASSERT_TRUE (receiver.waitForLine ([] (const juce::String& l) { return l.startsWith ("ready"); }, 10000))
            << "the receiving program did not open its window:\n" << receiver.getOutput();

        const auto from = window.row.getScreenBounds().getCentre();
        const auto to = receiverArea.getCentre();
        const int drags = window.row.drags;

        input.moveTo (from);
        pumpMessages (100);
        HeldButton button (input, c.button);
        pumpMessages (100);

        // Out of the window in steps, as a hand would move; then on over the receiver, moving
        // a little until it is told about the drag.
        constexpr int steps = 30;

        for (int i = 1; i <= steps; ++i)
        {
            input.moveTo (from + (to - from) * i / steps);
            pumpMessages (15);

            if (i == 6)
                saveScreenshot (input, juce::String ("drag-out-") + c.name + "-inside");
        }

        EXPECT_EQ (window.row.drags, drags + 1) << "the row's drag did not start";

        int wiggle = 0;
        const bool entered = pumpUntil ([&]
        {
            input.moveTo (to + juce::Point<int> ((++wiggle % 2) * 4, 0));
            return receiver.waitForLine ([] (const juce::String& l) { return l.startsWith ("status accept"); }, 0);
        }, 10000);

        ASSERT_TRUE (entered) << "the receiving program was never offered the drag:\n" << receiver.getOutput();
        EXPECT_FALSE (window.isDragAndDropActive()) << "the drag inside the program gave way to the system's";

        saveScreenshot (input, juce::String ("drag-out-") + c.name + "-over-receiver");

        button.release();
        ASSERT_TRUE (pumpUntilLine (receiver, "done", 10000))
            << "the receiving program got no drop:\n" << receiver.getOutput();
        pumpMessages (100);

        saveScreenshot (input, juce::String ("drag-out-") + c.name + "-dropped");

        EXPECT_EQ (linesStartingWith (receiver, "file "), juce::StringArray (kick.getFullPathName(), odd.getFullPathName()))
            << receiver.getOutput();
        EXPECT_EQ (linesStartingWith (receiver, "enter ").joinIntoString ("|"), "version=5 types=text/uri-list");
        EXPECT_EQ (linesStartingWith (receiver, "actions "), juce::StringArray (c.offered));
        EXPECT_EQ (linesStartingWith (receiver, "dropped action="), juce::StringArray (c.action));

        EXPECT_TRUE (pumpUntil ([&] { return ! window.isDragRunning(); }, 5000))
            << "the drag did not end after the drop";
        EXPECT_EQ (input.heldButtons(), 0u);
        receiver.stop();
    }
}
