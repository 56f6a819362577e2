/*
 * Doubles or halves the sample rate of a run of frames with two all-pass chains. Each call loads
 * the stage's state into two local chains, runs the frames through them and stores the state back
 * when the chains go out of scope, so consecutive calls continue one stream. A stage therefore
 * serves one stream in one direction, with a reset before an unrelated one.
 */
#include "HalfBandStage.h"
#include "FramePair.h"
#include <cstring>

const double HalfBandStage::chainA[5] = { 0.0514576, 0.359787, 0.672548, 0.859088, 0.954021 };
const double HalfBandStage::chainB[5] = { 0.186219, 0.529951, 0.781026, 0.914182, 0.985475 };

namespace
{
    /** A chain of five all-pass sections with its coefficients and state in registers. */
    struct Chain
    {
        Chain (const double* coefficients, FrameBlock::Frame* stateToUse) noexcept
            : state (stateToUse)
        {
            for (int i = 0; i < 5; ++i)
                a[i] = FramePair::splat (coefficients[i]);

            for (int i = 0; i < 6; ++i)
                s[i] = FramePair::load (state[i]);
        }

        ~Chain()
        {
            for (int i = 0; i < 6; ++i)
                s[i].store (state[i]);
        }

        /** One frame through the five sections. s[i] is the previous input of section i
            (the previous output of section i - 1), s[i + 1] its previous output. */
        inline FramePair process (FramePair x) noexcept
        {
            for (int i = 0; i < 5; ++i)
            {
                // From silence with a = 0.0514576, an input of 1 gives y = 0.0514576; a following
                // 0 gives 0.0514576 * (0 - 0.0514576) + 1, about 0.99735.
                const auto y = a[i] * (x - s[i + 1]) + s[i];
                // Neighbouring sections share a slot: s[i + 1] was just read as this section's
                // previous output, and the next turn reads it as an input before replacing it.
                s[i] = x;
                x = y;
            }

            s[5] = x;
            return x;
        }

        /** The output that the chain produced last. */
        FramePair lastOutput() const noexcept      { return s[5]; }

        FramePair a[5], s[6];
        FrameBlock::Frame* state;

        // A copy would write its own state back over that of the first chain.
        JUCE_DECLARE_NON_COPYABLE (Chain)
    };
}

HalfBandStage::HalfBandStage() noexcept
{
    reset();
}

void HalfBandStage::reset() noexcept
{
    std::memset (stateA, 0, sizeof (stateA));
    std::memset (stateB, 0, sizeof (stateB));
}

// out must not start at in, since the first turn writes out[1] before in[1] is read.
void HalfBandStage::up (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out) noexcept
{
    Chain a (chainA, stateA), b (chainB, stateB);

    for (int k = 0; k < n; ++k)
    {
        const auto x = FramePair::load (in[k]);
        a.process (x).store (out[2 * k]);
        b.process (x).store (out[2 * k + 1]);
    }
}

void HalfBandStage::down (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out) noexcept
{
    Chain a (chainA, stateA), b (chainB, stateB);
    const auto half = FramePair::splat (0.5);

    for (int k = 0; k < n / 2; ++k)
    {
        // Taken before chain B sees the odd input of this turn, because the sum needs its output
        // for the previous one.
        const auto storedB = b.lastOutput();
        const auto yA = a.process (FramePair::load (in[2 * k]));
        (half * (yA + storedB)).store (out[k]);
        b.process (FramePair::load (in[2 * k + 1]));
    }
}
