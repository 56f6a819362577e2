// The "Windows Media" format of the Linux build, on files the test encodes itself.

#include "TestSupport.h"
#include "EncodedAudio.h"
#include "AudioFormatManagerEx.h"
#include "FFmpegAudioFormat.h"
#include <cmath>
#include <thread>

#if JUCE_LINUX || JUCE_BSD

using namespace testing_support;

namespace
{
    // Positions and lengths below are derived from this: rate / 10 is 4410 samples, a tenth of a
    // second.
    constexpr int rate = 44100;

    /** The main test file: three seconds, longer than the decoder's read buffer. */
    SineFile mainSine()
    {
        SineFile s;
        s.numSamples = 3 * rate;
        return s;
    }

    /** The encoded test files, made once per test process. */
    struct Files
    {
        // Encodes everything into a folder that lives as long as this object. The compressed, WMA
        // and WAV files carry the same signal, so their decoded results can be compared with one
        // description. WMA has an error text of its own, because a failure there must not stop the
        // tests that do without it.
        Files()
        {
            const auto withHeader = mainSine();
            compressed = writeCompressedSine (folder.get(), "sine", withHeader, &error);

            SineFile noHeader;
            // These two settings together leave a file whose length can't be read from a header
            // nor worked out from a constant bit rate.
            noHeader.variableBitRate = true;
            noHeader.writeLengthHeader = false;
            unstatedLength = writeCompressedSine (folder.get(), "vbr", noHeader, &error);

            auto asWma = withHeader;
            asWma.windowsMediaAudio = true;
            wma = writeCompressedSine (folder.get(), "sine", asWma, &wmaError);

            wav = folder / "sine.wav";
            writeWavSine (wav, withHeader);
        }

        TempFolder folder;
        juce::String error, wmaError;
        juce::File compressed, unstatedLength, wma, wav;
    };

    const Files& files()
    {
        // Made on the first call and then shared. The initialisation of a local static is
        // thread-safe, and the result is const because all tests read the same files.
        static Files f;
        return f;
    }

    AudioFormatManagerEx& registry()
    {
        auto* manager = AudioFormatManagerEx::getInstance();
        // Asked on each call, because a test that empties the shared registry may have run before
        // in this process; when formats are present the call adds nothing.
        manager->registerBasicFormatsIfNone();
        return *manager;
    }

    std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
    {
        return std::unique_ptr<juce::AudioFormatReader> (registry().createReaderFor (file));
    }

    /** Reads [start, start + count) in blocks of the given size, in order. */
    juce::AudioBuffer<float> readInOrder (juce::AudioFormatReader& reader, juce::int64 start, int count, int block)
    {
        juce::AudioBuffer<float> out ((int) reader.numChannels, count);

        // The last block is shortened to fit: 132300 samples in blocks of 1000 take 132 full reads
        // and one of 300. The block size must be positive or the loop would not end. The count may
        // reach past the reader's length, which the tests use to look at what follows the end.
        for (int done = 0; done < count; done += block)
            reader.read (&out, done, juce::jmin (block, count - done), start + done, true, true);

        return out;
    }

    // Returns the largest difference of any sample over the channels that both buffers have. Both
    // ranges must lie within their buffers; a count of zero gives 0.
    float maxDifference (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart, int count)
    {
        float worst = 0.0f;

        for (int c = 0; c < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++c)
            for (int i = 0; i < count; ++i)
                worst = juce::jmax (worst, std::abs (a.getSample (c, aStart + i) - b.getSample (c, bStart + i)));

        return worst;
    }

    // Stops at the first NaN or infinity. Damaged data may decode to any audible noise, so this is
    // what can be demanded of every sample.
    bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (c, i)))
                    return false;

        return true;
    }

    /** A stream over bytes in memory that counts repositionings and can hide its length. */
    class WatchedStream final : public juce::MemoryInputStream
    {
    public:
        // Keeps its own copy of the bytes, so a temporary block may be passed in.
        WatchedStream (const juce::MemoryBlock& bytes, bool hideLength)
            : juce::MemoryInputStream (bytes, true), lengthHidden (hideLength) {}

        // Counts each call, even one that moves to the current position, so a count of zero means
        // the stream was only read onwards.
        bool setPosition (juce::int64 pos) override  { ++repositionings; return juce::MemoryInputStream::setPosition (pos); }
        // A length of -1 is JUCE's way of saying that the size of a stream is unknown.
        juce::int64 getTotalLength() override        { return lengthHidden ? -1 : juce::MemoryInputStream::getTotalLength(); }

        int repositionings = 0;

    private:
        bool lengthHidden;
    };

    juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock m;
        f.loadFileAsData (m);
        return m;
    }
}

// A macro rather than a function, because a failed ASSERT returns only from the function it stands
// in, and here that has to be the test itself. The WMA file is left out; tests that need it check
// it on their own.
#define REQUIRE_TEST_FILES() \
    ASSERT_TRUE (files().compressed.existsAsFile()) << files().error.toStdString(); \
    ASSERT_TRUE (files().unstatedLength.existsAsFile()) << files().error.toStdString()

TEST (WindowsMediaFormat, DecodesAnEncodedSineWithItsRateChannelsLengthAndPitch)
{
    REQUIRE_TEST_FILES();
    const auto& file = files().compressed;
    // The MP3 case is held to exact length and alignment, while any other encoder gets a
    // tolerance.
    const bool mp3 = file.hasFileExtension ("mp3");
    const auto wanted = mainSine();

    // Debian's FFmpeg carries an MP3 encoder; without one the other tests still run on WMA.
    EXPECT_TRUE (mp3) << "no MP3 encoder in this FFmpeg; the test file is " << file.getFileName();
    EXPECT_EQ (registry().getFormatNameForFile (file), "Windows Media");

    auto reader = readerFor (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "Windows Media");
    EXPECT_EQ (reader->sampleRate, (double) rate);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);

    // The encoder's header states its delay and padding, which the reader leaves out.
    EXPECT_NEAR ((double) reader->lengthInSamples, (double) wanted.numSamples, mp3 ? 0.0 : 4096.0);

    const auto decoded = readInOrder (*reader, 0, (int) reader->lengthInSamples, 1000);
    // Leaves a tenth of a second off each end: from sample 4410, 123480 samples up to 127890. The
    // codec's uneven start and finish thus stay out of the estimates.
    const int from = rate / 10, count = wanted.numSamples - rate / 5;

    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (c);
        // Half a percent allows 5 Hz at 1000 Hz.
        EXPECT_NEAR (estimateFrequency (decoded.getReadPointer (c, from), count, rate), wanted.frequencies[c], wanted.frequencies[c] * 0.005);
        EXPECT_NEAR (estimateSineAmplitude (decoded.getReadPointer (c, from), count), wanted.amplitude, wanted.amplitude * 0.1);
    }

    if (mp3)
    {
        // Sample 0 of the reader is sample 0 of what was encoded.
        float worst = 0.0f;

        // The frequency and amplitude checks would not notice a shift in time; comparing sample by
        // sample with the formula does.
        for (int i = from; i < from + count; ++i)
            worst = juce::jmax (worst, std::abs (decoded.getSample (0, i) - wanted.valueAt (0, i)));

        EXPECT_LT (worst, 0.1f);
    }
}

// One reader serves all the reads, so each starts from the position and buffers that the one
// before it left. That makes the order of the list matter as much as its entries.
TEST (WindowsMediaFormat, ReadsFromAnyPositionWhatReadingInOrderGives)
{
    REQUIRE_TEST_FILES();
    auto reader = readerFor (files().compressed);
    ASSERT_NE (reader, nullptr);

    const auto length = (int) reader->lengthInSamples;
    const auto reference = readInOrder (*reader, 0, length, 777);

    struct Read { juce::int64 start; int count; };
    // Chosen to cover a jump forward, a step back into a part just read (30000, then 29000),
    // single samples, a step back by one (12000, then 11999), the very end, a start at a multiple
    // of 1152, and the whole file once more.
    std::vector<Read> reads { { 0, 100 }, { 30000, 5000 }, { 29000, 3000 }, { 5, 1 }, { length - 10, 10 },
                              { 10000, 44100 - 10000 }, { 12000, 1 }, { 11999, 2 }, { 1152 * 20, 1152 }, { 0, length } };

    // A fixed seed repeats the same reads in each run, so a failure can be reproduced.
    juce::Random random (42);

    for (int i = 0; i < 60; ++i)
    {
        const auto start = (juce::int64) random.nextInt (length);
        // The count is at least 1 and ends at the file's end at the latest: for start = length -
        // 1, nextInt (1) gives 0 and the count is 1.
        reads.push_back ({ start, 1 + random.nextInt (juce::jmin (6000, length - (int) start)) });
    }

    for (const auto& r : reads)
    {
        SCOPED_TRACE ("start " + std::to_string (r.start) + " count " + std::to_string (r.count));
        juce::AudioBuffer<float> got (2, r.count);
        ASSERT_TRUE (reader->read (&got, 0, r.count, r.start, true, true));
        EXPECT_LE (maxDifference (got, 0, reference, (int) r.start, r.count), 1.0e-6f);
    }

    // Past the end: silence.
    juce::AudioBuffer<float> tail (2, 500);
    // Starts 100 samples before the end, so 100 are real and 400 lie beyond it. A new AudioBuffer
    // is not cleared, so the zeros have to come from the reader.
    reader->read (&tail, 0, 500, length - 100, true, true);
    EXPECT_LE (maxDifference (tail, 0, reference, length - 100, 100), 1.0e-6f);
    EXPECT_EQ (tail.getMagnitude (100, 400), 0.0f);
}

TEST (WindowsMediaFormat, ReadingOnInOrderNeverRepositionsTheFile)
{
    REQUIRE_TEST_FILES();
    FFmpegAudioFormat format;
    // The raw pointer is kept to read the counter; the reader owns the stream once it is open. If
    // opening fails the stream is deleted, and the ASSERT below returns before it is used again.
    auto* stream = new WatchedStream (bytesOf (files().compressed), false);
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
    ASSERT_NE (reader, nullptr);

    // The file is larger than the decoder's read buffer, so a repositioning decoder would
    // have to move the stream.
    ASSERT_GT (stream->getTotalLength(), 32768);
    // Opening may move about in the stream, so only what happens from here on is counted.
    stream->repositionings = 0;
    readInOrder (*reader, 0, (int) reader->lengthInSamples, 512);
    EXPECT_EQ (stream->repositionings, 0);
}

TEST (WindowsMediaFormat, FileWithoutStoredLengthIsMeasuredWhenOpened)
{
    REQUIRE_TEST_FILES();
    // The default description fits the file: its encoding changed only the bit rate mode and the
    // header, not the signal.
    const SineFile wanted;
    const auto& file = files().unstatedLength;
    const auto data = bytesOf (file);
    FFmpegAudioFormat format;

    // Without a header a variable bit rate says little about the length; the reader counts.
    juce::int64 lengths[2] = {};

    for (bool hideLength : { false, true })
    {
        SCOPED_TRACE (hideLength ? "stream of unknown size" : "file");
        // A new stream for each round, since the reader deletes the one it was given.
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new WatchedStream (data, hideLength), true));
        ASSERT_NE (reader, nullptr);

        lengths[hideLength ? 1 : 0] = reader->lengthInSamples;

        // At least what was encoded, at most that plus the encoder's delay and padding.
        EXPECT_GE (reader->lengthInSamples, wanted.numSamples);
        // The upper bound leaves 5201 samples above what was encoded.
        EXPECT_LE (reader->lengthInSamples, wanted.numSamples + 2 * 2048 + 1105);

        const auto decoded = readInOrder (*reader, 0, (int) reader->lengthInSamples, 4096);
        EXPECT_NEAR (estimateFrequency (decoded.getReadPointer (1, rate / 10), rate / 2, rate), 1000.0, 5.0);

        // The last samples of the stated length are real audio, not silence past the data.
        EXPECT_GT (decoded.getMagnitude (1, wanted.numSamples - 2000, 1000), 0.1f);
    }

    // The measured length must not depend on whether the stream can tell its size.
    EXPECT_EQ (lengths[0], lengths[1]);
}

TEST (WindowsMediaFormat, ReadersOnSeveralThreadsDecodeIndependently)
{
    REQUIRE_TEST_FILES();
    juce::AudioBuffer<float> reference;

    {
        auto reader = readerFor (files().compressed);
        ASSERT_NE (reader, nullptr);
        // Decoded on this thread and finished before the others start; from then on the buffer is
        // only read, so the threads share it without a lock.
        reference = readInOrder (*reader, 0, (int) reader->lengthInSamples, 1024);
    }

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
    {
        // The threads only count failures, and the main thread judges the sum after the join. The
        // captured references stay valid because both variables outlive the joined threads.
        threads.emplace_back ([t, &reference, &failures]
        {
            // Seeded by thread number, so the threads read different places at the same time, yet
            // the same ones in each run.
            juce::Random random (t);

            for (int round = 0; round < 3; ++round)
            {
                // A new reader in each round lets opening and closing overlap with decoding on
                // other threads, not just the reads.
                auto reader = readerFor (files().compressed);

                if (reader == nullptr || reader->lengthInSamples != reference.getNumSamples())
                {
                    ++failures;
                    return;
                }

                const auto length = (int) reader->lengthInSamples;

                for (int i = 0; i < 20; ++i)
                {
                    const int start = random.nextInt (length);
                    const int count = 1 + random.nextInt (juce::jmin (4000, length - start));
                    juce::AudioBuffer<float> got (2, count);
                    reader->read (&got, 0, count, start, true, true);

                    if (maxDifference (got, 0, reference, start, count) > 1.0e-6f)
                        ++failures;
                }
            }
        });
    }

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (failures.load(), 0);
}

namespace
{
    // With "either", opening is left free, but a reader that does appear must still pass all the
    // checks on its samples.
    enum class Opens { never, always, either };

    // One case: the text for failure messages, the file name whose extension picks the format, the
    // expected answer, and a function that makes the bytes from the good files. The folder is
    // passed for cases whose content names another file.
    struct BrokenFile
    {
        const char* what;
        const char* fileName;
        Opens opens;
        std::function<juce::MemoryBlock (const juce::MemoryBlock& compressed, const juce::MemoryBlock& wav, const juce::File& folder)> make;
    };

    // The same size and seed give the same bytes, so each case is repeatable.
    juce::MemoryBlock noise (size_t size, int seed)
    {
        juce::MemoryBlock m (size);
        juce::Random random (seed);
        random.fillBitsRandomly (m.getData(), m.getSize());
        return m;
    }

    juce::MemoryBlock textBlock (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::MemoryBlock slice (const juce::MemoryBlock& m, size_t from, size_t count)
    {
        // The count is cut to what is left, so a caller may pass the full size to mean "up to the
        // end". The start must not exceed the size, because the unsigned subtraction would wrap.
        return juce::MemoryBlock (static_cast<const char*> (m.getData()) + from, juce::jmin (count, m.getSize() - from));
    }

    juce::MemoryBlock concat (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        juce::MemoryBlock m (a);
        m.append (b.getData(), b.getSize());
        return m;
    }
}

TEST (WindowsMediaFormat, BrokenFilesGiveNoReaderOrSilenceButNeverFail)
{
    REQUIRE_TEST_FILES();
    const std::vector<BrokenFile> cases
    {
        { "an empty file", "empty.mp3", Opens::never,
          [] (auto&, auto&, auto&) { return juce::MemoryBlock(); } },
        { "random bytes", "noise.mp3", Opens::never,
          [] (auto&, auto&, auto&) { return noise (65536, 1); } },
        { "random bytes named as WMA", "noise.wma", Opens::never,
          [] (auto&, auto&, auto&) { return noise (20000, 2); } },
        { "a few random bytes", "short.wmv", Opens::never,
          [] (auto&, auto&, auto&) { return noise (3, 3); } },
        { "text", "notes.mp3", Opens::never,
          [] (auto&, auto&, auto&) { return textBlock (juce::String::repeatedString ("this is not audio\n", 200)); } },
        { "a tag with nothing after it", "tagonly.mp3", Opens::never,
          [] (auto&, auto&, auto&) { static const char tag[] = "ID3\x03\x00\x00\x00\x00\x00\x20"; return concat (juce::MemoryBlock (tag, 10), juce::MemoryBlock (32, true)); } },
        { "a tag that claims more than the file holds", "bigtag.mp3", Opens::either,
          [] (auto& c, auto&, auto&) { static const char tag[] = "ID3\x03\x00\x00\x7f\x7f\x7f\x7f"; return concat (juce::MemoryBlock (tag, 10), c); } },
        { "the first 100 bytes", "cut100.mp3", Opens::either,
          [] (auto& c, auto&, auto&) { return slice (c, 0, 100); } },
        { "the first half", "half.mp3", Opens::always,
          [] (auto& c, auto&, auto&) { return slice (c, 0, c.getSize() / 2); } },
        { "garbage in the middle", "damaged.mp3", Opens::always,
          [] (auto& c, auto&, auto&)
          {
              // Works on a copy, as the compressed bytes are shared by all cases. In 50000 bytes
              // the noise would cover 20000 to 30000, leaving good data on both sides.
              juce::MemoryBlock m (c);
              const auto n = noise (m.getSize() / 5, 4);
              m.copyFrom (n.getData(), (int) (m.getSize() * 2 / 5), n.getSize());
              return m;
          } },
        { "the second half only", "tailonly.mp3", Opens::either,
          [] (auto& c, auto&, auto&) { return slice (c, c.getSize() / 2, c.getSize()); } },
        { "WAV data named as MP3", "wave.mp3", Opens::always,
          [] (auto&, auto& w, auto&) { return w; } },
        { "a WAV header without data", "wavehead.wma", Opens::either,
          [] (auto&, auto& w, auto&) { return slice (w, 0, 44); } },
        { "a playlist that points at another file", "list.mp3", Opens::never,
          [] (auto&, auto&, const juce::File& folder)
          {
              return textBlock ("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.0,\n" + folder.getChildFile ("sine.wav").getFullPathName()
                                + "\n#EXT-X-ENDLIST\n");
          } },
        { "a concatenation list", "concat.wma", Opens::never,
          [] (auto&, auto&, const juce::File& folder)
          { return textBlock ("ffconcat version 1.0\nfile '" + folder.getChildFile ("sine.wav").getFullPathName() + "'\n"); } },
    };

    TempFolder folder;
    // The playlist and the concatenation list name this file. It has to exist and be playable, or
    // refusing those lists would not show that they aren't followed.
    files().wav.copyFileTo (folder / "sine.wav");
    const auto compressed = bytesOf (files().compressed);
    const auto wav = bytesOf (files().wav);
    const auto reference = [&]
    {
        auto r = readerFor (files().compressed);
        return readInOrder (*r, 0, (int) r->lengthInSamples, 4096);
    }();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder / c.fileName;
        const auto data = c.make (compressed, wav, folder.get());
        // An empty case needs create(), because replaceWithData deletes the file when it is given
        // no bytes.
        ASSERT_TRUE (data.isEmpty() ? file.create().wasOk() : file.replaceWithData (data.getData(), data.getSize()));

        auto reader = readerFor (file);

        if (c.opens == Opens::never)
        {
            EXPECT_EQ (reader, nullptr);
        }
        else if (c.opens == Opens::always)
        {
            EXPECT_NE (reader, nullptr);
        }

        if (reader == nullptr)
            continue;

        EXPECT_GT (reader->sampleRate, 0.0);
        EXPECT_GT (reader->numChannels, 0u);
        EXPECT_GT (reader->lengthInSamples, 0);
        // One hour, far above the three seconds of the source, catches a length taken from a
        // nonsensical header.
        EXPECT_LT (reader->lengthInSamples, (juce::int64) rate * 3600);

        // Everything, beyond the end, and from scattered positions: finite samples only.
        const auto length = (int) reader->lengthInSamples;
        const auto all = readInOrder (*reader, 0, length + 5000, 1000);
        EXPECT_TRUE (allFinite (all));

        juce::Random random (7);

        for (int i = 0; i < 20; ++i)
        {
            juce::AudioBuffer<float> part ((int) reader->numChannels, 2000);
            // Starts run up to 999 samples past the end, so some reads cross the end and some lie
            // wholly beyond it.
            reader->read (&part, 0, 2000, random.nextInt (length + 1000), true, true);
            EXPECT_TRUE (allFinite (part));
        }

        if (juce::String (c.fileName) == "half.mp3")
        {
            // What is there decodes as before; where the data ends, silence.
            EXPECT_LE (maxDifference (all, 0, reference, 0, rate / 4), 1.0e-6f);
            // Half the bytes hold only roughly half the samples, so 8192 are added as a margin:
            // 66150 + 8192 = 74342. From there on only silence is accepted, whatever length the
            // reader states.
            const int dataEnd = mainSine().numSamples / 2 + 8192;

            if (length + 5000 > dataEnd)
            {
                EXPECT_EQ (all.getMagnitude (dataEnd, length + 5000 - dataEnd), 0.0f);
            }
        }

        if (juce::String (c.fileName) == "wave.mp3")
        {
            // The content decides, not the extension.
            EXPECT_EQ (reader->sampleRate, (double) rate);
            // WAV stores plain samples, so the length must match exactly here.
            EXPECT_EQ (length, mainSine().numSamples);
            EXPECT_NEAR (estimateFrequency (all.getReadPointer (0), length, rate), 440.0, 1.0);
        }
    }

    // A compressed file named as WAV is left to the WAV reader, which refuses it.
    const auto misnamed = folder / "compressed.wav";
    files().compressed.copyFileTo (misnamed);
    EXPECT_EQ (registry().getFormatNameForFile (misnamed), "WAV file");
    EXPECT_EQ (readerFor (misnamed), nullptr);
}

TEST (WindowsMediaFormat, AFileThatClaimsDaysOfAudioIsMeasuredInstead)
{
    REQUIRE_TEST_FILES();
    // The patch below relies on the MP3 encoder's header, so another kind of test file can't be
    // used.
    ASSERT_TRUE (files().compressed.hasFileExtension ("mp3"));

    // The encoder header of the first frame states the number of frames: make it claim 2^31.
    auto data = bytesOf (files().compressed);
    auto* bytes = static_cast<uint8_t*> (data.getData());
    const auto head = juce::jmin ((int) data.getSize(), 8192);
    int at = -1;

    // Stops at the first match. The limit keeps 12 bytes in reach, which cover the marker, the
    // flags and the frame count that is overwritten below.
    for (int i = 0; i + 12 <= head && at < 0; ++i)
        if (std::memcmp (bytes + i, "Xing", 4) == 0 || std::memcmp (bytes + i, "Info", 4) == 0)
            at = i;

    ASSERT_GE (at, 0);
    // The flags take the four bytes after the marker, highest byte first, so the lowest bit is in
    // byte 7. Unless it is set, the next four bytes are not a frame count and changing them would
    // test nothing.
    ASSERT_NE (bytes[at + 7] & 1, 0) << "the header carries a frame count";
    // Gives 0x7fffffff frames; at 1152 samples each and 44100 per second that claims about 649
    // days.
    bytes[at + 8] = 0x7f;
    bytes[at + 9] = bytes[at + 10] = bytes[at + 11] = 0xff;

    auto expected = readerFor (files().compressed);
    ASSERT_NE (expected, nullptr);

    FFmpegAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (data, true), true));
    ASSERT_NE (reader, nullptr);

    // What the packets hold (the encoder's delay and padding now count, as nothing states them).
    EXPECT_GE (reader->lengthInSamples, expected->lengthInSamples);
    // The allowance is 3409 samples, so the claimed count can't have had any part in the result.
    EXPECT_LE (reader->lengthInSamples, expected->lengthInSamples + 2 * 1152 + 1105);
}

TEST (WindowsMediaFormat, FailingToOpenLeavesTheStreamToTheCallerWhenAsked)
{
    FFmpegAudioFormat format;
    const auto data = noise (4096, 9);

    // Lives on the stack and reads the block without copying it, so the block has to outlive it.
    juce::MemoryInputStream kept (data, false);
    EXPECT_EQ (format.createReaderFor (&kept, false), nullptr);   // would crash if it deleted it

    // With true the format disposes of the stream itself, so nothing is left to delete here.
    EXPECT_EQ (format.createReaderFor (new juce::MemoryInputStream (data, true), true), nullptr);
    EXPECT_EQ (format.createReaderFor (nullptr, true), nullptr);
    // Asking for a writer gives null: the format only decodes.
    EXPECT_EQ (format.createWriterFor (nullptr, 44100.0, 2u, 16, {}, 0), nullptr);
}

TEST (WindowsMediaFormat, DecodesWindowsMediaAudioInAnAsfFile)
{
    const auto& file = files().wma;
    // Checked here with its own error text, since the common macro does not cover the WMA file.
    ASSERT_TRUE (file.existsAsFile()) << files().wmaError.toStdString();
    const auto wanted = mainSine();

    EXPECT_EQ (registry().getFormatNameForFile (file), "Windows Media");

    auto reader = readerFor (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "Windows Media");
    EXPECT_EQ (reader->sampleRate, (double) rate);
    EXPECT_EQ (reader->numChannels, 2u);

    // ASF states its length in milliseconds and WMA adds a block of delay: close, not exact.
    EXPECT_NEAR ((double) reader->lengthInSamples, (double) wanted.numSamples, 4096.0);

    const auto length = (int) reader->lengthInSamples;
    const auto decoded = readInOrder (*reader, 0, length, 1000);
    const int from = rate / 10, count = wanted.numSamples - rate / 5;

    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (c);
        EXPECT_NEAR (estimateFrequency (decoded.getReadPointer (c, from), count, rate), wanted.frequencies[c], wanted.frequencies[c] * 0.005);
        EXPECT_NEAR (estimateSineAmplitude (decoded.getReadPointer (c, from), count), wanted.amplitude, wanted.amplitude * 0.1);
    }

    // Any position gives what reading in order gave.
    juce::Random random (11);

    for (int i = 0; i < 30; ++i)
    {
        const int start = random.nextInt (length);
        const int n = 1 + random.nextInt (juce::jmin (5000, length - start));
        SCOPED_TRACE ("start " + std::to_string (start) + " count " + std::to_string (n));
        juce::AudioBuffer<float> got (2, n);
        ASSERT_TRUE (reader->read (&got, 0, n, start, true, true));
        // The reader has already run to the end of the file, so the first of these reads has to go
        // back, and the later ones jump both ways.
        EXPECT_LE (maxDifference (got, 0, decoded, start, n), 1.0e-6f);
    }
}

TEST (WindowsMediaFormat, DamagedFilesOfBothKindsNeverFail)
{
    REQUIRE_TEST_FILES();
    ASSERT_TRUE (files().wma.existsAsFile()) << files().wmaError.toStdString();

    TempFolder folder;
    int opened = 0, tried = 0;

    for (const auto& source : { files().compressed, files().wma })
    {
        const auto original = bytesOf (source);
        // Seeded from the file name, so the two files are damaged differently but in the same way
        // in each run.
        juce::Random random (source.getFileName().hashCode());

        for (int variant = 0; variant < 40; ++variant)
        {
            SCOPED_TRACE (source.getFileName() + " variant " + juce::String (variant));
            juce::MemoryBlock damaged (original);
            auto* bytes = static_cast<uint8_t*> (damaged.getData());

            // Early variants hit the headers, later ones anywhere in the file.
            const int span = variant < 20 ? juce::jmin (4096, (int) damaged.getSize()) : (int) damaged.getSize();
            // Variants 0 to 19 make 1 to 8 changes within the first 4096 bytes; 20 to 39 make 1 to
            // 200 over the whole file.
            const int flips = 1 + random.nextInt (variant < 20 ? 8 : 200);

            for (int f = 0; f < flips; ++f)
                bytes[random.nextInt (span)] ^= (uint8_t) (1 + random.nextInt (255));

            // Applies to variants 4, 9, 14 and so on, eight per file. The new size may be 0, which
            // the writing below allows for.
            if (variant % 5 == 4)
                damaged.setSize ((size_t) random.nextInt ((int) damaged.getSize()));   // and cut short

            const auto file = folder / ("damaged" + source.getFileExtension());
            // All variants of a source reuse one file name. create() would leave the previous
            // content in place, so an empty variant is written as empty text instead.
            ASSERT_TRUE (damaged.isEmpty() ? file.replaceWithText ({}) : file.replaceWithData (damaged.getData(), damaged.getSize()));

            ++tried;
            auto reader = readerFor (file);

            if (reader == nullptr)
                continue;

            ++opened;
            EXPECT_GT (reader->sampleRate, 0.0);
            EXPECT_GT (reader->numChannels, 0u);
            EXPECT_GT (reader->lengthInSamples, 0);
            EXPECT_LT (reader->lengthInSamples, (juce::int64) rate * 3600);

            // At most ten seconds are read, 441000 samples, so a damaged header that states a long
            // but accepted length does not make the test slow.
            const auto length = (int) juce::jmin (reader->lengthInSamples, (juce::int64) rate * 10);
            EXPECT_TRUE (allFinite (readInOrder (*reader, 0, length + 2000, 4096)));

            for (int i = 0; i < 5; ++i)
            {
                juce::AudioBuffer<float> part ((int) reader->numChannels, 3000);
                reader->read (&part, 0, 3000, random.nextInt (length + 1000), true, true);
                EXPECT_TRUE (allFinite (part));
            }
        }
    }

    // Most damage is local: the reader gets past it rather than giving up on the file.
    EXPECT_GT (opened, tried / 2);
}

#endif
