#include "TestSupport.h"
#include "SlowAudioFormat.h"
#include "AudioFileFixtures.h"
#include "AudioFilePlayer.h"
#include "AllocationCounter.h"
#include <atomic>
#include <mutex>

using namespace audio_fixtures;
using testing_support::TempFolder;

//==============================================================================
// The block callback of the player from the first block of three playbacks to the end of
// their file: waiting, sounding resampled, stopping, running out and being unlinked. None of
// it may take memory on the rendering thread, and none of it deletes a playback there.
TEST (PlayerRealTime, RenderingAllocatesAndDeletesNothing)
{
    TempFolder folder;
    const auto file = folder / "sine.wav";
    ASSERT_TRUE (writeAudioFile (file, 2, 22050, sine (0.5f, 100.0), 44100.0));

    AudioFilePlayer player;
    player.prepare (48000.0, 512);
    player.getTuning().setValue (3.0, nullptr);   // resampled: 44.1 kHz at 48 kHz, tuned up
    player.setFile (file);

    for (int i = 0; i < 3; ++i)
        player.startPlayback (i * 2000, 1.0f);

    ASSERT_EQ (player.getNumPlaybacks(), 3);

    juce::AudioSampleBuffer output (2, 512);
    std::size_t allocations = 0;
    bool heard = false, stopped = false;

    for (int block = 0; block < 5000 && player.getNumPlaybacks() > 0; ++block)
    {
        {
            testing_support::ScopedAllocationCount count;
            player.renderNextBlock (output);
            allocations += count.count();
        }

        heard = heard || output.getMagnitude (0, 0, 512) > 0.0f;

        if (heard && ! stopped && player.isSounding())
        {
            player.stop();   // the newest fades out, the others run to their end
            stopped = true;
        }

        // The playbacks start about 100 ms after play, and their buffering threads need time
        // to refill: rendering faster than they read would only give silent blocks.
        juce::Thread::sleep (2);
    }

    EXPECT_TRUE (heard);
    EXPECT_TRUE (stopped);
    EXPECT_EQ (player.getNumPlaybacks(), 0);
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 3) << "unlinked on the rendering thread, not deleted there";
    EXPECT_EQ (allocations, 0u);

    player.deleteFinishedPlaybacks();
    EXPECT_EQ (player.getNumFinishedPlaybacks(), 0);
}

//==============================================================================
namespace
{
    /** A format whose reader takes 50 ms for every read (see SlowAudioFormat). */
    struct SlowPlayFormat : testing_support::SlowAudioFormat
    {
        SlowPlayFormat() : testing_support::SlowAudioFormat ("Slow playback test", ".slowplay") {}
    };
}

TEST (PlayerRealTime, BufferingThreadHasEndedBeforeItsReaderIsFreed)
{
    TempFolder folder;
    auto slow = std::make_unique<SlowPlayFormat>();
    auto* format = slow.get();
    getRegisteredAudioFormats().registerFormat (slow.release(), false);

    const auto file = folder / "long.slowplay";
    ASSERT_TRUE (file.replaceWithText ("x"));

    {
        AudioFilePlayer player;
        player.prepare (44100.0, 512);
        player.setFile (file);
        player.play (0, 1.0f);
        ASSERT_EQ (player.getNumPlaybacks(), 1);
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return format->readsInProgress.load() > 0; }));

        // a second play: the first playback is asked to fade while its thread is still reading
        player.play (0, 1.0f);
        ASSERT_TRUE (testing_support::pumpUntil ([&] { return format->readsInProgress.load() > 0; }));
    }   // the player goes while its buffering threads are inside a read

    EXPECT_EQ (format->readsInProgress.load(), 0) << "every buffering thread ended before its reader was freed";
    EXPECT_EQ (format->liveReaders.load(), 0);

    const std::lock_guard<std::mutex> guard (format->nameLock);
    EXPECT_EQ (format->readingThreads.joinIntoString (","), "audioBufferer") << "only the buffering threads read the file";
}
