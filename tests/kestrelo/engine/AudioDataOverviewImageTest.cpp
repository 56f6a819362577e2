/*
 * Checks the overview of an audio file, which reduces blocks of 256 samples to a min and a max per
 * channel, keeps them in a .wpk file beside the audio and draws them as strips. The tests write
 * audio into a temporary folder of their own and hand it to setSource(), whose scan runs on the
 * image's own thread. They then pump messages until that thread has ended, since peaks, peak file
 * and drawing are settled only after it. Signals are chosen so that a wrong block, channel or
 * stale peak file changes an expected number. The thread tests at the end use a deliberately slow
 * format to catch the image in the middle of a scan.
 */
#include "TestSupport.h"
#include "SlowAudioFormat.h"
#include "AudioFileFixtures.h"
#include "AudioDataOverviewImage.h"
#include "TarrowLookColours.h"
#include <atomic>

using namespace audio_fixtures;
using testing_support::pumpUntil;
using testing_support::TempFolder;

namespace
{
    /** Channel 0: a sine of amplitude 0.8 (full periods in every block); channel 1: a DC level
        that steps at every block boundary, 0.1 in block 0, 0.2 in block 1, ... */
    const Signal sineAndSteps = [] (int channel, juce::int64 i)
    {
        // The period is 8 samples, so a block of 256 holds 32 whole periods and the last block of
        // a 1000-sample file (232 samples) holds 29. Each block therefore reaches both -0.8 and
        // 0.8.
        if (channel == 0)
            return 0.8f * (float) std::sin (juce::MathConstants<double>::twoPi * (double) (i % 8) / 8.0);

        // The integer division makes the steps: sample 255 still gives 0.1, sample 256 gives 0.2,
        // and sample 999 lies in block 3 and gives 0.4.
        return 0.1f * (float) (i / 256 + 1);
    };

    // True once the scan thread has stopped, whatever it achieved. A damaged file also "finishes",
    // so callers check isComplete() or getPeaks() as well.
    bool finished (AudioDataOverviewImage& image)
    {
        return pumpUntil ([&] { return ! image.isThreadRunning(); }, 20000);
    }

    // EXPECT is used because ASSERT can only stand in a function returning void. After a failed
    // write the test goes on with the returned file and fails further down.
    juce::File makeFile (const TempFolder& folder, const juce::String& name, juce::int64 numSamples,
                         const Signal& signal = sineAndSteps, int channels = 2)
    {
        auto f = folder / name;
        EXPECT_TRUE (writeAudioFile (f, channels, numSamples, signal));
        return f;
    }

    /** Computes the overview of a file and waits until the peak file is written. */
    std::unique_ptr<AudioDataOverviewImage> overviewOf (const juce::File& f)
    {
        auto image = std::make_unique<AudioDataOverviewImage>();
        image->setSource (f, nullptr);
        // Waiting for the end of the thread, not just for complete peaks, matters to the callers
        // that open, change or delete the peak file next.
        EXPECT_TRUE (finished (*image));
        EXPECT_TRUE (image->isComplete());
        return image;
    }

    // Min and max alternate along the buffer: block k has its min at index 2k and its max at 2k +
    // 1. The image must have peaks, as the pointer is not checked.
    float peak (const AudioDataOverviewImage& image, int channel, int index)
    {
        return image.getPeaks()->getSample (channel, index);
    }

    // A failing ASSERT leaves just this helper; the calling test records the failure and carries
    // on.
    void setModified (const juce::File& f, juce::Time t)
    {
        ASSERT_TRUE (f.setLastModificationTime (t));
    }

    /** An image of the overview's strips for n channels, drawn as the editor draws them. */
    juce::Image drawStrips (AudioDataOverviewImage& image, int w, int h, int n)
    {
        // The image starts out cleared, so a pixel with alpha 0 is one that nothing was drawn on.
        juce::Image out (juce::Image::ARGB, w, h, true);
        juce::Graphics g (out);

        // Strips are stacked from the top, each h / n pixels high: 200 pixels and 2 channels give
        // strips at y = 0 and y = 100. The range 0.0 to 1.0 is the whole file.
        for (int i = 0; i < n; ++i)
            image.drawChannel (g, i * (h / n), w, h / n, 0.0, 1.0, i);

        return out;
    }

    // Judges by alpha alone, so even black pixels count as drawn.
    bool isBlank (const juce::Image& im)
    {
        for (int y = 0; y < im.getHeight(); ++y)
            for (int x = 0; x < im.getWidth(); ++x)
                if (im.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    // The loops run over the size of the first image, so both must have the same size for the
    // result to mean equality.
    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

//==============================================================================
TEST (OverviewPeaks, ThousandSamplesGiveFourBlocksOfMinAndMax)
{
    // Declared before the image and so destroyed after it: the folder is still there while the
    // image and its thread shut down.
    TempFolder folder;
    auto image = overviewOf (makeFile (folder, "a.wav", 1000));

    ASSERT_NE (image->getPeaks(), nullptr);
    EXPECT_EQ (image->getPeaks()->getNumChannels(), 2);
    // 1000 samples need four blocks (3 * 256 = 768, the rest is a block of 232), with two values
    // each.
    EXPECT_EQ (image->getPeaks()->getNumSamples(), 8);
    EXPECT_EQ (image->getNumChannels(), 2);
    EXPECT_EQ (image->getLengthInSamples(), 1000);
    EXPECT_EQ (image->getNumScanned(), 1000);

    for (int k = 0; k < 4; ++k)
    {
        // The DC steps show that block k is exactly samples 256k .. 256k + 255 (the last one
        // shorter): a value of a neighbouring block would show up as min or max.
        EXPECT_FLOAT_EQ (peak (*image, 1, 2 * k), 0.1f * (float) (k + 1)) << "block " << k;
        EXPECT_FLOAT_EQ (peak (*image, 1, 2 * k + 1), 0.1f * (float) (k + 1)) << "block " << k;
        EXPECT_NEAR (peak (*image, 0, 2 * k), -0.8f, 0.01f);
        EXPECT_NEAR (peak (*image, 0, 2 * k + 1), 0.8f, 0.01f);
    }
}

TEST (OverviewPeaks, BlockCountsAtTheEdges)
{
    struct Case { juce::int64 samples; int values; };

    // The number of blocks is rounded up: 256 samples fill one block, 257 open a second, and 70000
    // / 256 = 273.4 gives 274 blocks, hence 548 values.
    for (auto c : { Case { 1, 2 }, Case { 255, 2 }, Case { 256, 2 }, Case { 257, 4 }, Case { 70000, 548 } })
    {
        // A new folder for each case keeps the peak file of the previous length from being found
        // beside "a.wav".
        TempFolder folder;
        auto image = overviewOf (makeFile (folder, "a.wav", c.samples, dc (0.5f), 1));
        ASSERT_NE (image->getPeaks(), nullptr) << c.samples;
        EXPECT_EQ (image->getPeaks()->getNumSamples(), c.values) << c.samples;
        EXPECT_FLOAT_EQ (peak (*image, 0, c.values - 1), 0.5f) << c.samples;
    }
}

TEST (OverviewPeaks, EveryChannelOfAFourChannelFileHasItsOwnPeaks)
{
    TempFolder folder;
    auto image = overviewOf (makeFile (folder, "quad.wav", 600, [] (int c, juce::int64) { return 0.2f * (float) (c + 1); }, 4));

    // The loop below indexes four channels, so a wrong count has to stop the test here.
    ASSERT_EQ (image->getPeaks()->getNumChannels(), 4);

    // 600 samples make three blocks, so index 5 is the max of the last one. Four different levels
    // (0.2 to 0.8) would reveal swapped or repeated channels.
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ (peak (*image, c, 5), 0.2f * (float) (c + 1));
}

TEST (OverviewPeaks, EmptyFileGivesNoPeakBufferAndDrawsNothing)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000);
    auto empty = makeFile (folder, "empty.wav", 0);

    // The image first shows a file with audio, so that the empty file has to remove existing peaks
    // and does not just find none.
    AudioDataOverviewImage image;
    image.setSource (audio, nullptr);
    ASSERT_TRUE (finished (image));

    image.setSource (empty, nullptr);
    // Looked at straight after setSource(), without waiting: for an empty file the old peaks are
    // gone and no thread runs when the call returns.
    EXPECT_EQ (image.getPeaks(), nullptr);
    EXPECT_FALSE (image.isThreadRunning());
    // An overview without any peaks does not count as complete, although there is nothing left to
    // scan.
    EXPECT_FALSE (image.isComplete());
    EXPECT_TRUE (isBlank (drawStrips (image, 100, 40, 1)));
}

//==============================================================================
TEST (PeakFile, FramesHoldTheComputedPeaksAtTheFilesRate)
{
    TempFolder folder;
    auto audio = folder / "a.wav";
    // Written directly instead of through makeFile(), which has no parameter for the sample rate.
    // 48000 shows below that the peak file takes over the rate of its audio.
    ASSERT_TRUE (writeAudioFile (audio, 2, 1000, sineAndSteps, 48000.0));
    auto image = overviewOf (audio);

    auto peakFile = folder / "a.wpk";
    EXPECT_EQ (AudioDataOverviewImage::getPeakFileFor (audio), peakFile);
    ASSERT_TRUE (peakFile.existsAsFile());
    EXPECT_TRUE (AudioDataOverviewImage::isOurPeakFile (peakFile));

    auto r = openAsWav (peakFile);
    ASSERT_NE (r, nullptr);
    // One frame is one value, not one block: the min and max of the four blocks follow each other
    // as eight frames.
    EXPECT_EQ (r->lengthInSamples, 8);
    EXPECT_EQ (r->numChannels, 2u);
    EXPECT_EQ (r->bitsPerSample, 16u);
    EXPECT_EQ (r->sampleRate, 48000.0);

    juce::AudioSampleBuffer frames (2, 8);
    r->read (&frames, 0, 8, 0, true, true);

    // The peak file has 16 bits, so a stored value may be off by one step from the computed float.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR (frames.getSample (c, i), peak (*image, c, i), 1.0 / 32767.0) << c << "/" << i;

    // No temporary file is left beside it.
    EXPECT_EQ (folder.get().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 2);
}

TEST (PeakFile, MatchingPeakFileIsReadInsteadOfScanning)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000);
    auto first = overviewOf (audio);

    // Values read back from the 16-bit peak file differ from the computed floats; the
    // second image must show exactly the stored ones.
    auto r = openAsWav (folder / "a.wpk");
    juce::AudioSampleBuffer frames (2, 8);
    r->read (&frames, 0, 8, 0, true, true);
    // Guards the test itself: if the stored and computed values were equal here, the comparison at
    // the end could not tell a read from a new scan.
    ASSERT_NE (frames.getSample (0, 1), peak (*first, 0, 1));

    auto second = overviewOf (audio);
    // The count of scanned samples covers the whole file even when the peaks come from the peak
    // file, so it cannot serve to detect a scan.
    EXPECT_EQ (second->getNumScanned(), 1000);

    // Compared exactly, without a tolerance, because both sides come from the same 16-bit frames.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (peak (*second, 0, i), frames.getSample (0, i));
}

// Each case makes a peak file, changes the audio so that one property no longer fits, and expects
// new peaks in memory and on disk.
TEST (PeakFile, StalePeakFilesAreComputedAgainAndRewritten)
{
    struct Case
    {
        const char* what;
        // The file is passed by reference so that a case can point the test at another audio file.
        // An ASSERT failing inside leaves just the lambda.
        std::function<void (const TempFolder&, juce::File&)> change;   // after the first overview
        int expectedFrames;
    };

    const Case cases[] =
    {
        { "other length", [] (const TempFolder& f, juce::File& audio)
            {
                // 2000 samples need eight blocks, so the frame count itself changes from 8 to 16.
                ASSERT_TRUE (writeAudioFile (audio, 2, 2000, dc (0.7f)));
                setModified (audio, (f / "a.wpk").getLastModificationTime() + juce::RelativeTime::seconds (10));
            }, 16 },
        { "same length, audio file newer", [] (const TempFolder& f, juce::File& audio)
            {
                ASSERT_TRUE (writeAudioFile (audio, 2, 1000, dc (0.7f)));
                // Length, rate and channels still fit, which leaves the date as the sign of a
                // change. It is set explicitly because two writes in quick succession may get the
                // same time.
                setModified (audio, (f / "a.wpk").getLastModificationTime() + juce::RelativeTime::seconds (10));
            }, 8 },
        { "same length within a block", [] (const TempFolder& f, juce::File& audio)
            {
                // 1001 samples still make four blocks and eight frames, and the peak file is made
                // the newer one. Neither frame count nor date gives the change away, just the
                // exact length.
                ASSERT_TRUE (writeAudioFile (audio, 2, 1001, dc (0.7f)));
                setModified (f / "a.wpk", audio.getLastModificationTime() + juce::RelativeTime::seconds (10));
            }, 8 },
        { "other sample rate", [] (const TempFolder& f, juce::File& audio)
            {
                ASSERT_TRUE (writeAudioFile (audio, 2, 1000, dc (0.7f), 22050.0));
                // With the peak file dated later than the audio, the date cannot be what causes
                // the new scan; the rate has to.
                setModified (f / "a.wpk", audio.getLastModificationTime() + juce::RelativeTime::seconds (10));
            }, 8 },
        { "made from another file of the same base name", [] (const TempFolder& f, juce::File& audio)
            {
                juce::AiffAudioFormat aiff;
                // The peak file's name is built from the base name, so "a.aiff" and "a.wav" share
                // "a.wpk". Length, rate, channels and date all fit here, yet the peaks belong to
                // the other file.
                audio = f / "a.aiff";
                ASSERT_TRUE (writeAudioFile (audio, 2, 1000, dc (0.7f), 44100.0, 16, &aiff));
                setModified (f / "a.wpk", audio.getLastModificationTime() + juce::RelativeTime::seconds (10));
            }, 8 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        auto audio = makeFile (folder, "a.wav", 1000);
        // Leaves "a.wpk" behind for the first version. The returned image is destroyed at the end
        // of this line, so no thread has the files in use while they are changed.
        overviewOf (audio);

        c.change (folder, audio);
        auto again = overviewOf (audio);

        ASSERT_EQ (again->getPeaks()->getNumSamples(), c.expectedFrames);
        // Stale peaks would fail clearly: the first version has -0.8 as its first value and at
        // most 0.4 in channel 1.
        EXPECT_NEAR (peak (*again, 0, 0), 0.7f, 1.0 / 32767.0);   // the AIFF is 16-bit
        EXPECT_NEAR (peak (*again, 1, c.expectedFrames - 1), 0.7f, 1.0 / 32767.0);

        auto r = openAsWav (folder / "a.wpk");
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r->lengthInSamples, c.expectedFrames);
        juce::AudioSampleBuffer frames (2, 1);
        r->read (&frames, 0, 1, 0, true, true);
        EXPECT_NEAR (frames.getSample (0, 0), 0.7f, 2.0 / 32767.0);   // the AIFF is 16-bit too
    }
}

TEST (PeakFile, PeakFileOfAnotherChannelCountIsComputedAgain)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000, dc (0.2f), 1);
    // Run for its peak file; the image itself is dropped at once.
    overviewOf (audio);
    ASSERT_TRUE ((folder / "a.wpk").existsAsFile());

    // the same length and rate, now in stereo, and the peak file still newer than the audio
    ASSERT_TRUE (writeAudioFile (audio, 2, 1000, dc (0.7f)));
    setModified (folder / "a.wpk", audio.getLastModificationTime() + juce::RelativeTime::seconds (10));

    auto again = overviewOf (audio);
    ASSERT_EQ (again->getNumChannels(), 2);
    // The mono file had 0.2, so old values would show here, and index 7 of channel 1 does not
    // exist in the old peak file at all.
    EXPECT_NEAR (peak (*again, 0, 0), 0.7f, 1.0 / 32767.0);
    EXPECT_NEAR (peak (*again, 1, 7), 0.7f, 1.0 / 32767.0);

    auto r = openAsWav (folder / "a.wpk");
    ASSERT_NE (r, nullptr);
    EXPECT_EQ (r->numChannels, 2u) << "the peak file is written again for the new layout";
}

// A file that happens to have the peak file's name may belong to the user. The overview has to be
// computed without reading it and without writing over it.
TEST (PeakFile, ForeignFilesAreNeitherUsedNorReplaced)
{
    struct Case { const char* what; std::function<void (const juce::File&)> make; };

    // The plain WAV has the 8 frames, 2 channels, rate and 16 bits that a peak file for 1000
    // samples would have. Its level of -0.3 would turn up in the peaks if it were taken for one.
    const Case cases[] =
    {
        // A WAV file that fits in every respect but carries no mark of ours.
        { "plain wav", [] (const juce::File& f) { ASSERT_TRUE (writeAudioFile (f, 2, 8, dc (-0.3f), 44100.0, 16)); } },
        { "text", [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText ("not a peak file")); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        auto audio = makeFile (folder, "a.wav", 1000, dc (0.6f));
        auto peakFile = folder / "a.wpk";
        c.make (peakFile);
        // Dated after the audio, so that the file is not passed over merely for being too old.
        setModified (peakFile, audio.getLastModificationTime() + juce::RelativeTime::seconds (10));

        juce::MemoryBlock before;
        ASSERT_TRUE (peakFile.loadFileAsData (before));

        auto image = overviewOf (audio);
        EXPECT_FLOAT_EQ (peak (*image, 0, 0), 0.6f);
        EXPECT_FALSE (AudioDataOverviewImage::isOurPeakFile (peakFile));

        juce::MemoryBlock after;
        ASSERT_TRUE (peakFile.loadFileAsData (after));
        // Compares the contents byte for byte, which also notices a rewrite that leaves a valid
        // WAV behind.
        EXPECT_EQ (before, after);
    }
}

TEST (PeakFile, FailedWriteLeavesTheOverviewComplete)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000);
    // A folder in the peak file's place makes the write fail without relying on access rights.
    ASSERT_TRUE ((folder / "a.wpk").createDirectory());

    auto image = overviewOf (audio);
    EXPECT_EQ (image->getPeaks()->getNumSamples(), 8);
    EXPECT_TRUE ((folder / "a.wpk").isDirectory());
    // The search counts files and not folders, so the single hit is the audio file; a leftover
    // temporary file would make it two.
    EXPECT_EQ (folder.get().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1);
}

//==============================================================================
TEST (OverviewSource, SameFileTwiceDoesNotRestart)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000);
    auto image = overviewOf (audio);
    // Kept for its address: the same pointer after the second call shows that the peaks were
    // neither freed nor built again.
    auto* peaks = image->getPeaks();

    image->setSource (audio, nullptr);
    EXPECT_FALSE (image->isThreadRunning());
    EXPECT_EQ (image->getPeaks(), peaks);
    EXPECT_TRUE (image->isComplete());
}

TEST (OverviewSource, BackToTheFileAfterAMissingOneShowsItAgain)
{
    TempFolder folder;
    auto audio = makeFile (folder, "a.wav", 1000);
    auto image = overviewOf (audio);

    image->setSource (folder / "missing.wav", nullptr);
    EXPECT_FALSE (image->isComplete());
    // Nothing of the former file may remain, not even its channel count.
    EXPECT_EQ (image->getNumChannels(), 0);

    // Setting the same file twice is skipped, as the test above shows. The missing file in between
    // has to end that, or the image would stay empty.
    image->setSource (audio, nullptr);
    ASSERT_TRUE (finished (*image));
    EXPECT_TRUE (image->isComplete());
    EXPECT_EQ (image->getNumChannels(), 2);
}

TEST (OverviewSource, DamagedFilesGiveNoPeakDataWithoutCrashing)
{
    TempFolder folder;
    auto good = makeFile (folder, "good.wav", 5000);
    juce::MemoryBlock wav;
    ASSERT_TRUE (good.loadFileAsData (wav));

    // mustBeUnreadable is false for the cut files: a reader may reject them or make do with what
    // is left, and both outcomes are accepted below.
    struct Case { const char* what; std::function<void (const juce::File&)> make; bool mustBeUnreadable; };

    const Case cases[] =
    {
        { "garbage", [] (const juce::File& f) { f.replaceWithText ("RIFF garbage, not audio at all"); }, true },
        { "empty file", [] (const juce::File& f) { f.create(); }, true },
        { "header only", [&] (const juce::File& f) { f.replaceWithData (wav.getData(), 60); }, false },
        { "cut in the middle", [&] (const juce::File& f) { f.replaceWithData (wav.getData(), wav.getSize() / 2); }, false },
        { "absurd channel count", [&] (const juce::File& f)
            {
                juce::MemoryBlock m (wav);
                // the fmt chunk's channel count (a 16-bit field), set to 65535
                auto* bytes = static_cast<juce::uint8*> (m.getData());
                for (size_t i = 12; i + 10 < m.getSize(); ++i)
                    if (memcmp (bytes + i, "fmt ", 4) == 0) { bytes[i + 10] = 0xff; bytes[i + 11] = 0xff; break; }
                f.replaceWithData (m.getData(), m.getSize());
            }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = folder / "damaged.wav";
        c.make (f);

        AudioDataOverviewImage image;
        image.setSource (f, nullptr);
        ASSERT_TRUE (finished (image));

        auto drawn = drawStrips (image, 120, 40, 1);

        if (image.getPeaks() == nullptr)
        {
            // The expected picture is drawn here with the same font and renderer, so the test
            // needs no stored image and holds on every platform. The box is the single strip of
            // drawStrips() above.
            juce::Image expected (juce::Image::ARGB, 120, 40, true);
            juce::Graphics g (expected);
            g.drawFittedText ("no peak data", { 0, 0, 120, 40 }, juce::Justification::centred, 3);
            EXPECT_TRUE (sameImage (drawn, expected));
        }
        else
        {
            // Peaks may exist just for the cut files, and then the overview must have come to a
            // regular end.
            EXPECT_FALSE (c.mustBeUnreadable);
            EXPECT_TRUE (image.isComplete());
        }

        // The next case uses the same file name, so both the audio and a peak file made from it
        // have to go.
        f.deleteFile();
        (folder / "damaged.wpk").deleteFile();
    }
}

//==============================================================================
TEST (OverviewDrawing, StripsShowEachChannelInWhiteAndGrey)
{
    TempFolder folder;
    // Channel 0 swings between -0.5 and 0.5, channel 1 stays at +0.5.
    auto audio = makeFile (folder, "a.wav", 44100,
                           [] (int c, juce::int64 i) { return c == 0 ? (i % 2 == 0 ? 0.5f : -0.5f) : 0.5f; });
    auto image = overviewOf (audio);

    const int w = 200, h = 200;   // two strips of 100 pixels
    auto im = drawStrips (*image, w, h, 2);
    // The expected colour depends on the block: grey where min and max lie on either side of zero,
    // white where the wave stays on one side and is filled to the middle line.
    const auto grey = TarrowLookColours::whiteAt75();
    const auto white = TarrowLookColours::white();

    // The first, an inner and the last column, so a gap at either edge is noticed. In a strip of
    // 100 pixels the middle is 50 and a level of 0.5 reaches 25 pixels from it.
    for (int x : { 0, 57, 199 })
    {
        // Channel 0: grey from 25 to 75 (min to max), nothing outside.
        EXPECT_EQ (im.getPixelAt (x, 10).getAlpha(), 0) << x;
        EXPECT_EQ (im.getPixelAt (x, 40), grey) << x;
        EXPECT_EQ (im.getPixelAt (x, 60), grey) << x;
        EXPECT_EQ (im.getPixelAt (x, 90).getAlpha(), 0) << x;

        // Channel 1: white from its level (25) down to the middle line (50).
        EXPECT_EQ (im.getPixelAt (x, 110).getAlpha(), 0) << x;
        EXPECT_EQ (im.getPixelAt (x, 135), white) << x;
        EXPECT_EQ (im.getPixelAt (x, 170).getAlpha(), 0) << x;
    }
}

TEST (OverviewDrawing, EmptyRangeAndOutOfRangeChannelDrawNothing)
{
    TempFolder folder;
    auto image = overviewOf (makeFile (folder, "a.wav", 1000));
    juce::Image im (juce::Image::ARGB, 100, 40, true);
    juce::Graphics g (im);

    // Start and end are equal, so the range has no width to divide by. The next two calls ask for
    // channel 2 of a stereo file, one past the last, and for a negative one.
    image->drawChannel (g, 0, 100, 40, 0.5, 0.5, 0);
    image->drawChannel (g, 0, 100, 40, 0.0, 1.0, 2);
    image->drawChannel (g, 0, 100, 40, 0.0, 1.0, -1);
    EXPECT_TRUE (isBlank (im));
}

TEST (OverviewDrawing, ZoomedPartShowsOnlyItsBlocks)
{
    TempFolder folder;
    // Silence in the first half, 0.5 in the second.
    auto image = overviewOf (makeFile (folder, "a.wav", 256 * 100, [] (int, juce::int64 i) { return i < 256 * 50 ? 0.0f : 0.5f; }, 1));

    juce::Image im (juce::Image::ARGB, 50, 100, true);
    juce::Graphics g (im);
    // The second half of 100 blocks falls on 50 columns, one block per column. Row 35 lies between
    // the level (25) and the middle (50), so a column from the silent half would stay clear there.
    image->drawChannel (g, 0, 50, 100, 0.5, 1.0, 0);

    for (int x = 0; x < 50; ++x)
        EXPECT_EQ (im.getPixelAt (x, 35), TarrowLookColours::white()) << x;
}

//==============================================================================
namespace
{
    /** A format whose reader takes 50 ms for every read (see SlowAudioFormat). */
    struct SlowFormat : testing_support::SlowAudioFormat
    {
        SlowFormat() : testing_support::SlowAudioFormat ("Slow test", ".slowtest") {}
    };
}

TEST (OverviewThread, ThreadHasEndedBeforeItsReaderIsFreed)
{
    TempFolder folder;
    auto slow = std::make_unique<SlowFormat>();
    // Taken before release() hands the format over to the registered formats; the test still needs
    // its counters of running reads and live readers.
    auto* format = slow.get();
    getRegisteredAudioFormats().registerFormat (slow.release(), false);

    auto slowFile = folder / "long.slowtest";
    // The content does not matter: the slow format is chosen by the extension and does not need
    // real audio.
    ASSERT_TRUE (slowFile.replaceWithText ("x"));
    auto audio = makeFile (folder, "a.wav", 1000);

    {
        auto image = std::make_unique<AudioDataOverviewImage>();
        image->setSource (slowFile, nullptr);
        // The switch below has to hit a running read, otherwise it would prove nothing about
        // waiting.
        ASSERT_TRUE (pumpUntil ([&] { return format->readsInProgress.load() > 0; }));

        // Switching source waits for the running read to end before the reader goes.
        image->setSource (audio, nullptr);
        // No messages are pumped in between, so setSource() itself must have waited for the read
        // and freed the reader.
        EXPECT_EQ (format->readsInProgress.load(), 0);
        EXPECT_EQ (format->liveReaders.load(), 0);
        ASSERT_TRUE (finished (*image));
        EXPECT_TRUE (image->isComplete());

        // The second round does the same with the destructor in place of a change of source.
        image->setSource (slowFile, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return format->readsInProgress.load() > 0; }));
        image.reset();
    }

    EXPECT_EQ (format->readsInProgress.load(), 0);
    EXPECT_EQ (format->liveReaders.load(), 0);
    EXPECT_FALSE ((folder / "long.wpk").exists());   // a stopped scan writes no peak file
}

TEST (OverviewThread, ProgressShowsWhileScanning)
{
    TempFolder folder;
    auto slow = std::make_unique<SlowFormat>();
    auto* format = slow.get();
    getRegisteredAudioFormats().registerFormat (slow.release(), false);

    auto slowFile = folder / "long.slowtest";
    ASSERT_TRUE (slowFile.replaceWithText ("x"));

    AudioDataOverviewImage image;
    image.setSource (slowFile, nullptr);
    // Waits for some progress rather than for the end: at 50 ms per read the scan is then under
    // way but not yet done.
    ASSERT_TRUE (pumpUntil ([&] { return image.getProgress() > 0; }));
    EXPECT_FALSE (image.isComplete());
    EXPECT_LT (image.getNumScanned(), image.getLengthInSamples());

    // While scanning, the strip shows the share scanned: the text is drawn in the accent
    // colour at half alpha, so some pixels are neither clear nor the waveform's white/grey.
    auto im = drawStrips (image, 200, 60, 1);
    // White and grey have as much red as blue, so a pixel with clearly more blue can only come
    // from the text in the accent colour.
    bool accentSeen = false;

    for (int y = 0; y < 60 && ! accentSeen; ++y)
        for (int x = 0; x < 200 && ! accentSeen; ++x)
            accentSeen = im.getPixelAt (x, y).getBlue() > im.getPixelAt (x, y).getRed() + 20;

    EXPECT_TRUE (accentSeen);
    juce::ignoreUnused (format);
}
