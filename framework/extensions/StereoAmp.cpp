/*
 * Applies volume, balance, mid and side gain to a stereo block in place. processBlock gathers a
 * Values source for each parameter, and the static process steps through the four sources in
 * parallel, one value per frame. Sources shorter than the block are stretched by an integer
 * accumulator.
 */
#include "StereoAmp.h"

namespace
{
    /** Walks a Values source over the frames of a block: frame k reads value
        floor (k * count / frames), so count values spread evenly and none past the count. */
    struct ValueWalk
    {
        ValueWalk (const StereoAmp::Values& v, int frames) noexcept
            : data (v.count > 0 ? v.data : nullptr), count (v.count), numFrames (frames), constant (v.constant)
        {
            // A zero count is the sign for next to return the constant.
            if (data == nullptr)
                count = 0;
        }

        double next() noexcept
        {
            if (count == 0)
                return constant;

            // With at least one value per frame they are read in sequence, and any surplus stays
            // unread.
            if (count >= numFrames)
                return data[index++];

            const double v = data[index];
            accumulated += count;

            // One subtraction is enough because count is below numFrames here. With 2 values over
            // 5 frames the accumulator runs 2, 4, 6 to 1, 3, 5 to 0, so the frames read values 0,
            // 0, 0, 1, 1.
            if (accumulated >= numFrames)
            {
                accumulated -= numFrames;
                ++index;
            }

            return v;
        }

        const double* data;
        int count, numFrames;
        double constant;
        int index = 0, accumulated = 0;
    };
}

StereoAmp::StereoAmp()
{
    volume = static_cast<DBParameter*> (addParameter (new DBParameter ("volume", -48.0, 12.0, 0.0)));
    pan = static_cast<SimpleParameter*> (addParameter (new SimpleParameter ("pan", -1.0, 1.0, 0.0)));
    midGain = static_cast<SimpleParameter*> (addParameter (new SimpleParameter ("mid", 0.0, 2.0, 1.0)));
    sideGain = static_cast<SimpleParameter*> (addParameter (new SimpleParameter ("side", 0.0, 2.0, 1.0)));

    percentText.attachTo (*midGain);
    percentText.attachTo (*sideGain);
}

StereoAmp::~StereoAmp()
{
    masterReference.clear();
}

StereoAmp::Values StereoAmp::Values::of (Parameter& parameter, double constantValue) noexcept
{
    Values v;
    v.constant = constantValue;

    const auto& buffer = parameter.getModulationBuffer();

    if (buffer.count > 0 && buffer.data != nullptr)
    {
        v.data = buffer.data;
        // The count is held to the buffer's capacity; a capacity of zero or less leaves it 0,
        // which selects the constant.
        v.count = juce::jmin (buffer.count, juce::jmax (0, buffer.capacity));
    }

    return v;
}

void StereoAmp::processBlock (FrameBlock& block, FrameBlock::Frame*)
{
    process (block,
             Values::of (*volume, volume->getGain()),
             Values::of (*pan, pan->getValue()),
             Values::of (*midGain, midGain->getValue()),
             Values::of (*sideGain, sideGain->getValue()));
}

void StereoAmp::process (FrameBlock& block, const Values& volumeValues, const Values& panValues,
                         const Values& midValues, const Values& sideValues) noexcept
{
    const int n = block.count();
    ValueWalk g (volumeValues, n), b (panValues, n), m (midValues, n), s (sideValues, n);
    auto* frames = block.data();

    for (int k = 0; k < n; ++k)
    {
        const double gain = g.next(), balance = b.next(), mid = m.next(), side = s.next();
        // The limits matter when modulation leaves -1 to 1: a balance of 1.5 gives factors 0 and
        // 2, where an unlimited left factor of -0.5 would flip the polarity.
        const double gL = gain * (double) juce::jlimit (0.0f, 2.0f, (float) (1.0 - balance));
        const double gR = gain * (double) juce::jlimit (0.0f, 2.0f, (float) (1.0 + balance));

        auto& f = frames[k];
        // Both inputs are copied first because each output needs both and the lanes are
        // overwritten below.
        const double left = f.lane[1], right = f.lane[0];
        const double sum = (left + right) * mid, difference = (left - right) * side;

        f.lane[1] = gL * 0.5 * (sum + difference);
        f.lane[0] = gR * 0.5 * (sum - difference);
    }
}
