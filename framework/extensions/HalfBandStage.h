#pragma once

#include "FrameBlock.h"

/** One 2x stage of the half-band oversampler, in one direction: the filter state of two
    chains (A and B) of five first-order all-pass sections each.

    A section computes, per lane, y = a * (x - yPrevious) + xPrevious. The stage's low-pass is
    H(z) = 1/2 * (A(z^2) + z^-1 * B(z^2)) at the high rate, run in polyphase form at the low
    rate:

    - up: every input frame x goes through chain A, giving output 2n, and through chain B,
      giving output 2n + 1 (the zero-stuffing loss and the 1/2 cancel);
    - down: chain A takes the even inputs and chain B the odd ones;
      out[n] = 1/2 * (A(in[2n]) + B(in[2n - 1])), the chain-B output of the previous odd input
      being the one stored.

    A stage made or reset starts from silence. Processing allocates nothing.
*/
class HalfBandStage
{
public:
    HalfBandStage() noexcept;

    /** The coefficients of chain A and chain B, section 1 first. */
    static const double chainA[5];
    static const double chainB[5];

    /** Zeroes the state of both chains. */
    void reset() noexcept;

    /** Writes 2 * n frames to out from n frames of in (up direction). */
    void up (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out) noexcept;

    /** Writes n / 2 frames to out from n frames of in (down direction); with an odd n the last
        input frame is not read. */
    void down (const FrameBlock::Frame* in, int n, FrameBlock::Frame* out) noexcept;

private:
    // Per chain: [0] the previous chain input, [1 + i] the previous output of section i.
    FrameBlock::Frame stateA[6], stateB[6];
};
