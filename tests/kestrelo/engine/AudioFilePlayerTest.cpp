/*
 * Runs an AudioFilePlayer on generated files and checks its output samples, its position, its
 * change messages and its answers about items. The fixture writes a file, start() prepares the
 * player, chooses the file and plays it, and render() then stands in for the audio device by
 * asking for one block at a time. A playback stays silent until its read-ahead buffer is filled,
 * so tests that check sound wait for that before they render. A stop fades over 10 ms of rendered
 * output, so it takes rendered blocks, not waiting, to end a playback. The block that ends a
 * playback moves it to a finished list, which the message thread empties.
 */
#include "TestSupport.h"
#include "AudioFileFixtures.h"
#include "AudioFilePlayer.h"
#include "SimpleTaggedItem.h"
#include <atomic>
#include <thread>

using namespace audio_fixtures;
using testing_support::pumpUntil;
using testing_support::TempFolder;

namespace
{
    // -6 dB as a linear gain.
    constexpr float defaultGain = 0.50118723f;

    // Counts delivered messages. It lives on the stack of a test, so it must be removed from the
    // player before the test returns.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
        int count = 0;
    };

    class PlayerTest : public ::testing::Test
    {
    protected:
        // A failed write is reported with EXPECT, as ASSERT cannot be used in a function that
        // returns a value. The path comes back either way, and the test goes on.
        juce::File writeFile (const juce::String& name, int channels, juce::int64 numSamples,
                              const Signal& signal, double rate = 44100.0)
        {
            auto f = folder / name;
            EXPECT_TRUE (writeAudioFile (f, channels, numSamples, signal, rate));
            return f;
        }

        /** Prepares the player, points it at the file and plays it from the start sample. */
        void start (const juce::File& f, double deviceRate = 44100.0, int blockSize = 512, juce::int64 from = 0)
        {
            // The order matters: play() starts nothing on a player that has not been prepared, and
            // it plays the file chosen at that moment.
            player.prepare (deviceRate, blockSize);
            player.setFile (f);
            player.play (from, 1.0f);
        }

        bool waitUntilSounding()
        {
            // Needs no rendered block to come true, so the first render() after it still begins at
            // the start sample of the playback.
            return pumpUntil ([this] { return player.isSounding(); }, 10000);
        }

        // Returns one block from the player. The buffer is filled with 7 beforehand, far above any
        // level these tests expect, so a sample the player neither clears nor writes shows up at
        // once.
        juce::AudioSampleBuffer render (int numSamples = 512, int channels = 2)
        {
            juce::AudioSampleBuffer out (channels, numSamples);
            out.clear();
            // getWritePointer() also takes back the buffer's own mark of being cleared; without
            // that, a later clear() by the player would be skipped and the sevens would stay.
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (out.getWritePointer (c), 7.0f, numSamples);   // must be cleared
            player.renderNextBlock (out);
            return out;
        }

        // Absolute peak of the samples from "from" up to but not including "to"; a negative "to"
        // means the end of the block.
        static float maxAbs (const juce::AudioSampleBuffer& b, int channel, int from = 0, int to = -1)
        {
            if (to < 0)
                to = b.getNumSamples();
            return b.getMagnitude (channel, from, to - from);
        }

        // Declared before the player, so it is destroyed after it: the player and its readers are
        // gone before the folder that holds their files.
        TempFolder folder;
        AudioFilePlayer player;
    };
}

//==============================================================================
TEST_F (PlayerTest, ParametersAndDefaults)
{
    EXPECT_EQ (player.getVolume().getName(), "vol");
    EXPECT_DOUBLE_EQ (player.getVolume().getMinimum(), -48.0);
    EXPECT_DOUBLE_EQ (player.getVolume().getMaximum(), 12.0);
    EXPECT_DOUBLE_EQ (player.getVolume().getValue(), -6.0);
    EXPECT_EQ (player.getTuning().getName(), "tun");
    EXPECT_DOUBLE_EQ (player.getTuning().getMinimum(), -48.0);
    EXPECT_DOUBLE_EQ (player.getTuning().getMaximum(), 48.0);
    EXPECT_DOUBLE_EQ (player.getTuning().getValue(), 0.0);
    // Before prepare() the rate is 0, and -1 is the position reported while nothing plays, which
    // keeps it apart from a playback at sample 0.
    EXPECT_EQ (player.getDeviceSampleRate(), 0.0);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getPosition(), -1);
    EXPECT_EQ (player.getOverviewImage().getThreadName(), "overviewimage");
}

TEST_F (PlayerTest, MonoFileIsSilentFirstThenSoundsAtMinusSixDbOnBothChannels)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (0.5f));
    start (f);

    // Rendered straight after play(), before the buffer is ready: the block is silent, yet the
    // playback already counts as playing.
    const auto first = render();
    EXPECT_EQ (maxAbs (first, 0), 0.0f);
    EXPECT_EQ (maxAbs (first, 1), 0.0f);
    EXPECT_TRUE (player.isPlaying());

    ASSERT_TRUE (waitUntilSounding());
    const auto out = render();

    // The single file channel feeds both outputs at full level, not split between them: 0.5 *
    // 0.5012 = 0.2506 on each.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (c, i), 0.5f * defaultGain, 1.0e-4f) << "channel " << c << " sample " << i;
}

TEST_F (PlayerTest, OnlyChannelsZeroAndOneAreWrittenAndTheRestCleared)
{
    const auto f = writeFile ("dc.wav", 2, 44100, dc (0.5f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());

    const auto out = render (512, 4);
    EXPECT_NEAR (out.getSample (0, 100), 0.5f * defaultGain, 1.0e-4f);
    EXPECT_NEAR (out.getSample (1, 100), 0.5f * defaultGain, 1.0e-4f);
    // render() left 7 in these channels, so zero here means the player cleared them itself.
    EXPECT_EQ (maxAbs (out, 2), 0.0f);
    EXPECT_EQ (maxAbs (out, 3), 0.0f);

    juce::AudioSampleBuffer mono (1, 512);
    mono.clear();
    player.renderNextBlock (mono);      // too few channels: only cleared
    EXPECT_EQ (maxAbs (mono, 0), 0.0f);
}

TEST_F (PlayerTest, VolumeSetsTheGain)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());

    // The file is a constant 1.0, so each output sample is the gain itself, 10^(dB / 20). The
    // lowest setting, -48 dB, is still a small gain of 0.004 and not silence, and +12 dB passes
    // 1.0 without being clipped.
    struct Case { double db; float gain; };

    for (auto c : { Case { -6.0, 0.501187f }, Case { -48.0, 0.003981f }, Case { 0.0, 1.0f }, Case { 12.0, 3.981072f } })
    {
        player.getVolume().setValue (c.db, nullptr);
        // The same playback runs through all four cases; a new volume has to be in force by sample
        // 200 of the next block.
        const auto out = render();
        EXPECT_NEAR (out.getSample (0, 200), c.gain, 1.0e-4f) << c.db << " dB";
        EXPECT_NEAR (out.getSample (1, 200), c.gain, 1.0e-4f) << c.db << " dB";
    }
}

TEST_F (PlayerTest, ConversionRatioFollowsTheRatesAndTheTuning)
{
    // The ratio is file samples used per output sample: file rate / device rate * 2^(semitones /
    // 12). For the last case that is 0.5 * 4 = 2.
    struct Case { double fileRate, deviceRate, semitones, ratio; };
    const Case cases[] = {
        { 44100.0, 48000.0,   0.0, (double) (float) (44100.0 / 48000.0) },
        { 44100.0, 48000.0,  12.0, (double) (float) (44100.0 / 48000.0) * 2.0 },
        { 44100.0, 48000.0, -12.0, (double) (float) (44100.0 / 48000.0) * 0.5 },
        { 48000.0, 48000.0,   0.0, 1.0 },
        { 22050.0, 44100.0,  24.0, 2.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fileRate) + " -> " + juce::String (c.deviceRate) + " at " + juce::String (c.semitones));
        // Two seconds of audio outlast the 10240 output samples of every case. The greediest,
        // 22050 Hz at ratio 2, uses 20480 of its 44100 samples.
        const auto f = writeFile ("sine" + juce::String ((int) c.fileRate) + ".wav", 2, (juce::int64) c.fileRate * 2,
                                  sine (0.5f, 100.0), c.fileRate);
        player.getTuning().setValue (c.semitones, nullptr);
        start (f, c.deviceRate, 512);
        ASSERT_TRUE (waitUntilSounding());

        const int blocks = 20;
        for (int i = 0; i < blocks; ++i)
            render();

        // The position counts file samples, not output samples: 10240 * 0.91875 = 9408 for the
        // first case.
        const auto expected = (double) (blocks * 512) * c.ratio;
        EXPECT_NEAR ((double) player.getPosition(), expected, 1.5);

        // stop() merely asks for the fade, the block of 512 carries it out (480 samples at 48
        // kHz), and then the finished playback can be deleted. The next case starts with no
        // playback left over.
        player.stop();
        render();
        player.deleteFinishedPlaybacks();
    }
}

TEST_F (PlayerTest, ResampledSineKeepsItsPitchScaledByTheRatio)
{
    // 441 Hz at 44.1 kHz played at 48 kHz: still 441 Hz, so 48000 / 441 samples per period;
    // an octave up: twice the zero crossings.
    const auto f = writeFile ("sine.wav", 1, 88200, sine (0.5f, 100.0));

    for (double semitones : { 0.0, 12.0 })
    {
        player.getTuning().setValue (semitones, nullptr);
        start (f, 48000.0, 480);
        ASSERT_TRUE (waitUntilSounding());
        render (480);       // past the start of the interpolation

        int crossings = 0;
        float last = 0.0f;

        for (int b = 0; b < 25; ++b)
        {
            const auto out = render (480);
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                const auto s = out.getSample (0, i);
                // Zero counts as positive on both sides of the comparison, so a sample of exactly
                // 0 on the way through cannot count as two crossings.
                if ((s >= 0.0f) != (last >= 0.0f))
                    ++crossings;
                last = s;
            }
        }

        // 12000 output samples = 0.25 s: 441 / 4 periods, two crossings each.
        const double expected = 220.5 * (semitones == 0.0 ? 1.0 : 2.0);
        // The slack of 3 covers the parts of a period cut off at both ends of the measured
        // stretch.
        EXPECT_NEAR ((double) crossings, expected, 3.0) << semitones;

        player.stop();
        render (480);
        player.deleteFinishedPlaybacks();
    }
}

TEST_F (PlayerTest, StopFadesToZeroInTenMillisecondsAndRemovesThePlayback)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f, 44100.0, 512);
    ASSERT_TRUE (waitUntilSounding());
    render();

    player.stop();
    // Still playing, because the fade advances with rendered samples and no block has been
    // rendered since stop().
    EXPECT_TRUE (player.isPlaying());
    const auto out = render();

    // The gain falls in a straight line by 1/441 per sample. At sample 220 it is 0.5012 * (1 - 220
    // / 441) = 0.251.
    const float d = 100.0f / 44100.0f;
    for (int i = 0; i < 430; ++i)
        ASSERT_NEAR (out.getSample (0, i), defaultGain * juce::jmax (0.0f, 1.0f - d * (float) i), 1.0e-3f) << i;

    // Stays -1 when no sample is zero, which then fails the check against 441.
    int firstZero = -1;
    for (int i = 0; i < out.getNumSamples() && firstZero < 0; ++i)
        if (out.getSample (0, i) == 0.0f)
            firstZero = i;

    // Two samples of slack for rounding in the running gain; the silence checks start at 445, just
    // past that.
    EXPECT_NEAR (firstZero, 441, 2);
    EXPECT_EQ (maxAbs (out, 0, 445), 0.0f);
    EXPECT_EQ (maxAbs (out, 1, 445), 0.0f);

    // Unlinked on the audio thread, deleted on the message thread.
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getPosition(), -1);
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 1);
    player.deleteFinishedPlaybacks();
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 0);
    EXPECT_EQ (maxAbs (render(), 0), 0.0f);
}

TEST_F (PlayerTest, FinishedPlaybacksAreDeletedByTheTimer)
{
    const auto f = writeFile ("dc.wav", 1, 4410, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());
    player.stop();
    render();
    // Nothing in this test deletes the playback. JUCE timers fire on the message thread, so the
    // count can drop while pumpUntil waits.
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 1);
    EXPECT_TRUE (pumpUntil ([this] { return player.getNumFinishedPlaybacks() == 0; }));
}

TEST_F (PlayerTest, PlaybackPastItsEndIsRemovedWithSilenceAfterIt)
{
    const auto f = writeFile ("short.wav", 1, 1000, dc (1.0f));
    start (f, 44100.0, 512);
    ASSERT_TRUE (waitUntilSounding());

    // The first block takes file samples 0 to 511. The second starts at 512, so the file ends at
    // its index 488; checking for silence from 500 leaves a little room after the end.
    const auto a = render();
    EXPECT_NEAR (a.getSample (0, 511), defaultGain, 1.0e-4f);
    EXPECT_TRUE (player.isPlaying());

    const auto b = render();
    EXPECT_NEAR (b.getSample (0, 400), defaultGain, 1.0e-4f);     // sample 912 of 1000
    EXPECT_EQ (maxAbs (b, 0, 500), 0.0f);                          // past the end
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getPosition(), -1);

    EXPECT_EQ (maxAbs (render(), 0), 0.0f);
    player.deleteFinishedPlaybacks();
}

TEST_F (PlayerTest, StartBeyondTheEndIsRemovedAtTheFirstBlockWithoutSounding)
{
    const auto f = writeFile ("short.wav", 1, 1000, dc (1.0f));
    // play() accepts a start past the end and adds a playback. The first block drops it without
    // waiting for a buffer, so there is no wait for sound here.
    start (f, 44100.0, 512, 5000);
    EXPECT_TRUE (player.isPlaying());
    const auto out = render();
    EXPECT_EQ (maxAbs (out, 0), 0.0f);
    EXPECT_FALSE (player.isPlaying());
}

TEST_F (PlayerTest, StartSampleIsWhereThePlaybackBegins)
{
    // A ramp: sample i has the value i / 10000.
    const auto f = writeFile ("ramp.wav", 1, 10000, [] (int, juce::int64 i) { return (float) i / 10000.0f; });
    start (f, 44100.0, 512, 5000);
    // The position is the start sample before any block has been rendered. Sample 10 of the first
    // sounding block is then file sample 5010, with the value 0.501.
    EXPECT_EQ (player.getPosition(), 5000);
    ASSERT_TRUE (waitUntilSounding());
    const auto out = render();
    EXPECT_NEAR (out.getSample (0, 10) / defaultGain, 0.501f, 1.0e-3f);
}

TEST_F (PlayerTest, SecondPlayFadesTheFirstWhileTheSecondWaits)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());
    render();

    player.play (0, 1.0f);
    EXPECT_EQ (player.getNumPlaybacks(), 2);
    EXPECT_TRUE (player.isPlaying());
    // isSounding() speaks for the newest playback, so it is false although the first one can still
    // be heard.
    EXPECT_FALSE (player.isSounding());          // the new one waits for its buffer

    const auto out = render();
    // At sample 10 the fade has only reached 0.5012 * (1 - 10 / 441) = 0.49; by sample 500 it is
    // past its 441 samples, and this block unlinks the first playback.
    EXPECT_GT (out.getSample (0, 10), 0.4f);     // the first, fading
    EXPECT_EQ (out.getSample (0, 500), 0.0f);    // faded out; the second still silent
    EXPECT_EQ (player.getNumPlaybacks(), 1);
    EXPECT_TRUE (player.isPlaying());

    ASSERT_TRUE (waitUntilSounding());
    EXPECT_NEAR (render().getSample (0, 100), defaultGain, 1.0e-4f);
}

TEST_F (PlayerTest, ChangeMessages)
{
    ChangeCounter counter;
    player.addChangeListener (&counter);
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    // A ChangeBroadcaster delivers later and merges messages that are still pending. Delivering
    // after each step keeps the steps apart, so a rise of 1 means at least one message since the
    // last delivery.
    const auto deliver = [&] { player.dispatchPendingMessages(); };

    player.stop();                  // nothing to stop: no message
    deliver();
    EXPECT_EQ (counter.count, 0);

    player.setFile (f);
    deliver();
    EXPECT_EQ (counter.count, 1);

    player.setFile (juce::File (f.getFullPathName()));
    deliver();
    EXPECT_EQ (counter.count, 1);   // the same path

    player.setFile (f.getParentDirectory().getChildFile ("DC.WAV"));
    deliver();
    // Where file names ignore case, DC.WAV is the same path as dc.wav and neither of the next two
    // changes is announced. Elsewhere both are, and the count goes 1, 2, 3, although no file named
    // DC.WAV was written.
    const int caseCounts = juce::File::areFileNamesCaseSensitive() ? 1 : 0;
    EXPECT_EQ (counter.count, 1 + caseCounts);
    player.setFile (f);
    deliver();
    EXPECT_EQ (counter.count, 1 + 2 * caseCounts);

    const int afterFiles = counter.count;
    player.play (0, 1.0f);          // not prepared: nothing
    deliver();
    EXPECT_EQ (counter.count, afterFiles);
    EXPECT_FALSE (player.isPlaying());

    player.prepare (44100.0, 512);
    const int before = counter.count;
    player.play (0, 1.0f);
    deliver();
    EXPECT_EQ (counter.count, before + 1);

    // The message comes with the request to stop, not with the end of the fade: no block is
    // rendered here.
    player.stop();
    deliver();
    EXPECT_EQ (counter.count, before + 2);

    player.removeChangeListener (&counter);
}

TEST_F (PlayerTest, UnreadableFileOnlyFadesTheSoundingOne)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());

    const auto broken = folder / "broken.wav";
    ASSERT_TRUE (broken.replaceWithText ("RIFF this is no audio"));
    player.setFile (broken);
    // play() fades the sounding playback even though the new file gives no reader. No second
    // playback is added, so the count stays 1, and one block of 512 samples completes the fade.
    player.play (0, 1.0f);
    EXPECT_EQ (player.getNumPlaybacks(), 1);
    EXPECT_TRUE (player.isPlaying());
    render();
    EXPECT_FALSE (player.isPlaying());

    player.setFile (folder / "missing.wav");
    player.play (0, 1.0f);
    EXPECT_FALSE (player.isPlaying());
}

TEST_F (PlayerTest, LengthOfTheCurrentFile)
{
    EXPECT_EQ (player.getLengthInSamples(), 0);
    player.setFile (writeFile ("a.wav", 2, 1234, dc (0.1f)));
    EXPECT_EQ (player.getLengthInSamples(), 1234);
    // A missing file is accepted as the current file and has length 0, the same as no file at all.
    player.setFile (folder / "missing.wav");
    EXPECT_EQ (player.getLengthInSamples(), 0);

    EXPECT_TRUE (AudioFilePlayer::canPlayFile (folder / "a.wav"));
    EXPECT_FALSE (AudioFilePlayer::canPlayFile (folder / "missing.wav"));
    EXPECT_FALSE (AudioFilePlayer::canPlayFile (folder.get()));
    const auto text = folder / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("x"));
    EXPECT_FALSE (AudioFilePlayer::canPlayFile (text));
}

TEST_F (PlayerTest, BlocksLongerThanPreparedAreRenderedInChunks)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f, 44100.0, 128);
    ASSERT_TRUE (waitUntilSounding());

    // 1000 samples are more than seven times the prepared 128. A constant level over the whole
    // block shows no gap or jump where chunks meet, and the position shows that all 1000 were
    // used.
    const auto out = render (1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (out.getSample (1, i), defaultGain, 1.0e-4f) << i;
    EXPECT_NEAR ((double) player.getPosition(), 1000.0, 1.0);
}

TEST_F (PlayerTest, NewDeviceSettingsEndTheSoundingPlaybacks)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f, 44100.0, 512);
    EXPECT_TRUE (player.isPlaying());

    player.prepare (44100.0, 512);     // unchanged: nothing happens
    EXPECT_TRUE (player.isPlaying());

    // Changed settings end playbacks at once, without a fade or a rendered block. They are not
    // left on the finished list either, hence the count of 0.
    player.prepare (48000.0, 256);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 0);
    EXPECT_EQ (player.getDeviceSampleRate(), 48000.0);
    EXPECT_EQ (player.getDeviceBlockSize(), 256);
}

TEST_F (PlayerTest, RenderingOnAnotherThreadWhilePlayingAndStopping)
{
    const auto f = writeFile ("sine.wav", 2, 44100, sine (0.5f, 100.0));
    player.prepare (44100.0, 256);
    player.setFile (f);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    // No ASSERT may stand between here and join(): it would return early, and destroying a
    // std::thread that is still joinable ends the whole program.
    std::thread audio ([&]
    {
        juce::AudioSampleBuffer out (2, 256);
        while (! done)
        {
            player.renderNextBlock (out);
            ++blocks;
            std::this_thread::yield();
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        player.play (i * 100, 1.0f);
        if (i % 3 == 0)
            player.stop();
        // The results are not looked at; the calls are here to overlap with the rendering on the
        // other thread.
        player.isPlaying();
        player.getPosition();
        player.deleteFinishedPlaybacks();
        juce::Thread::sleep (3);
    }

    done = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
}

TEST_F (PlayerTest, ReadAheadRingWrapsWithoutLosingOrRepeatingSamples)
{
    // A ramp played at its own rate: every sounding output sample is the next file sample,
    // across several wraps of the one-second ring.
    constexpr float step = 1.0f / 200000.0f;
    // 150000 samples are about 3.4 times the 44100 of the ring, and the ramp climbs to 0.75,
    // within the range of the file.
    const auto f = writeFile ("ramp.wav", 2, 150000, [=] (int, juce::int64 i) { return (float) i * step; });
    start (f, 44100.0, 512);
    ASSERT_TRUE (waitUntilSounding());

    // Negative until the first sample other than zero is heard; after that, the value the next
    // sounding sample must have.
    float expected = -1.0f;
    int sounded = 0;

    // At most 250 * 512 = 128000 samples are rendered, so the file cannot run out first.
    for (int b = 0; b < 250 && player.isPlaying(); ++b)
    {
        const auto out = render();

        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float v = out.getSample (1, i) / defaultGain;

            if (v == 0.0f && expected < 0.0f)
                continue;       // the first sample is 0

            if (expected >= 0.0f && out.getSample (1, i) == 0.0f)
                continue;       // a gap while the ring refills: the ramp goes on after it

            if (expected >= 0.0f)
            {
                // The tolerance is below half a step of 5.0e-6, so a single lost or repeated
                // sample fails.
                ASSERT_NEAR (v, expected, 2.0e-6f) << "block " << b << " sample " << i;
            }

            // Taken from the sample just heard, not from a running sum, so rounding errors do not
            // pile up over the file.
            expected = v + step;
            ++sounded;
        }

        juce::Thread::sleep (2);
    }

    // More than two full rings must have sounded, so the result cannot rest on silence that was
    // skipped; up to about 28000 samples may be gaps.
    EXPECT_GT (sounded, 100000);
}

//==============================================================================
namespace
{
    /** A tagged item that is no SimpleTaggedItem: only its file and type. */
    struct BareItem : public TaggedItemBase
    {
        explicit BareItem (const juce::File& f) : file (f) {}
        juce::String getName() override                      { return file.getFileName(); }
        juce::String getType() override                      { return "WAV file"; }
        juce::File getFile() override                        { return file; }
        std::unique_ptr<TaggedItemBase> clone() override     { return std::make_unique<BareItem> (file); }
        juce::String getIconName() override                  { return "star"; }
        juce::File file;
    };
}

TEST_F (PlayerTest, TakesItemsWhoseFileExistsAndHasTheNameOfARegisteredFormat)
{
    const auto wav = writeFile ("a.wav", 1, 4410, dc (0.2f));
    const auto damaged = folder / "damaged.wav";
    ASSERT_TRUE (damaged.replaceWithText ("RIFF this is no audio"));
    const auto text = folder / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("x"));

    struct Case { const char* what; juce::File file; bool taken; };
    const Case cases[] = {
        { "a WAV file",                  wav,                   true  },
        { "a damaged file, WAV by name", damaged,               true  },
        { "a missing file",              folder / "gone.wav",   false },
        { "a folder",                    folder.get(),          false },
        { "a file no format takes",      text,                  false },
        { "an empty path",               juce::File(),          false },
    };

    for (const auto& c : cases)
    {
        // Both kinds of item call themselves a WAV file in every case, even for the folder and
        // notes.txt, so the answer has to come from the file. The damaged file is taken because
        // its contents are not examined.
        SimpleTaggedItem item (c.file, "WAV file", "item");
        EXPECT_EQ (player.canHandleItem (&item), c.taken) << c.what;
        BareItem bare (c.file);
        EXPECT_EQ (player.canHandleItem (&bare), c.taken) << c.what << " (not a simple item)";
    }

    EXPECT_FALSE (player.canHandleItem (nullptr));
}

TEST_F (PlayerTest, BeingAskedAboutAnItemFadesTheNewestPlayback)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());
    render();

    SimpleTaggedItem missing (folder / "gone.wav", "WAV file", "gone");
    // canHandleItem() is not a plain query: it stops the newest playback whatever its answer. Use
    // canShowItem() where the sound must go on.
    EXPECT_FALSE (player.canHandleItem (&missing));   // refused, and still the preview stops
    const auto out = render();
    EXPECT_GT (out.getSample (0, 10), 0.4f);
    EXPECT_EQ (maxAbs (out, 0, 445), 0.0f);
    EXPECT_FALSE (player.isPlaying());

    EXPECT_FALSE (player.canHandleItem (nullptr));     // nothing to stop: no harm
}

TEST_F (PlayerTest, AskingWhetherThePanelCanShowAnItemLeavesThePreviewSounding)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ASSERT_TRUE (waitUntilSounding());
    render();

    SimpleTaggedItem same (f, "WAV file", "dc");
    SimpleTaggedItem missing (folder / "gone.wav", "WAV file", "gone");
    EXPECT_TRUE (player.canShowItem (&same));
    EXPECT_FALSE (player.canShowItem (&missing));
    EXPECT_FALSE (player.canShowItem (nullptr));

    const auto out = render();
    EXPECT_GT (out.getSample (0, 10), 0.4f);
    // Had a fade begun, sample 440 would be down to about 0.001, so a level above 0.4 rules one
    // out.
    EXPECT_GT (out.getSample (0, 440), 0.4f);
    EXPECT_TRUE (player.isPlaying());
    EXPECT_EQ (player.getNumPlaybacks(), 1);
}

TEST_F (PlayerTest, HandlingAnItemPlaysItsFileFromTheStartAndKeepsOnlyThePath)
{
    const auto f = writeFile ("ramp.wav", 1, 10000, [] (int, juce::int64 i) { return (float) i / 10000.0f; });
    player.prepare (44100.0, 512);

    {
        auto item = std::make_unique<SimpleTaggedItem> (f, "WAV file", "ramp");
        ASSERT_TRUE (player.canHandleItem (item.get()));
        // The item is destroyed right after this call, so the player must take what it needs from
        // it now and not keep the pointer.
        player.handleItem (item.get());
    }   // the caller's copy is gone

    EXPECT_EQ (player.getFile(), f);
    EXPECT_TRUE (player.isPlaying());
    EXPECT_EQ (player.getPosition(), 0);
    ASSERT_TRUE (waitUntilSounding());
    EXPECT_NEAR (render().getSample (0, 100) / defaultGain, 0.01f, 1.0e-3f);

    // A second item: the first fades, the second is the current file.
    const auto g = writeFile ("dc.wav", 2, 44100, dc (0.5f));
    BareItem second (g);
    // Called without canHandleItem() first, so it is handleItem() itself that fades the playback
    // before. An item that is not a SimpleTaggedItem will do.
    player.handleItem (&second);
    EXPECT_EQ (player.getFile(), g);
    EXPECT_EQ (player.getNumPlaybacks(), 2);
    // This block of 512 runs the first playback's fade to its end, so the level checked below
    // belongs to the second alone.
    render();
    ASSERT_TRUE (waitUntilSounding());
    EXPECT_NEAR (render().getSample (1, 100), 0.5f * defaultGain, 1.0e-4f);
}

TEST_F (PlayerTest, HandlingAnItemWithoutItsFileChangesNothing)
{
    const auto f = writeFile ("dc.wav", 1, 44100, dc (1.0f));
    start (f);
    ChangeCounter counter;
    // Added after start(): a ChangeBroadcaster without listeners queues nothing, so the messages
    // of setFile() and play() are not counted.
    player.addChangeListener (&counter);

    SimpleTaggedItem missing (folder / "gone.wav", "WAV file", "gone");
    player.handleItem (&missing);
    player.handleItem (nullptr);
    player.dispatchPendingMessages();

    EXPECT_EQ (player.getFile(), f);
    EXPECT_EQ (player.getNumPlaybacks(), 1);
    EXPECT_EQ (counter.count, 0);
    player.removeChangeListener (&counter);
}

TEST_F (PlayerTest, HandlingAnItemBeforeTheDeviceIsKnownOnlyChoosesTheFile)
{
    const auto f = writeFile ("dc.wav", 1, 4410, dc (1.0f));
    SimpleTaggedItem item (f, "WAV file", "dc");
    EXPECT_TRUE (player.canHandleItem (&item));
    // The file is chosen, but play() does nothing without prepare(), so no playback appears.
    player.handleItem (&item);
    EXPECT_EQ (player.getFile(), f);
    EXPECT_FALSE (player.isPlaying());
}

//==============================================================================
TEST_F (PlayerTest, LevelsAndTuningsOutsideTheRangesOfARestoredStateStayWithinThem)
{
    // A restored state's values are taken at the nearest end of their ranges (an infinite
    // one keeps the value before); the player applies at most +12 dB and tunings within +-48
    // semitones, and never NaN.
    struct Case { const char* vol; const char* tun; float expected; bool ends; };
    const float maxGain = juce::Decibels::decibelsToGain (12.0f);
    // The parameters carry over from row to row, so where the 1e400 row keeps its former value,
    // that is the +12 dB left by the row before. At -48 dB the level is 0.002, just far enough
    // above the tolerance of 0.001 to differ from silence.
    const Case cases[] = {
        { "1e9",  "0",    0.5f * maxGain, false },
        { "1e400", "0",   0.5f * maxGain, false },      // read as infinity
        { "-1e9", "0",    0.5f * juce::Decibels::decibelsToGain (-48.0f, -100.0f), false },
        { "-6",   "1e9",  0.5f * defaultGain, true  },  // 16 times the speed: 4410 samples in under 512
        { "-6",   "-1e9", 0.5f * defaultGain, false },  // a 16th of the speed, but still moving
    };

    const auto f = writeFile ("dc.wav", 1, 4410, dc (0.5f));

    for (const auto& c : cases)
    {
        juce::XmlElement state ("state");
        // The parameters write their own entries first and only the values are replaced, so the
        // state has the layout that restoring expects.
        for (Parameter* p : { (Parameter*) &player.getVolume(), (Parameter*) &player.getTuning() })
            p->addToParameterXml (state, 0, {});
        for (auto* child : state.getChildIterator())
            child->setAttribute ("value", child->getStringAttribute ("name") == "vol" ? c.vol : c.tun);
        player.getVolume().restoreFromParameterXml (state, 0, nullptr, {});
        player.getTuning().restoreFromParameterXml (state, 0, nullptr, {});

        start (f);
        ASSERT_TRUE (waitUntilSounding()) << c.vol << " " << c.tun;
        const auto out = render();

        // At 16 times the speed the file lasts 4410 / 16 = 275 output samples, so the first 200
        // are still sound, while the block of 512 ends the playback. At a 16th of the speed that
        // block uses just 32 file samples.
        for (int i = 0; i < 200; ++i)
        {
            ASSERT_TRUE (std::isfinite (out.getSample (0, i))) << c.vol << " " << c.tun << " sample " << i;
            ASSERT_NEAR (out.getSample (0, i), c.expected, 1.0e-3f) << c.vol << " " << c.tun << " sample " << i;
        }

        EXPECT_TRUE (std::isfinite (out.getMagnitude (0, 0, out.getNumSamples()))) << c.vol << " " << c.tun;
        EXPECT_EQ (! player.isPlaying(), c.ends) << c.vol << " " << c.tun;

        // The next row needs a player with nothing playing. The loop allows up to three blocks for
        // the fade and is skipped when the file has already run out.
        player.stop();
        for (int i = 0; i < 3 && player.isPlaying(); ++i)
            render();
        EXPECT_FALSE (player.isPlaying());
        player.deleteFinishedPlaybacks();
    }
}
