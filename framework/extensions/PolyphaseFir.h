#pragma once

#include "FrameBlock.h"
#include <vector>

/** The windowed-sinc FIR of the oversampler: one linear-phase low-pass of the whole factor L,
    run in polyphase form upwards (L outputs per input, each phase using every L-th
    coefficient) and downwards (one output per L inputs).

    The kernel has an odd length N, so that it is symmetric around one centre value; the
    up direction delays by ceil((N - 1) / L) * L - (N - 1) / 2 high-rate frames and the down
    direction by (N - 1) / 2, which adds up to exactly taps host frames for the lengths that
    designKernelLength gives.

    @code
    PolyphaseFir fir;
    const int n = PolyphaseFir::designKernelLength (16, 2);       // 33
    std::vector<double> kernel ((size_t) n);
    PolyphaseFir::designKernel (kernel.data(), n, 43000.0, 88200.0, 10.0);
    fir.prepare (kernel.data(), n, 2, 1.0);
    fir.up (in, 512, upsampled);                                  // 1024 frames
    fir.down (upsampled, 1024, out);                              // 512 frames
    @endcode
*/
class PolyphaseFir
{
public:
    PolyphaseFir() = default;

    //==============================================================================
    /** The kernel length for a number of taps per unit of factor: taps * factor + 1, one less
        when that is even, so that it is always odd. */
    static int designKernelLength (int taps, int factor) noexcept;

    /** The zeroth-order modified Bessel function of the first kind, by its power series:
        terms are added until one is at most 1e-6 of the sum. */
    static double besselI0 (double x) noexcept;

    /** A Kaiser window of n values (n odd; an even n is treated as n - 1 values with the last
        one 0), 1 at the centre. */
    static void kaiserWindow (double* window, int n, double beta);

    /** A Kaiser-windowed sinc of n values (n odd, as for kaiserWindow) whose ideal response
        cuts off at cutoffConstant / 2 Hz at the given rate. */
    static void designKernel (double* kernel, int n, double cutoffConstant, double rate, double beta);

    //==============================================================================
    /** Takes a kernel of n values (n odd and at least 1) for the factor, each coefficient
        times gain, and clears the histories. Allocates. */
    void prepare (const double* kernel, int n, int factor, double gain);

    /** Makes room for blocks of up to maxInputFrames input frames upwards (and the matching
        number downwards), so that such blocks allocate nothing. */
    void reserve (int maxInputFrames);

    /** Zeroes both histories. */
    void reset() noexcept;

    /** Writes n * factor frames to out from n frames of in. out must not overlap in. */
    void up (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out);

    /** Writes n / factor frames to out from n frames of in (a remainder of n is not read);
        answers the number written. */
    int down (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out);

    int getFactor() const noexcept                       { return factor; }
    int getKernelLength() const noexcept                 { return length; }

    /** The delay of the up direction, in high-rate frames. */
    int getUpDelay() const noexcept;

    /** The delay of the down direction, in high-rate frames. */
    int getDownDelay() const noexcept                    { return (length - 1) / 2; }

private:
    int factor = 1, length = 1;

    // Up: phase p's coefficients gain * L * kernel[k * L - p] for k = upFirstIndex[p] ...,
    // as frame pairs; history of upKept past input frames followed by the block.
    std::vector<FrameBlock> upPhases;
    std::vector<int> upFirstIndex;
    int upKept = 0;
    FrameBlock upHistory;

    // Down: gain * kernel as frame pairs; history of length - 1 past frames plus the block.
    FrameBlock downCoefficients;
    FrameBlock downHistory;
};
