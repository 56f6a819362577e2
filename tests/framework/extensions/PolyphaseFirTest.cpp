/*
 * Checks the Kaiser window, the windowed sinc kernel and the up and down filters of PolyphaseFir
 * against values computed independently. The reference kernel uses the standard library's Bessel
 * function, while the measured one is the filter's output for a single impulse. Frequency
 * responses are taken from both, so a fault in the design and one in the filtering show up
 * separately. A filter needs prepare with a finished kernel before up or down is called.
 */
#include "OversamplingTestSupport.h"
#include "PolyphaseFir.h"

using namespace oversampling_testing;

namespace
{
    /** The Kaiser-windowed sinc written out with the standard library's Bessel function. */
    std::vector<double> referenceKernel (int n, double rate)
    {
        // x is the cutoff as a share of half the rate, doubled over: at 88200 it is about 0.4875,
        // and the sinc then cuts at x / 2 cycles per sample, which is 21500 Hz.
        const double x = 43000.0 / rate, beta = 10.0;
        const int m = (n - 1) / 2;
        std::vector<double> h ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            // d runs from -1 at the first value over 0 at the centre m to 1 at the last; with n =
            // 17, m is 8. Beyond 1 the square root below would be NaN.
            const double d = (double) (i - m) / m;
            const double w = std::cyl_bessel_i (0.0, beta * std::sqrt (1.0 - d * d)) / std::cyl_bessel_i (0.0, beta);
            const int k = std::abs (i - m);
            // At the centre the quotient would be 0 / 0, so its limit x is used.
            h[(size_t) i] = w * (k == 0 ? x : std::sin (k * pi * x) / (k * pi));
        }

        return h;
    }

    std::vector<double> kernelOf (int n, double rate)
    {
        std::vector<double> h ((size_t) n);
        PolyphaseFir::designKernel (h.data(), n, 43000.0, rate, 10.0);
        return h;
    }

    /** The up direction's impulse response (high rate) for the factor, divided by it. */
    std::vector<double> measuredUpResponse (int taps, int factor, double hostRate)
    {
        const int n = PolyphaseFir::designKernelLength (taps, factor);
        const auto kernel = kernelOf (n, hostRate * factor);
        PolyphaseFir fir;
        fir.prepare (kernel.data(), n, factor, 1.0);

        FrameBlock in, out;
        // n host frames give n * factor output frames, enough room for the whole response and for
        // the delay before it.
        in.setCount (n);
        in.clear();
        // One frame of 1 followed by zeros: what comes out is the impulse response itself.
        in[0].lane[0] = in[0].lane[1] = 1.0;
        out.setCount (n * factor);
        fir.up (in.data(), n, out.data());

        std::vector<double> h ((size_t) out.count());

        // Going up multiplies by the factor to make up for the inserted zeros, so dividing gives
        // the plain kernel back.
        for (int k = 0; k < out.count(); ++k)
            h[(size_t) k] = out[k].lane[1] / factor;

        return h;
    }
}

//==============================================================================
TEST (PolyphaseFir, KaiserWindowMatchesTheBesselFunction)
{
    for (int n : { 3, 9, 17, 33, 65, 129 })
    {
        std::vector<double> w ((size_t) n);
        PolyphaseFir::kaiserWindow (w.data(), n, 10.0);
        const int m = (n - 1) / 2;

        EXPECT_EQ (w[(size_t) m], 1.0) << n;

        for (int i = 0; i < n; ++i)
        {
            const double d = (double) (i - m) / m;
            const double expected = std::cyl_bessel_i (0.0, 10.0 * std::sqrt (1.0 - d * d)) / std::cyl_bessel_i (0.0, 10.0);
            EXPECT_NEAR (w[(size_t) i], expected, 1.0e-6) << n << " " << i;
            // Compared exactly, not within a tolerance: the two halves have to mirror each other
            // bit for bit.
            EXPECT_EQ (w[(size_t) i], w[(size_t) (n - 1 - i)]) << n << " " << i;
        }
    }

    // The tolerance is relative because the function grows fast, from 1 at 0 to more than 40
    // million at 20.
    for (double x : { 0.0, 0.5, 3.0, 10.0, 20.0 })
        EXPECT_NEAR (PolyphaseFir::besselI0 (x), std::cyl_bessel_i (0.0, x), std::cyl_bessel_i (0.0, x) * 1.0e-6) << x;
}

TEST (PolyphaseFir, KernelsHaveOddLengthAndNoNaN)
{
    // taps * factor + 1 is even for odd taps and an odd factor: the square root under the
    // window went negative at the last index and made the kernel NaN. The length is then one
    // less, and a window or kernel asked for an even count ends in one 0.
    struct Case { int taps, factor, length; };
    // 8 * 2 + 1 = 17 is odd and stays. 9 * 3 + 1 = 28 is even and becomes 27, and 1 * 5 + 1 = 6
    // becomes 5.
    const Case cases[] = { { 8, 2, 17 }, { 9, 2, 19 }, { 16, 2, 33 }, { 8, 3, 25 }, { 9, 3, 27 }, { 1, 5, 5 }, { 16, 4, 65 } };

    for (const auto& c : cases)
        EXPECT_EQ (PolyphaseFir::designKernelLength (c.taps, c.factor), c.length) << c.taps << " " << c.factor;

    // A count of 2 leaves one value before the closing 0. Its centre index is 0, so a position
    // divided by that index would be 0 / 0.
    for (int n : { 2, 4, 28 })
    {
        // One value more than asked for, filled with a marker that shows a write past the end.
        std::vector<double> w ((size_t) n + 1, -7.0), h ((size_t) n + 1, -7.0);
        PolyphaseFir::kaiserWindow (w.data(), n, 10.0);
        PolyphaseFir::designKernel (h.data(), n, 43000.0, 132300.0, 10.0);

        for (int i = 0; i < n; ++i)
        {
            EXPECT_TRUE (std::isfinite (w[(size_t) i])) << n << " " << i;
            EXPECT_TRUE (std::isfinite (h[(size_t) i])) << n << " " << i;
        }

        EXPECT_EQ (w[(size_t) n - 1], 0.0);
        EXPECT_EQ (w[(size_t) n], -7.0);     // nothing written past the end
        EXPECT_EQ (h[(size_t) n], -7.0);
    }
}

TEST (PolyphaseFir, ResponseAtTheCutoffAndInTheStopBand)
{
    // Host 44.1 kHz, factor 2: the sinc's ideal cutoff is 21.5 kHz, where a windowed sinc is
    // at half amplitude whatever its length.
    const double hostRate = 44100.0, rate = 2.0 * hostRate;

    for (int taps : { 4, 8, 9, 16, 32 })
    {
        const int n = PolyphaseFir::designKernelLength (taps, 2);
        const auto kernel = kernelOf (n, rate);
        const auto reference = referenceKernel (n, rate);

        for (int i = 0; i < n; ++i)
            EXPECT_NEAR (kernel[(size_t) i], reference[(size_t) i], 1.0e-6) << taps << " " << i;

        // Half amplitude is 20 * log10 (0.5), about -6.02 dB.
        EXPECT_NEAR (toDb (responseAt (reference, 21500.0 / rate)), -6.02, 0.05) << taps;

        // Measured from the implementation's up direction.
        const auto measured = measuredUpResponse (taps, 2, hostRate);
        EXPECT_NEAR (toDb (responseAt (measured, 21500.0 / rate)), -6.02, 0.05) << taps;

        // A shorter kernel passes over more slowly from pass band to stop band, so the limit at 30
        // kHz is tied to one length.
        if (taps == 16)
        {
            EXPECT_LE (toDb (responseAt (reference, 30000.0 / rate)), -80.0);
            EXPECT_LE (toDb (responseAt (measured, 30000.0 / rate)), -80.0);
        }
    }
}

TEST (PolyphaseFir, UpUsesEveryPhaseOfTheKernel)
{
    // taps 8, factor 2: 17 values, phase 0 from coefficients 0, 2, ... 16 and phase 1 from
    // 1, 3, ... 15; the impulse response upwards is the kernel times the factor.
    const int n = PolyphaseFir::designKernelLength (8, 2);
    ASSERT_EQ (n, 17);
    const auto kernel = kernelOf (n, 88200.0);

    for (int factor : { 2 })
    {
        const auto h = measuredUpResponse (8, factor, 44100.0);
        PolyphaseFir fir;
        fir.prepare (kernel.data(), n, factor, 1.0);
        const int delay = fir.getUpDelay();
        EXPECT_EQ (delay, 8);

        for (int i = 0; i < (int) h.size(); ++i)
        {
            // Lines the kernel's centre up with the reported delay. With delay 8 and centre 8, k
            // equals i: outputs 0 to 16 are the 17 coefficients, and outputs 17 to 33 have to be
            // 0.
            const int k = i - delay + (n - 1) / 2;
            const double expected = k >= 0 && k < n ? kernel[(size_t) k] : 0.0;
            EXPECT_NEAR (h[(size_t) i], expected, 1.0e-15) << i;
        }
    }
}

TEST (PolyphaseFir, DcGainIsOne)
{
    for (int factor : { 2, 3, 4 })
    {
        for (int taps : { 8, 16 })
        {
            const int n = PolyphaseFir::designKernelLength (taps, factor);
            const auto kernel = kernelOf (n, 44100.0 * factor);
            PolyphaseFir fir;
            fir.prepare (kernel.data(), n, factor, 1.0);

            FrameBlock in, high, out;
            in.setCount (400);

            // A constant input has frequency 0, so the settled output is the DC gain itself.
            for (int k = 0; k < in.count(); ++k)
                in[k].lane[0] = in[k].lane[1] = 1.0;

            high.setCount (400 * factor);
            fir.up (in.data(), in.count(), high.data());
            out.setCount (400);
            fir.down (high.data(), high.count(), out.data());

            // The first 200 host frames are left out because the filter starts empty and has to
            // fill. The longest kernel here, 65 values at factor 4, spans about 16 host frames.
            for (int k = 200 * factor; k < high.count(); ++k)
                EXPECT_NEAR (high[k].lane[1], 1.0, 1.0e-4) << factor << " " << taps << " " << k;

            for (int k = 200; k < out.count(); ++k)
                EXPECT_NEAR (out[k].lane[0], 1.0, 1.0e-4) << factor << " " << taps << " " << k;
        }
    }
}
