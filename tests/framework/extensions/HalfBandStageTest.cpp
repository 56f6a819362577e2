#include "OversamplingTestSupport.h"
#include "HalfBandStage.h"

using namespace oversampling_testing;

namespace
{
    // The stage's coefficients, written out here so the checks below do not lean on the
    // implementation's own table.
    const double coefficientsA[5] = { 0.0514576, 0.359787, 0.672548, 0.859088, 0.954021 };
    const double coefficientsB[5] = { 0.186219, 0.529951, 0.781026, 0.914182, 0.985475 };

    /** The all-pass chain (a + z^-1) / (1 + a z^-1), five times, at z. */
    std::complex<double> chain (const double* a, std::complex<double> z)
    {
        std::complex<double> r (1.0);

        for (int i = 0; i < 5; ++i)
            r *= (a[i] + 1.0 / z) / (1.0 + a[i] / z);

        return r;
    }

    /** The half-band low-pass 1/2 (A(z^2) + z^-1 B(z^2)) of the chains a and b at f, a
        fraction of the high rate. */
    std::complex<double> halfBandOf (const double* a, const double* b, double f)
    {
        const auto z = std::exp (std::complex<double> (0.0, 2.0 * pi * f));
        return 0.5 * (chain (a, z * z) + chain (b, z * z) / z);
    }

    double halfBand (double f)
    {
        return std::abs (halfBandOf (coefficientsA, coefficientsB, f));
    }

    /** The group delay (high-rate frames) of the chains' low-pass at f, from the slope of its
        phase. */
    double groupDelayOf (const double* a, const double* b, double f)
    {
        const double h = 1.0e-6;
        double d = std::arg (halfBandOf (a, b, f + h)) - std::arg (halfBandOf (a, b, f - h));

        while (d > pi)   d -= 2.0 * pi;
        while (d < -pi)  d += 2.0 * pi;

        return -d / (2.0 * pi * 2.0 * h);
    }

    /** Impulse response of the up stage from rest, n high-rate frames (both lanes alike). */
    std::vector<double> upImpulse (int n)
    {
        HalfBandStage stage;
        FrameBlock in, out;
        in.setCount (n / 2);
        in.clear();
        in[0].lane[0] = in[0].lane[1] = 1.0;
        out.setCount (n);
        stage.up (in.data(), n / 2, out.data());

        std::vector<double> h ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            EXPECT_EQ (out[k].lane[0], out[k].lane[1]);
            h[(size_t) k] = out[k].lane[1];
        }

        return h;
    }
}

//==============================================================================
TEST (HalfBandStage, CoefficientsAreTheDesignedOnes)
{
    // The stage's own table, judged by the low-pass it makes: a flat pass band, the half-power
    // point at a quarter of the high rate, the stop band and the group delay.
    const auto* a = HalfBandStage::chainA;
    const auto* b = HalfBandStage::chainB;
    double ripple = 0.0, stopBand = -1000.0;

    for (int i = 0; i <= 4800; ++i)
        ripple = std::max (ripple, std::abs (1.0 - std::abs (halfBandOf (a, b, 0.24 * i / 4800.0))));

    for (int i = 0; i <= 4900; ++i)
        stopBand = std::max (stopBand, toDb (std::abs (halfBandOf (a, b, 0.255 + 0.245 * i / 4900.0))));

    EXPECT_LE (ripple, 1.2125e-9);
    EXPECT_LE (stopBand, -86.15);
    EXPECT_NEAR (toDb (std::abs (halfBandOf (a, b, 0.25))), -3.0103, 0.0005);

    // About 3.34 high-rate frames near DC, growing through the pass band towards its edge.
    struct Delay { double f, frames, tolerance; };

    for (auto d : { Delay { 0.0001, 3.3364, 0.0005 }, Delay { 0.05, 3.5046, 0.0005 },
                    Delay { 0.1, 4.1054, 0.0005 }, Delay { 0.2, 10.356, 0.002 } })
        EXPECT_NEAR (groupDelayOf (a, b, d.f), d.frames, d.tolerance) << d.f;

    double previous = 0.0;

    for (int i = 0; i <= 230; ++i)
    {
        const double delay = groupDelayOf (a, b, 0.001 * i);
        EXPECT_GE (delay, previous - 1.0e-6) << 0.001 * i;
        previous = delay;
    }
}

TEST (HalfBandStage, ResponseByDirectEvaluation)
{
    // Ripple, half-power point and stop band of the designed low-pass, evaluated from its
    // transfer function (f as a fraction of the high rate).
    double ripple = 0.0;

    for (int i = 0; i <= 24000; ++i)
        ripple = std::max (ripple, std::abs (1.0 - halfBand (0.24 * i / 24000.0)));

    // The largest deviation is 1.21242e-9 near f = 0.23939 (a little above the 1.2e-9 once
    // quoted for these coefficients): the pass band mirrors the stop-band peak, 1 - |H| being
    // about |H(0.5 - f)|^2 / 2.
    EXPECT_LE (ripple, 1.2125e-9);
    EXPECT_GE (ripple, 1.2120e-9);

    EXPECT_NEAR (toDb (halfBand (0.25)), -3.0103, 0.0005);

    double stopBand = -1000.0;

    for (int i = 0; i <= 24500; ++i)
        stopBand = std::max (stopBand, toDb (halfBand (0.255 + 0.245 * i / 24500.0)));

    EXPECT_LE (stopBand, -86.15);
}

TEST (HalfBandStage, MeasuredUpResponseMatchesTheTransferFunction)
{
    // The up stage is 2 H on the zero-stuffed input, so half the DTFT of its impulse
    // response is H. The chains' poles lie inside radius 0.986, so 8192 frames are plenty.
    const auto h = upImpulse (8192);
    double worst = 0.0, ripple = 0.0, stopBand = -1000.0;

    for (int i = 0; i <= 500; ++i)
    {
        const double f = 0.5 * i / 500.0;
        const double measured = 0.5 * responseAt (h, f);
        worst = std::max (worst, std::abs (measured - halfBand (f)));

        if (f <= 0.24)
            ripple = std::max (ripple, std::abs (1.0 - measured));

        if (f >= 0.255)
            stopBand = std::max (stopBand, toDb (measured));
    }

    EXPECT_LT (worst, 1.0e-12);
    EXPECT_LE (ripple, 1.2125e-9);
    EXPECT_LE (stopBand, -86.15);
    EXPECT_NEAR (toDb (0.5 * responseAt (h, 0.25)), -3.0103, 0.0005);
}

TEST (HalfBandStage, ImpulseValuesOfBothDirections)
{
    const auto h = upImpulse (8);
    EXPECT_NEAR (h[0], 0.01020502015191786, 0.01020502015191786 * 1.0e-15);
    EXPECT_NEAR (h[1], 0.069439002734096, 0.069439002734096 * 1.0e-15);

    struct Case { std::vector<double> in; std::vector<double> out; };
    const Case cases[] = {
        { { 1, 0, 0, 0 },    { 0.005102510075958931 } },
        { { 0, 1, 0, 0, 0 }, { 0.0, 0.034719501367048 } },   // odd count: the last frame is not read
    };

    for (const auto& c : cases)
    {
        HalfBandStage stage;
        FrameBlock in, out;
        in.setCount ((int) c.in.size());

        for (int k = 0; k < in.count(); ++k)
            in[k].lane[0] = in[k].lane[1] = c.in[(size_t) k];

        out.setCount (in.count() / 2);
        stage.down (in.data(), in.count(), out.data());

        for (size_t k = 0; k < c.out.size(); ++k)
        {
            EXPECT_NEAR (out[(int) k].lane[0], c.out[k], std::abs (c.out[k]) * 1.0e-15) << k;
            EXPECT_EQ (out[(int) k].lane[0], out[(int) k].lane[1]);
        }
    }
}

TEST (HalfBandStage, DownStageIsAHalfBandDecimator)
{
    // A stage that ran both chains on every input frame would let a tone above the low-rate
    // Nyquist frequency alias back at about -1 to -2.5 dB and bend the pass band by -0.6 dB.
    auto down = [] (double f)
    {
        HalfBandStage stage;
        std::vector<double> lane1, lane0;
        streamSine ([&] (FrameBlock& in, FrameBlock& out)
                    {
                        out.setCount (in.count() / 2);
                        stage.down (in.data(), in.count(), out.data());
                    },
                    f, 512, 4000, 2000, lane1, lane0, -0.5);
        return std::make_pair (lane1, lane0);
    };

    {
        // 0.35 of the high rate comes out, if at all, at 0.3 of the low rate.
        const auto [lane1, lane0] = down (0.35);
        EXPECT_LE (toDb (amplitudeAt (lane1, 0.3)), -80.0);
        EXPECT_LE (toDb (amplitudeAt (lane0, 0.3) / 0.5), -80.0);
    }

    for (double f : { 0.02, 0.1, 0.2 })
    {
        const auto [lane1, lane0] = down (f);
        EXPECT_NEAR (toDb (amplitudeAt (lane1, 2.0 * f)), 0.0, 1.0e-6) << f;
        EXPECT_NEAR (toDb (amplitudeAt (lane0, 2.0 * f) / 0.5), 0.0, 1.0e-6) << f;
    }
}

TEST (HalfBandStage, UpThenDownIsFlat)
{
    // 0.01 to 0.45 of the low rate, through one up and one down stage.
    for (int bin = 20; bin <= 900; bin += 40)
    {
        const double f = bin / 2000.0;
        HalfBandStage up, down;
        FrameBlock high;
        std::vector<double> lane1, lane0;
        streamSine ([&] (FrameBlock& in, FrameBlock& out)
                    {
                        high.setCount (in.count() * 2);
                        up.up (in.data(), in.count(), high.data());
                        out.setCount (in.count());
                        down.down (high.data(), high.count(), out.data());
                    },
                    f, 500, 3000, 2000, lane1, lane0);

        EXPECT_NEAR (toDb (amplitudeAt (lane1, f)), 0.0, 0.01) << f;
        EXPECT_NEAR (toDb (amplitudeAt (lane0, f)), 0.0, 0.01) << f;
    }
}
