/*
 * Plays and stops audio previews through a player and its panel, feeding hand-made mouse events to
 * the panel's handlers and reading back player state, painted pixels and sound counted on a paced
 * device. Panel owns a temporary file, a player on it and the component; PlayerOnDevice hooks that
 * same player to a device whose thread then renders it. Tests that render without a device prepare
 * the player themselves and pull blocks by hand, so a playback there advances only when the test
 * asks for it. A player's change reaches the panel as a message, so it has to be dispatched before
 * the waveform is looked at.
 */
#include "BrowserTestSupport.h"
#include "../engine/AudioFileFixtures.h"
#include "AudioFilePlayer.h"
#include "AudioFilePlayerGUI.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "PacedAudioDevice.h"
#include "ToolbarSlider.h"
#include "KestreloProduct.h"
#include "MorvStudioFrame.h"

using namespace audio_fixtures;
using browser_test::mouseEvent;
using testing_support::TempFolder;
using testing_support::pumpUntil;

namespace
{
    /** Plays the player on the paced device: the device's thread renders it in real time. */
    struct PlayerOnDevice : juce::AudioIODeviceCallback
    {
        // Takes the player by reference, so the player must outlive this object. Blocks of 512
        // samples at 48000 Hz come about every 10.7 ms.
        explicit PlayerOnDevice (AudioFilePlayer& p) : player (p)
        {
            device = testing_support::openPacedDevice (manager, 48000.0, 512);
            // Adding a callback to a manager with an open device calls audioDeviceAboutToStart at
            // once, so the player is prepared by the time the constructor returns.
            manager.addAudioCallback (this);
        }

        ~PlayerOnDevice() override
        {
            // The callback leaves before the device closes: once it is removed, the device's
            // thread no longer calls into this object or the player it refers to.
            manager.removeAudioCallback (this);
            manager.closeAudioDevice();
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* d) override
        {
            // Uses the rate and block size the device really opened with, not the ones asked for
            // in the constructor.
            player.prepare (d->getCurrentSampleRate(), d->getCurrentBufferSizeSamples());
        }

        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            // The buffer only refers to the device's channel memory, so what the player renders
            // into it is already in the output, with no copy.
            juce::AudioSampleBuffer out (outputs, numOutputs, numSamples);
            player.renderNextBlock (out);
        }

        void audioDeviceStopped() override {}

        /** Waits until the device has rendered sounding blocks (or, for false, only silent
            ones for a while). */
        bool waitForSound (bool sounding, int timeoutMs = 5000)
        {
            if (sounding)
            {
                // The counts start again here so that blocks which sounded before the call cannot
                // satisfy it. More than 3 means at least four new blocks, about 43 ms of sound.
                device->resetCounts();
                return pumpUntil ([this] { return device->getNumSoundingBlocks() > 3; }, timeoutMs);
            }

            // Nothing is reset here, so silence already under way counts. Eleven blocks in a row
            // are about 117 ms, long enough that a short quiet spot in a signal is not taken for
            // the end.
            return pumpUntil ([this] { return device->getNumSilentBlocksInARow() > 10; }, timeoutMs);
        }

        AudioFilePlayer& player;
        juce::AudioDeviceManager manager;
        // Not deleted here; the manager handles the device's life. It has to be checked for null
        // before waitForSound, which uses it unchecked.
        testing_support::PacedAudioDevice* device = nullptr;
    };

    /** A panel 300 pixels wide on a player of a file, its overview drawn. */
    struct Panel
    {
        // By default a mono file of 96000 samples at 48000 Hz, two seconds. On 300 pixels that
        // makes 320 samples per pixel, which the click test counts on.
        explicit Panel (int numChannels = 1, juce::int64 length = 96000, const Signal& signal = sine (0.5f, 100.0))
        {
            TarrowLook::getInstance();
            file = folder / "preview.wav";
            EXPECT_TRUE (writeAudioFile (file, numChannels, length, signal, 48000.0));
            // The file is set before the panel exists, so the panel is built on a player that
            // already has one; settleOverview then delivers the change that is still pending.
            player.setFile (file);
            gui = std::make_unique<AudioFilePlayerGUI> (&player);
            gui->setSize (300, 24 + 100);
            settleOverview();
        }

        ~Panel()
        {
            // The panel holds a plain pointer to the player, so it goes first, and the player is
            // stopped only when nothing shows it any more.
            gui.reset();
            player.stop();
        }

        /** Delivers the player's change and waits until the overview is drawn from all peaks. */
        void settleOverview()
        {
            // Delivers a pending change right now instead of on some later round of the message
            // loop.
            player.dispatchPendingMessages();
            EXPECT_TRUE (pumpUntil ([this] { return player.getOverviewImage().isComplete(); }));
            // The last peaks may have come in after the latest redraw, so one more tick by hand
            // draws the picture from the complete set.
            gui->getOverview().tick();
        }

        AudioFilePlayerGUI::Overview& overview()           { return gui->getOverview(); }

        /** A gesture on the waveform: press at x (in the overview), move by dx, release. */
        void click (float x, juce::ModifierKeys mods, float dx = 0.0f)
        {
            auto& view = overview();
            const juce::Point<float> at (x, 50.0f), to (x + dx, 50.0f);
            // The events go to the panel's handlers but carry the overview's coordinates and name
            // the overview as their component, as events of a child reach a listening parent. The
            // y of 50 is the middle of the 100 pixel high waveform.
            gui->mouseDown (mouseEvent (view, at, at, mods, 1, &view));

            // With dx at 0 no drag is sent and the release falls on the press point, which makes
            // the gesture a plain click.
            if (dx != 0.0f)
                gui->mouseDrag (mouseEvent (view, to, at, mods, 1, &view));

            gui->mouseUp (mouseEvent (view, to, at, mods, 1, &view));
        }

        /** A press on the play button. */
        void pressPlay()
        {
            // Takes the panel's mouse handlers too, not the button's own click, which does not
            // start or stop the preview.
            auto& button = gui->getPlayButton();
            const auto at = button.getLocalBounds().getCentre().toFloat();
            gui->mouseDown (mouseEvent (button, at, at, browser_test::left(), 1, &button));
            gui->mouseUp (mouseEvent (button, at, at, browser_test::left(), 1, &button));
        }

        // Declared first and so destroyed last: the player and the panel are gone before the
        // folder that holds their file.
        TempFolder folder;
        juce::File file;
        AudioFilePlayer player;
        std::unique_ptr<AudioFilePlayerGUI> gui;
    };

    /** The runs of painted rows (alpha above half) of one column of an image. */
    std::vector<juce::Range<int>> paintedRuns (const juce::Image& image, int x)
    {
        std::vector<juce::Range<int>> runs;
        int start = -1;

        // Runs one row past the bottom, where nothing counts as painted, so that a run touching
        // the last row is closed as well. Ends are exclusive: painted rows 25 to 49 give the range
        // 25 to 50.
        for (int y = 0; y <= image.getHeight(); ++y)
        {
            // The height is tested first, so the extra round reads no pixel outside the image.
            const bool painted = y < image.getHeight() && image.getPixelAt (x, y).getAlpha() > 128;

            if (painted && start < 0)
                start = y;
            else if (! painted && start >= 0)
            {
                runs.push_back ({ start, y });
                start = -1;
            }
        }

        return runs;
    }

    /** True when the newest playback has been asked to stop: it fades out and ends. */
    bool endsSoon (AudioFilePlayer& player)
    {
        // Renders on the calling thread, so it is meant for a player without a device; with one
        // attached, two threads would render the same player.
        juce::AudioSampleBuffer out (2, 512);

        // Gives up after 400 rounds, which with the pause in each take at least 0.8 seconds. A
        // player that is not playing returns true without rendering a block.
        for (int i = 0; i < 400 && player.isPlaying(); ++i)
        {
            player.renderNextBlock (out);
            juce::Thread::sleep (2);
        }

        return ! player.isPlaying();
    }
}

//==============================================================================
TEST (PreviewPanel, LayoutAndComponentIds)
{
    Panel p;
    // A width of 301 does not divide by three: Play and Volume take 100 pixels each and Tune the
    // remaining 101. The waveform gets the height under the 24 pixel row, 124 - 24 = 100.
    p.gui->setSize (301, 124);
    auto* gui = p.gui.get();

    struct Case { const char* id; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "Play",     { 0, 0, 100, 24 } },
        { "Volume",   { 100, 0, 100, 24 } },
        { "Tune",     { 200, 0, 101, 24 } },
        { "WaveView", { 0, 24, 301, 100 } },
    };

    for (auto& c : cases)
    {
        auto* child = gui->findChildWithID (c.id);
        ASSERT_NE (child, nullptr) << c.id;
        EXPECT_EQ (child->getBounds(), c.bounds) << c.id;
        EXPECT_TRUE (child->isVisible()) << c.id;
    }

    // Compares addresses, so each slider must work on the player's own parameter object and not on
    // a copy with an equal value.
    EXPECT_EQ (gui->getVolumeSlider().getParameter(), &p.player.getVolume());
    EXPECT_EQ (gui->getTuneSlider().getParameter(), &p.player.getTuning());

    // The play button lies on top of everything; the overview over the bevel.
    EXPECT_EQ (gui->getIndexOfChildComponent (&gui->getPlayButton()), gui->getNumChildComponents() - 1);
    // Children with a higher index are painted later and so lie nearer the front.
    EXPECT_GT (gui->getIndexOfChildComponent (&gui->getOverview()), gui->getIndexOfChildComponent (&gui->getVolumeSlider()));

    // The player's panel is this one.
    std::unique_ptr<juce::Component> made (p.player.createComponent());
    // The caller owns what createComponent returns, here through the unique_ptr; the cast shows
    // that the plain component is in fact this panel.
    EXPECT_NE (dynamic_cast<AudioFilePlayerGUI*> (made.get()), nullptr);
}

TEST (PreviewPanel, WaveformClicksOnAFileOf96000Samples)
{
    Panel p;
    // No device is attached, so nobody else tells the player its rate and block size.
    p.player.prepare (48000.0, 512);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto middle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
    // The expected positions rest on these two numbers: 96000 / 300 = 320 samples per pixel, so x
    // = 150 gives 48000 and x = 75 gives 24000.
    ASSERT_EQ (p.player.getLengthInSamples(), 96000);
    ASSERT_EQ (p.overview().getWidth(), 300);

    // A playsFrom of -1 marks a gesture that must start nothing and only end the preview that is
    // playing.
    struct Case { const char* what; float x; juce::ModifierKeys mods; float dx; juce::int64 playsFrom; };
    // Only a right click plays from where it lands. A left click starts at 0 wherever it falls,
    // and either button's click turns into a drag once the mouse has moved 20 pixels.
    const Case cases[] = {
        { "right click at the middle", 150.0f, right,                 0.0f, 48000 },
        { "right click at a quarter",   75.0f, right,                 0.0f, 24000 },
        { "right click at the left",     0.0f, right,                 0.0f, 0 },
        { "left click at the middle",  150.0f, browser_test::left(),  0.0f, 0 },
        { "left click near the end",   290.0f, browser_test::left(),  0.0f, 0 },
        { "a left drag",               150.0f, browser_test::left(), 20.0f, -1 },
        { "a right drag",              150.0f, right,                20.0f, -1 },
        { "a middle click",            150.0f, middle,                0.0f, -1 },
    };

    for (auto& c : cases)
    {
        // Something plays from elsewhere first.
        p.player.play (1000, 1.0f);
        // Counted after the first playback has been added, so the click's own effect is the
        // difference from here.
        const int before = p.player.getNumPlaybacks();
        p.click (c.x, c.mods, c.dx);

        if (c.playsFrom >= 0)
        {
            // The earlier playback stays in the list while the new one joins it, so the count
            // grows by one instead of staying the same.
            EXPECT_EQ (p.player.getNumPlaybacks(), before + 1) << c.what;
            // No block has been rendered since the click, so the position is still exactly the
            // start point.
            EXPECT_EQ (p.player.getPosition(), c.playsFrom) << c.what;
        }
        else
        {
            EXPECT_EQ (p.player.getNumPlaybacks(), before) << c.what << ": nothing new plays";
            EXPECT_TRUE (endsSoon (p.player)) << c.what << ": the preview stops";
        }

        // If the playback has not ended within the first wait, the comma expression stops it and
        // waits once more.
        EXPECT_TRUE (endsSoon (p.player) || (p.player.stop(), endsSoon (p.player)));
        // Drops the ended playbacks so that the next case does not start with leftovers.
        p.player.deleteFinishedPlaybacks();
    }
}

TEST (PreviewPanel, ADragTakesTheCurrentFileIntoThePayload)
{
    Panel p;
    p.player.prepare (48000.0, 512);
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();

    // From the waveform and from the play button alike; no drag container is above the
    // panel here, so only the payload is filled.
    for (auto* from : { static_cast<juce::Component*> (&p.overview()), static_cast<juce::Component*> (&p.gui->getPlayButton()) })
    {
        // The payload is one shared object, so without this the second round could pass on the
        // path left by the first.
        payload->clearDragPayload();
        const juce::Point<float> at (10.0f, 10.0f), to (30.0f, 10.0f);
        p.gui->mouseDown (mouseEvent (*from, at, at, browser_test::left(), 1, from));
        p.gui->mouseDrag (mouseEvent (*from, to, at, browser_test::left(), 1, from));
        // Read between the drag and the release, while the gesture is still going on.
        EXPECT_EQ (payload->getFilePaths(), juce::StringArray (p.file.getFullPathName())) << from->getComponentID();
        EXPECT_TRUE (payload->getDragModifiers().isLeftButtonDown());
        EXPECT_FALSE (payload->allowsMovingFiles());
        p.gui->mouseUp (mouseEvent (*from, to, at, browser_test::left(), 1, from));
    }

    // A current file that no longer exists adds no path.
    p.player.stop();
    // The playbacks are ended and dropped before the file is deleted, so none is left working on
    // it. The player still names the file as its current one.
    ASSERT_TRUE (endsSoon (p.player));
    p.player.deleteFinishedPlaybacks();
    ASSERT_TRUE (p.file.deleteFile());
    payload->clearDragPayload();
    auto& view = p.overview();
    const juce::Point<float> at (10.0f, 10.0f), to (30.0f, 10.0f);
    p.gui->mouseDown (mouseEvent (view, at, at, browser_test::left(), 1, &view));
    p.gui->mouseDrag (mouseEvent (view, to, at, browser_test::left(), 1, &view));
    EXPECT_TRUE (payload->getFilePaths().isEmpty());
    p.gui->mouseUp (mouseEvent (view, to, at, browser_test::left(), 1, &view));
}

//==============================================================================
TEST (PreviewPanel, OneStripPerChannel)
{
    struct Case { const char* what; int channels; int height; };
    const Case cases[] = {
        { "mono", 1, 100 },
        { "stereo", 2, 100 },
        { "stereo, odd height", 2, 101 },
    };

    for (auto& c : cases)
    {
        // Every channel at +0.5, except a stereo right channel at -0.5: each strip is drawn
        // from its own centre line up (or down) to a quarter of its height.
        Panel p (c.channels, 96000, [] (int ch, juce::int64) { return ch == 0 ? 0.5f : -0.5f; });
        // The 24 pixel control row comes on top of the waveform's height, so the overview is
        // exactly c.height high.
        p.gui->setSize (300, 24 + c.height);
        const auto image = p.overview().getImage();
        ASSERT_TRUE (image.isValid()) << c.what;
        EXPECT_EQ (image.getHeight(), c.height);

        // Whole-number division: 101 rows for two channels give strips of 50 and leave row 100 to
        // neither.
        const int strip = c.height / c.channels;
        // The signal is constant, so one column in the middle stands for the whole width.
        const auto runs = paintedRuns (image, 150);
        // An assertion and not an expectation, because the loop below indexes the runs by channel.
        ASSERT_EQ ((int) runs.size(), c.channels) << c.what;

        for (int ch = 0; ch < c.channels; ++ch)
        {
            // For stereo at height 100 the strips are 50 high. Channel 0 has its centre at 25 and
            // is expected from 12 to 25; channel 1 has its centre at 75 and is expected from 75 to
            // 50 + 37 = 87. Mono fills 25 to 50.
            const int top = ch * strip;
            const int centre = top + strip / 2;
            const auto expected = ch == 0 ? juce::Range<int> (top + strip / 4, centre)
                                          : juce::Range<int> (centre, top + 3 * strip / 4);
            // One row of play on either side allows for rounding where a quarter strip is not a
            // whole number, such as 50 / 4.
            EXPECT_NEAR (runs[(size_t) ch].getStart(), expected.getStart(), 1) << c.what << " channel " << ch;
            EXPECT_NEAR (runs[(size_t) ch].getEnd(), expected.getEnd(), 1) << c.what << " channel " << ch;
        }

        // An odd height leaves the last row empty.
        for (int x = 0; x < image.getWidth() && c.height % c.channels != 0; x += 10)
            EXPECT_EQ (image.getPixelAt (x, c.height - 1).getAlpha(), 0) << c.what;

        browser_test::savePng (browser_test::paintOnDark (*p.gui),
                               juce::String ("preview-panel-") + juce::String (c.channels) + "ch-" + juce::String (c.height) + ".png");
    }
}

TEST (PreviewPanel, WithoutAFileOnlyTheBevelShows)
{
    TarrowLook::getInstance();
    AudioFilePlayer player;
    AudioFilePlayerGUI gui (&player);
    gui.setSize (300, 124);
    // A tick with no file set must not produce an image either.
    gui.getOverview().tick();
    EXPECT_FALSE (gui.getOverview().getImage().isValid());

    // The overview paints nothing: its area looks as the bevel alone does.
    const auto withOverview = browser_test::paintOnDark (gui);
    gui.getOverview().setVisible (false);
    const auto bevelOnly = browser_test::paintOnDark (gui);

    // Starts below the 24 pixel control row and samples every seventh pixel each way, stopping at
    // the first difference.
    for (int y = 30; y < 124; y += 7)
        for (int x = 0; x < 300; x += 7)
            ASSERT_EQ (withOverview.getPixelAt (x, y), bevelOnly.getPixelAt (x, y)) << x << "," << y;
}

TEST (PreviewPanel, AFileThatCannotBeReadSaysSo)
{
    TarrowLook::getInstance();
    TempFolder folder;
    const auto noise = folder / "noise.wav";
    juce::MemoryBlock bytes;
    // A fixed seed gives the same bytes in each run.
    juce::Random random (3);

    for (int i = 0; i < 2048; ++i)
    {
        const auto b = (juce::uint8) random.nextInt (256);
        bytes.append (&b, 1);
    }

    // The name ends in wav but the content is random, so the file exists and can be opened, and
    // only reading it as audio fails.
    ASSERT_TRUE (noise.replaceWithData (bytes.getData(), bytes.getSize()));

    AudioFilePlayer player;
    AudioFilePlayerGUI gui (&player);
    gui.setSize (300, 124);
    const auto before = browser_test::paintOnDark (gui);
    EXPECT_FALSE (gui.getOverview().showsUnreadableFile());

    player.setFile (noise);
    player.dispatchPendingMessages();
    EXPECT_TRUE (gui.getOverview().showsUnreadableFile());
    const auto after = browser_test::paintOnDark (gui);

    // Counts pixels that turned light between the two paintings. What was already light before the
    // file was set, such as parts of the bevel, does not count as text.
    int light = 0;
    for (int y = 30; y < 120; ++y)
        for (int x = 4; x < 296; ++x)
            light += after.getPixelAt (x, y).getBrightness() > 0.6f && before.getPixelAt (x, y).getBrightness() < 0.6f ? 1 : 0;

    EXPECT_GT (light, 60) << "the waveform area tells that the file cannot be read";
    browser_test::savePng (after, "preview-unreadable.png");

    // A file that can be read shows its waveform again.
    const auto wav = folder / "tone.wav";
    ASSERT_TRUE (writeAudioFile (wav, 1, 9600, sine (0.5f, 100.0)));
    player.setFile (wav);
    player.dispatchPendingMessages();
    EXPECT_FALSE (gui.getOverview().showsUnreadableFile());
}

TEST (PreviewPanel, AFileBeingAnalysedIsRedrawnUntilComplete)
{
    TarrowLook::getInstance();
    TempFolder folder;
    const auto file = folder / "long.wav";
    // One minute in stereo, 2880000 samples per channel, so that the analysis is still running
    // when the panel is first asked whether it redraws.
    ASSERT_TRUE (writeAudioFile (file, 2, 48000 * 60, sine (0.5f, 100.0), 48000.0));

    AudioFilePlayer player;
    AudioFilePlayerGUI gui (&player);
    gui.setSize (300, 124);
    player.setFile (file);
    player.dispatchPendingMessages();

    EXPECT_TRUE (gui.getOverview().isRedrawing());
    // Both conditions are needed: the peaks must be complete, and the overview must then stop
    // redrawing by itself.
    EXPECT_TRUE (pumpUntil ([&] { return player.getOverviewImage().isComplete() && ! gui.getOverview().isRedrawing(); }, 20000));
    EXPECT_TRUE (gui.getOverview().getImage().isValid());
    // At 9600 samples per pixel, column 290 stands for second 58 of 60, so it is painted only when
    // the late peaks have arrived.
    EXPECT_FALSE (paintedRuns (gui.getOverview().getImage(), 290).empty()) << "drawn to the end";
}

//==============================================================================
TEST (PreviewPanel, PlayButtonTogglesThePreviewOnAPacedDevice)
{
    Panel p (2, 48000 * 4);
    // Declared after the panel and so destroyed before it: the device stops rendering before the
    // player goes.
    PlayerOnDevice audio (p.player);
    ASSERT_NE (audio.device, nullptr);
    ASSERT_EQ (p.player.getDeviceSampleRate(), 48000.0);
    auto& button = p.gui->getPlayButton();

    // The button does not follow the player by itself in this test; each tick brings its toggle
    // state up to date before it is read.
    p.gui->tick();
    EXPECT_FALSE (button.getToggleState());

    p.pressPlay();                                   // shows stopped: plays from the start
    EXPECT_TRUE (p.player.isPlaying());
    EXPECT_TRUE (audio.waitForSound (true)) << "the preview sounds";
    p.gui->tick();
    EXPECT_TRUE (button.getToggleState());

    // While it plays the position line moves along the waveform.
    const auto playing = browser_test::paintOnDark (*p.gui);
    browser_test::savePng (playing, "preview-panel-playing.png");
    const auto accent = TarrowLook::getInstance()->accentColour;
    bool lineFound = false;

    // One column must show the accent colour both near the top and near the bottom. These are rows
    // 4 and 96 of the overview, while the half-scale waves stay within about 12 to 37 and 62 to
    // 87, so a wave alone cannot match.
    for (int x = 0; x < 300 && ! lineFound; ++x)
        lineFound = slider_testing::distance (playing.getPixelAt (x, 26 + 2), accent) < 0.05f
                 && slider_testing::distance (playing.getPixelAt (x, 120), accent) < 0.05f;

    EXPECT_TRUE (lineFound);

    p.pressPlay();                                   // shows playing: stops
    EXPECT_TRUE (audio.waitForSound (false)) << "the preview falls silent";
    // Silence on the device and the end of the playback need not fall together, so the player's
    // state is waited for as well.
    EXPECT_TRUE (pumpUntil ([&] { return ! p.player.isPlaying(); }));
    p.gui->tick();
    EXPECT_FALSE (button.getToggleState());

    // The button's own click does nothing more: it is not listened to.
    button.triggerClick();
    // triggerClick only posts the click, so the loop has to run before its lack of effect means
    // anything.
    testing_support::pumpMessages (50);
    EXPECT_FALSE (p.player.isPlaying());
}

TEST (PreviewPanel, AChosenFileSoundsFromItsStart)
{
    Panel p;
    PlayerOnDevice audio (p.player);
    ASSERT_NE (audio.device, nullptr);

    const auto other = p.folder / "other.wav";
    ASSERT_TRUE (writeAudioFile (other, 1, 48000 * 3, sine (0.4f, 120.0), 48000.0));
    // This one call both sets the file and starts it; no press on the play button follows.
    p.gui->selectedFileChanged (other);
    EXPECT_EQ (p.player.getFile(), other);
    EXPECT_TRUE (audio.waitForSound (true));

    // The waveform follows the new file.
    p.settleOverview();
    EXPECT_EQ (p.player.getOverviewImage().getSourceFile(), other);
}

//==============================================================================
// The program's processor on an output-only device, as the standalone program opens it: the
// preview sounds on the device.
TEST (PreviewPanel, TheProgramsPreviewSoundsOnAnOutputOnlyDevice)
{
    TempFolder folder;
    const auto file = folder / "tone.wav";
    ASSERT_TRUE (writeAudioFile (file, 2, 48000 * 3, sine (0.5f, 100.0), 48000.0));

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    // The processor is the frame, the frame holds the product and the product holds the player, so
    // each step is checked before the next one uses it.
    auto* frame = dynamic_cast<MorvStudioFrame*> (processor.get());
    ASSERT_NE (frame, nullptr);
    auto* product = dynamic_cast<KestreloProduct*> (frame->getProduct());
    ASSERT_NE (product, nullptr);

    juce::AudioProcessorPlayer processorPlayer;
    juce::AudioDeviceManager manager;
    auto* device = testing_support::openPacedDevice (manager, 48000.0, 512);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 0);
    processorPlayer.setProcessor (processor.get());
    manager.addAudioCallback (&processorPlayer);

    auto& player = product->getPlayer();
    // Playing waits until the device's rate has come through the processor to the player.
    ASSERT_TRUE (pumpUntil ([&] { return player.getDeviceSampleRate() == 48000.0; }));
    player.setFile (file);
    player.play (0, 1.0f);

    device->resetCounts();
    EXPECT_TRUE (pumpUntil ([&] { return device->getNumSoundingBlocks() > 3; })) << "the preview is heard";

    player.stop();
    // The device is still attached here, since a stopped playback needs further rendered blocks to
    // reach its end.
    EXPECT_TRUE (pumpUntil ([&] { return ! player.isPlaying(); }));

    // Taken down from the outside in. The processor player holds the processor only by pointer, so
    // it is detached from the device and then emptied before the processor is deleted.
    manager.removeAudioCallback (&processorPlayer);
    processorPlayer.setProcessor (nullptr);
    manager.closeAudioDevice();
    processor.reset();
    // Lets messages still queued from the deleted processor run out within this test.
    testing_support::pumpMessages (10);
}
