/*
 * Drives a MorvStudioFrame as a plugin host would: it prepares it, passes blocks, asks for buses,
 * names and parameters, bypasses and resets it, and opens its editor. Host buffers start at 10 + c
 * and a TestNode writes 0.5 + c, so the value of a sample tells where it came from. Hooks on the
 * node and the product let a test look at locks and processor flags in the middle of a call. Tests
 * that depend on the product's folders use FrameFolders, which empties them before and after.
 */
#include "FrameTestSupport.h"
#include "KestreloProduct.h"
#include "Translate.h"
#include <thread>
#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

// Several tests call the older AudioProcessor functions, such as getParameter() and
// getInputChannelName(), which JUCE marks as deprecated.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace frame_test;

namespace
{
    /** A host buffer of h channels and n samples, channel c filled with 10 + c. */
    juce::AudioBuffer<float> hostBuffer (int h, int n)
    {
        // The constructor leaves the samples uninitialised, so each channel is filled. Giving
        // every channel its own value also shows up channels that were swapped.
        juce::AudioBuffer<float> b (h, n);

        for (int c = 0; c < h; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), 10.0f + (float) c, n);

        return b;
    }

    juce::MidiBuffer someMidi()
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        return m;
    }

    bool channelIs (const juce::AudioBuffer<float>& b, int c, float v)
    {
        // Compares exactly, which works because the expected values are constants that are filled
        // in and copied. With no samples it returns true for any v, and the zero-length row of the
        // table depends on that.
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (b.getSample (c, i) != v)
                return false;

        return true;
    }

    class FrameFolders : public ::testing::Test
    {
    protected:
        // Clearing before the test as well as after it keeps files from an interrupted run out of
        // the next one.
        void SetUp() override    { clearProductFolders(); }
        void TearDown() override { clearProductFolders(); }
    };
}

//==============================================================================
struct BlockCase
{
    const char* name;
    bool powerOn;
    bool hasRate;
    int hostChannels;
    int portChannels;
    juce::Array<int> written;     // port channels the node writes
    int samples;
    juce::Array<float> expected;  // per host channel; 10 + c means "as the host gave it"
    bool midiCleared;
};

// GoogleTest finds this overload by argument type and uses it in failure messages; otherwise it
// would print the bytes of the struct.
void PrintTo (const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockCallback : public ::testing::TestWithParam<BlockCase> {};

TEST_P (BlockCallback, FollowsTheTable)
{
    const auto& bc = GetParam();
    TestFrame t (bc.portChannels);
    t.product->node.written = bc.written;

    // Without a rate the frame is not prepared at all, which is the state a host leaves it in when
    // it sends a block too early.
    if (bc.hasRate)
        t.prepare (48000.0, bc.samples);

    if (! bc.powerOn)
        t.frame->getPower().setValue (0.0, nullptr);

    auto buffer = hostBuffer (bc.hostChannels, bc.samples);
    auto midi = someMidi();
    t.frame->processBlock (buffer, midi);

    // Array's operator[] returns 0 beyond its end instead of failing, so a row with too few
    // expected values would otherwise be compared with silence.
    ASSERT_EQ (buffer.getNumChannels(), bc.expected.size());

    for (int c = 0; c < bc.hostChannels; ++c)
        EXPECT_TRUE (channelIs (buffer, c, bc.expected[c])) << bc.name << " channel " << c << " holds " << (bc.samples > 0 ? buffer.getSample (c, 0) : 0.0f);

    EXPECT_EQ (midi.isEmpty(), bc.midiCleared) << bc.name;
    // The node still runs once for a block of no samples and for a buffer of no channels. Power
    // off or a missing rate keeps it from running.
    EXPECT_EQ (t.product->node.processCount, (bc.powerOn && bc.hasRate) ? 1 : 0) << bc.name;
}

// A port channel the node did not write gives silence: with { 1 } written, channel 0 is 0 and
// channel 1 is 0.5 + 1 = 1.5. A host channel beyond the port's two keeps its 12, and a port
// channel beyond the host's is dropped. The lambda at the end turns spaces and hyphens into
// underscores, since GoogleTest does not accept them in test names, so "zero-length block" becomes
// zero_length_block.
INSTANTIATE_TEST_SUITE_P (Table, BlockCallback, ::testing::Values (
    //         name                   power  rate  host port written  n    expected per host channel     midi cleared
    BlockCase { "bypassed",            false, true,  2,   2,  { 0, 1 }, 32, { 10.0f, 11.0f },              false },
    BlockCase { "no sample rate",      true,  false, 2,   2,  { 0, 1 }, 32, { 10.0f, 11.0f },              false },
    BlockCase { "two written",         true,  true,  2,   2,  { 0, 1 }, 32, { 0.5f, 1.5f },                true },
    BlockCase { "two unwritten",       true,  true,  2,   2,  {},       32, { 0.0f, 0.0f },                true },
    BlockCase { "one of two written",  true,  true,  2,   2,  { 1 },    32, { 0.0f, 1.5f },                true },
    BlockCase { "three host channels", true,  true,  3,   2,  { 0, 1 }, 32, { 0.5f, 1.5f, 12.0f },         true },
    BlockCase { "one host channel",    true,  true,  1,   2,  { 0, 1 }, 32, { 0.5f },                      true },
    BlockCase { "zero-length block",   true,  true,  2,   2,  { 0, 1 }, 0,  { 10.0f, 11.0f },              true },
    BlockCase { "no host channels",    true,  true,  0,   2,  { 0, 1 }, 16, {},                            true }),
    [] (const auto& testInfo) { return juce::String (testInfo.param.name).replaceCharacter (' ', '_').replace ("-", "_").toStdString(); });

TEST (BlockCallbackExtras, ClearHostBufferStaysClearForUnwrittenChannels)
{
    TestFrame t;
    t.prepare();
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    t.frame->processBlock (buffer, midi);

    // AudioBuffer drops this flag as soon as a write pointer is taken. It survives only if the
    // frame leaves the samples of an already clear buffer alone instead of writing zeros into
    // them.
    EXPECT_TRUE (buffer.hasBeenCleared());
}

TEST (BlockCallbackExtras, InputPortBorrowsHostChannelsAndSharesTheLastOne)
{
    TestFrame t;
    t.prepare (44100.0, 16);

    TestNode source (2);
    t.frame->setInputPort (source.port.get());

    // One host channel for a port of two: both port channels have to share channel 0.
    auto buffer = hostBuffer (1, 16);
    juce::MidiBuffer midi;
    t.frame->processBlock (buffer, midi);

    auto& b = source.port->getBuffer();
    ASSERT_EQ (b.getNumChannels(), 2);

    for (int i = 0; i < 2; ++i)
    {
        auto* record = b.getChannel (i);
        // Equal pointers mean that the record refers to the host's own memory and not to a copy,
        // so it must not be used once that buffer is gone. The last index is the count less one,
        // 16 - 1 = 15.
        EXPECT_EQ (record->data, buffer.getReadPointer (0));
        EXPECT_EQ (record->count, 16);
        EXPECT_EQ (record->lastIndex, 15.0f);
        EXPECT_EQ (record->writeCount, 1);
    }
}

namespace
{
    struct MidiTestNode : AudioNode
    {
        MidiTestNode() : AudioNode (juce::Uuid()) {}
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void process() override {}

        // The ports are built from lists held by the AudioNode base. That works because a base
        // class is constructed before the members.
        MidiPort in { getInputPorts(), 0 };
        MidiPort out { getOutputPorts(), 0 };
    };
}

TEST (BlockCallbackExtras, MidiPortsExchangeBuffersWithTheHost)
{
    TestFrame t;
    t.prepare();

    MidiTestNode node;
    auto& in = node.in;
    auto& out = node.out;
    // A note-off at the node against the note-on from the host, so each event can be recognised on
    // the other side after the exchange.
    out.midi.addEvent (juce::MidiMessage::noteOff (1, 61), 3);
    t.frame->setMidiInPort (&in);
    t.frame->setMidiOutPort (&out);

    auto buffer = hostBuffer (2, 64);
    auto midi = someMidi();
    t.frame->processBlock (buffer, midi);

    ASSERT_EQ (in.midi.getNumEvents(), 1);   // the host's events went to the input port
    EXPECT_TRUE ((*in.midi.begin()).getMessage().isNoteOn());
    EXPECT_EQ (in.writeCount, 1);
    EXPECT_EQ (out.writeCount, 1);
    // Exactly one event, and it is the node's: the host's buffer is replaced, not merged with what
    // it held.
    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOff());
}

TEST (BlockCallbackExtras, PortShorterThanTheBlockGivesSilenceForTheRest)
{
    TestFrame t;
    t.prepare();
    t.product->node.written = { 0, 1 };

    // The port is sized for 8 samples by the render preparation; its records are then cut
    // short behind the frame's back, as a node that does not size its outputs would leave them.
    struct ShortNode : TestNode
    {
        using TestNode::TestNode;
        void process() override
        {
            TestNode::process();
            // The cut comes after the base class has filled all 8 samples, so samples 4 to 7 hold
            // 0.5 in memory. The frame has to go by count and give silence there. Channel 1 keeps
            // its full length for comparison.
            port->getBuffer().getChannel (0)->count = 4;
        }
    };

    ShortNode shortNode (2);
    shortNode.written = { 0, 1 };
    t.frame->setOutputPort (shortNode.port.get());
    // The frame was prepared for 64 samples with another output. Preparing again after
    // setOutputPort() sizes the new node's port for 8 and brings the node into the job list.
    t.frame->prepareToPlay (44100.0, 8);

    auto buffer = hostBuffer (2, 8);
    juce::MidiBuffer midi;
    t.frame->processBlock (buffer, midi);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.5f);

    for (int i = 4; i < 8; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0f);

    EXPECT_TRUE (channelIs (buffer, 1, 1.5f));
}

#if JUCE_INTEL
TEST (BlockCallbackExtras, DenormalsAreOffDuringTheBlockAndTheControlWordIsRestored)
{
    TestFrame t;
    t.prepare();
    unsigned int during = 0;
    t.product->node.onProcess = [&] { during = _mm_getcsr(); };

    const auto before = _mm_getcsr();
    auto buffer = hostBuffer (2, 64);
    juce::MidiBuffer midi;
    t.frame->processBlock (buffer, midi);

    // The two bits are flush-to-zero (0x8000) and denormals-are-zero (0x0040); both must be set
    // while the node runs.
    EXPECT_EQ (during & 0x8040u, 0x8040u);
    // The control word belongs to the thread, which is the host's, so a changed one would go on
    // affecting the host's arithmetic after the block. The whole register is compared, status
    // flags included.
    EXPECT_EQ (_mm_getcsr(), before);
}
#endif

//==============================================================================
TEST (FramePrepare, StoresTheConfigurationPreparesTheProductAndBuildsTheJobs)
{
    TestFrame t;
    EXPECT_EQ (t.frame->getRoutingWeb().getJobs().size(), 0);

    t.prepare (48000.0, 256);

    EXPECT_EQ (t.frame->getRoutingWeb().getSampleRate(), 48000.0);
    EXPECT_EQ (t.frame->getRoutingWeb().getPreparedBlockSize(), 256);
    EXPECT_EQ (t.product->preparedRate, 48000.0);
    EXPECT_EQ (t.product->preparedBlock, 256);
    // The single job is the product's output node; before prepare() the list was empty even though
    // the port was already set.
    EXPECT_EQ (t.frame->getRoutingWeb().getJobs().size(), 1);

    t.frame->releaseResources();
    EXPECT_EQ (t.product->released, 1);
}

TEST (FramePrepare, HoldsTheFrameLockWhileTheJobsChange)
{
    TestFrame t;

    // Whether a thread other than the preparing one could take the frame lock right now
    // (a block rendering on the audio thread would).
    auto otherThreadCanLock = [&]
    {
        // The attempt needs a second thread because a juce::CriticalSection can be entered again
        // by the thread that holds it, so the preparing thread would always succeed. tryEnter()
        // does not wait, so joining from inside prepare() cannot deadlock, and the join makes the
        // result ready to read. A lock that was obtained is released by the thread that took it.
        bool got = true;
        std::thread other ([&]
        {
            got = t.frame->getLock().tryEnter();

            if (got)
                t.frame->getLock().exit();
        });
        other.join();
        return got;
    };

    // Both start as true, the failing answer, so a hook that is never called fails the test as
    // well. Should the rebuild run more than once, the last answer stands.
    bool lockFreeDuringPrepare = true, lockFreeDuringRebuild = true;
    int schedules = 0;
    t.product->onPrepare = [&] { lockFreeDuringPrepare = otherThreadCanLock(); };
    t.product->node.onBeginSchedule = [&] { ++schedules; lockFreeDuringRebuild = otherThreadCanLock(); };

    t.prepare();
    EXPECT_FALSE (lockFreeDuringPrepare);
    ASSERT_GT (schedules, 0) << "the prepare step rebuilt the job list";
    EXPECT_FALSE (lockFreeDuringRebuild) << "no block can render while the job list is rebuilt";
    // After prepare() has returned, the lock must be free again, or rendering would stay blocked.
    EXPECT_TRUE (otherThreadCanLock());
}

//==============================================================================
TEST (FrameHostFacing, BusesProgramsAndFlags)
{
    TestFrame t;
    auto& f = *t.frame;

    EXPECT_EQ (f.getName(), "Kestrelo");
    EXPECT_EQ (f.getBusCount (true), 1);
    EXPECT_EQ (f.getBusCount (false), 1);
    EXPECT_EQ (f.getBus (true, 0)->getName(), "input1");
    EXPECT_EQ (f.getBus (false, 0)->getName(), "output1");
    EXPECT_EQ (f.getTotalNumInputChannels(), 2);
    EXPECT_EQ (f.getTotalNumOutputChannels(), 2);
    // The frame reports no MIDI in either direction, yet processBlock() exchanges events once MIDI
    // ports are set on it.
    EXPECT_FALSE (f.acceptsMidi());
    EXPECT_FALSE (f.producesMidi());
    EXPECT_EQ (f.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (f.getNumPrograms(), 1);
    EXPECT_EQ (f.getCurrentProgram(), 0);
    EXPECT_EQ (f.getProgramName (0), "Kestrelo");
    EXPECT_EQ (f.getNumParameters(), 0);
    EXPECT_TRUE (f.hasEditor());
    EXPECT_TRUE (f.hasHistoryStrip());
}

TEST (FrameHostFacing, LayoutQueries)
{
    TestFrame t;
    struct Case { int in, out; bool supported; };

    // One or two channels are accepted if input and output have the same number. 2 to 1 and 1 to 2
    // fail for being unequal, 6 to 6 for being too many.
    for (auto c : { Case { 1, 1, true }, Case { 2, 2, true }, Case { 2, 1, false }, Case { 0, 2, false },
                    Case { 6, 6, false }, Case { 1, 2, false } })
    {
        juce::AudioProcessor::BusesLayout layout;

        // For 0 inputs the layout gets no input bus at all, rather than one with no channels.
        if (c.in > 0)
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.in));

        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.out));
        EXPECT_EQ (t.frame->checkBusesLayoutSupported (layout), c.supported) << c.in << " in, " << c.out << " out";
    }
}

TEST (FrameHostFacing, ChannelNames)
{
    TestFrame t;
    // Channels are named in stereo pairs: the number is index / 2 + 1, and an even index is L, an
    // odd one R. Index 3 gives 3 / 2 + 1 = 2 and R, so "In 2 R". The rule also holds for indexes
    // beyond the two channels the frame has.
    EXPECT_EQ (t.frame->getInputChannelName (0), "In 1 L");
    EXPECT_EQ (t.frame->getInputChannelName (3), "In 2 R");
    EXPECT_EQ (t.frame->getOutputChannelName (1), "Out 1 R");
    EXPECT_EQ (t.frame->getOutputChannelName (4), "Out 3 L");
    EXPECT_TRUE (t.frame->isInputChannelStereoPair (0));
    EXPECT_TRUE (t.frame->isOutputChannelStereoPair (1));
}

TEST (FrameHostFacing, HostParametersNormaliseWithoutDividingByZero)
{
    TestFrame t;
    auto& list = t.frame->getPluginParameters();
    list.addParameter (new SimpleParameter ("gain", -1.0, 3.0, 1.0));
    list.addParameter (new SimpleParameter ("fixed", 5.0, 5.0, 5.0));
    auto& f = *t.frame;

    ASSERT_EQ (f.getNumParameters(), 2);
    // The host sees the position within the range: (1 - -1) / (3 - -1) = 0.5. Setting 0.75 goes
    // the other way, -1 + 0.75 * 4 = 2.
    EXPECT_FLOAT_EQ (f.getParameter (0), 0.5f);
    EXPECT_FLOAT_EQ (f.getParameterDefaultValue (0), 0.5f);
    f.setParameter (0, 0.75f);
    EXPECT_DOUBLE_EQ (list.getParameter (0)->getValue(), 2.0);
    EXPECT_TRUE (f.isParameterEditable (0));

    // A range from 5 to 5 has no width to divide by, so the plain value is returned. The host can
    // therefore get a number outside 0 to 1 for such a parameter.
    EXPECT_FLOAT_EQ (f.getParameter (1), 5.0f);
    EXPECT_TRUE (std::isfinite (f.getParameterDefaultValue (1)));
    EXPECT_FLOAT_EQ (f.getParameterDefaultValue (1), f.getParameter (1));
}

TEST (FrameHostFacing, LightAdapterDefaults)
{
    struct Light : AudioProcessorLight
    {
        Light() : AudioProcessorLight (BusesProperties().withOutput ("out", juce::AudioChannelSet::stereo())) {}
    } light;

    EXPECT_EQ (light.getName(), "unnamed");
    EXPECT_EQ (light.getNumPrograms(), 0);
    EXPECT_EQ (light.getProgramName (3), "getProgramName(3)");
    EXPECT_EQ (light.createStateXml(), nullptr);
    EXPECT_EQ (light.createEditor(), nullptr);

    juce::MemoryBlock block;
    // With createStateXml() returning null there is nothing to write, and the block stays empty.
    light.getStateInformation (block);
    EXPECT_EQ (block.getSize(), 0u);
}

//==============================================================================
TEST (FrameBypass, SetBypassedSendsOneNoticePerChange)
{
    TestFrame t;
    ChangeCounter counter (*t.frame);

    t.frame->setBypassed (false);
    EXPECT_EQ (counter.deliver(), 0);

    t.frame->setBypassed (true);
    t.frame->setBypassed (true);
    EXPECT_EQ (counter.deliver(), 1);
    EXPECT_TRUE (t.frame->isBypassed());
    // Power is the reverse of bypass: 0 when bypassed, 1 when running.
    EXPECT_EQ (t.frame->getPower().getValue(), 0.0);

    t.frame->setBypassed (false);
    // deliver() gives the running total, 1 from before and 1 now. Pending notices merge into one,
    // so two changes are counted apart only because deliver() is called between them.
    EXPECT_EQ (counter.deliver(), 2);
    EXPECT_FALSE (t.frame->isBypassed());
}

TEST (FrameReset, ResetsTheProductAndClearsTheHistory)
{
    TestFrame t;
    t.frame->getShowHelp().setValue (1.0, &t.frame->getHistory());
    ASSERT_TRUE (t.frame->getHistory().canUndo());

    ChangeCounter counter (*t.frame);
    EXPECT_TRUE (t.frame->resetFrame());

    // Reads the field directly, because deliver() would also send notices still waiting and hide
    // whether these came synchronously.
    EXPECT_EQ (counter.count, 2);   // both sent synchronously
    EXPECT_EQ (t.product->resets, 1);
    EXPECT_FALSE (t.frame->getHistory().canUndo());
}

TEST (FrameConstruction, DefaultsAndParameters)
{
    // A bare frame instead of a TestFrame, whose constructor would already have put a product on
    // it.
    MorvStudioFrame frame;

    EXPECT_EQ (frame.getGuiW(), 900);
    EXPECT_EQ (frame.getGuiH(), 556);
    EXPECT_FALSE (frame.isFullScreen());
    EXPECT_EQ (frame.getNumInputChannelsToFeed(), 2);
    EXPECT_EQ (frame.getPower().getValue(), 1.0);
    EXPECT_EQ (frame.getPower().getOwnIconName(), "power");
    EXPECT_EQ (frame.getShowHelp().getValue(), 0.0);
    EXPECT_EQ (frame.getShowHelp().getOwnIconName(), "help");
    EXPECT_EQ (frame.getProduct(), nullptr);
    EXPECT_EQ (frame.getContextEditors().getCurrentScene(), &frame.getContextEditorScene());
    EXPECT_FALSE (frame.getHistory().canUndo());
    EXPECT_EQ (frame.getIdText().length(), 32);
}

TEST (FrameConstruction, SetProductReplacesAndDeletesTheEarlierOne)
{
    TestFrame t;
    bool firstDeleted = false;
    t.product->onDestroy = [&] (TestProduct&) { firstDeleted = true; };

    // Constructing a product on a frame is enough to install it, and the frame deletes the one it
    // had. From here on t.product points to a deleted object, so the checks use second.
    auto* second = new TestProduct (*t.frame);
    EXPECT_TRUE (firstDeleted);
    EXPECT_EQ (t.frame->getProduct(), second);
}

TEST (FrameConstruction, ProductSeesNoFrameOnceTheFrameIsGoing)
{
    TestFrame t;
    // Starts as true so that the test fails if the product is never destroyed. The explicit
    // reset() below runs the hook while this variable still exists; at the end of the test it
    // would be destroyed before t.
    bool frameSeen = true;
    t.product->onDestroy = [&] (TestProduct& p) { frameSeen = p.getFrame() != nullptr; };

    t.frame.reset();
    EXPECT_FALSE (frameSeen);
}

TEST_F (FrameFolders, PowerDescriptionComesFromTheLoadedTable)
{
    auto folder = getCommonDataFolder().getChildFile ("Kestrelo");
    folder.createDirectory();
    // The table has to be on disk before the TestFrame is built, since nothing after that asks for
    // it to be loaded. Key "14" holds the text for the power parameter; the other two belong to
    // the product's parameters.
    folder.getChildFile (Translate::getTableFileName())
          .replaceWithText (R"({ "shared": { "14": "switches it", "helpDelay": "wait", "openGL": "gl" } })");

    TestFrame t;
    EXPECT_EQ (t.frame->getPower().getDescription(), "switches it");
    EXPECT_EQ (t.product->getHelpDelay().getDescription(), "wait");
    EXPECT_EQ (t.product->getOpenGL().getDescription(), "gl");
}

//==============================================================================
TEST_F (FrameFolders, FactoryMakesAFrameWithTheKestreloProduct)
{
    // The caller owns what createPluginFilter() returns, just as a host does.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto* frame = dynamic_cast<MorvStudioFrame*> (processor.get());
    ASSERT_NE (frame, nullptr);

    auto* product = dynamic_cast<KestreloProduct*> (frame->getProduct());
    ASSERT_NE (product, nullptr);
    EXPECT_EQ (frame->getName(), "Kestrelo");
    EXPECT_EQ (frame->getOutputPort(), product->getOutputPort());
    EXPECT_EQ (frame->getOutputPort()->getNumChannels(), 2);
    EXPECT_EQ (product->getPreferredEditorSize(), juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 800.0f));

    // prepareToPlay() does not store the rate and block size in an AudioProcessor by itself, so
    // they are set first, as a host wrapper does.
    frame->setRateAndBufferSizeDetails (44100.0, 128);
    frame->prepareToPlay (44100.0, 128);
    EXPECT_EQ (product->getPlayer().getDeviceSampleRate(), 44100.0);

    auto buffer = hostBuffer (2, 128);
    juce::MidiBuffer midi;
    frame->processBlock (buffer, midi);
    // The buffer went in with 10 and 11, so zeros show that the product's output replaced the
    // input instead of letting it through.
    EXPECT_TRUE (channelIs (buffer, 0, 0.0f));
    EXPECT_TRUE (channelIs (buffer, 1, 0.0f));
}

TEST_F (FrameFolders, EditorShowsTheFrameSizeAndWritesItBack)
{
    TestFrame t;
    t.frame->setGuiW (640);
    t.frame->setGuiH (480);

    // Declared after t, so the editor is destroyed first; an AudioProcessor must outlive its
    // editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (t.frame->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 640);
    EXPECT_EQ (editor->getHeight(), 480);

    // Resizing the editor alone must update the frame, which is where createStateXml() takes the
    // saved size from.
    editor->setSize (700, 500);
    EXPECT_EQ (t.frame->getGuiW(), 700);
    EXPECT_EQ (t.frame->getGuiH(), 500);

    auto* history = dynamic_cast<HistorySource*> (editor.get());
    ASSERT_NE (history, nullptr);
    EXPECT_EQ (history->getHistory(), &t.frame->getHistory());
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

TEST (FrameMenuBar, CategoriesAndCommandItemsComeFromTheFramesCommands)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    TestFrame t;
    auto& f = *t.frame;

    for (auto [id, name, category] : { std::tuple<int, const char*, const char*> { 101, "open", "file" },
                                       { 102, "save", "file" },
                                       { 201, "undo", "edit" } })
    {
        juce::ApplicationCommandInfo info (id);
        info.setInfo (name, juce::String (name) + " it", category, 0);
        f.getCommandManager().registerCommand (info);
    }

    // Each category is listed once, in the order its first command was registered.
    EXPECT_EQ (f.getMenuBarNames(), juce::StringArray ({ "file", "edit" }));

    auto menu = f.getMenuForIndex (0, "file");
    juce::PopupMenu::MenuItemIterator items (menu);
    juce::StringArray labels;
    juce::Array<int> ids;

    // The iterator starts before the first item, so next() must succeed before getItem() may be
    // called.
    while (items.next())
    {
        labels.add (items.getItem().text);
        ids.add (items.getItem().itemID);
    }

    EXPECT_EQ (labels, juce::StringArray ({ "open", "save" }));
    // Items carry the ids of their commands, and 201 is absent because it belongs to "edit".
    EXPECT_EQ (ids, juce::Array<int> ({ 101, 102 }));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
