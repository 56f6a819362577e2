#pragma once

#include "MultiFXChainElement.h"
#include "MultiFXChainElemtentManager.h"
#include "DBParameter.h"

/** The framework's stereo amplifier: per frame, mid and side gain, balance and output gain.

    For a frame with L the first channel (lane 1) and R the second (lane 0), with the output
    gain g, the balance b (-1 left .. +1 right), the mid gain m and the side gain s:

        gL = g * clamp (1 - b, 0, 2),   gR = g * clamp (1 + b, 0, 2)
        L' = gL * 0.5 * ((L + R) * m + (L - R) * s)
        R' = gR * 0.5 * ((L + R) * m - (L - R) * s)

    With m = s = 1 and b = 0 the frame passes times g. Each of the four values comes per
    frame from its parameter's modulation buffer when that holds values, else from the
    parameter's current value (for the volume its linear gain); a buffer with fewer values
    than the block has frames (values filled at the host rate, frames at the oversampled rate)
    is stretched over the block, each value held for its share of frames, and never read past
    its count.

    Parameters (in the element's "parameters" list, all four modulation targets): "volume"
    (dB, -48 to +12, 0), "pan" (-1 to 1, 0), "mid" and "side" (0 to 2, 1, shown in percent).
*/
class StereoAmp : public MultiFXChainElement
{
public:
    StereoAmp();
    ~StereoAmp() override;

    /** The amplifier's factory ("stereo amp"). */
    class Factory : public MultiFXChainElementFactoryT<StereoAmp>
    {
    public:
        Factory() : MultiFXChainElementFactoryT<StereoAmp> ("stereo amp") {}
    };

    /** Per-frame values of one parameter: count values from data, or the constant when
        count is 0. */
    struct Values
    {
        const double* data = nullptr;
        int count = 0;
        double constant = 0.0;

        /** The parameter's modulation buffer when it holds values, else the constant. */
        static Values of (Parameter& parameter, double constant) noexcept;
    };

    /** The amplifier's kernel on a block of frames; modulation is not used. */
    void processBlock (FrameBlock& block, FrameBlock::Frame* modulation) override;

    using MultiFXChainElement::process;

    /** The law on every frame of block with the given values. */
    static void process (FrameBlock& block, const Values& volume, const Values& pan,
                         const Values& mid, const Values& side) noexcept;

    DBParameter& getVolumeParameter() noexcept           { return *volume; }
    SimpleParameter& getPanParameter() noexcept          { return *pan; }
    SimpleParameter& getMidGainParameter() noexcept      { return *midGain; }
    SimpleParameter& getSideGainParameter() noexcept     { return *sideGain; }

private:
    // Owned by the element's parameter list.
    DBParameter* volume = nullptr;
    SimpleParameter* pan = nullptr;
    SimpleParameter* midGain = nullptr;
    SimpleParameter* sideGain = nullptr;
    PercentTextConverter percentText;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StereoAmp)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoAmp)
};
