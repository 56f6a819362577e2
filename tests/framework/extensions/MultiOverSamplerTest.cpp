/*
 * Checks the oversampling settings, their announcements to listeners, the renderers that carry out
 * the filtering, XML storage, and the locking between linked samplers. Most tests follow one path:
 * settings and a host rate go into a sampler, it derives stages and factor, tells its listeners,
 * and a renderer attached to it takes up the new design. The renderer is then judged either by its
 * design settings or by sending blocks through processUp and processDown. Two helpers carry much
 * of this: a listener that records what it is told, and an impulse measurement that finds the
 * delay of a round trip. The last tests run a settings thread against a processing thread that
 * holds the samplers' locks.
 */
#include "OversamplingTestSupport.h"
#include "MultiOverSampler.h"
#include "XmlNumber.h"
#include "AllocationCounter.h"
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace oversampling_testing;

namespace
{
    /** Joins a sampler's listeners and leaves them again when it goes first. */
    struct RateListener : public MultiOverSampler::Listener
    {
        explicit RateListener (MultiOverSampler& s) : sampler (&s)   { s.addListener (this); }

        ~RateListener() override
        {
            if (auto* s = sampler.get())
                s->removeListener (this);
        }

        juce::WeakReference<MultiOverSampler> sampler;
        void samplerChanged (double rate) override   { rates.push_back (rate); }
        // The pointer is stored for comparison and never dereferenced, since the sampler is going
        // away when this arrives.
        void samplerDeleted (MultiOverSampler* s) override { deleted.push_back (s); }

        // One entry per announcement in order of arrival, so back() is the latest rate and size()
        // shows how often the sampler spoke.
        std::vector<double> rates;
        std::vector<MultiOverSampler*> deleted;
    };

    /** A unit impulse at host frame 0 through up and down, in blocks of 64; the host frame
        of the largest output. */
    int roundTripPeak (MultiOverSampler::Renderer& renderer, int frames = 256)
    {
        FrameBlock in, high, out;
        int peak = -1;
        double peakValue = 0.0;

        for (int start = 0; start < frames; start += 64)
        {
            // Set up afresh for each block, because processUp may exchange its two blocks and
            // leave other storage and contents in this one.
            in.setCount (64);
            in.clear();

            if (start == 0)
                in[0].lane[0] = in[0].lane[1] = 1.0;

            renderer.processUp (in, high);
            renderer.processDown (high, out);
            EXPECT_EQ (out.count(), 64);

            for (int k = 0; k < out.count(); ++k)
            {
                // The strict comparison keeps the earliest frame when several share the largest
                // magnitude. Magnitudes are compared, so an inverted peak would count as well.
                if (std::abs (out[k].lane[1]) > peakValue)
                {
                    peakValue = std::abs (out[k].lane[1]);
                    // k counts within the block; adding start turns it into a position in the
                    // whole stream. A peak at k = 8 of the second block is frame 72.
                    peak = start + k;
                }
            }
        }

        return peak;
    }

    // Goes through the sampler's own setters for ratio and mode, and through the parameter for
    // minRate, so each call can trigger a recalculation. Tests that count announcements must not
    // rely on this helper making just one.
    void useSettings (MultiOverSampler& s, double ratio, double mode, double minRate)
    {
        s.setRatio (ratio);
        s.setMode (mode);
        s.getMinRateParameter().setValue (minRate, nullptr);
    }
}

//==============================================================================
TEST (MultiOverSampler, StagesAndFactor)
{
    struct Case { double ratio; int mode; double minRate, hostRate; int stages, factor; };
    const Case cases[] = {
        { 2.0, 1, 0.0,     44100.0, 2, 4 },
        { 2.0, 0, 0.0,     44100.0, 2, 4 },
        { 0.0, 1, 96000.0, 44100.0, 1, 3 },     // FIR keeps any factor
        { 0.0, 0, 96000.0, 44100.0, 2, 4 },     // half-band stages: the next power of two
        { 1.0, 1, 96000.0, 0.0,     1, 2 },     // no host rate yet: minRate waits
        { 1.0, 0, 96000.0, 0.0,     1, 2 },
        { 1.5, 1, 0.0,     44100.0, 2, 4 },     // halves to even
        { 2.5, 1, 0.0,     44100.0, 2, 4 },
        { 0.5, 1, 0.0,     44100.0, 0, 1 },
        { 3.0, 1, 96000.0, 48000.0, 3, 8 },     // minRate below what the ratio gives
        { 0.0, 1, 96000.0, 48000.0, 1, 3 },     // (int) (96000 / 48000) + 1
        { 1.0, 0, 200000.0, 44100.0, 3, 8 },    // need 5
        { 2.0, 2, 96000.0, 44100.0, 0, 1 },     // copy: the host rate
        { 1.0, 1, 96000.0, 96000.0, 1, 2 },     // minRate not above the host rate
        { 40.0, 1, 0.0,    44100.0, 5, 32 },    // capped
        { 0.0, 1, 768000.0, 8000.0, 5, 32 },
        { 0.0, 0, 768000.0, 8000.0, 5, 32 },
        { 0.0, 1, 1.0e300, 1.0e-300, 5, 32 },
    };

    for (const auto& c : cases)
    {
        const auto s = MultiOverSampler::computeSettings (c.ratio, c.mode, c.minRate, c.hostRate, 16);
        // The inputs are streamed into the message because all cases share this line, and a bare
        // mismatch would not tell which row failed.
        EXPECT_EQ (s.stages, c.stages) << c.ratio << " " << c.mode << " " << c.minRate << " " << c.hostRate;
        EXPECT_EQ (s.factor, c.factor) << c.ratio << " " << c.mode << " " << c.minRate << " " << c.hostRate;
    }
}

TEST (MultiOverSampler, ListenersAreToldTheOversampledRate)
{
    // Declared before the listener, so the listener is destroyed first and can still unregister
    // from a living sampler.
    MultiOverSampler sampler;
    RateListener listener { sampler };

    useSettings (sampler, 2.0, 1.0, 0.0);
    sampler.setSampleRate (44100.0);
    ASSERT_FALSE (listener.rates.empty());
    // The announced value is the host rate times the factor, here 44100 * 4, and not the host rate
    // itself.
    EXPECT_EQ (listener.rates.back(), 176400.0);
    EXPECT_EQ (sampler.getStages(), 2);
    EXPECT_EQ (sampler.getFactor(), 4);

    sampler.setRatio (0.0);
    sampler.getMinRateParameter().setValue (96000.0, nullptr);
    // With a ratio of 0 the minimum rate decides: 96000 / 44100 truncates to 2, plus 1 gives 3.
    // Half-band mode below cannot run 3 and announces 4.
    EXPECT_EQ (listener.rates.back(), 3 * 44100.0);
    sampler.setMode (0.0);
    EXPECT_EQ (listener.rates.back(), 4 * 44100.0);

    // The listener's destructor calls removeListener again, so the sampler has to accept removing
    // a listener that is no longer registered.
    sampler.removeListener (&listener);
    const auto told = listener.rates.size();
    sampler.setRatio (3.0);
    EXPECT_EQ (listener.rates.size(), told);
}

TEST (MultiOverSampler, EveryRateChangeWorksTheFactorOutAgain)
{
    // The host rate used to be stored without working stages and factor out again, so a
    // "minRate" read before the first preparation stayed ignored.
    MultiOverSampler sampler;
    juce::XmlElement state ("multioversampler");
    state.setAttribute ("ratio", 1);
    state.setAttribute ("mode", 1);
    state.setAttribute ("minRate", "96000");
    sampler.readXml (state, 0, nullptr);
    // There is no host rate yet, so minRate has nothing to be compared with and the ratio of 1
    // alone gives 2^1 = 2.
    EXPECT_EQ (sampler.getFactor(), 2);

    // Created before the host rate is set, so the checks below also prove that an existing
    // renderer is redesigned when the rate changes.
    MultiOverSampler::Renderer renderer (&sampler);
    sampler.setSampleRate (44100.0);
    EXPECT_EQ (sampler.getFactor(), 3);
    EXPECT_EQ (sampler.getStages(), 1);
    EXPECT_EQ (renderer.getDesignSettings().factor, 3);

    sampler.setSampleRate (96000.0);
    // A host already at 96000 meets the minimum, so the factor falls back to what the ratio gives.
    EXPECT_EQ (sampler.getFactor(), 2);
    EXPECT_EQ (renderer.getDesignSettings().factor, 2);

    sampler.setSampleRate (22050.0);
    // 96000 / 22050 is about 4.35, so the factor becomes 4 + 1 = 5, which FIR mode runs as it is.
    EXPECT_EQ (sampler.getFactor(), 5);
}

TEST (MultiOverSampler, HalfBandModeRunsTheAnnouncedFactor)
{
    // A factor of 3 was announced while 2^1 was run: the blocks came out at 2x.
    MultiOverSampler sampler;
    RateListener listener { sampler };
    useSettings (sampler, 0.0, 0.0, 96000.0);
    MultiOverSampler::Renderer renderer (&sampler);
    sampler.setSampleRate (44100.0);

    // An ASSERT, because the frame counts below are worked out from this factor: 100 frames in
    // must give 400 out at 4x.
    ASSERT_EQ (listener.rates.back(), 4 * 44100.0);
    FrameBlock in, high, out;
    fillSine (in, 100, 0.01, 1.0, 0);
    renderer.processUp (in, high);
    EXPECT_EQ (high.count(), 400);
    renderer.processDown (high, out);
    EXPECT_EQ (out.count(), 100);

    // FIR mode keeps the factor of 3.
    sampler.setMode (1.0);
    ASSERT_EQ (listener.rates.back(), 3 * 44100.0);
    // The input is filled again, since the earlier processUp need not have left its contents or
    // size alone.
    fillSine (in, 100, 0.01, 1.0, 0);
    renderer.processUp (in, high);
    EXPECT_EQ (high.count(), 300);
    renderer.processDown (high, out);
    EXPECT_EQ (out.count(), 100);
}

TEST (MultiOverSampler, CopyModeRunsAtTheHostRate)
{
    MultiOverSampler sampler;
    RateListener listener { sampler };
    useSettings (sampler, 2.0, 2.0, 0.0);
    MultiOverSampler::Renderer renderer (&sampler);
    sampler.setSampleRate (48000.0);

    // The ratio of 2 would give 4x in the other modes; copy mode ignores it, so listeners hear the
    // plain host rate.
    EXPECT_EQ (listener.rates.back(), 48000.0);
    EXPECT_EQ (sampler.getLatency(), 0);

    FrameBlock in, high, out;
    fillSine (in, 64, 0.05, 1.0, 0);
    // The reference copy has to be taken before processing, because processUp may hand the input's
    // storage to the other block.
    FrameBlock copy;
    copy.copyFrom (in);
    renderer.processUp (in, high);
    renderer.processDown (high, out);
    ASSERT_EQ (out.count(), 64);

    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (out[k].lane[1], copy[k].lane[1]);
}

TEST (MultiOverSampler, LatencyIsTheTapsInFirModeOnly)
{
    struct Case { double ratio; int mode; int taps; int latency; };
    // FIR mode alone is not enough for a delay: in the fourth case ratio and minRate are both 0,
    // so there are no stages, no filter runs and the latency is 0 despite 16 taps.
    const Case cases[] = { { 1, 1, 16, 16 }, { 1, 1, 8, 8 }, { 1, 0, 16, 0 }, { 0, 1, 16, 0 }, { 2, 2, 16, 0 } };

    for (const auto& c : cases)
    {
        MultiOverSampler sampler;
        sampler.setTaps (c.taps);
        useSettings (sampler, c.ratio, c.mode, 0.0);
        sampler.setSampleRate (44100.0);
        EXPECT_EQ (sampler.getLatency(), c.latency) << c.ratio << " " << c.mode << " " << c.taps;
    }
}

// Latency is counted in host frames and equals the taps at any factor tested here, so 8 taps mean
// 8 frames at 2x and at 3x alike. Three views must agree: the sampler's figure, the renderer's
// figure and the measured impulse peak. A host that compensates delay depends on this agreement.
TEST (MultiOverSampler, FirRoundTripPeaksAtTheReportedLatency)
{
    struct Case { int taps; double minRate; int factor; };
    // An odd tap count is paired with both an even and an odd factor, where the centre of the
    // filter is easiest to get wrong. 150000 / 44100 truncates to 3, so the last case runs at 4.
    const Case cases[] = { { 8, 0.0, 2 }, { 9, 0.0, 2 }, { 16, 0.0, 2 }, { 8, 96000.0, 3 }, { 9, 96000.0, 3 }, { 16, 150000.0, 4 } };

    for (const auto& c : cases)
    {
        MultiOverSampler sampler;
        sampler.setTaps (c.taps);
        useSettings (sampler, 1.0, 1.0, c.minRate);
        MultiOverSampler::Renderer renderer (&sampler);
        sampler.setSampleRate (44100.0);
        ASSERT_EQ (sampler.getFactor(), c.factor);

        EXPECT_EQ (sampler.getLatency(), c.taps);
        EXPECT_EQ (renderer.getLatency(), c.taps);
        EXPECT_EQ (roundTripPeak (renderer), c.taps) << c.taps << " " << c.factor;
    }
}

TEST (MultiOverSampler, FirRemovesTheImagesAtLowHostRates)
{
    // At 22.05 kHz and 2x the cutoff constant alone would put the cutoff (21.5 kHz) next to the
    // oversampled Nyquist frequency, and the image of a tone at 0.375 of the host rate came
    // through at 0 dB; the cutoff is held at half the host rate.
    for (double rate : { 22050.0, 32000.0, 44100.0 })
    {
        MultiOverSampler sampler;
        useSettings (sampler, 1.0, 1.0, 0.0);
        MultiOverSampler::Renderer renderer (&sampler);
        sampler.setSampleRate (rate);

        std::vector<double> lane1, lane0;
        streamSine ([&] (FrameBlock& in, FrameBlock& out) { renderer.processUp (in, out); },
                    0.375, 500, 1000, 2000, lane1, lane0);

        // Frequencies are now fractions of the doubled rate. The tone at 0.375 of the host rate
        // lies at 0.375 / 2 = 0.1875, and its image at 1 - 0.375 = 0.625 of the host rate lies at
        // 0.625 / 2 = 0.3125. The tone must keep its level while the image is at least 30 dB down.
        EXPECT_NEAR (toDb (amplitudeAt (lane1, 0.1875)), 0.0, 0.5) << rate;
        EXPECT_LE (toDb (amplitudeAt (lane1, 0.3125)), -30.0) << rate;
    }
}

TEST (MultiOverSampler, HalfBandRoundTripIsFlat)
{
    // Two stages (4x) at 48 kHz: 0.01 to 0.45 of the host rate within 0.01 dB.
    MultiOverSampler sampler;
    useSettings (sampler, 2.0, 0.0, 0.0);
    sampler.setSampleRate (48000.0);

    for (int bin = 20; bin <= 900; bin += 110)
    {
        // A new renderer for each tone, so no filter state left by the previous frequency reaches
        // the measurement. It is created after the sampler was set up and takes its design from
        // the sampler at construction.
        MultiOverSampler::Renderer renderer (&sampler);
        FrameBlock high;
        std::vector<double> lane1, lane0;
        // The tone is bin / 2000 cycles per frame, so any 2000 frames hold a whole number of
        // cycles, from 20 up to 900.
        streamSine ([&] (FrameBlock& in, FrameBlock& out) { renderer.processUp (in, high); renderer.processDown (high, out); },
                    bin / 2000.0, 512, 3000, 2000, lane1, lane0, 0.25);

        EXPECT_NEAR (toDb (amplitudeAt (lane1, bin / 2000.0)), 0.0, 0.01) << bin;
        // The first lane is expected at a quarter of the level, so the amplitude is divided by
        // 0.25 before the comparison with 0 dB. Different levels in the two lanes would also
        // reveal lanes that were swapped or mixed.
        EXPECT_NEAR (toDb (amplitudeAt (lane0, bin / 2000.0) / 0.25), 0.0, 0.01) << bin;
    }
}

TEST (MultiOverSampler, RendererAllocatesNothingWhileProcessing)
{
    struct Case { double ratio; int mode; };

    // Covers half-band at 4x and 8x, FIR at 2x, and a ratio of 0, where no stage runs.
    for (const auto c : { Case { 2.0, 0 }, Case { 1.0, 1 }, Case { 3.0, 0 }, Case { 0.0, 1 } })
    {
        MultiOverSampler sampler;
        useSettings (sampler, c.ratio, c.mode, 0.0);
        MultiOverSampler::Renderer renderer (&sampler);
        renderer.reserve (512);
        sampler.setSampleRate (48000.0);

        FrameBlock in, high, out;
        in.reserve (512);
        // The upsampled block needs room for the factor, up to 512 * 8 = 4096 frames for a ratio
        // of 3. The factor must therefore be settled before this line.
        high.reserve (512 * sampler.getFactor());
        out.reserve (512);

        // Counting starts after every reserve and after the sample rate is set, as those steps may
        // allocate. Anything that allocates between here and the check at the end of the loop body
        // fails the test.
        testing_support::ScopedAllocationCount count;

        for (int block = 0; block < 20; ++block)
        {
            // Every third block is shorter, so the sizes run 512, 512, 100 and repeat. Shrinking
            // and growing again within the reserved size must not allocate either.
            const int n = block % 3 == 2 ? 100 : 512;
            in.setCount (n);

            for (int k = 0; k < n; ++k)
                in[k].lane[0] = in[k].lane[1] = std::sin (0.01 * (block * 512 + k));

            renderer.processUp (in, high);
            renderer.processDown (high, out);

            if (sampler.getStages() > 0)
            {
                EXPECT_EQ (out.count(), n);
            }
        }

        EXPECT_EQ (count.count(), 0u) << c.ratio << " " << c.mode;
    }
}

// With neither ratio nor minRate asking for more, the factor is 1 and processUp swaps storage
// instead of copying samples. The output then owns the buffer the input had, so callers must not
// expect their input block to be unchanged afterwards.
TEST (MultiOverSampler, NoStagesExchangesTheBlocks)
{
    MultiOverSampler sampler;
    useSettings (sampler, 0.0, 1.0, 0.0);
    MultiOverSampler::Renderer renderer (&sampler);
    sampler.setSampleRate (44100.0);

    FrameBlock in, out;
    in.setCount (10);
    // The address is remembered before the call, since it is the only way to tell an exchange from
    // a copy with equal contents.
    auto* data = in.data();
    renderer.processUp (in, out);
    EXPECT_EQ (out.data(), data);
    EXPECT_EQ (out.count(), 10);
}

//==============================================================================
TEST (MultiOverSampler, XmlWritesSettingsAndTheLinkSwitch)
{
    MultiOverSampler sampler;
    useSettings (sampler, 1.5, 0.0, 96000.0);
    sampler.getLinkParameter().setValue (1.0, nullptr);

    juce::XmlElement parent ("element");
    sampler.addToParentXml (parent, 0);
    auto* e = parent.getChildByName ("multioversampler");
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getStringAttribute ("type"), "multioversampler");
    // The attribute holds the whole number that 1.5 rounds to, while the parameter itself keeps
    // 1.5, as checked below. Writing the state must not alter it, and a sampler restored from this
    // XML gets 2.
    EXPECT_EQ (e->getStringAttribute ("ratio"), "2");
    EXPECT_EQ (e->getStringAttribute ("mode"), "0");
    EXPECT_EQ (e->getStringAttribute ("minRate"), xmlNumberText (96000.0));
    EXPECT_EQ (sampler.getRatioParameter().getValue(), 1.5);

    auto* linkElement = e->getFirstChildElement();
    ASSERT_NE (linkElement, nullptr);
    EXPECT_EQ (linkElement->getTagName(), "parameter");
    EXPECT_EQ (linkElement->getStringAttribute ("name"), "link");

    // Reading into a second sampler proves that the written element is enough to bring back the
    // settings and the link switch.
    MultiOverSampler copy;
    copy.restoreFromParentXml (parent, 0, nullptr);
    EXPECT_EQ (copy.getRatio(), 2);
    EXPECT_EQ (copy.getMode(), 0);
    EXPECT_EQ (copy.getMinRateParameter().getValue(), 96000.0);
    EXPECT_EQ (copy.getLinkParameter().getValue(), 1.0);
}

TEST (MultiOverSampler, XmlDefaultsAndDamagedValues)
{
    struct Case { const char* ratio; const char* mode; const char* minRate; double ratioValue, modeValue, minRateValue; int factorAt8k; };
    // Ratio is held to 0..5, mode to 0..2 and minRate to 0..768000; text that is no number counts
    // as 0. At 8000 Hz, 96000 / 8000 + 1 gives 13, while 768000 / 8000 + 1 = 97 is cut to 32.
    const Case cases[] = {
        { nullptr, nullptr, nullptr, 1, 1, 0, 2 },                       // defaults
        { "99999999999", "7", "1e300", 5, 2, 768000, 1 },               // mode 2: copy
        { "99999999999", "1", "1e300", 5, 1, 768000, 32 },
        { "-3", "-9", "-5", 0, 0, 0, 1 },
        { "2", "0", "1e12", 2, 0, 768000, 32 },
        { "1.5", "1", "96000", 1, 1, 96000, 13 },                       // an int attribute
        { "abc", "1", "nan", 0, 1, 0, 1 },
    };

    for (const auto& c : cases)
    {
        MultiOverSampler sampler;
        // Set before the XML is read, so the factor checked below comes from readXml itself and
        // not from a later rate change.
        sampler.setSampleRate (8000.0);
        juce::XmlElement e ("multioversampler");

        // A null entry leaves the attribute out altogether, which tests the defaults; an empty or
        // damaged text would be a different case.
        if (c.ratio != nullptr)   { e.setAttribute ("ratio", c.ratio); }
        if (c.mode != nullptr)    { e.setAttribute ("mode", c.mode); }
        if (c.minRate != nullptr) { e.setAttribute ("minRate", c.minRate); }

        sampler.readXml (e, 0, nullptr);
        auto text = [] (const char* t) { return juce::String (t != nullptr ? t : "(none)"); };
        const auto what = text (c.ratio) + " " + text (c.mode) + " " + text (c.minRate);
        EXPECT_EQ (sampler.getRatioParameter().getValue(), c.ratioValue) << what;
        EXPECT_EQ (sampler.getModeParameter().getValue(), c.modeValue) << what;
        EXPECT_EQ (sampler.getMinRateParameter().getValue(), c.minRateValue) << what;
        EXPECT_EQ (sampler.getFactor(), c.factorAt8k) << what;
        EXPECT_LE (sampler.getFactor(), MultiOverSampler::maxFactor);
    }
}

// Reading changes several settings, but listeners must hear of them together. An announcement per
// attribute would make renderers redesign for combinations that were never asked for.
TEST (MultiOverSampler, XmlReadAnnouncesOnce)
{
    MultiOverSampler sampler;
    RateListener listener { sampler };
    juce::XmlElement e ("multioversampler");
    e.setAttribute ("ratio", 3);
    e.setAttribute ("mode", 0);
    e.setAttribute ("minRate", "1000");
    sampler.readXml (e, 0, nullptr);
    EXPECT_EQ (listener.rates.size(), 1u);
}

TEST (MultiOverSampler, PropertyRowsShowTheLinkOnlyWithALinkedSampler)
{
    MultiOverSampler sampler ("first"), other ("second");
    EXPECT_EQ (sampler.getPropertySectionName(), "first");

    auto rows = sampler.getPropertyComponents();
    EXPECT_EQ (rows.size(), 3);
    // The array holds plain pointers and the caller owns the components, so each set is deleted
    // before the next one is fetched.
    for (auto* r : rows) delete r;

    // Naming a linked sampler is enough for the extra row; the link switch itself is not turned on
    // here.
    sampler.setLinkedSampler (&other);
    rows = sampler.getPropertyComponents();
    EXPECT_EQ (rows.size(), 4);
    for (auto* r : rows) delete r;
}

//==============================================================================
TEST (MultiOverSampler, LinkedRenderersFollowTheLinkedSampler)
{
    MultiOverSampler owner, shared;
    useSettings (owner, 1.0, 1.0, 0.0);
    useSettings (shared, 2.0, 0.0, 0.0);
    shared.setSampleRate (48000.0);
    owner.setSampleRate (44100.0);
    owner.setLinkedSampler (&shared);

    RateListener listener { owner };
    MultiOverSampler::Renderer renderer (&owner);
    EXPECT_EQ (renderer.getSampler(), &owner);      // the switch is off

    owner.getLinkParameter().setValue (1.0, nullptr);
    EXPECT_TRUE (owner.isLinked());
    EXPECT_EQ (renderer.getSampler(), &shared);
    EXPECT_EQ (renderer.getDesignSettings().factor, 4);
    EXPECT_EQ (renderer.getDesignSettings().mode, 0);
    // The owner's listeners hear the linked sampler's factor times the linked sampler's host rate,
    // 48000, and not the owner's own 44100.
    EXPECT_EQ (listener.rates.back(), 4 * 48000.0);

    shared.setRatio (3.0);
    EXPECT_EQ (renderer.getDesignSettings().factor, 8);

    // The link switch off: the renderer follows its owner again (it used to stay with the
    // linked sampler, so the owner's settings never reached it).
    owner.getLinkParameter().setValue (0.0, nullptr);
    EXPECT_EQ (renderer.getSampler(), &owner);
    EXPECT_EQ (renderer.getDesignSettings().factor, 2);
    EXPECT_EQ (renderer.getDesignSettings().mode, 1);
    shared.setRatio (1.0);
    EXPECT_EQ (renderer.getDesignSettings().factor, 2);

    owner.getLinkParameter().setValue (1.0, nullptr);
    EXPECT_EQ (renderer.getSampler(), &shared);
    // The switch is still on at this point, so this shows that losing the linked sampler alone
    // brings the renderer back.
    owner.setLinkedSampler (nullptr);
    EXPECT_EQ (renderer.getSampler(), &owner);
    EXPECT_EQ (renderer.getDesignSettings().mode, 1);
}

TEST (MultiOverSampler, DeletedSamplersAreLeftSafely)
{
    auto owner = std::make_unique<MultiOverSampler>();
    auto shared = std::make_unique<MultiOverSampler>();
    useSettings (*owner, 1.0, 1.0, 0.0);
    useSettings (*shared, 2.0, 0.0, 0.0);
    owner->setSampleRate (44100.0);
    shared->setSampleRate (44100.0);
    owner->setLinkedSampler (shared.get());
    owner->getLinkParameter().setValue (1.0, nullptr);

    // This listener outlives the sampler it watches, so it sees samplerDeleted, and its destructor
    // later finds the weak reference empty.
    RateListener listener { *shared };
    auto renderer = std::make_unique<MultiOverSampler::Renderer> (owner.get());
    EXPECT_EQ (renderer->getSampler(), shared.get());

    // Kept because shared.get() is null after the reset, and the address is needed to check whom
    // the listener was told about.
    auto* sharedAddress = shared.get();
    shared.reset();
    EXPECT_EQ (listener.deleted, std::vector<MultiOverSampler*> { sharedAddress });
    // The renderer must let go of the dying sampler during its destruction and take up the owner's
    // FIR design at once.
    EXPECT_EQ (renderer->getSampler(), owner.get());
    EXPECT_EQ (renderer->getDesignSettings().mode, 1);
    EXPECT_FALSE (owner->isLinked());

    // The owner goes before its renderer (a chain element's members are destroyed in that
    // order): the renderer keeps its design and can still be used and deleted.
    owner.reset();
    EXPECT_EQ (renderer->getSampler(), nullptr);
    // A peak at 16 shows that the owner's FIR filter with its default 16 taps still runs after the
    // owner has gone.
    EXPECT_EQ (roundTripPeak (*renderer), 16);
    renderer.reset();
}

TEST (MultiOverSampler, RedesignWaitsForTheOwnersBlock)
{
    // A renderer following a linked sampler used to be redesigned under the linked sampler's
    // lock only, while its owner processed under its own: the design changed inside a block.
    MultiOverSampler owner, shared;
    useSettings (shared, 1.0, 0.0, 0.0);
    shared.setSampleRate (44100.0);
    owner.setLinkedSampler (&shared);
    owner.getLinkParameter().setValue (1.0, nullptr);
    MultiOverSampler::Renderer renderer (&owner);
    ASSERT_EQ (renderer.getDesignSettings().factor, 2);

    // The two flags fix the order: the audio thread takes the owner's lock before the settings
    // thread exists, and reads the factor only after that thread is about to change the ratio.
    std::atomic<bool> locked { false }, changing { false };
    int factorDuringBlock = 0;

    std::thread audio ([&]
    {
        const juce::ScopedLock processing (owner.getLock());
        locked = true;

        while (! changing)
            std::this_thread::yield();

        // Leaves the settings thread time to reach the redesign. If it did not wait for the
        // owner's lock, the factor read next could already be 8 instead of 2.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        factorDuringBlock = renderer.getDesignSettings().factor;
    });

    while (! locked)
        std::this_thread::yield();

    std::thread settings ([&]
    {
        // Set before the call, because setRatio may block until the audio thread gives up the
        // lock; set afterwards, both threads would wait for each other.
        changing = true;
        shared.setRatio (3.0);
    });

    audio.join();
    settings.join();

    // Read after both joins, so the plain int needs no atomic. Once the block is over the
    // postponed change goes through: 2^3 = 8.
    EXPECT_EQ (factorDuringBlock, 2);
    EXPECT_EQ (renderer.getDesignSettings().factor, 8);
}

TEST (MultiOverSampler, LinkedSamplersOfOneElementDoNotDeadlock)
{
    // An element's first sampler linked to its second: processing holds first then second;
    // the second's announcements must never hold its lock while waiting for the first's.
    MultiOverSampler first, second;
    useSettings (second, 1.0, 0.0, 0.0);
    first.setSampleRate (48000.0);
    second.setSampleRate (48000.0);
    first.setLinkedSampler (&second);
    first.getLinkParameter().setValue (1.0, nullptr);
    MultiOverSampler::Renderer renderer (&first);
    renderer.reserve (256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    auto processing = std::async (std::launch::async, [&]
    {
        FrameBlock in, high, out;

        while (! stop)
        {
            // The locks are taken in the order first, second, and released in reverse at the end
            // of each pass. Code that takes second and then waits for first would stop both
            // threads.
            const juce::ScopedLock a (first.getLock());
            const juce::ScopedLock b (second.getLock());
            fillSine (in, 256, 0.01, 1.0, 0);
            renderer.processUp (in, high);
            renderer.processDown (high, out);
            EXPECT_EQ (out.count(), 256);
            ++blocks;
        }
    });

    auto changes = std::async (std::launch::async, [&]
    {
        // The changes go on until the processing thread has run blocks among them, however
        // the two threads happen to be scheduled.
        for (int i = 0; i < 200 || blocks < 20; ++i)
        {
            // The ratio runs through 1, 2, 3 and the mode alternates between 0 and 1, so the
            // renderer is redesigned between half-band and FIR at factors of 2, 4 and 8 while
            // blocks are running.
            second.setRatio (1 + (i % 3));
            second.setMode (i % 2);
        }
    });

    // The wait has a limit so that a deadlock becomes a reported failure instead of a test run
    // that hangs.
    const bool finished = changes.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
    stop = true;

    if (! finished)
    {
        ADD_FAILURE() << "the settings thread and the processing thread deadlocked";
        // Returning would not help: the destructor of a future from std::async waits for its
        // thread, and a deadlocked thread never ends. Aborting is the way out.
        std::abort();
    }

    // stop was set above, so the loop ends after its current block. The settings loop could not
    // finish before 20 blocks had run, so the count below must hold.
    processing.wait();
    EXPECT_GE (blocks.load(), 20);
}
