#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "MultiFXChain.h"
#include "StereoAmp.h"
#include "AllocationCounter.h"
#include "framework/core/ModulationTestSupport.h"
#include "MorvHistory.h"
#include <functional>
#include <vector>
#include <thread>
#include <atomic>

namespace
{
    /** An element whose kernel runs a test function and whose latency is settable; it runs at
        the host rate (no oversampling) unless a test asks otherwise. */
    struct ProbeElement : MultiFXChainElement
    {
        ProbeElement()
        {
            getOversampler().setRatio (0.0);
            addParameter (new SimpleParameter ("depth", 0.0, 4.0, 2.0));
        }

        int getProcessLatency() override                  { return latency; }

        void processBlock (FrameBlock& block, FrameBlock::Frame* modulation) override
        {
            if (kernel)
                kernel (block, modulation);
        }

        int latency = 0;
        std::function<void (FrameBlock&, FrameBlock::Frame*)> kernel;
    };

    struct ProbeFactory : MultiFXChainElementFactoryT<ProbeElement>
    {
        ProbeFactory (const juce::String& name, bool modulatedOk)
            : MultiFXChainElementFactoryT<ProbeElement> (name), modulatedAllowed (modulatedOk) {}

        bool canRunInModulatedChain() override            { return modulatedAllowed; }
        bool modulatedAllowed;
    };

    /** A block of n frames whose lanes hold 1 + k (lane 1) and -(1 + k) (lane 0), counting
        from start. */
    FrameBlock ramp (int n, int start = 0)
    {
        FrameBlock block;
        block.setCount (n);

        for (int k = 0; k < n; ++k)
        {
            block[k].lane[1] = 1.0 + start + k;
            block[k].lane[0] = -(1.0 + start + k);
        }

        return block;
    }

    void prepared (MultiFXChainElement& e, double rate = 48000.0, int blockSize = 512)
    {
        e.prepareToPlay (rate, blockSize);
    }
}

//==============================================================================
TEST (MultiFXChainElement, LatencyChangeGivesSilentDryFramesThenTheDelayedDrySignal)
{
    ProbeElement e;
    prepared (e);
    e.getDryLevel().setValue (1.0, nullptr);
    e.getWetLevel().setValue (0.0, nullptr);

    // Latency 0: the dry signal passes at once.
    auto first = ramp (128);
    e.processOversampled (first);

    for (int k = 0; k < 128; ++k)
        ASSERT_DOUBLE_EQ (first[k].lane[1], 1.0 + k) << k;

    // 0 -> 64: 64 silent frames, then the signal 64 frames late, across block boundaries.
    e.latency = 64;
    std::vector<double> out;

    for (int b = 0; b < 3; ++b)
    {
        auto block = ramp (100, 100 * b);
        e.processOversampled (block);

        for (int k = 0; k < 100; ++k)
            out.push_back (block[k].lane[1]);
    }

    for (int k = 0; k < 64; ++k)
        ASSERT_EQ (out[(size_t) k], 0.0) << k;

    for (int k = 64; k < 300; ++k)
        ASSERT_DOUBLE_EQ (out[(size_t) k], 1.0 + (k - 64)) << k;
}

TEST (MultiFXChainElement, WetAndDryLevels)
{
    ProbeElement e;
    prepared (e);
    e.kernel = [] (FrameBlock& b, FrameBlock::Frame*) { for (int k = 0; k < b.count(); ++k) b[k].lane[1] *= 3.0; };

    struct Case { double dry, wet, expected; };
    const Case cases[] = { { 0.0, 1.0, 3.0 }, { 0.0, 0.5, 1.5 }, { 0.5, 1.0, 3.5 }, { 1.0, 0.25, 1.75 } };

    for (const auto& c : cases)
    {
        e.getDryLevel().setValue (c.dry, nullptr);
        e.getWetLevel().setValue (c.wet, nullptr);
        auto block = ramp (16);
        e.processOversampled (block);
        EXPECT_DOUBLE_EQ (block[5].lane[1], 6.0 * c.expected) << c.dry << " " << c.wet;
        EXPECT_DOUBLE_EQ (block[5].lane[0], -6.0 * (c.wet + c.dry)) << c.dry << " " << c.wet;
    }
}

TEST (MultiFXChainElement, DryLevelIsDecidedOncePerBlock)
{
    // A level change between the capture and the mix must not mix a dry block this block
    // did not capture (an older, larger one).
    ProbeElement e;
    prepared (e, 48000.0, 1024);
    e.getDryLevel().setValue (0.5, nullptr);

    auto large = ramp (1024);
    e.processOversampled (large);

    e.getDryLevel().setValue (0.0, nullptr);
    e.kernel = [&e] (FrameBlock&, FrameBlock::Frame*) { e.getDryLevel().setValue (0.5, nullptr); };

    auto small = ramp (256);
    e.processOversampled (small);

    for (int k = 0; k < 256; ++k)
        ASSERT_DOUBLE_EQ (small[k].lane[1], 1.0 + k) << k;   // wet only

    // The next block captures at 0.5 and mixes it.
    e.kernel = nullptr;
    auto next = ramp (8);
    e.processOversampled (next);
    EXPECT_DOUBLE_EQ (next[3].lane[1], 4.0 * 1.5);
}

TEST (MultiFXChainElement, ChannelPairsNeverPassTheBuffer)
{
    struct Case { int inputs, outputs, bufferChannels; double singleMode; };
    const Case cases[] = {
        { 3, 3, 3, 0 },    // odd inputs: every channel alone
        { 4, 4, 3, 0 },    // an even layout on an odd buffer: (0,1) then 2 alone
        { 4, 2, 4, 0 },    // pairs 0/1 and 2/3, two outputs
        { 2, 2, 1, 0 },
    };

    for (const auto& c : cases)
    {
        ProbeElement e;
        e.setChannelLayout (c.inputs, c.outputs);
        e.getSingleChannelMode().setValue (c.singleMode, nullptr);
        prepared (e);

        bool lanesEqual = true;
        e.kernel = [&lanesEqual] (FrameBlock& b, FrameBlock::Frame*)
        {
            for (int k = 0; k < b.count(); ++k)
                lanesEqual = lanesEqual && b[k].lane[0] == b[k].lane[1];
        };

        juce::AudioBuffer<float> buffer (c.bufferChannels, 64);

        for (int ch = 0; ch < c.bufferChannels; ++ch)
            for (int k = 0; k < 64; ++k)
                buffer.setSample (ch, k, (float) (ch + 1) * 0.01f * (float) (k + 1));

        const juce::AudioBuffer<float> original (buffer);
        e.process (buffer);

        const bool pairedInput = e.processesInputPairs() && c.bufferChannels > 1;
        EXPECT_EQ (lanesEqual, ! pairedInput) << c.inputs << "/" << c.outputs << " on " << c.bufferChannels;

        // The conversion runs at the host rate, so every written channel comes back as it was.
        for (int ch = 0; ch < c.bufferChannels; ++ch)
            for (int k = 0; k < 64; ++k)
                ASSERT_FLOAT_EQ (buffer.getSample (ch, k), original.getSample (ch, k))
                    << c.inputs << "/" << c.outputs << " on " << c.bufferChannels << " ch " << ch;
    }
}

TEST (MultiFXChainElement, FourInputsFormTwoPairs)
{
    ProbeElement e;
    e.setChannelLayout (4, 2);
    prepared (e);
    EXPECT_TRUE (e.processesInputPairs());
    EXPECT_TRUE (e.processesOutputPairs());

    std::vector<std::pair<double, double>> seen;
    e.kernel = [&seen] (FrameBlock& b, FrameBlock::Frame*) { seen.push_back ({ b[0].lane[0], b[0].lane[1] }); };

    juce::AudioBuffer<float> buffer (4, 8);

    for (int ch = 0; ch < 4; ++ch)
        buffer.clear (ch, 0, 8), buffer.setSample (ch, 0, (float) (ch + 1));

    e.process (buffer);
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].first, 2.0);    // lane 0: channel 1
    EXPECT_EQ (seen[0].second, 1.0);   // lane 1: channel 0

    e.setChannelLayout (3, 3);
    EXPECT_FALSE (e.processesInputPairs());
    EXPECT_FALSE (e.processesOutputPairs());
}

TEST (MultiFXChainElement, EveryPathFillsTheValuesBeforeTheKernel)
{
    StereoAmp amp;
    amp.getOversampler().setRatio (1.0);     // 2x: the kernel sees twice the host frames
    amp.getOversampler().setMode (0.0);
    prepared (amp);
    amp.getVolumeParameter().setValue (-6.0206, nullptr);

    auto& values = amp.getVolumeParameter().getModulationBuffer();

    auto check = [&] (int hostFrames, double expected, const char* path)
    {
        EXPECT_EQ (values.count, hostFrames) << path;
        ASSERT_NE (values.data, nullptr) << path;
        EXPECT_NEAR (values.data[0], expected, 1.0e-4) << path;
        EXPECT_NEAR (values.data[hostFrames - 1], expected, 1.0e-4) << path;
    };

    auto block = ramp (100);
    amp.processOversampled (block);
    check (100, 0.5, "frames");

    juce::AudioBuffer<float> buffer (2, 77);
    buffer.clear();
    amp.process (buffer);
    check (77, 0.5, "buffer");

    std::vector<float> left (33, 0.0f), right (33, 0.0f);
    MultiFXChainElement::StereoFloatBlock stereo;
    stereo.numSamples = 33;
    stereo.channels[0] = left.data();
    stereo.channels[1] = right.data();
    amp.processStereo (stereo, nullptr);
    check (33, 0.5, "stereo");

    // The modulated path fills the values as every other path does.
    stereo.numSamples = 21;
    amp.processModulated (stereo);
    check (21, 0.5, "modulated");
}

TEST (StereoAmp, EveryPathGivesTheSameOutputForTheSameParameters)
{
    // L = R = 1 in, at the host rate (no oversampling filter in the way): the frames path,
    // the buffer path and both two-channel float paths hand out the same frame.
    struct Case { double volume, pan, mid, side, left, right; };
    const Case cases[] = {
        { 0.0,      0.0,  1.0, 1.0, 1.0, 1.0 },     // a default amplifier passes the signal
        { -6.0206,  0.0,  1.0, 1.0, 0.5, 0.5 },
        { 0.0,      0.5,  1.0, 1.0, 0.5, 1.5 },
        { 0.0,     -1.0,  0.5, 1.0, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        StereoAmp amp;
        amp.getOversampler().setRatio (0.0);
        prepared (amp, 48000.0, 64);
        amp.getVolumeParameter().setValue (c.volume, nullptr);
        amp.getPanParameter().setValue (c.pan, nullptr);
        amp.getMidGainParameter().setValue (c.mid, nullptr);
        amp.getSideGainParameter().setValue (c.side, nullptr);

        FrameBlock frames;
        frames.setCount (16);

        for (int k = 0; k < 16; ++k)
            frames[k].lane[0] = frames[k].lane[1] = 1.0;

        amp.processOversampled (frames);

        juce::AudioBuffer<float> buffer (2, 16);
        buffer.clear();

        for (int k = 0; k < 16; ++k)
            buffer.setSample (0, k, 1.0f), buffer.setSample (1, k, 1.0f);

        amp.process (buffer);

        std::vector<float> l1 (16, 1.0f), r1 (16, 1.0f), l2 (16, 1.0f), r2 (16, 1.0f);
        MultiFXChainElement::StereoFloatBlock stereo { 16, { l1.data(), r1.data() } };
        amp.processStereo (stereo, nullptr);
        MultiFXChainElement::StereoFloatBlock modulated { 16, { l2.data(), r2.data() } };
        amp.processModulated (modulated);

        const auto trace = juce::String (c.volume) + " dB, pan " + juce::String (c.pan);

        for (int k : { 0, 15 })
        {
            EXPECT_NEAR (frames[k].lane[1], c.left, 1.0e-4) << trace;
            EXPECT_NEAR (frames[k].lane[0], c.right, 1.0e-4) << trace;
            EXPECT_NEAR (buffer.getSample (0, k), c.left, 1.0e-4) << trace << " (buffer)";
            EXPECT_NEAR (buffer.getSample (1, k), c.right, 1.0e-4) << trace << " (buffer)";
            EXPECT_NEAR (l1[(size_t) k], c.left, 1.0e-4) << trace << " (stereo)";
            EXPECT_NEAR (r1[(size_t) k], c.right, 1.0e-4) << trace << " (stereo)";
            EXPECT_NEAR (l2[(size_t) k], c.left, 1.0e-4) << trace << " (modulated)";
            EXPECT_NEAR (r2[(size_t) k], c.right, 1.0e-4) << trace << " (modulated)";
        }
    }
}

TEST (MultiFXChainElement, StereoAmpPannedRightThroughTheElement)
{
    StereoAmp amp;
    amp.getOversampler().setMode (0.0);
    prepared (amp);
    amp.getPanParameter().setValue (1.0, nullptr);
    amp.getVolumeParameter().setValue (-6.0206, nullptr);

    juce::AudioBuffer<float> buffer (2, 4096);

    for (int k = 0; k < 4096; ++k)
    {
        const float v = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * k / 48000.0);
        buffer.setSample (0, k, v);
        buffer.setSample (1, k, v);
    }

    const juce::AudioBuffer<float> original (buffer);
    amp.process (buffer);

    // Left silent; right doubled times the volume (0.5): the input's level, through the
    // half-band round trip (flat within 0.01 dB at 1 kHz, with its small delay).
    EXPECT_LT (buffer.getRMSLevel (0, 1024, 3072), 1.0e-6f);
    EXPECT_NEAR (buffer.getRMSLevel (1, 1024, 3072), original.getRMSLevel (1, 1024, 3072), 0.002f);
}

TEST (MultiFXChainElement, PercentTexts)
{
    ProbeElement e;
    auto& dry = e.getDryLevel();

    dry.setValue (0.5, nullptr);
    EXPECT_EQ (dry.getValueText(), "50.00%");
    EXPECT_EQ (MultiFXChainElement::valueToPercentText (0.125), "12.50%");

    struct Case { const char* text; double value; };
    const Case cases[] = { { "50%", 0.5 }, { "50", 0.5 }, { "12.5 %", 0.125 }, { "abc", 0.0 }, { " 50 %", 0.5 } };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (dry.getTextReader()->getValueForText (&dry, c.text), c.value) << c.text;
}

TEST (MultiFXChainElement, XmlKeepsTypeNameSamplersAndRenamedParameterList)
{
    StereoAmp::Factory factory;
    std::unique_ptr<MultiFXChainElement> amp (factory.createTyped (nullptr));
    ASSERT_NE (amp, nullptr);
    auto& typed = dynamic_cast<StereoAmp&> (*amp);

    typed.getVolumeParameter().setValue (-12.0, nullptr);
    typed.getPanParameter().setValue (0.25, nullptr);
    amp->getDryLevel().setValue (0.3, nullptr);
    amp->getWetLevel().setValue (0.7, nullptr);
    amp->getOversampler().setRatio (2.0);
    amp->getSecondOversampler().setRatio (3.0);

    juce::XmlElement parent ("parent");
    amp->addToParentXml (parent, 0);
    auto* element = parent.getFirstChildElement();
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "multifxchainelement");
    EXPECT_EQ (element->getStringAttribute ("type"), "multifxchainelement");
    EXPECT_EQ (element->getStringAttribute ("typename"), "stereo amp");
    EXPECT_TRUE (factory.canCreateFrom (*element));

    // Stored under the list's old name.
    int lists = 0;

    for (auto* child : element->getChildIterator())
        if (child->getStringAttribute ("name") == "parameters")
            child->setAttribute ("name", "pluginParameters"), ++lists;

    ASSERT_EQ (lists, 1);

    std::unique_ptr<MultiFXChainElement> back (factory.createTyped (element));
    back->readXml (*element, 0, nullptr);
    auto& backTyped = dynamic_cast<StereoAmp&> (*back);
    EXPECT_NEAR (backTyped.getVolumeParameter().getValue(), -12.0, 1.0e-9);
    EXPECT_NEAR (backTyped.getPanParameter().getValue(), 0.25, 1.0e-9);
    EXPECT_NEAR (back->getDryLevel().getValue(), 0.3, 1.0e-9);
    EXPECT_NEAR (back->getWetLevel().getValue(), 0.7, 1.0e-9);
    EXPECT_EQ (back->getOversampler().getRatio(), 2);
    EXPECT_EQ (back->getSecondOversampler().getRatio(), 3);

    // Samplers are read in mode 0 only.
    std::unique_ptr<MultiFXChainElement> preset (factory.createTyped (nullptr));
    preset->readXml (*element, 1, nullptr);
    EXPECT_EQ (preset->getOversampler().getRatio(), 1);
    EXPECT_NEAR (dynamic_cast<StereoAmp&> (*preset).getPanParameter().getValue(), 0.25, 1.0e-9);
}

TEST (MultiFXChainElement, PresetListIsMadeOnceAndOnlyWithAFactory)
{
    ProbeElement alone;
    EXPECT_EQ (alone.getPresetList(), nullptr);
    EXPECT_EQ (alone.getPropertySectionName(), alone.getName());
    EXPECT_EQ (alone.getIconName(), "star");

    StereoAmp::Factory factory;
    std::unique_ptr<MultiFXChainElement> amp (factory.createTyped (nullptr));
    auto* list = amp->getPresetList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (amp->getPresetList(), list);
    EXPECT_EQ (list->getType(), "stereo amp");
    EXPECT_EQ (amp->getPropertySectionName(), "stereo amp");
}

TEST (MultiFXChainElement, OversamplingLatencyOfTheSamplerInUse)
{
    ProbeElement e;
    e.getOversampler().setRatio (1.0);
    e.getOversampler().setMode (1.0);
    prepared (e);
    EXPECT_EQ (e.getOversamplingLatency(), 16);

    e.getOversampler().setMode (0.0);
    EXPECT_EQ (e.getOversamplingLatency(), 0);
}

TEST (MultiFXChainElement, ProcessingAllocatesNothingAfterPreparation)
{
    struct Setup { double ratio, mode; };

    for (auto setup : { Setup { 2.0, 0.0 }, Setup { 1.0, 1.0 } })
    {
        StereoAmp amp;
        amp.getOversampler().setRatio (setup.ratio);
        amp.getOversampler().setMode (setup.mode);
        prepared (amp, 48000.0, 512);
        amp.getDryLevel().setValue (0.5, nullptr);

        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        auto frames = ramp (512);

        testing_support::ScopedAllocationCount count;

        for (int i = 0; i < 4; ++i)
        {
            amp.process (buffer);
            amp.processOversampled (frames);
        }

        EXPECT_EQ (count.count(), 0u) << setup.ratio << " " << setup.mode;
    }
}

TEST (MultiFXChainElement, ABlockBetweenANewDesignAndItsBlocksPassesWithoutAllocating)
{
    // A sampler swaps its renderers' new designs in before it tells the element, which then
    // makes its larger blocks on the message thread. A block processed in between (here: the
    // element never hears of the change) must not grow them on the audio thread.
    StereoAmp amp;
    amp.getOversampler().setRatio (0.0);
    prepared (amp, 48000.0, 256);

    amp.getOversampler().removeListener (&amp);
    amp.getOversampler().setRatio (3.0);
    amp.getOversampler().addListener (&amp);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    auto frames = ramp (256);
    const auto before = frames[10].lane[1];

    {
        testing_support::ScopedAllocationCount count;
        amp.process (buffer);
        amp.processOversampled (frames);
        EXPECT_EQ (count.count(), 0u);
    }

    EXPECT_EQ (frames.count(), 256);
    EXPECT_EQ (frames[10].lane[1], before);

    // Once the element has made its blocks, the block is processed at the new factor.
    amp.samplerChanged (0.0);

    {
        testing_support::ScopedAllocationCount count;
        amp.processOversampled (frames);
        EXPECT_EQ (count.count(), 0u);
    }

    EXPECT_EQ (frames.count(), 256);
}

TEST (MultiFXChainElement, SettingChangesWhileProcessingInAChain)
{
    // The audio thread renders the chain's active elements under the chain's lock while the
    // message thread changes the oversampling, the levels and the membership.
    MultiFXChain chain;
    chain.prepareToPlay (48000.0, 256);

    auto* amp = new StereoAmp();
    amp->setOwnerList (&chain, -1, nullptr);
    amp->getDryLevel().setValue (0.25, nullptr);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);

        while (running)
        {
            for (int k = 0; k < 256; ++k)
                buffer.setSample (0, k, 0.5f), buffer.setSample (1, k, -0.5f);

            const juce::ScopedLock sl (chain.getLock());

            for (auto* e : chain.getActiveItems())
                e->process (buffer);

            ++blocks;
        }
    });

    for (int i = 0; blocks < 40 || i < 60; ++i)
    {
        amp->getOversampler().setRatio ((double) (i % 4));
        amp->getOversampler().setMode ((double) (i % 3));
        amp->getDryLevel().setValue ((i % 2) * 0.5, nullptr);
        amp->getSecondOversampler().getLinkParameter().setValue (i % 2, nullptr);

        if (i % 10 == 5)
        {
            amp->setOwnerList (nullptr, -1, nullptr);
            amp->setOwnerList (&chain, -1, nullptr);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    running = false;
    audio.join();
    EXPECT_GE (blocks.load(), 40);
    chain.deleteAllItemsSilently();
}

TEST (MultiFXChainElement, LinksShapeTheValuesOfTheirTargets)
{
    using namespace modulation_testing;
    FakeProvider provider;
    FakeSourceList sources;
    auto* source = sources.addSource();

    StereoAmp amp;
    amp.getOversampler().setRatio (0.0);
    auto& pan = amp.getPanParameter();
    pan.setProvider (&provider, { &sources }, {});
    pan.setValue (0.5, nullptr);

    source->prepareToPlay (48000.0, 64);
    auto* link = pan.connect (source, 0, nullptr);
    ASSERT_NE (link, nullptr);
    link->getDepthParameter().setValue (0.5, nullptr);
    link->prepareToPlay (48000.0, 64);
    ASSERT_TRUE (link->isBound());
    ASSERT_NE (link->getOutput(), nullptr);

    for (auto* block : { &source->getMonoBlock(), &source->getPolyBlock() })
        for (int k = 0; k < block->count; ++k)
            block->data[k] = 0.8;

    amp.prepareToPlay (48000.0, 64);

    struct Case { bool additive, summing; bool muted; double expected; };
    const Case cases[] = {
        { false, false, false, 0.5 * 0.8 * 0.5 + 0.5 * (1.0 - 0.5) },   // scaled over the range
        { false, true,  false, 0.5 + 0.5 * 0.8 },                        // summed
        { true,  true,  false, 0.5 + 0.5 * 0.8 },                        // additive: 0 + value
        { false, true,  true,  0.5 },                                    // a muted source adds nothing
    };

    for (const auto& c : cases)
    {
        pan.setModulationKind (c.additive, c.summing, 1.0f);
        amp.prepareToPlay (48000.0, 64);
        source->setMuted (c.muted);

        auto block = ramp (64);
        amp.processOversampled (block);
        const auto& values = pan.getModulationBuffer();
        ASSERT_EQ (values.count, 64);
        EXPECT_NEAR (values.data[0], c.expected, 1.0e-6) << c.additive << c.summing << c.muted;
        EXPECT_NEAR (values.data[63], c.expected, 1.0e-6) << c.additive << c.summing << c.muted;
    }

    EXPECT_EQ (amp.getProvidedConnections(), juce::Array<ModulationConnection*> ({ link }));
    pan.removeAllModulations (nullptr);
}

TEST (MultiFXChainElement, LinksChangeWhileTheChainProcesses)
{
    // A thread renders the chain in a loop while the message thread binds, rebinds, unbinds
    // and deletes links of an element's target, and deletes sources once unlinked: each change of
    // the arrays the block reads waits for the block, and the block never allocates.
    using namespace modulation_testing;
    FakeProvider provider;
    FakeSourceList sources;
    auto* source = sources.addSource();
    source->prepareToPlay (48000.0, 256);

    MultiFXChain chain;
    chain.prepareToPlay (48000.0, 256);

    auto* amp = new StereoAmp();
    amp->getOversampler().setRatio (1.0);
    amp->setOwnerList (&chain, -1, nullptr);
    auto& pan = amp->getPanParameter();
    pan.setProvider (&provider, { &sources }, {});
    pan.setModulationKind (false, true, 1.0f);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<std::size_t> allocations { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        int pass = 0;

        while (running)
        {
            for (int k = 0; k < 256; ++k)
                buffer.setSample (0, k, 0.5f), buffer.setSample (1, k, -0.5f);

            {
                // The first blocks may size what preparation left (none expected); count after.
                testing_support::ScopedAllocationCount counted;
                const juce::ScopedLock sl (chain.getLock());

                for (auto* e : chain.getActiveItems())
                    e->process (buffer);

                if (++pass > 2)
                    allocations += counted.count();
            }

            ++blocks;
        }
    });

    const auto waitForBlocks = [&blocks] (int n)
    {
        const int target = blocks + n;

        for (int spin = 0; blocks < target && spin < 20000; ++spin)
            std::this_thread::sleep_for (std::chrono::microseconds (50));
    };

    waitForBlocks (3);
    int deleted = 0;

    for (int i = 0; i < 60; ++i)
    {
        auto* link = dynamic_cast<FakeConnection*> (pan.connect (source, 0, nullptr));
        ASSERT_NE (link, nullptr);
        link->onDelete = [&deleted] { ++deleted; };
        ASSERT_TRUE (link->isBound());
        waitForBlocks (1);

        // Rebinding (refresh unbinds and binds), and a second source and link both deleted.
        link->setPoly (i % 2 == 0);
        auto* second = sources.addSource();
        second->prepareToPlay (48000.0, 256);
        auto* secondLink = pan.connect (second, 0, nullptr);
        ASSERT_NE (secondLink, nullptr);
        ASSERT_TRUE (pan.getBlockConnections().contains (secondLink));
        waitForBlocks (1);

        provider.removeItem (secondLink);
        delete secondLink;
        EXPECT_FALSE (pan.getBlockConnections().contains (secondLink));
        sources.removeItem (second);
        delete second;

        // Removing and deleting: through the target's own removal, or by deleting the link.
        if (i % 3 == 0)
        {
            pan.removeAllModulations (nullptr);
        }
        else
        {
            provider.removeItem (link);
            delete link;
        }

        EXPECT_TRUE (pan.getBlockConnections().isEmpty());
    }

    waitForBlocks (2);
    running = false;
    audio.join();

    EXPECT_EQ (deleted, 60);
    EXPECT_GE (blocks.load(), 120);
    EXPECT_EQ (allocations.load(), 0u);
    chain.deleteAllItemsSilently();
}

//==============================================================================
namespace
{
    /** A thread that renders a chain's active elements block after block (under the chain's
        lock, as a product's audio thread does) until it is destroyed. */
    struct ChainRenderer
    {
        explicit ChainRenderer (MultiFXChain& c, int blockSize = 256)
            : chain (c), thread ([this, blockSize] { run (blockSize); })
        {
            waitForBlocks (2);
        }

        ~ChainRenderer()
        {
            running = false;
            thread.join();
        }

        /** Waits until n more blocks were rendered (the machine may be busy: no fixed time). */
        void waitForBlocks (int n)
        {
            const int target = blocks + n;

            for (int spin = 0; blocks < target && spin < 200000; ++spin)
                std::this_thread::sleep_for (std::chrono::microseconds (50));

            EXPECT_GE (blocks.load(), target) << "the chain stopped rendering";
        }

        void run (int blockSize)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);

            while (running)
            {
                for (int k = 0; k < blockSize; ++k)
                    buffer.setSample (0, k, 0.5f), buffer.setSample (1, k, -0.5f);

                {
                    const juce::ScopedLock sl (chain.getLock());

                    for (auto* e : chain.getActiveItems())
                        e->process (buffer);
                }

                ++blocks;
            }
        }

        MultiFXChain& chain;
        std::atomic<bool> running { true };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    /** The values of a target after one block of a prepared element at the host rate. */
    double valueAfterABlock (MultiFXChainElement& e, Parameter& p, int frames = 64)
    {
        auto block = ramp (frames);
        e.processOversampled (block);
        const auto& values = p.getModulationBuffer();
        return values.count > 0 ? values.data[values.count - 1] : -1000.0;
    }
}

TEST (MultiFXChainElement, TheDelayLineHoldsTheLastInputWhileTheDryLevelIsZero)
{
    // Latency 4, dry only: while the dry level is 0 the line goes on taking the input, so
    // when the level comes back the first dry frames are the four before the block.
    ProbeElement e;
    prepared (e);
    e.latency = 4;
    e.getWetLevel().setValue (0.0, nullptr);
    e.getDryLevel().setValue (1.0, nullptr);

    auto first = ramp (8);                       // 1 ... 8
    e.processOversampled (first);
    const double expectedFirst[] = { 0, 0, 0, 0, 1, 2, 3, 4 };

    for (int k = 0; k < 8; ++k)
        EXPECT_DOUBLE_EQ (first[k].lane[1], expectedFirst[k]) << k;

    e.getDryLevel().setValue (0.0, nullptr);
    auto silent = ramp (92, 8);                  // 9 ... 100, nothing of it heard
    e.processOversampled (silent);

    for (int k = 0; k < 92; ++k)
        ASSERT_EQ (silent[k].lane[1], 0.0) << k;

    e.getDryLevel().setValue (0.5, nullptr);
    auto back = ramp (8, 100);                   // 101 ... 108
    e.processOversampled (back);

    for (int k = 0; k < 8; ++k)
    {
        EXPECT_DOUBLE_EQ (back[k].lane[1], 0.5 * (97.0 + k)) << k;
        EXPECT_DOUBLE_EQ (back[k].lane[0], -0.5 * (97.0 + k)) << k;
    }

    // Without a latency nothing is delayed, and a latency that comes back starts silent.
    e.latency = 0;
    e.getDryLevel().setValue (0.0, nullptr);
    auto plain = ramp (8, 200);
    e.processOversampled (plain);
    e.latency = 2;
    e.getDryLevel().setValue (1.0, nullptr);
    auto again = ramp (4, 300);
    e.processOversampled (again);
    const double expectedAgain[] = { 0, 0, 301, 302 };

    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ (again[k].lane[1], expectedAgain[k]) << k;
}

TEST (MultiFXChainElement, ALaggedLinkReachesTheValueOfAnUnlaggedOne)
{
    // pan 0.5, depth 0.5, source 0.8: 0.5 + 0.5 x 0.8 = 0.9 summed, 0.5 x 0.8 x 0.5 +
    // 0.5 x (1 - 0.5) = 0.45 scaled. A lag smooths the way there, and gets there.
    using namespace modulation_testing;

    struct Case { bool summing; double lag, expected; };
    const Case cases[] = { { true, 0.0, 0.9 }, { true, 0.1, 0.9 }, { false, 0.0, 0.45 }, { false, 0.1, 0.45 },
                           { true, 1.0, 0.9 }, { false, 1.0, 0.45 } };

    for (const auto& c : cases)
    {
        const auto trace = juce::String (c.summing ? "summing" : "scaling") + ", lag " + juce::String (c.lag);
        FakeProvider provider;
        FakeSourceList sources;
        auto* source = sources.addSource();

        StereoAmp amp;
        amp.getOversampler().setRatio (0.0);
        auto& pan = amp.getPanParameter();
        pan.setProvider (&provider, { &sources }, {});
        pan.setModulationKind (false, c.summing, 1.0f);
        pan.setValue (0.5, nullptr);

        source->prepareToPlay (48000.0, 64);
        auto* link = pan.connect (source, 0, nullptr);
        ASSERT_NE (link, nullptr);
        link->getDepthParameter().setValue (0.5, nullptr);
        link->getLag().getLagParameter().setValue (c.lag, nullptr);
        link->prepareToPlay (48000.0, 64);
        amp.prepareToPlay (48000.0, 64);
        ASSERT_TRUE (link->isBound()) << trace;
        EXPECT_EQ (link->usesOwnBlock(), c.lag > 0.0) << trace;

        // A block with the source at 0, then it steps to 0.8.
        const double resting = valueAfterABlock (amp, pan);
        EXPECT_NEAR (resting, c.summing ? 0.5 : 0.25, 1.0e-9) << trace;

        auto& mono = source->getMonoBlock();
        juce::FloatVectorOperations::fill (mono.data, 0.8, mono.count);

        auto block = ramp (64);
        amp.processOversampled (block);
        const auto& values = pan.getModulationBuffer();
        ASSERT_EQ (values.count, 64) << trace;

        if (c.lag > 0.0)
            EXPECT_LT (values.data[0], c.expected - 1.0e-3) << trace << ": the step is smoothed";
        else
            EXPECT_NEAR (values.data[0], c.expected, 1.0e-9) << trace;

        for (int k = 1; k < 64; ++k)
            ASSERT_GE (values.data[k], values.data[k - 1] - 1.0e-12) << trace << " at " << k;

        // Settled: the same value as without a lag.
        double settled = 0.0;

        for (int b = 0; b < 8; ++b)
            settled = valueAfterABlock (amp, pan);

        EXPECT_NEAR (settled, c.expected, 1.0e-9) << trace;
        pan.removeAllModulations (nullptr);
    }
}

TEST (MultiFXChainElement, MuteAndSoloFlipWhileTheChainRenders)
{
    // The flags of elements, sources and links change on the message thread (under the edit
    // lock, which the chain's block does not take) while a thread renders the chain and reads
    // them: a ThreadSanitizer build sees every access.
    using namespace modulation_testing;
    FakeProvider provider;
    FakeSourceList sources;
    auto* source = sources.addSource();
    source->prepareToPlay (48000.0, 256);

    MultiFXChain chain;
    chain.prepareToPlay (48000.0, 256);
    auto* amp = new StereoAmp();
    auto* other = new StereoAmp();
    amp->setOwnerList (&chain, -1, nullptr);
    other->setOwnerList (&chain, -1, nullptr);

    auto& pan = amp->getPanParameter();
    pan.setProvider (&provider, { &sources }, {});
    auto* link = pan.connect (source, 0, nullptr);
    ASSERT_NE (link, nullptr);
    link->prepareToPlay (48000.0, 256);
    ASSERT_TRUE (link->isBound());

    ChainRenderer renderer (chain);
    juce::CriticalSection editLock;

    for (int i = 0; i < 200; ++i)
    {
        {
            const juce::ScopedLock sl (editLock);
            source->setMuted (i % 2 == 0);
            source->setSoloed (i % 3 == 0);
            link->setMuted (i % 5 == 0);
            link->setSoloed (i % 7 == 0);
            other->setSoloed (i % 4 == 0);
            amp->setMuted (i % 6 == 1);
        }

        if (i % 20 == 0)
            renderer.waitForBlocks (1);
    }

    renderer.waitForBlocks (2);
    EXPECT_EQ (link->isBound(), link->isUsable());
    pan.removeAllModulations (nullptr);
}

TEST (MultiFXChainElement, SourcesDeletedOrPreparedWhileTheChainRendersHandNothingFreedOut)
{
    // While a thread renders the chain, the message thread prepares a source and a link
    // again at other block sizes (their blocks move), deletes a source while its link is
    // bound, and takes a source through the trash and back. Links leave their targets'
    // arrays first; an AddressSanitizer or ThreadSanitizer build sees any block read after
    // it moved or any source met while it goes.
    using namespace modulation_testing;
    FakeProvider provider;
    FakeSourceList sources;
    MorvHistory history;

    MultiFXChain chain;
    chain.prepareToPlay (48000.0, 256);
    auto* amp = new StereoAmp();
    amp->setOwnerList (&chain, -1, nullptr);
    auto& pan = amp->getPanParameter();
    pan.setProvider (&provider, { &sources }, {});
    pan.setModulationKind (false, true, 1.0f);

    ChainRenderer renderer (chain);

    for (int i = 0; i < 40; ++i)
    {
        auto* source = sources.addSource();
        source->setNeedsOwnBuffer (i % 2 == 1);
        source->prepareToPlay (48000.0, 256);

        auto* link = pan.connect (source, 0, nullptr);
        ASSERT_NE (link, nullptr);
        link->getLag().getLagParameter().setValue (i % 3 == 0 ? 0.1 : 0.0, nullptr);
        link->prepareToPlay (48000.0, 256);
        ASSERT_TRUE (link->isBound());
        renderer.waitForBlocks (1);

        // Prepared again, larger each time: the storage of both blocks moves.
        for (int size : { 512 + 8 * i, 1024 + 8 * i, 256 })
        {
            source->prepareToPlay (48000.0, size);
            link->prepareToPlay (48000.0, size);
            EXPECT_TRUE (link->isBound());
        }

        renderer.waitForBlocks (1);

        if (i % 2 == 0)
        {
            // Through the trash and back: the links wait meanwhile.
            source->moveToTrash (&history);
            EXPECT_FALSE (link->isBound()) << i;
            renderer.waitForBlocks (1);
            history.undo();
            EXPECT_TRUE (link->isBound()) << i;
            history.clearUndoHistory();
            renderer.waitForBlocks (1);
        }

        // Taken out of its list and deleted while its link is bound.
        sources.removeItem (source);
        EXPECT_FALSE (link->isBound()) << i;
        delete source;
        renderer.waitForBlocks (1);

        EXPECT_FALSE (pan.getBlockConnections().contains (link));
        pan.removeAllModulations (nullptr);
    }

    renderer.waitForBlocks (2);
}
