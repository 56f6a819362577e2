/*
 * Checks audio files held in memory as parts that clients share through one pool. The tests write
 * a file into the fixture's folder, load it through an AudioDataClient and examine the part behind
 * it: samples, overview, XML, playback, snapping and copies. A part lives in the pool, which is
 * shared state across tests, so the fixture empties it after each test and expects it to be gone.
 * Clients are local to the test body and have let go of their parts by then.
 */
#include "TestSupport.h"
#include "AudioFileFixtures.h"
#include "AudioDataClient.h"
#include "AudioDataPart.h"
#include "AudioDataReader.h"
#include "AudioDataOverviewImage.h"
#include "OwnedList.h"

using namespace audio_fixtures;
using testing_support::TempFolder;

namespace
{
    /** Every test leaves no pool behind. */
    class InMemoryAudio : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            // Looks for the pool without creating one, as a new pool would make the check below
            // fail. The temporary Ptr holds the pool during the purge and lets go of it at the end
            // of the statement.
            if (auto* pool = ResourceManager::getInstanceWithoutCreating())
                ResourceManager::Ptr (pool)->purgeResources();

            EXPECT_EQ (ResourceManager::getInstanceWithoutCreating(), nullptr);
        }

        // A member of the fixture, so it outlives the clients and parts of the test body as well
        // as TearDown().
        TempFolder folder;
    };

    // Rises from 0 to 0.495 every 100 samples, with the right channel negated, so swapped channels
    // or a shifted position show up.
    const Signal stereoRamp = [] (int c, juce::int64 i) { return (c == 0 ? 1.0f : -1.0f) * (float) (i % 100) / 200.0f; };
}

TEST_F (InMemoryAudio, ClientsOfOneFileShareOneLoadedPart)
{
    auto file = folder / "a.wav";
    ASSERT_TRUE (writeAudioFile (file, 2, 3000, stereoRamp));

    AudioDataClient first, second;
    // The part is fully loaded when the call returns; the checks below do not wait for anything.
    first.loadFile (file, true);
    second.loadFile (file, true);

    auto* part = first.getPart();
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (second.getPart(), part);
    EXPECT_EQ (part->getNumClients(), 2);
    EXPECT_EQ (part->getLength(), 3000.0);
    EXPECT_EQ (part->getNumLoaded(), 3000);
    EXPECT_EQ (part->getLoadProgress(), 1.0);
    EXPECT_EQ (first.getMD5(), juce::MD5 (file).toHexString());

    // The samples are the file's, with zeroed margins around them.
    const auto expected = readAll (file);
    // The client hands out the part's own buffer, not a copy, so its pointers are valid no longer
    // than the part.
    ASSERT_EQ (first.getLeft(), part->getSamples().getReadPointer (0));
    ASSERT_EQ (first.getRight(), part->getSamples().getReadPointer (1));

    for (int i : { 0, 57, 2999 })
    {
        EXPECT_EQ (first.getLeft()[i], expected.getSample (0, i));
        EXPECT_EQ (first.getRight()[i], expected.getSample (1, i));
    }

    // The pointer stands at sample 0 with the margin in front of it, so negative indices are legal
    // here. These two lines read the first and the last sample of the allowed range, -margin to
    // 3000 + margin - 1.
    EXPECT_EQ (first.getLeft()[-AudioDataPart::margin], 0.0f);
    EXPECT_EQ (first.getLeft()[3000 + AudioDataPart::margin - 1], 0.0f);

    // Its own overview reads the file.
    ASSERT_NE (part->getOverview(), nullptr);
    // The overview scans on a thread of its own, apart from the loading of the samples, so it may
    // still be running here.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! part->getOverview()->isThreadRunning(); }));
    EXPECT_EQ (part->getOverview()->getThreadName(), "loverviewimage");
    EXPECT_TRUE (part->getOverview()->isComplete());
}

TEST_F (InMemoryAudio, ClientsThatNeedNoSamplesGetOnlyAnOverview)
{
    auto file = folder / "a.wav";
    ASSERT_TRUE (writeAudioFile (file, 1, 1000, dc (0.25f)));

    AudioDataClient client;
    // Has to come before loadFile(), which decides whether samples are read.
    client.setNoSamplesNeeded (true);
    client.loadFile (file, true);

    auto* part = client.getPart();
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (part->getSamples().getNumSamples(), 0);
    // With nothing to load the progress is already full, so waiting for 1.0 does not hang for such
    // a part.
    EXPECT_EQ (part->getLoadProgress(), 1.0);
    EXPECT_EQ (client.getLeft(), nullptr);
    ASSERT_NE (part->getOverview(), nullptr);
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return part->getOverview()->isComplete(); }));
}

TEST_F (InMemoryAudio, MissingOrUnreadableFilesGiveNoPart)
{
    auto garbage = folder / "garbage.wav";
    ASSERT_TRUE (garbage.replaceWithText ("not audio"));

    AudioDataClient client;
    client.loadFile (folder / "missing.wav", true);
    EXPECT_EQ (client.getPart(), nullptr);

    client.loadFile (garbage, true);
    EXPECT_EQ (client.getPart(), nullptr);
    // A failed load must not leave a part behind in the pool.
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating()->getNumResources(), 0);
}

TEST_F (InMemoryAudio, WaveDataHoldsTheSamplesAsABase64WavImage)
{
    auto file = folder / "a.wav";
    // A rate and depth given explicitly, because the WAV image in the XML is expected to keep
    // both.
    ASSERT_TRUE (writeAudioFile (file, 2, 1500, stereoRamp, 48000.0, 16));

    AudioDataClient client;
    client.loadFile (file, true);
    auto* part = client.getPart();
    ASSERT_NE (part, nullptr);

    auto xml = part->createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "wavedata");
    EXPECT_EQ (xml->getStringAttribute ("uid"), part->getUid().toString());
    EXPECT_EQ (xml->getStringAttribute ("name"), file.getFullPathName());

    juce::MemoryBlock image;
    // MemoryBlock uses JUCE's own base 64 form, which starts with the number of bytes, so a
    // general decoder would not read this text.
    ASSERT_TRUE (image.fromBase64Encoding (xml->getAllSubText()));

    juce::WavAudioFormat wav;
    // The stream reads from the block without copying it, so the block has to outlive the reader;
    // the order of declaration sees to that.
    std::unique_ptr<juce::AudioFormatReader> r (wav.createReaderFor (new juce::MemoryInputStream (image, false), true));
    ASSERT_NE (r, nullptr);
    EXPECT_EQ (r->numChannels, 2u);
    EXPECT_EQ (r->sampleRate, 48000.0);
    EXPECT_EQ (r->bitsPerSample, 16u);
    ASSERT_EQ (r->lengthInSamples, 1500);

    juce::AudioSampleBuffer back (2, 1500);
    r->read (&back, 0, 1500, 0, true, true);
    const auto expected = readAll (file);

    // Exact equality holds because 16-bit samples survive the way through float and back. Steps of
    // 7 land on ever different places of the 100-sample ramp.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1500; i += 7)
            EXPECT_EQ (back.getSample (c, i), expected.getSample (c, i));
}

TEST_F (InMemoryAudio, ClientXmlNamesAFileWithItsMD5OrAUid)
{
    auto file = folder / "a.wav";
    auto other = folder / "b.wav";
    ASSERT_TRUE (writeAudioFile (file, 1, 500, dc (0.1f)));
    ASSERT_TRUE (writeAudioFile (other, 1, 500, dc (0.2f)));

    AudioDataClient client;
    juce::XmlElement element ("audiodataclient");
    // The client's data sits in a child of the same tag name; readXml() is given the parent.
    auto* data = element.createNewChildElement ("audiodataclient");
    data->setAttribute ("path", file.getFullPathName());
    data->setAttribute ("md5", juce::MD5 (file).toHexString());
    client.readXml (element, 0, nullptr);

    EXPECT_EQ (client.getFile(), file);
    EXPECT_TRUE (client.isVerifyingMD5());
    EXPECT_EQ (client.getPart(), nullptr);        // read without a request
    EXPECT_TRUE (client.canReceiveFile (file));
    // Both files have the same length, and the rejected one differs only in its level, so nothing
    // but the MD5 can tell them apart.
    EXPECT_FALSE (client.canReceiveFile (other));  // other content

    AudioDataClient byUid;
    juce::XmlElement uidElement ("audiodataclient");
    // A default-constructed Uuid is random, so the client cannot hold the same one by chance.
    const juce::Uuid wanted;
    uidElement.createNewChildElement ("audiodataclient")->setAttribute ("uid", wanted.toString());
    byUid.readXml (uidElement, 0, nullptr);
    EXPECT_EQ (byUid.getUid(), wanted);

    AudioDataClient relative;
    juce::XmlElement bad ("audiodataclient");
    bad.createNewChildElement ("audiodataclient")->setAttribute ("path", "not/absolute.wav");
    relative.readXml (bad, 0, nullptr);
    // A path that is not absolute is dropped, leaving the client with no file rather than one
    // relative to some working folder.
    EXPECT_EQ (relative.getFile(), juce::File());
}

TEST_F (InMemoryAudio, UndoableFileChangeLoadsTheNewFileAndBackTheOld)
{
    auto a = folder / "a.wav";
    auto b = folder / "b.wav";
    ASSERT_TRUE (writeAudioFile (a, 1, 500, dc (0.1f)));
    ASSERT_TRUE (writeAudioFile (b, 1, 700, dc (0.2f)));

    AudioDataClient client;
    client.loadFile (a, true);

    juce::UndoManager history;
    // The history takes ownership of the action, which refers to the client. The history is
    // declared after the client and therefore destroyed first.
    history.perform (new AudioDataClient::FileChange (client, b));
    EXPECT_EQ (client.getFile(), b);
    ASSERT_NE (client.getPart(), nullptr);
    // The lengths, 700 and 500 samples, show which file is really loaded, beyond the name the
    // client reports.
    EXPECT_EQ (client.getPart()->getLength(), 700.0);

    history.undo();
    EXPECT_EQ (client.getFile(), a);
    ASSERT_NE (client.getPart(), nullptr);
    EXPECT_EQ (client.getPart()->getLength(), 500.0);
}

TEST_F (InMemoryAudio, ReaderPlaysAMonoPartOnBothChannelsAndSilenceAfterTheEnd)
{
    auto file = folder / "mono.wav";
    ASSERT_TRUE (writeAudioFile (file, 1, 100, dc (0.5f)));

    AudioDataClient client;
    client.loadFile (file, true);
    auto* part = client.getPart();
    ASSERT_NE (part, nullptr);
    // A mono part is not doubled in memory: both pointers lead to its one channel.
    EXPECT_EQ (client.getLeft(), client.getRight());

    AudioDataReader reader (*part);
    EXPECT_EQ (reader.getTotalLength(), 100);
    // From position 60 there are 40 samples left, so a block of 64 gets sound up to index 39 and
    // silence from index 40.
    reader.setNextReadPosition (60);

    juce::AudioSampleBuffer out (2, 64);
    out.clear();
    reader.getNextAudioBlock ({ &out, 0, 64 });

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (out.getSample (c, 0), 0.5f);
        EXPECT_EQ (out.getSample (c, 39), 0.5f);
        EXPECT_EQ (out.getSample (c, 40), 0.0f);
        EXPECT_EQ (out.getSample (c, 63), 0.0f);
    }

    // The position moves on by the whole block, 60 + 64 = 124, even though the part ends at 100.
    EXPECT_EQ (reader.getNextReadPosition(), 124);
    // The buffer still holds the 0.5 of the first call, so silence afterwards means the reader
    // writes zeros and does not just leave the buffer alone.
    reader.getNextAudioBlock ({ &out, 0, 64 });
    EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
}

TEST_F (InMemoryAudio, SnapFindsTheNearestZeroCrossingOfEveryChannel)
{
    auto file = folder / "a.wav";
    // A square wave: the sign changes at every multiple of 50.
    ASSERT_TRUE (writeAudioFile (file, 2, 1000, [] (int, juce::int64 i) { return (i / 50) % 2 == 0 ? 0.5f : -0.5f; }));

    AudioDataClient client;
    client.loadFile (file, true);
    auto* part = client.getPart();
    ASSERT_NE (part, nullptr);

    // From 60 the crossing at 50 is 10 away and the one at 100 is 40 away. From 90 it is the other
    // way round, and a position already on a crossing stays.
    EXPECT_EQ (part->snapPosition (60.0), 50.0);
    EXPECT_EQ (part->snapPosition (90.0), 100.0);
    EXPECT_EQ (part->snapPosition (150.0), 150.0);

    auto flat = folder / "flat.wav";
    ASSERT_TRUE (writeAudioFile (flat, 1, 100, dc (0.5f)));
    AudioDataClient flatClient;
    flatClient.loadFile (flat, true);
    ASSERT_NE (flatClient.getPart(), nullptr);
    // -1 stands for "no crossing found", so callers must test for it before using the result as a
    // position.
    EXPECT_EQ (flatClient.getPart()->snapPosition (40.0), -1.0);
}

TEST_F (InMemoryAudio, KeptFlagAndPlacedCopies)
{
    auto file = folder / "a.wav";
    ASSERT_TRUE (writeAudioFile (file, 1, 100, dc (0.5f)));

    // The constructor enters the part in the pool by itself, without a client; deleting it at the
    // end takes it out again.
    auto* part = new AudioDataPart (file);   // the pool owns it
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating()->getNumResources(), 1);
    EXPECT_TRUE (AudioDataPart::getAllParts().contains (part));
    EXPECT_EQ (part->getResourceTypeName(), file.getFullPathName());
    part->setCaption ("drums");
    // A caption takes the place of the path as the shown name.
    EXPECT_EQ (part->getResourceTypeName(), "drums");

    part->setKept (true);
    EXPECT_TRUE (part->isKept());
    part->setKept (false);
    EXPECT_FALSE (part->isKept());

    Arrangement arrangement;
    // The copy is linked to the original and belongs to an arrangement. It is not entered in the
    // pool, whose count stays at 1 below.
    auto copy = part->placeInto (&arrangement);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getArrangement(), &arrangement);
    EXPECT_EQ (copy->getOriginal(), part);
    EXPECT_EQ (dynamic_cast<AudioDataPart*> (copy.get())->getLinked(), part);
    EXPECT_EQ (dynamic_cast<AudioDataPart*> (copy.get())->getCaption(), "drums");
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating()->getNumResources(), 1);

    // Parts are list items.
    OwnedList<ListItem> list;
    // The list takes the copy over, hence the release(). It is declared after the arrangement, so
    // the copy goes before the arrangement it points to.
    copy.release()->setOwnerList (&list, -1, nullptr);
    EXPECT_EQ (list.getNumItems(), 1);

    // Without its file, a kept part stays kept.
    part->setKept (true);
    file.deleteFile();
    // Refused because the memory now holds the last copy of the audio; giving up the flag could
    // lose it.
    part->setKept (false);
    EXPECT_TRUE (part->isKept());
    delete part;
    EXPECT_EQ (ResourceManager::getInstanceWithoutCreating()->getNumResources(), 0);
}

TEST_F (InMemoryAudio, OverviewOfAPartWhoseFileIsGoneComesFromMemory)
{
    auto file = folder / "a.wav";
    ASSERT_TRUE (writeAudioFile (file, 1, 1000, [] (int, juce::int64 i) { return 0.1f * (float) (i / 256 + 1); }));

    AudioDataClient client;
    client.loadFile (file, true);
    auto* part = client.getPart();
    ASSERT_NE (part, nullptr);
    // The part's own overview writes "a.wpk" from its thread. Deleting the files earlier could let
    // that peak file appear again and spoil the check below.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! part->getOverview()->isThreadRunning(); }));
    ASSERT_TRUE (file.deleteFile());
    (folder / "a.wpk").deleteFile();

    // The image takes a non-const buffer, while the part gives out its samples as const, hence the
    // cast. The part must stay alive as long as this image uses them.
    AudioDataOverviewImage image (part, const_cast<juce::AudioSampleBuffer*> (&part->getSamples()));
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! image.isThreadRunning(); }));
    ASSERT_TRUE (image.isComplete());
    ASSERT_EQ (image.getPeaks()->getNumSamples(), 8);
    // Index 7 is the max of block 3, samples 768 to 999, where the level is 0.1 * (3 + 1).
    EXPECT_FLOAT_EQ (image.getPeaks()->getSample (0, 7), 0.4f);
    EXPECT_FALSE ((folder / "a.wpk").exists());

    // Drawn from the samples: the first quarter of the width shows the first block's level.
    juce::Image im (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (im);
    image.drawChannel (g, 0, 100, 100, 0.0, 1.0, 0);
    // Column 10 falls on sample 100 in block 0 and column 90 on sample 900 in block 3. The middle
    // is row 50 and full scale 50 pixels, so 0.1 covers 5 rows and 0.4 covers 20.
    EXPECT_EQ (im.getPixelAt (10, 47).getAlpha(), 255);
    EXPECT_EQ (im.getPixelAt (10, 40).getAlpha(), 0);      // 0.1 reaches up to 45
    EXPECT_EQ (im.getPixelAt (90, 40).getAlpha(), 255);    // 0.4 reaches up to 30
}
