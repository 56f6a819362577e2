// The oversampler's renderer measured with known signals over every factor it can run:
// half-band stages at 2x to 32x, the FIR at powers of two and at the factors between them
// that a minimum rate asks for, at host rates from 8 kHz to 192 kHz.

#include "OversamplingTestSupport.h"
#include "MultiOverSampler.h"
#include "AllocationCounter.h"

using namespace oversampling_testing;

namespace
{
    struct Setup
    {
        int mode;           // 0 half-band stages, 1 FIR
        int factor;
        double hostRate;
    };

    juce::String describe (const Setup& s)
    {
        return juce::String (s.mode == 0 ? "half-band " : "FIR ") + juce::String (s.factor) + "x at "
                 + juce::String (s.hostRate) + " Hz";
    }

    /** Powers of two by the ratio, other FIR factors by a minimum rate. */
    void configure (MultiOverSampler& sampler, const Setup& s)
    {
        const bool powerOfTwo = juce::isPowerOfTwo (s.factor);
        int stages = 0;

        while ((1 << (stages + 1)) <= s.factor)
            ++stages;

        sampler.setMode ((double) s.mode);
        sampler.setRatio (powerOfTwo ? (double) stages : 0.0);
        sampler.getMinRateParameter().setValue (powerOfTwo ? 0.0 : (s.factor - 0.5) * s.hostRate, nullptr);
        sampler.setSampleRate (s.hostRate);
    }

    std::vector<Setup> everySetup()
    {
        std::vector<Setup> setups;

        for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            for (int factor : { 2, 4, 8, 16, 32 })
            {
                setups.push_back ({ 0, factor, rate });
                setups.push_back ({ 1, factor, rate });
            }

            for (int factor : { 3, 5, 6, 7, 12 })
                if ((factor - 0.5) * rate <= 768000.0)
                    setups.push_back ({ 1, factor, rate });
        }

        return setups;
    }

    /** A renderer set up as asked, with room for blocks of 512 host frames. */
    struct Rig
    {
        explicit Rig (const Setup& s)
        {
            renderer.reserve (512);
            configure (sampler, s);
        }

        MultiOverSampler sampler;
        MultiOverSampler::Renderer renderer { &sampler };
    };

    /** Lane 1 of out, after the first skip frames, measure frames long, of a sine at f
        (cycles per frame) fed to process in blocks of blockSize frames. */
    std::vector<double> run (const std::function<void (FrameBlock&, FrameBlock&)>& process,
                             double f, int blockSize, int skip, int measure)
    {
        std::vector<double> lane1, lane0;
        streamSine (process, f, blockSize, skip, measure, lane1, lane0, -0.5);

        for (size_t k = 0; k < lane1.size(); ++k)
            EXPECT_NEAR (lane0[k], -0.5 * lane1[k], 1.0e-12) << "the lanes are filtered alike";

        return lane1;
    }
}

//==============================================================================
TEST (MultiOverSamplerSignals, EverySetupRunsTheAnnouncedFactor)
{
    for (const auto& s : everySetup())
    {
        Rig rig (s);
        const auto design = rig.renderer.getDesignSettings();
        EXPECT_EQ (design.factor, s.factor) << describe (s);
        EXPECT_EQ (design.mode, s.mode) << describe (s);
        EXPECT_EQ (rig.sampler.getFactor(), s.factor) << describe (s);
        EXPECT_EQ (rig.renderer.getLatency(), s.mode == 1 ? rig.sampler.getTaps() : 0) << describe (s);
    }
}

TEST (MultiOverSamplerSignals, RoundTripPassesOneKilohertzUnchanged)
{
    // 1 kHz (on a whole bin of the measured stretch) up and back down, within 0.01 dB for
    // the half-band stages and 0.03 dB for the FIR, in both lanes; before the FIR kernel was
    // scaled to unit gain at DC it came out 0.6 dB low at 192 kHz.
    for (const auto& s : everySetup())
    {
        Rig rig (s);
        FrameBlock high;
        const int measure = 4000;
        const double f = std::round (1000.0 / s.hostRate * measure) / measure;
        const auto out = run ([&] (FrameBlock& in, FrameBlock& o) { rig.renderer.processUp (in, high); rig.renderer.processDown (high, o); },
                              f, 500, 2000, measure);

        EXPECT_NEAR (toDb (amplitudeAt (out, f)), 0.0, s.mode == 0 ? 0.01 : 0.03) << describe (s);
    }
}

TEST (MultiOverSamplerSignals, DcPassesAtUnitGain)
{
    for (const auto& s : everySetup())
    {
        Rig rig (s);
        FrameBlock in, high, out;

        for (int block = 0; block < 8; ++block)
        {
            in.setCount (400);

            for (int k = 0; k < 400; ++k)
                in[k].lane[0] = in[k].lane[1] = 1.0;

            rig.renderer.processUp (in, high);
            rig.renderer.processDown (high, out);
        }

        EXPECT_NEAR (high[high.count() - 1].lane[1], 1.0, 1.0e-4) << describe (s);
        EXPECT_NEAR (out[out.count() - 1].lane[1], 1.0, 1.0e-4) << describe (s);
    }
}

TEST (MultiOverSamplerSignals, UpsamplingRejectsTheImages)
{
    // A tone at 0.1 of the host rate: at the oversampled rate it lies at 0.1 / L, its images
    // at (k +- 0.1) / L. Every image stays 80 dB down, the tone itself within 0.05 dB.
    for (const auto& s : everySetup())
    {
        Rig rig (s);
        const int measureHost = 1000, l = s.factor;
        const auto high = run ([&] (FrameBlock& in, FrameBlock& o) { rig.renderer.processUp (in, o); },
                               0.1, 500, 2000 * l, measureHost * l);

        // The FIR's ideal cutoff is 21.5 kHz at every host rate, so at 96 kHz and above the
        // tone (9.6 kHz and more) lies inside its roll-off.
        if (s.mode == 0 || 0.1 * s.hostRate < 5000.0)
        {
            EXPECT_NEAR (toDb (amplitudeAt (high, 0.1 / l)), 0.0, 0.05) << describe (s);
        }

        double worst = -1000.0;

        for (int k = 1; 2 * k <= l; ++k)
            for (double image : { k - 0.1, k + 0.1 })
                if (image / l < 0.5)
                    worst = std::max (worst, toDb (amplitudeAt (high, image / l)));

        EXPECT_LE (worst, -80.0) << describe (s);
    }
}

TEST (MultiOverSamplerSignals, DownsamplingRejectsWhatWouldAlias)
{
    // Tones at (k +- 0.25) of the host rate, oversampled, fold onto 0.25 of the host rate
    // when brought down: they stay 80 dB down there.
    for (const auto& s : everySetup())
    {
        const int l = s.factor;

        for (int k = 1; 2 * k <= l; ++k)
        {
            for (double tone : { k - 0.25, k + 0.25 })
            {
                if (tone / l >= 0.5)
                    continue;

                Rig rig (s);
                const auto out = run ([&] (FrameBlock& in, FrameBlock& o) { rig.renderer.processDown (in, o); },
                                      tone / l, 512 * l, 2000, 2000);

                EXPECT_LE (toDb (amplitudeAt (out, 0.25)), -80.0) << describe (s) << ", tone at " << tone << " of the host rate";
            }
        }
    }
}

TEST (MultiOverSamplerSignals, FirDelaysByExactlyItsLatency)
{
    // The FIR's round trip is linear phase: an impulse comes back at taps host frames, the
    // reported latency, and a 1 kHz sine comes back as itself that many frames late.
    for (const auto& s : everySetup())
    {
        if (s.mode != 1)
            continue;

        for (int taps : { 8, 9, 16 })
        {
            Rig rig (s);
            rig.sampler.setTaps (taps);
            ASSERT_EQ (rig.renderer.getLatency(), taps);

            FrameBlock in, high, out;
            std::vector<double> response;

            for (int block = 0; block < 4; ++block)
            {
                in.setCount (64);
                in.clear();

                if (block == 0)
                    in[0].lane[0] = in[0].lane[1] = 1.0;

                rig.renderer.processUp (in, high);
                rig.renderer.processDown (high, out);

                for (int k = 0; k < out.count(); ++k)
                    response.push_back (out[k].lane[1]);
            }

            const auto peak = std::max_element (response.begin(), response.end(),
                                                [] (double a, double b) { return std::abs (a) < std::abs (b); });
            EXPECT_EQ ((int) (peak - response.begin()), taps) << describe (s) << ", taps " << taps;

            // The response is symmetric around the latency.
            for (int d = 1; d <= taps; ++d)
                EXPECT_NEAR (response[(size_t) (taps - d)], response[(size_t) (taps + d)], 1.0e-12) << describe (s) << ", taps " << taps;

            const double f = 1000.0 / s.hostRate;
            const auto sine = run ([&] (FrameBlock& i, FrameBlock& o) { rig.renderer.processUp (i, high); rig.renderer.processDown (high, o); },
                                   f, 300, 0, 3000);

            for (int k = 1000; k < 3000; ++k)
                ASSERT_NEAR (sine[(size_t) k], std::sin (2.0 * pi * f * (k - taps)), 0.004) << describe (s) << ", taps " << taps << ", frame " << k;
        }
    }
}

TEST (MultiOverSamplerSignals, BlockSizesDoNotChangeTheResult)
{
    // The same noise in blocks of 256 and in blocks of 0, 1, odd and uneven sizes gives the
    // same output frame for frame; the uneven run allocates nothing after the reservation.
    const int sizes[] = { 0, 1, 37, 0, 255, 2, 511, 3, 64, 0, 17, 512, 1, 99 };
    int total = 0;

    for (int n : sizes)
        total += n;

    juce::Random random (7);
    std::vector<FrameBlock::Frame> noise ((size_t) total);

    for (auto& frame : noise)
    {
        frame.lane[0] = random.nextDouble() * 2.0 - 1.0;
        frame.lane[1] = random.nextDouble() * 2.0 - 1.0;
    }

    auto stream = [&] (MultiOverSampler::Renderer& renderer, const std::function<int (int)>& blockSize, bool countAllocations)
    {
        FrameBlock in, high, out;
        in.reserve (512);
        high.reserve (512 * MultiOverSampler::maxFactor);
        out.reserve (512);
        std::vector<FrameBlock::Frame> result;
        result.reserve ((size_t) total);
        std::size_t allocations = 0;

        for (int done = 0, block = 0; done < total; ++block)
        {
            const int n = juce::jmin (blockSize (block), total - done);
            testing_support::ScopedAllocationCount count;
            in.setCount (n);

            for (int k = 0; k < n; ++k)
                in[k] = noise[(size_t) (done + k)];

            renderer.processUp (in, high);
            EXPECT_EQ (high.count(), n * renderer.getDesignSettings().factor);
            renderer.processDown (high, out);
            EXPECT_EQ (out.count(), n);
            allocations += count.count();

            for (int k = 0; k < out.count(); ++k)
                result.push_back (out[k]);

            done += n;
        }

        if (countAllocations)
        {
            EXPECT_EQ (allocations, 0u);
        }

        return result;
    };

    for (const auto& s : everySetup())
    {
        Rig even (s), uneven (s);
        const auto a = stream (even.renderer, [] (int) { return 256; }, false);
        const auto b = stream (uneven.renderer, [&] (int block) { return sizes[block]; }, true);

        ASSERT_EQ (a.size(), b.size()) << describe (s);

        for (size_t k = 0; k < a.size(); ++k)
        {
            ASSERT_EQ (a[k].lane[0], b[k].lane[0]) << describe (s) << ", frame " << k;
            ASSERT_EQ (a[k].lane[1], b[k].lane[1]) << describe (s) << ", frame " << k;
        }
    }
}

TEST (MultiOverSamplerSignals, UnusualHostRatesGiveABoundedFactorAndFiniteOutput)
{
    // Rates a broken host or state can announce: no rate, negative, not a number, infinite,
    // tiny, huge. Each leaves a factor within the cap and a renderer whose output is finite.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();

    for (double rate : { 0.0, -44100.0, nan, inf, -inf, 1.0, 1.0e-300, 1.0e9 })
    {
        for (int mode : { 0, 1, 2 })
        {
            for (double minRate : { 0.0, 768000.0 })
            {
                MultiOverSampler sampler;
                sampler.setRatio (1.0);
                sampler.setMode ((double) mode);
                sampler.getMinRateParameter().setValue (minRate, nullptr);
                MultiOverSampler::Renderer renderer (&sampler);
                sampler.setSampleRate (rate);

                const auto settings = sampler.getSettings();
                EXPECT_GE (settings.factor, 1);
                EXPECT_LE (settings.factor, MultiOverSampler::maxFactor);
                EXPECT_TRUE (std::isfinite (settings.getOversampledRate())) << rate;

                if (! (std::isfinite (rate) && rate > 0.0))
                {
                    EXPECT_EQ (sampler.getHostRate(), 0.0) << rate;
                }

                FrameBlock in, high, out;
                fillSine (in, 333, 0.01, 1.0, 0);
                renderer.processUp (in, high);
                renderer.processDown (high, out);
                ASSERT_EQ (out.count(), 333) << rate << " " << mode << " " << minRate;

                for (int k = 0; k < out.count(); ++k)
                    ASSERT_TRUE (std::isfinite (out[k].lane[0]) && std::isfinite (out[k].lane[1])) << rate << " " << mode << " " << minRate;
            }
        }
    }
}
