// Damaged audio files of every registered format: zero length, random bytes, cut headers,
// cut bodies, another format's bytes under the extension, and lengths declared far beyond
// the file's end. Opening gives a reader or none (never a crash), the overview ends and
// shows "no peak data" when nothing can be read, and the preview stays silent.

#include "TestSupport.h"
#include "kestrelo/engine/AudioFileFixtures.h"
#include "kestrelo/engine/DrillSupport.h"
#include "AudioFormatManagerEx.h"
#include "AudioDataOverviewImage.h"
#include "AudioFilePlayer.h"
#include "Kestrelo.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#if JUCE_LINUX || JUCE_BSD
 #include "EncodedAudio.h"
#endif
#include <cmath>
#include <map>

using testing_support::TempFolder;
using testing_support::pumpUntil;

namespace
{
    AudioFormatManagerEx& formats()
    {
        auto* manager = AudioFormatManagerEx::getInstance();
        manager->registerBasicFormatsIfNone();
        return *manager;
    }

    juce::String extensionOf (juce::AudioFormat& format)
    {
        return format.getFileExtensions()[0];
    }

    /** A sine above zero: JUCE's FLAC reader shifts samples left, which the
        undefined-behaviour sanitizer stops at for negative ones. */
    float positiveSignal (int, juce::int64 i)
    {
        return 0.3f + 0.2f * std::sin ((float) i * 0.0628f);
    }

    /** A short valid stereo file of the format (written by JUCE, or encoded by FFmpeg for the
        formats JUCE cannot write here); an empty block when none can be made. */
    std::string validFileBytes (juce::AudioFormat& format, const juce::File& folder)
    {
        const auto file = folder.getChildFile ("valid" + extensionOf (format));
        bool written = false;

        if (format.canDoStereo() && format.getPossibleBitDepths().size() > 0
             && format.getFormatName() != AudioFormatManagerEx::windowsMediaFormatName)
            written = audio_fixtures::writeAudioFile (file, 2, 22050, positiveSignal, 44100.0,
                                                      format.getPossibleBitDepths()[0], &format);

       #if JUCE_LINUX || JUCE_BSD
        if (! written)
        {
            testing_support::SineFile sine;
            sine.numSamples = 22050;
            auto encoded = testing_support::writeCompressedSine (folder, "encoded", sine);

            if (encoded.existsAsFile())
                written = encoded.moveFileTo (file);
        }
       #endif

        auto bytes = written ? drill::readBytes (file) : std::string();
        file.deleteFile();
        return bytes;
    }

    /** The bytes with a 32-bit little- or big-endian value written at an offset. */
    std::string patched (std::string bytes, size_t offset, juce::uint32 value, bool bigEndian)
    {
        if (offset + 4 <= bytes.size())
            for (size_t i = 0; i < 4; ++i)
                bytes[offset + (bigEndian ? 3 - i : i)] = (char) (juce::uint8) (value >> (8 * i));

        return bytes;
    }

    size_t find (const std::string& bytes, const char* tag)
    {
        const auto at = bytes.find (tag, 0, 4);
        return at == std::string::npos ? bytes.size() : at;
    }

    /** The valid file with its length declared far beyond its end, where the format keeps a
        length in its header; an empty block for formats that declare none. */
    std::string withHugeDeclaredLength (const std::string& valid, const juce::String& extension)
    {
        if (extension == ".wav")
        {
            auto m = patched (valid, 4, 0xfffffff0u, false);                 // RIFF size
            return patched (m, find (m, "data") + 4, 0xffffff00u, false);    // data size
        }

        if (extension == ".aiff" || extension == ".aif")
        {
            auto m = patched (valid, 4, 0x7ffffff0u, true);                  // FORM size
            m = patched (m, find (m, "COMM") + 10, 0x7fffffffu, true);       // sample frames
            return patched (m, find (m, "SSND") + 4, 0x7ffffff0u, true);     // SSND size
        }

        if (extension == ".flac")
        {
            // STREAMINFO: 36 bits of total samples at bytes 21..25 of the stream (after
            // "fLaC" and the block header): set them all.
            std::string m (valid);

            if (m.size() > 26 && m.compare (0, 4, "fLaC") == 0)
            {
                m[21] = (char) ((juce::uint8) m[21] | 0x0f);
                m[22] = m[23] = m[24] = m[25] = (char) 0xff;
            }

            return m;
        }

        return {};
    }

    struct DamagedFile
    {
        juce::String what;
        std::string bytes;
    };

    /** The valid file of every registered format, made once. */
    const std::string& validBytesOf (juce::AudioFormat& format, const juce::File& folder)
    {
        static std::map<juce::String, std::string> made;
        auto found = made.find (format.getFormatName());

        if (found == made.end())
            found = made.emplace (format.getFormatName(), validFileBytes (format, folder)).first;

        return found->second;
    }

    std::vector<DamagedFile> damagedFilesFor (juce::AudioFormat& format, const juce::File& folder)
    {
        std::vector<DamagedFile> files;
        const auto& valid = validBytesOf (format, folder);
        EXPECT_GT (valid.size(), 0u) << "no valid " << format.getFormatName() << " file could be made";

        files.push_back ({ "zero length", {} });

        for (int seed = 1; seed <= 12; ++seed)
        {
            juce::Random random (seed);
            files.push_back ({ "random bytes, seed " + juce::String (seed), drill::randomBytes (random, (size_t) (64 << seed % 8)) });
        }

        for (size_t size : { 3, 4, 12, 20, 36, 44, 60, 100, 300 })
            files.push_back ({ "header cut at " + juce::String ((int) size), drill::prefix (valid, size) });

        files.push_back ({ "body cut in half", drill::prefix (valid, valid.size() / 2) });

        if (auto huge = withHugeDeclaredLength (valid, extensionOf (format)); ! huge.empty())
            files.push_back ({ "huge declared length", huge });

        // Every other format's file under this format's extension.
        for (auto* other : formats())
            if (other != &format)
                if (auto& bytes = validBytesOf (*other, folder); ! bytes.empty())
                    files.push_back ({ other->getFormatName() + " bytes", bytes });

        return files;
    }

    juce::Image drawn (AudioDataOverviewImage& image)
    {
        juce::Image out (juce::Image::ARGB, 120, 40, true);
        juce::Graphics g (out);
        image.drawChannel (g, 0, 120, 40, 0.0, 1.0, 0);
        return out;
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    juce::Image noPeakData()
    {
        juce::Image expected (juce::Image::ARGB, 120, 40, true);
        juce::Graphics g (expected);
        g.drawFittedText ("no peak data", { 0, 0, 120, 40 }, juce::Justification::centred, 3);
        return expected;
    }

    /** What a reader makes of the file: whether one opens, its length, and whether the first
        samples it gives are finite. */
    struct Opened
    {
        bool hasReader = false;
        juce::int64 length = 0;
    };

    Opened open (const juce::File& file)
    {
        Opened result;
        std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (file));

        if (reader == nullptr)
            return result;

        result.hasReader = true;
        result.length = reader->lengthInSamples;
        EXPECT_GE (reader->lengthInSamples, 0);
        EXPECT_GE (reader->numChannels, 1u);
        EXPECT_LE (reader->numChannels, 64u);

        if (reader->numChannels >= 1 && reader->numChannels <= 64)
        {
            juce::AudioSampleBuffer buffer ((int) reader->numChannels, 4096);
            buffer.clear();
            reader->read (&buffer, 0, 4096, 0, true, true);

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                    {
                        ADD_FAILURE() << "sample " << i << " of channel " << c << " is not finite";
                        return result;
                    }
        }

        return result;
    }

    /** Plays the file from its start and renders blocks; answers the loudest sample. */
    float previewPeak (AudioFilePlayer& player, const juce::File& file)
    {
        player.setFile (file);
        player.play (0, 1.0f);
        pumpUntil ([&] { return player.isSounding() || ! player.isPlaying(); }, 2000);

        juce::AudioSampleBuffer out (2, 512);
        float loudest = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            player.renderNextBlock (out);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < out.getNumSamples(); ++i)
                {
                    const auto v = out.getSample (c, i);
                    EXPECT_TRUE (std::isfinite (v));
                    loudest = juce::jmax (loudest, std::abs (v));
                }

            if (block % 8 == 0)
                testing_support::pumpMessages (1);
        }

        // The fade-out is rendered like any other block.
        player.stop();

        for (int block = 0; block < 400 && player.isPlaying(); ++block)
        {
            player.renderNextBlock (out);

            if (block % 8 == 7)
                testing_support::pumpMessages (1);
        }

        EXPECT_FALSE (player.isPlaying()) << "the preview does not stop";
        player.deleteFinishedPlaybacks();
        player.setFile ({});
        return loudest;
    }
}

TEST (DamagedAudioDrill, EveryRegisteredFormatSurvivesDamagedFiles)
{
    TempFolder folder;
    ASSERT_GE (formats().getNumKnownFormats(), 5);

    AudioFilePlayer player;
    player.prepare (44100.0, 512);
    int unreadable = 0, total = 0;

    for (auto* format : formats())
    {
        const auto extension = extensionOf (*format);
        SCOPED_TRACE (format->getFormatName());

        for (auto& damaged : damagedFilesFor (*format, folder.get()))
        {
            SCOPED_TRACE (damaged.what);
            ++total;
            const auto file = folder / ("damaged" + extension);
            ASSERT_TRUE (drill::writeBytes (file, damaged.bytes));
            AudioDataOverviewImage::getPeakFileFor (file).deleteFile();

            const auto opened = open (file);
            unreadable += opened.hasReader ? 0 : 1;

            // The overview ends (no hang) and shows "no peak data" when nothing could be read.
            {
                AudioDataOverviewImage image;
                image.setSource (file, nullptr);
                ASSERT_TRUE (pumpUntil ([&] { return ! image.isThreadRunning(); }, 20000)) << "the overview hangs";

                if (image.getPeaks() == nullptr)
                {
                    const auto picture = drawn (image);

                    if (opened.hasReader && opened.length == 0)
                        EXPECT_TRUE (isBlank (picture) || sameImage (picture, noPeakData()));
                    else
                        EXPECT_TRUE (sameImage (picture, noPeakData())) << "no \"no peak data\" for an unreadable file";
                }
                else
                {
                    EXPECT_TRUE (opened.hasReader) << "peaks of a file no reader opens";
                    EXPECT_TRUE (image.isComplete());
                }
            }

            // The preview plays nothing of a file no reader opens.
            const auto loudest = previewPeak (player, file);

            if (! opened.hasReader)
                EXPECT_EQ (loudest, 0.0f) << "the preview sounds for a file no reader opens";

            // A file that was only read stays as it was.
            EXPECT_TRUE (drill::readBytes (file) == damaged.bytes);

            file.deleteFile();
            AudioDataOverviewImage::getPeakFileFor (file).deleteFile();
        }
    }

    // Most damaged files cannot be read at all; the drill must have reached those paths.
    EXPECT_GT (unreadable, total / 3);
}

TEST (DamagedAudioDrill, AValidFileOfEveryRegisteredFormatHasPeaksAndSounds)
{
    TempFolder folder;
    AudioFilePlayer player;
    player.prepare (44100.0, 512);

    for (auto* format : formats())
    {
        SCOPED_TRACE (format->getFormatName());
        const auto& bytes = validBytesOf (*format, folder.get());
        ASSERT_GT (bytes.size(), 0u);

        const auto file = folder / ("valid" + extensionOf (*format));
        ASSERT_TRUE (drill::writeBytes (file, bytes));
        ASSERT_TRUE (open (file).hasReader);

        AudioDataOverviewImage image;
        image.setSource (file, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return ! image.isThreadRunning(); }, 20000));
        EXPECT_TRUE (image.isComplete()) << "no overview of a valid file";

        EXPECT_GT (previewPeak (player, file), 0.1f) << "the preview of a valid file is silent";

        file.deleteFile();
        AudioDataOverviewImage::getPeakFileFor (file).deleteFile();
    }
}

TEST (DamagedAudioDrill, AddingDamagedFilesGivesAClearResult)
{
    TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    const auto library = folder / "library.db";
    Kestrelo model (library);
    model.registerFileTypes();
    ASSERT_TRUE (model.getDatabase()->isUsable());

    const auto files = folder / "files";
    ASSERT_TRUE (files.createDirectory());
    int n = 0;

    // Files are taken in by their names: every damaged file of a registered format's name
    // gets its row with that format's type, and nothing is opened or changed.
    for (auto* format : formats())
    {
        SCOPED_TRACE (format->getFormatName());

        for (auto& damaged : damagedFilesFor (*format, folder.get()))
        {
            SCOPED_TRACE (damaged.what);
            const auto file = files.getChildFile ("f" + juce::String (++n) + extensionOf (*format));
            ASSERT_TRUE (drill::writeBytes (file, damaged.bytes));

            EXPECT_EQ (model.addFiles ({ file.getFullPathName() }, {}), 1);
            EXPECT_EQ (database_test::value (library, "SELECT type FROM data WHERE path = '" + file.getFullPathName() + "'"),
                       format->getFormatName());

            EXPECT_TRUE (drill::readBytes (file) == damaged.bytes);
            testing_support::pumpMessages (1);
        }
    }

    // A name no format takes adds nothing.
    const auto foreign = files.getChildFile ("sound.xyz");
    ASSERT_TRUE (foreign.replaceWithText ("RIFF"));
    EXPECT_EQ (model.addFiles ({ foreign.getFullPathName() }, {}), 0);
    EXPECT_TRUE (dialogs.messages.isEmpty()) << dialogs.messages.joinIntoString ("\n");

    model.getResults().stopSearch();
    testing_support::pumpMessages (20);
}
