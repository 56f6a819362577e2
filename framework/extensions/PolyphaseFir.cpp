/*
 * Designs a Kaiser-windowed sinc kernel and runs a kernel as a streaming filter that raises or
 * lowers the frame rate by a whole factor. A call of prepare must come before up or down: it
 * splits the kernel into one coefficient set per output phase for up, keeps it whole for down and
 * zeroes the histories. Each direction puts its kept past frames in front of the new block,
 * filters, and keeps the newest frames for the next call, so that consecutive blocks join up. The
 * two directions share the kernel and factor but no history.
 */
#include "PolyphaseFir.h"
#include "FramePair.h"
#include <cmath>
#include <cstring>

int PolyphaseFir::designKernelLength (int taps, int factor) noexcept
{
    // 16 taps at factor 2 give 33; 5 taps at factor 3 give 16, which becomes 15.
    const int n = juce::jmax (1, taps) * juce::jmax (1, factor) + 1;
    return (n & 1) != 0 ? n : n - 1;
}

double PolyphaseFir::besselI0 (double x) noexcept
{
    const double x2 = x * x;
    double sum = 1.0, term = 1.0;

    for (int k = 2; k < 2000; k += 2)
    {
        // Each term comes from the one before, so no factorial is needed: for x = 2 the terms are
        // 1, 1, 0.25 and so on.
        term *= x2 / ((double) k * (double) k);
        sum += term;

        if (term <= sum * 1.0e-6)
            break;
    }

    return sum;
}

void PolyphaseFir::kaiserWindow (double* window, int n, double beta)
{
    if (n <= 0)
        return;

    // An even count would put the last value beyond the window's end (a negative square
    // root); the window then spans the first n - 1 values and the last one is 0.
    const int odd = (n & 1) != 0 ? n : n - 1;
    const int m = (odd - 1) / 2;

    if (odd != n)
        window[n - 1] = 0.0;

    // With a half-width of 0 the loop below would divide by 0.
    if (m == 0)
    {
        window[0] = 1.0;
        return;
    }

    const double norm = besselI0 (beta);

    for (int i = 0; i < odd; ++i)
    {
        const double d = (double) (i - m) / (double) m;
        const double f = std::sqrt (juce::jmax (0.0, 1.0 - d * d));
        window[i] = besselI0 (beta * f) / norm;
    }
}

void PolyphaseFir::designKernel (double* kernel, int n, double cutoffConstant, double rate, double beta)
{
    if (n <= 0)
        return;

    std::vector<double> window ((size_t) n);
    kaiserWindow (window.data(), n, beta);

    const int odd = (n & 1) != 0 ? n : n - 1;
    const int centre = (odd - 1) / 2;
    // The sinc's centre value is the limit of the quotient below as k goes to 0, which is x
    // itself: 43000 / 88200 is about 0.4875.
    const double x = rate > 0.0 ? cutoffConstant / rate : 0.0;

    for (int i = 0; i < odd; ++i)
    {
        const int k = std::abs (i - centre);
        const double h = k == 0 ? x : std::sin ((double) k * juce::MathConstants<double>::pi * x)
                                         / ((double) k * juce::MathConstants<double>::pi);
        kernel[i] = h * window[(size_t) i];
    }

    if (odd != n)
        kernel[n - 1] = 0.0;
}

//==============================================================================
void PolyphaseFir::prepare (const double* kernel, int n, int newFactor, double gain)
{
    jassert (n >= 1 && (n & 1) != 0);
    jassert (newFactor >= 1);

    factor = juce::jmax (1, newFactor);
    length = juce::jmax (1, n);

    // Up: output j * L + p = L * sum over k of kernel[k * L - p] * history[j + k], for every
    // k that lands inside the kernel; history[upKept + j] is input j of the block.
    upKept = (length - 1 + factor - 1) / factor;
    upPhases.clear();
    upPhases.resize ((size_t) factor);
    upFirstIndex.assign ((size_t) factor, 0);

    for (int p = 0; p < factor; ++p)
    {
        // k = 0 would give a negative kernel index for every phase but 0. For N = 33 and L = 2,
        // phase 0 takes k = 0 to 16 and phase 1 takes k = 1 to 16, so their 17 and 16 coefficients
        // use each kernel value once.
        const int first = p == 0 ? 0 : 1;
        const int last = juce::jmin (upKept, (length - 1 + p) / factor);
        auto& phase = upPhases[(size_t) p];
        phase.setCount (juce::jmax (0, last - first + 1));
        upFirstIndex[(size_t) p] = first;

        for (int i = 0; i < phase.count(); ++i)
        {
            // A phase holds about one L-th of the kernel, so the factor L brings its sum back to
            // the level of the whole kernel.
            const double c = gain * (double) factor * kernel[(first + i) * factor - p];
            phase[i].lane[0] = phase[i].lane[1] = c;
        }
    }

    downCoefficients.setCount (length);

    for (int i = 0; i < length; ++i)
        downCoefficients[i].lane[0] = downCoefficients[i].lane[1] = gain * kernel[i];

    upHistory.setCount (upKept);
    downHistory.setCount (length - 1);
    reset();
}

int PolyphaseFir::getUpDelay() const noexcept
{
    // For N = 33 and L = 2 this is 16 * 2 - 16 = 16, and 16 more on the way down make 32 high-rate
    // frames, or 16 host frames.
    return upKept * factor - (length - 1) / 2;
}

void PolyphaseFir::reserve (int maxInputFrames)
{
    maxInputFrames = juce::jmax (0, maxInputFrames);
    upHistory.reserveKeeping (upKept + maxInputFrames);
    downHistory.reserveKeeping (length - 1 + maxInputFrames * factor);
}

void PolyphaseFir::reset() noexcept
{
    upHistory.clear();
    downHistory.clear();
}

void PolyphaseFir::up (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out)
{
    if (n <= 0)
        return;

    upHistory.reserveKeeping (upKept + n);
    upHistory.setCount (upKept + n);
    std::memcpy (upHistory.data() + upKept, in, sizeof (FrameBlock::Frame) * (size_t) n);

    const auto* history = upHistory.data();

    for (int p = 0; p < factor; ++p)
    {
        const auto& phase = upPhases[(size_t) p];
        const auto* c = phase.data();
        const int numCoefficients = phase.count();
        const auto* h0 = history + upFirstIndex[(size_t) p];

        for (int j = 0; j < n; ++j)
        {
            const auto* h = h0 + j;
            auto acc0 = FramePair::zero(), acc1 = FramePair::zero();
            int i = 0;

            for (; i + 1 < numCoefficients; i += 2)
            {
                acc0 = acc0 + FramePair::load (c[i]) * FramePair::load (h[i]);
                acc1 = acc1 + FramePair::load (c[i + 1]) * FramePair::load (h[i + 1]);
            }

            if (i < numCoefficients)
                acc0 = acc0 + FramePair::load (c[i]) * FramePair::load (h[i]);

            (acc0 + acc1).store (out[j * factor + p]);
        }
    }

    // Keep the last upKept frames for the next block.
    std::memmove (upHistory.data(), upHistory.data() + n, sizeof (FrameBlock::Frame) * (size_t) upKept);
    upHistory.setCount (upKept);
}

int PolyphaseFir::down (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out)
{
    const int kept = length - 1;
    const int numOut = juce::jmax (0, n) / factor;
    // With n = 5 and factor 2, two frames come out and four are read; the fifth is not kept for
    // the next call.
    const int used = numOut * factor;

    if (used <= 0)
        return 0;

    downHistory.reserveKeeping (kept + used);
    downHistory.setCount (kept + used);
    std::memcpy (downHistory.data() + kept, in, sizeof (FrameBlock::Frame) * (size_t) used);

    const auto* history = downHistory.data();
    const auto* c = downCoefficients.data();

    for (int k = 0; k < numOut; ++k)
    {
        // Coefficients and frames run the same way, with no reversal, which equals a convolution
        // when the kernel is symmetric.
        const auto* h = history + k * factor;
        auto acc0 = FramePair::zero(), acc1 = FramePair::zero();
        int m = 0;

        for (; m + 1 < length; m += 2)
        {
            acc0 = acc0 + FramePair::load (c[m]) * FramePair::load (h[m]);
            acc1 = acc1 + FramePair::load (c[m + 1]) * FramePair::load (h[m + 1]);
        }

        if (m < length)
            acc0 = acc0 + FramePair::load (c[m]) * FramePair::load (h[m]);

        (acc0 + acc1).store (out[k]);
    }

    if (kept > 0)
        std::memmove (downHistory.data(), downHistory.data() + used, sizeof (FrameBlock::Frame) * (size_t) kept);

    downHistory.setCount (kept);
    return numOut;
}
