// The assembled product: the processor the factory makes, with the tag library model inside,
// its library file, its state in the host and in "default.xml", its settings page, its editor
// size and its output.

#include "TestSupport.h"
#include "AllocationCounter.h"
#include "kestrelo/engine/DatabaseTestSupport.h"
#include "kestrelo/engine/AudioFileFixtures.h"
#include "KestreloProduct.h"
#include "WindowSystem.h"
#include "MorvStudioFrame.h"
#include "DataFolders.h"
#include <thread>


namespace
{
    /** The product's folders emptied before and after each test; the shipped default tags
        in the common folder, as an installed program has them. */
    class ProductTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Emptied first, in case an earlier run ended before its own clearing. The tags are
            // copied afterwards, as clearing would delete them too.
            clearFolders();
            auto shipped = juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo/defaultTags.txt");
            auto target = getCommonDataFolder().getChildFile ("Kestrelo/defaultTags.txt");
            target.getParentDirectory().createDirectory();
            // A fatal failure here keeps the test's body from running, so no test works on a
            // library without its default tags.
            ASSERT_TRUE (shipped.copyFileTo (target));
        }

        void TearDown() override
        {
            // Messages still waiting are delivered before the folders they may concern are
            // deleted.
            testing_support::pumpMessages (10);
            clearFolders();
        }

        static void clearFolders()
        {
            // Library and default state lie in the user's folder, the shipped tags in the common
            // one; both go.
            getUserDataFolder().getChildFile ("Kestrelo").deleteRecursively();
            getCommonDataFolder().getChildFile ("Kestrelo").deleteRecursively();
        }

        /** A processor from the factory, prepared when a rate is given. */
        struct Instance
        {
            // With the default rate of 0 the processor stays unprepared, as in a host that only
            // loads or scans it. In each case the constructor returns only when the first search
            // has ended.
            explicit Instance (double rate = 0.0, int block = 256)
                : processor (createPluginFilter())
            {
                // A failed cast leaves null and does not stop here, since a constructor can't use
                // the fatal assertions. Tests therefore assert frame or product before they use
                // them.
                frame = dynamic_cast<MorvStudioFrame*> (processor.get());
                product = frame != nullptr ? dynamic_cast<KestreloProduct*> (frame->getProduct()) : nullptr;

                if (rate > 0.0)
                {
                    // JUCE's base class takes rate and block size from this call, not from
                    // prepareToPlay, so a host makes both, in this order.
                    processor->setRateAndBufferSizeDetails (rate, block);
                    processor->prepareToPlay (rate, block);
                }

                settle();
            }

            ~Instance()
            {
                // The processor is deleted first and messages are pumped after it, so that
                // anything it posted is delivered within this test. Frame and product point into
                // the processor and end with it.
                processor.reset();
                testing_support::pumpMessages (10);
            }

            void settle()
            {
                if (product != nullptr)
                {
                    // Waits while pumping, since the search may need the message thread to finish.
                    // After 10 seconds it is a failure, not a hang. Without a product there is
                    // nothing to wait for.
                    EXPECT_TRUE (testing_support::pumpUntil ([this] { return ! product->getResults().isThreadRunning(); }, 10000));
                }
            }

            juce::MemoryBlock state()
            {
                juce::MemoryBlock b;
                processor->getStateInformation (b);
                return b;
            }

            std::unique_ptr<juce::AudioProcessor> processor;
            MorvStudioFrame* frame = nullptr;
            KestreloProduct* product = nullptr;
        };

        // Filled with 7, a value no sine or silence in these tests has, so a channel the processor
        // left alone can be told from one it cleared.
        static juce::AudioBuffer<float> hostBuffer (int channels, int samples, float fill = 7.0f)
        {
            juce::AudioBuffer<float> b (channels, samples);

            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (b.getWritePointer (c), fill, samples);

            return b;
        }

        static bool channelIs (const juce::AudioBuffer<float>& b, int c, float v)
        {
            // Compared exactly: silence has to be 0 and an untouched channel the very value the
            // host put in.
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (b.getSample (c, i) != v)
                    return false;

            return true;
        }

        testing_support::TempFolder folder;
    };

    juce::StringArray parameterNames (const juce::XmlElement& e)
    {
        // Collects the names in document order from the direct children only. Parameters inside a
        // nested element are not found, which lets a test tell where a parameter stands.
        juce::StringArray names;

        for (auto* child : e.getChildWithTagNameIterator ("parameter"))
            names.add (child->getStringAttribute ("name"));

        return names;
    }
}

//==============================================================================
TEST_F (ProductTest, TheFactorysProcessorOwnsTheModelAsItsProductAndRenderRoot)
{
    Instance i;
    ASSERT_NE (i.frame, nullptr);
    ASSERT_NE (i.product, nullptr);

    // One object: the frame's product, the graph's root node and the tag library model.
    Kestrelo* model = i.product;
    // The product is viewed through two of its bases. Their addresses may differ within the one
    // object, so both are cast back down to the full type before they are compared.
    AudioNode* node = i.product;
    EXPECT_EQ (dynamic_cast<KestreloProduct*> (model), i.product);
    EXPECT_EQ (dynamic_cast<KestreloProduct*> (node), i.product);
    EXPECT_EQ (i.frame->getRoutingWeb().getRoot(), static_cast<RoutingNode*> (node));
    // The frame's output is the product's own port, with no copy in between, so what the node
    // writes there is what the frame passes on.
    EXPECT_EQ (i.frame->getOutputPort(), i.product->getOutputPort());
    EXPECT_EQ (i.product->getOutputPort()->getNumChannels(), 2);
    EXPECT_TRUE (node->getAudioOutputs().contains (i.product->getOutputPort()));

    EXPECT_EQ (i.frame->getName(), "Kestrelo");
    EXPECT_EQ (i.product->getName(), "Kestrelo");
    EXPECT_EQ (KestreloNode::getStaticTypeName(), "KestreloNode");
    // The type name written to documents is in lower case and serves as the tag too, while the
    // static name keeps its capitals. Saved elements are found by the lower case form.
    EXPECT_EQ (i.product->getTypeName(), "kestrelonode");
    EXPECT_EQ (i.product->getTagName(), "kestrelonode");
    EXPECT_EQ (i.product->getPreferredEditorSize(), juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 800.0f));
    EXPECT_EQ (i.product->getOwnerList(), nullptr);

    // The five file types are registered, each handled by the preview player.
    ASSERT_EQ (i.product->getTypeFilters().size(), 5);
    // Each filter has to point at this instance's own player, not just at some player.
    for (auto* filter : i.product->getTypeFilters())
        EXPECT_EQ (filter->getHandler(), &i.product->getPlayer());
}

TEST_F (ProductTest, AFreshUserFolderGetsTheDefaultLibraryWithTheSeededTags)
{
    const auto library = getUserDataFolder().getChildFile ("Kestrelo/default.db");
    // Makes sure that the file found below was created by the instance and not left by an earlier
    // test.
    ASSERT_FALSE (library.exists());

    Instance i;
    ASSERT_NE (i.product, nullptr);

    EXPECT_TRUE (library.existsAsFile());
    EXPECT_EQ (i.product->getDatabase()->getFilePath(), library.getFullPathName());
    EXPECT_TRUE (Kestrelo::isExistingLibrary (library));

    // The shipped default tags fill the 2 x 15 grid, column by column.
    juce::StringArray shipped;
    // The expected names are read from the shipped file itself, so the test stays right when the
    // default tags change, as long as there are thirty.
    shipped.addLines (juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo/defaultTags.txt").loadFileAsString());
    EXPECT_EQ (database_test::value (library, "SELECT count(*) FROM tags"), "30");
    EXPECT_EQ (database_test::value (library, "SELECT name FROM tags WHERE col=0 AND sort=0"), shipped[0].trim());
    EXPECT_EQ (database_test::value (library, "SELECT name FROM tags WHERE col=1 AND sort=14"), shipped[29].trim());
    EXPECT_EQ (i.product->getTagCollection().size(), 30);
    // A full grid leaves no cell to name, so a fresh installation prompts for nothing.
    EXPECT_TRUE (i.product->getCellsToName().isEmpty());
}

TEST_F (ProductTest, TheHostStateCarriesTheLibraryAndTheSixParametersIntoAnotherInstance)
{
    const auto otherLibrary = folder / "other.db";
    // Declared outside the scope: the bytes are all that passes from the first instance to the
    // second, which is made after the first is gone.
    juce::MemoryBlock saved;

    {
        Instance first;
        ASSERT_NE (first.product, nullptr);
        auto& p = *first.product;
        ASSERT_TRUE (p.openDatabase (otherLibrary));
        // Each of the six values differs from its default (15 rows, 2 columns, 0 semitones, -6 dB,
        // listening on, random off), so a parameter that was not carried over can't pass
        // unnoticed.
        p.getTagGrit().getRows().setValue (20, nullptr);
        p.getTagGrit().getCols().setValue (3, nullptr);
        p.getPlayer().getTuning().setValue (-7.0, nullptr);
        p.getPlayer().getVolume().setValue (-12.0, nullptr);
        p.getListen().setValue (0, nullptr);
        p.getRandom().setValue (1, nullptr);
        // Opening a library and changing the parameters may start a search, so the state is taken
        // only when that has ended.
        first.settle();
        saved = first.state();
    }

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Kestrelo");
    EXPECT_EQ (xml->getStringAttribute ("database"), otherLibrary.getFullPathName());

    // The model's parameters stand on the root, after the frame's own.
    const auto names = parameterNames (*xml);
    // The first two belong to the frame, the other six to the model. The list also fixes their
    // order, and with it that no further parameter gets into the saved state.
    EXPECT_EQ (names.joinIntoString (","), "showHelp,helpDelay,rows,cols,tun,vol,listen,random");
    // The model writes straight onto the root, not into an element of its own as it does in the
    // default state.
    EXPECT_EQ (xml->getChildByName ("kestrelonode"), nullptr);

    Instance second;
    ASSERT_NE (second.product, nullptr);
    // The second instance starts on a library of its own; otherwise the check after the restore
    // would prove nothing.
    EXPECT_NE (second.product->getDatabase()->getFilePath(), otherLibrary.getFullPathName());
    second.processor->setStateInformation (saved.getData(), (int) saved.getSize());
    second.settle();

    auto& p = *second.product;
    EXPECT_EQ (p.getDatabase()->getFilePath(), otherLibrary.getFullPathName());
    EXPECT_EQ (p.getTagGrit().getRows().getValue(), 20.0);
    EXPECT_EQ (p.getTagGrit().getCols().getValue(), 3.0);
    EXPECT_DOUBLE_EQ (p.getPlayer().getTuning().getValue(), -7.0);
    EXPECT_DOUBLE_EQ (p.getPlayer().getVolume().getValue(), -12.0);
    EXPECT_EQ (p.getListen().getValue(), 0.0);
    EXPECT_EQ (p.getRandom().getValue(), 1.0);
    // An empty note means that the library was opened without anything to report.
    EXPECT_TRUE (p.getDatabaseNote().isEmpty());

    // Saved again, the second instance writes the same document (its instance id aside).
    const auto again = second.state();
    auto xmlAgain = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (xmlAgain, nullptr);
    // The instance id differs between the two by design, so it is made equal before the
    // comparison.
    xmlAgain->setAttribute ("instanceid", xml->getStringAttribute ("instanceid"));
    // With false, the order of the attributes counts as well, so the second document has to be
    // written in the same sequence. Both are printed when they differ.
    EXPECT_TRUE (xmlAgain->isEquivalentTo (xml.get(), false)) << xmlAgain->toString() << "\n" << xml->toString();
}

TEST_F (ProductTest, WithNothingPlayingEveryBlockIsSilenceOnTheFirstTwoHostChannels)
{
    Instance i (44100.0, 256);
    juce::MidiBuffer midi;

    // One host channel is fewer than the product's two, three is more. Each buffer arrives full of
    // 7: the first two channels have to be cleared, the third has to come back untouched.
    for (int hostChannels : { 1, 2, 3 })
    {
        SCOPED_TRACE (hostChannels);
        auto buffer = hostBuffer (hostChannels, 256);
        i.processor->processBlock (buffer, midi);

        for (int c = 0; c < hostChannels; ++c)
            EXPECT_TRUE (channelIs (buffer, c, c < 2 ? 0.0f : 7.0f)) << "channel " << c;
    }
}

TEST_F (ProductTest, ThePreviewPlayersAudioReachesTheHostsFirstTwoChannels)
{
    const auto file = folder / "sine.wav";
    ASSERT_TRUE (audio_fixtures::writeAudioFile (file, 1, 44100 * 5, audio_fixtures::sine (0.5f, 100.0)));

    Instance i (44100.0, 256);
    ASSERT_NE (i.product, nullptr);
    auto& player = i.product->getPlayer();
    // At 0 dB the sine keeps its height of 0.5, which the limits below rest on; the default of -6
    // dB would halve it.
    player.getVolume().setValue (0.0, nullptr);
    player.setFile (file);
    player.play (0, 1.0f);
    // The file is loaded in the background, so play does not sound at once. The blocks are
    // rendered only when the player reports sound.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return player.isSounding(); }, 10000));

    juce::MidiBuffer midi;

    // Stereo host: the mono file on both channels.
    {
        auto buffer = hostBuffer (2, 256);
        i.processor->processBlock (buffer, midi);
        EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.1f);
        // The margin over 0.5 is for rounding. A mono file added twice to a channel would come out
        // near 1 and fail.
        EXPECT_LE (buffer.getMagnitude (0, 0, 256), 0.5001f);

        // Compared exactly, since both channels get the same mono samples. The fatal form ends the
        // test at the first difference instead of reporting 256 of them.
        for (int s = 0; s < 256; ++s)
            ASSERT_EQ (buffer.getSample (0, s), buffer.getSample (1, s)) << s;
    }

    // One-channel host: channel 0 only.
    {
        // The same playback goes on here and in the next buffer: three blocks use 768 of its
        // 220500 samples.
        auto buffer = hostBuffer (1, 256);
        i.processor->processBlock (buffer, midi);
        EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.1f);
        EXPECT_LE (buffer.getMagnitude (0, 0, 256), 0.5001f);
    }

    // A third host channel is left as the host gave it.
    {
        auto buffer = hostBuffer (3, 256);
        i.processor->processBlock (buffer, midi);
        EXPECT_GT (buffer.getMagnitude (1, 0, 256), 0.1f);
        EXPECT_TRUE (channelIs (buffer, 2, 7.0f));
    }

    player.stop();
}

TEST_F (ProductTest, TheNodeAllocatesNothingFromItsFirstBlockOn)
{
    // (Under a sanitizer only operator new is counted: the channel table comes from malloc.)
    // A node on its own, its port sized as the graph sizes it before the first block.
    KestreloNode node;
    // The search started by the new node has to end first, as its allocations could otherwise fall
    // into the counted stretch.
    testing_support::pumpUntil ([&] { return ! node.getResults().isThreadRunning(); }, 10000);
    node.getPlayer().prepare (48000.0, 512);
    // Sizing the port allocates, so it belongs before the counter.
    node.getOutputPort()->getBuffer().setSize (512);

    {
        // The count covers just this scope. The first call is included on purpose, so a buffer
        // made on first use would show up.
        testing_support::ScopedAllocationCount count;
        node.process();
        node.process();
        EXPECT_EQ (count.count(), 0u);
    }

    // Both channels are marked written and hold silence.
    auto& buffer = node.getOutputPort()->getBuffer();
    for (int c = 0; c < 2; ++c)
    {
        // Two calls of process, two marks: each call has to mark both channels as written, also
        // when it only delivers silence.
        EXPECT_EQ (buffer.getChannel (c)->writeCount, 2);
        EXPECT_EQ (juce::FloatVectorOperations::findMaximum (buffer.getChannel (c)->data, 512), 0.0f);
    }

    // The same through the frame, with the player sounding.
    const auto file = folder / "sine.wav";
    ASSERT_TRUE (audio_fixtures::writeAudioFile (file, 2, 44100 * 5, audio_fixtures::sine (0.5f, 100.0)));
    Instance i (48000.0, 512);
    auto& player = i.product->getPlayer();
    player.setFile (file);
    player.play (0, 1.0f);
    // Loading allocates, so it has to be over before the blocks are counted.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return player.isSounding(); }, 10000));

    auto host = hostBuffer (2, 512);
    juce::MidiBuffer midi;
    {
        testing_support::ScopedAllocationCount count;
        // Eight blocks of 512 are 4096 samples, a small part of the 220500 in the file, so the end
        // of the playback does not fall into the count.
        for (int block = 0; block < 8; ++block)
            i.processor->processBlock (host, midi);
        EXPECT_EQ (count.count(), 0u);
    }
    // Proves that the counted blocks really carried the player's sound and not silence.
    EXPECT_GT (host.getMagnitude (0, 0, 512), 0.0f);
    player.stop();
}

TEST_F (ProductTest, PreparingHandsTheRateAndBlockSizeToThePlayer)
{
    Instance i;
    ASSERT_NE (i.product, nullptr);
    auto& player = i.product->getPlayer();
    // The instance was made without a rate, so the player still reports 0 and the values below can
    // come only from the prepare calls.
    EXPECT_EQ (player.getDeviceSampleRate(), 0.0);

    i.processor->setRateAndBufferSizeDetails (48000.0, 480);
    i.processor->prepareToPlay (48000.0, 480);
    EXPECT_EQ (player.getDeviceSampleRate(), 48000.0);
    EXPECT_EQ (player.getDeviceBlockSize(), 480);

    // The node's own prepare (as the graph calls it) does the same.
    static_cast<AudioItem&> (*i.product).prepareToPlay (96000.0, 64);
    EXPECT_EQ (player.getDeviceSampleRate(), 96000.0);
    EXPECT_EQ (player.getDeviceBlockSize(), 64);

    // A host may prepare on a thread of its own while the message thread reads the rate.
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        // The 200 calls switch between 44100 with 256 and 48000 with 512, so rate and block size
        // change with each one while they are being read.
        for (int n = 0; n < 200; ++n)
            player.prepare (n % 2 == 0 ? 44100.0 : 48000.0, n % 2 == 0 ? 256 : 512);

        done = true;
    });

    // (Read at least once: the other thread may have finished before the first look.)
    double seen = 0.0;
    // Rate and block size are read by two calls, so a sum may mix two prepares. That is why only a
    // positive value is asked for, not one of the exact sums.
    do
        seen = juce::jmax (seen, player.getDeviceSampleRate() + player.getDeviceBlockSize());
    while (! done.load());

    // The thread works on the player and the flag by reference, so it has to end before either
    // goes.
    host.join();
    EXPECT_GT (seen, 0.0);
}

//==============================================================================
TEST_F (ProductTest, TheDefaultStateIsAPresetOfTheModelAndLoadsIntoTheNextInstance)
{
    const auto otherLibrary = folder / "mine.db";
    // Kept as text outside the scope, for the comparisons made after the first instance is gone.
    juce::String nodeId;

    {
        Instance first;
        ASSERT_NE (first.product, nullptr);
        auto& p = *first.product;
        ASSERT_TRUE (p.openDatabase (otherLibrary));
        p.getTagGrit().getRows().setValue (9, nullptr);
        p.getRandom().setValue (1, nullptr);
        p.getPlayer().getVolume().setValue (-3.0, nullptr);
        first.settle();
        nodeId = p.getIdText();

        auto preset = p.createPreset (nullptr, 1);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->getTagName(), "preset");
        EXPECT_EQ (preset->getStringAttribute ("type"), "Kestrelo");
        // This is 1.9 stored as a float and written out as a double: the nearest float is
        // 1.89999997615814208984375. A version kept as a double would print differently and fail
        // here.
        EXPECT_EQ (preset->getStringAttribute ("version"), "1.8999999761581420898");
        EXPECT_EQ (preset->getStringAttribute ("database"), otherLibrary.getFullPathName());
        // The frame's showHelp and helpDelay are absent: a preset belongs to the model alone.
        EXPECT_EQ (parameterNames (*preset).joinIntoString (","), "rows,cols,tun,vol,listen,random");

        // Written last, so that the file holds the values set above. The scope then ends the first
        // instance before the next one reads it.
        ASSERT_TRUE (p.writeDefaultState().wasOk());
    }

    const auto file = getUserDataFolder().getChildFile ("Kestrelo/default.xml");
    auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "preset");
    EXPECT_EQ (saved->getStringAttribute ("database"), otherLibrary.getFullPathName());

    // The product's own element follows, as the last child: the node's, with its id.
    auto* own = saved->getChildElement (saved->getNumChildElements() - 1);
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (own->getTagName(), "kestrelonode");
    EXPECT_EQ (own->getStringAttribute ("type"), "kestrelonode");
    EXPECT_EQ (own->getStringAttribute ("id"), nodeId);
    EXPECT_EQ (own->getStringAttribute ("database"), otherLibrary.getFullPathName());

    // The next instance starts from it.
    Instance next;
    // Nothing was set on this instance: library, rows, random and volume come from the file its
    // construction read.
    ASSERT_NE (next.product, nullptr);
    EXPECT_EQ (next.product->getDatabase()->getFilePath(), otherLibrary.getFullPathName());
    EXPECT_EQ (next.product->getTagGrit().getRows().getValue(), 9.0);
    EXPECT_EQ (next.product->getRandom().getValue(), 1.0);
    EXPECT_DOUBLE_EQ (next.product->getPlayer().getVolume().getValue(), -3.0);
    // The saved id is in the file but is not taken over, so two instances started from the same
    // default state stay distinct.
    EXPECT_NE (next.product->getIdText(), nodeId);
}

TEST_F (ProductTest, AMissingOrDamagedDefaultStateLeavesTheFreshState)
{
    const auto file = getUserDataFolder().getChildFile ("Kestrelo/default.xml");

    // Null stands for no file at all. It needs the cast, as the list's element type could not be
    // deduced from nullptr next to the string literals. The others are a cut off element, plain
    // text and an empty file.
    for (const char* content : { (const char*) nullptr, "<preset type=\"Kestrelo\"", "not xml at all", "" })
    {
        SCOPED_TRACE (content != nullptr ? content : "no file");
        // Removes the file of the round before, so that the null case really runs without one.
        file.deleteFile();

        if (content != nullptr)
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (content));
        }

        Instance i;
        ASSERT_NE (i.product, nullptr);
        // Each case has to end in the same fresh state as a first start: the default library, 15
        // rows, 2 columns, random off, listening on, -6 dB. Damaged content must not leave a part
        // of itself behind.
        EXPECT_EQ (i.product->getDatabase()->getFilePath(), getUserDataFolder().getChildFile ("Kestrelo/default.db").getFullPathName());
        EXPECT_EQ (i.product->getTagGrit().getRows().getValue(), 15.0);
        EXPECT_EQ (i.product->getTagGrit().getCols().getValue(), 2.0);
        EXPECT_EQ (i.product->getRandom().getValue(), 0.0);
        EXPECT_EQ (i.product->getListen().getValue(), 1.0);
        EXPECT_DOUBLE_EQ (i.product->getPlayer().getVolume().getValue(), -6.0);
    }
}

//==============================================================================
TEST_F (ProductTest, TheSettingsPageListsGlobalSettingsBeforeKestrelo)
{
    Instance i;
    ASSERT_NE (i.product, nullptr);

    // Through either half: the product's override adds both sections.
    for (PropertySource* source : { static_cast<PropertySource*> (static_cast<Product*> (i.product)),
                                    static_cast<PropertySource*> (static_cast<Kestrelo*> (i.product)) })
    {
        juce::PropertyPanel panel;
        source->addPropertiesTo (panel);
        EXPECT_EQ (panel.getSectionNames(), juce::StringArray ({ "global settings", "Kestrelo" }));
    }

    // The section name, unlike the sections themselves, depends on the half it is asked through,
    // as each keeps its own.
    EXPECT_EQ (static_cast<Product&> (*i.product).getPropertySectionName(), "global settings");
    EXPECT_EQ (static_cast<Kestrelo&> (*i.product).getPropertySectionName(), "Kestrelo");
}

TEST_F (ProductTest, TheEditorSizeIsAFifthOfTheDisplaysWidthAndFourFifthsOfItsHeight)
{
    juce::Displays::Display display;
    // The user area is smaller than the whole display, which shows which one counts: 1920 / 5 =
    // 384 and 1040 * 4 / 5 = 832, where the total height would give 864.
    display.userArea = { 0, 0, 1920, 1040 };
    display.totalArea = { 0, 0, 1920, 1080 };
    EXPECT_EQ (KestreloProduct::editorSizeFor (&display, { 900, 556 }), juce::Point<int> (384, 832));

    // 1001 / 5 = 200.2 becomes 200 and 999 * 4 / 5 = 799.2 becomes 799. The area's offset of 100,
    // 50 has no part in the size.
    display.userArea = { 100, 50, 1001, 999 };     // truncated toward zero
    EXPECT_EQ (KestreloProduct::editorSizeFor (&display, { 900, 556 }), juce::Point<int> (200, 799));

    // Without a display the size passed in is returned unchanged.
    EXPECT_EQ (KestreloProduct::editorSizeFor (nullptr, { 900, 556 }), juce::Point<int> (900, 556));

    // The product sizes the frame from the main display when the first editor opens; until
    // then the frame keeps its own size.
    Instance i;
    ASSERT_NE (i.frame, nullptr);
    EXPECT_EQ (i.frame->getGuiW(), 900);
    EXPECT_EQ (i.frame->getGuiH(), 556);

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // The expected size is computed with the same function, since the machine's display is not
    // known here. Without one it is the 900 by 556 passed in, so the test holds there too.
    const auto expected = KestreloProduct::editorSizeFor (displays.getPrimaryDisplay(), { 900, 556 });
    i.frame->fitEditorSizeToDisplays (displays);
    EXPECT_EQ (i.frame->getGuiW(), expected.x);
    EXPECT_EQ (i.frame->getGuiH(), expected.y);

    // A size chosen since (by a state or the user) is kept.
    i.frame->setGuiW (500);
    i.frame->setGuiH (810);
    // The second call finds a size that was set after the first fit and must leave it alone;
    // otherwise each newly opened editor would undo the user's choice.
    i.frame->fitEditorSizeToDisplays (displays);
    EXPECT_EQ (i.frame->getGuiW(), 500);
    EXPECT_EQ (i.frame->getGuiH(), 810);
}

TEST_F (ProductTest, WithoutADisplayTheFramesSizeStays)
{
    // A headless host or a plug-in scan: the desktop lists no display.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    const auto listed = displays.displays;
    displays.displays.clear();
    ASSERT_EQ (displays.getPrimaryDisplay(), nullptr);

    {
        // The instance lives only within this scope, so it is gone before the displays are put
        // back.
        Instance i;
        ASSERT_NE (i.frame, nullptr);
        i.frame->fitEditorSizeToDisplays (displays);
        EXPECT_EQ (i.frame->getGuiW(), 900);
        EXPECT_EQ (i.frame->getGuiH(), 556);
    }

    // The desktop is shared by the whole process, so the list is restored for whatever runs after
    // this.
    displays.displays = listed;
}

TEST_F (ProductTest, LoadedRestoredAndSavedWithoutAnEditorItStartsNoWindowSystem)
{
    // Each test runs in a process of its own (see tests/CMakeLists.txt): nothing before has
    // started JUCE's window system, which on Linux connects to an X server (a host without a
    // display would be made to connect to ":0") and queries the desktop's settings in a
    // child process.
    if (WindowSystem::isStarted())
        GTEST_SKIP() << "the window system was started by an earlier test of this process";

    {
        Instance i (44100.0, 256);
        ASSERT_NE (i.product, nullptr);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        i.processor->processBlock (buffer, midi);

        // A full round without an editor: save, restore, let the search and its notices run, save
        // again. Each of these steps could touch a component or the desktop and start the window
        // system.
        juce::MemoryBlock state;
        i.processor->getStateInformation (state);
        i.processor->setStateInformation (state.getData(), (int) state.getSize());
        i.settle();
        testing_support::pumpMessages (50);     // the search's notices
        i.processor->getStateInformation (state);
        EXPECT_GT (state.getSize(), 0u);
    }

    // Checked after the scope, so the destruction of the processor is covered as well.
    EXPECT_FALSE (WindowSystem::isStarted());
}

//==============================================================================
TEST_F (ProductTest, TheNodeFactoryTakesOnlyRoutingNodeElements)
{
    KestreloNode::Factory factory;

    struct Case { const char* tag; bool accepted; };

    // The tag has to match exactly, case included. The factory refuses even "kestrelonode", the
    // tag its own nodes write, and a name that merely begins with the right one.
    for (auto c : { Case { "routingnode", true }, Case { "RoutingNode", false }, Case { "kestrelonode", false },
                    Case { "routingnodes", false }, Case { "ROUTINGNODE", false }, Case { "audionode", false } })
    {
        const juce::XmlElement e (c.tag);
        EXPECT_EQ (factory.canCreateFrom (e), c.accepted) << c.tag;
    }

    EXPECT_EQ (factory.getFactoryName(), "Kestrelo");
    EXPECT_EQ (factory.getName(), "Kestrelo");
    EXPECT_EQ (factory.getIconName(), "star");
    EXPECT_TRUE (factory.isAvailableFor (0));

    // The factory gives out a raw pointer that the caller owns. The node points back to its
    // factory, which is declared first here and so outlives it.
    std::unique_ptr<RoutingNode> made (factory.createTyped (nullptr));
    ASSERT_NE (made, nullptr);
    auto* node = dynamic_cast<KestreloNode*> (made.get());
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->getName(), "Kestrelo");
    EXPECT_EQ (node->getFactory(), &factory);
    EXPECT_EQ (node->getIconName(), "star");
    EXPECT_EQ (node->getTagName(), "kestrelonode");
    EXPECT_NE (node->getOutputPort(), nullptr);
    // A new node starts a search at once; its thread is left to finish before the node is deleted.
    testing_support::pumpUntil ([&] { return ! node->getResults().isThreadRunning(); }, 10000);
    made.reset();

    std::unique_ptr<XmlAbleFactoryProduct> plain (factory.createObject());
    EXPECT_NE (dynamic_cast<KestreloNode*> (plain.get()), nullptr);
    // Unlike createTyped, createObject leaves the factory pointer null, so code that gets such a
    // node can't count on having one.
    EXPECT_EQ (plain->getFactory(), nullptr);
    plain.reset();
    testing_support::pumpMessages (10);
}

TEST_F (ProductTest, TheNodesElementHoldsItsIdAndTheModelsState)
{
    KestreloNode node;
    testing_support::pumpUntil ([&] { return ! node.getResults().isThreadRunning(); }, 10000);
    // 7 is not the default of 15, so the number read back below can come only from the saved
    // element.
    node.getTagGrit().getRows().setValue (7, nullptr);

    juce::XmlElement parent ("parent");
    // A sibling stands first, so the node has to append its element and later find it among
    // others.
    parent.createNewChildElement ("other");
    node.addToParentXml (parent, 0);

    auto* e = parent.getChildElement (1);
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getTagName(), "kestrelonode");
    EXPECT_EQ (e->getAttributeName (0), "type");
    EXPECT_EQ (e->getStringAttribute ("type"), "kestrelonode");
    EXPECT_EQ (e->getStringAttribute ("id"), node.getIdText());
    EXPECT_EQ (e->getStringAttribute ("database"), node.getDatabase()->getFilePath());
    EXPECT_EQ (parameterNames (*e).joinIntoString (","), "rows,cols,tun,vol,listen,random");
    // The same pointer, not an equal copy: the search returns the element inside the parent,
    // skipping the sibling.
    EXPECT_EQ (node.findOwnXml (parent), e);

    // Read back: the id of the element, then the model's state; the mode is idle again.
    const juce::Uuid otherId;
    e->setAttribute ("id", otherId.toString());
    // Moved away from the saved 7, so that the restore has something to bring back.
    node.getTagGrit().getRows().setValue (30, nullptr);
    node.restoreFromParentXml (parent, 3, nullptr);
    // Reading its own element takes over the id, in contrast to the default state, where a new
    // instance keeps its own.
    EXPECT_EQ (node.getId(), otherId);
    EXPECT_EQ (node.getTagGrit().getRows().getValue(), 7.0);
    EXPECT_EQ (node.getXmlMode(), XmlAble::idleMode);

    // Without its element nothing changes.
    juce::XmlElement empty ("parent");
    // A parent without the node's element is a valid input: id and mode stay as they were.
    node.restoreFromParentXml (empty, 3, nullptr);
    EXPECT_EQ (node.getId(), otherId);
    EXPECT_EQ (node.getXmlMode(), XmlAble::idleMode);
    // Restoring may have started a search, which has to end before the node goes out of scope.
    testing_support::pumpUntil ([&] { return ! node.getResults().isThreadRunning(); }, 10000);
}

//==============================================================================
TEST_F (ProductTest, EveryParameterHasItsOwnersSettings)
{
    Instance i;
    ASSERT_NE (i.product, nullptr);
    auto& p = *i.product;

    struct Case
    {
        Parameter* parameter;
        const char* name;
        double minimum, maximum, defaultValue;
        const char* icon;
        int numOptions;
        const char* text;
    };

    // The number of options is 0 for a continuous parameter and otherwise the count of whole
    // steps: 2 for a switch, 3 for columns from 1 to 3, 50 for rows from 1 to 50. The range alone
    // doesn't decide it: both ratings and the switches run from 0 to 1.
    const Case cases[] = {
        { &i.frame->getPower(),                "power",     0, 1, 1, "power", 2, "on" },
        { &i.frame->getShowHelp(),             "showHelp",  0, 1, 0, "help", 2, "off" },
        { &p.getHelpDelay(),                   "helpDelay", 0, 2, 0.2, "", 0, "0.20" },
        { &p.getOpenGL(),                      "openGL",    0, 1, 0, "", 2, "off" },
        { &p.getLockedParameter(),             "locked",    0, 1, 0, "lock", 2, "off" },
        { &p.getRating(),                      "quality",   0, 1, 0, "", 0, "0.00" },
        { &p.getListen(),                      "listen",    0, 1, 1, "", 2, "on" },
        { &p.getRandom(),                      "random",    0, 1, 0, "", 2, "off" },
        { p.getTypeFilters()[0],               "enabled",   0, 1, 0, "", 2, "off" },
        { &p.getTagGrit().getQuality(),        "quality",   0, 1, 0, "", 0, "0.00" },
        { &p.getTagGrit().getUnrated(),        "unrated",   0, 1, 0, "", 2, "off" },
        { &p.getTagGrit().getCols(),           "cols",      1, 3, 2, "", 3, "2" },
        { &p.getTagGrit().getRows(),           "rows",      1, 50, 15, "", 50, "15" },
        { &p.getPlayer().getVolume(),          "vol",       -48, 12, -6, "volume", 0, "-6.00db" },
        { &p.getPlayer().getTuning(),          "tun",       -48, 48, 0, "note", 0, "0.00st" },
    };

    for (const auto& c : cases)
    {
        // A null entry ends the test before the reference below is formed.
        ASSERT_NE (c.parameter, nullptr) << c.name;
        auto& param = *c.parameter;
        EXPECT_EQ (param.getName(), c.name);
        EXPECT_EQ (param.getMinimum(), c.minimum) << c.name;
        EXPECT_EQ (param.getMaximum(), c.maximum) << c.name;
        EXPECT_EQ (param.getDefaultValue(), c.defaultValue) << c.name;
        // The test starts with empty folders, so no default state has been loaded and each value
        // still equals its default.
        EXPECT_EQ (param.getValue(), c.defaultValue) << c.name;
        EXPECT_EQ (param.getIconName(), c.icon) << c.name;
        EXPECT_EQ (param.getNumOptions(), c.numOptions) << c.name;
        EXPECT_EQ (param.getValueText(), c.text) << c.name;
        EXPECT_NE (param.getTextReader(), nullptr) << c.name;
    }

    // The table holds only the first type filter; the name is checked here for all five.
    for (auto* filter : p.getTypeFilters())
        EXPECT_EQ (filter->getName(), "enabled");
}
