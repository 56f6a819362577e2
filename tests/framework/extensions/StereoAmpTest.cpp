/*
 * Checks the amplifier kernel on its own, the parameters that drive it and the percent texts they
 * show. The static process call gets hand-built Values, either a constant or a buffer with a
 * count, while processBlock takes its values from the parameters of a StereoAmp. Both work in
 * place on a FrameBlock, so a second call processes what the first one left there. Lane 1 carries
 * left and lane 0 right.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "StereoAmp.h"
#include "PercentTextConverter.h"
#include <vector>

namespace
{
    /** One frame (L, R) through the amplifier with constant values; answers (L', R'). */
    std::pair<double, double> amp (double left, double right, double gain, double balance, double mid, double side)
    {
        FrameBlock block;
        block.setCount (1);
        block[0].lane[1] = left;
        block[0].lane[0] = right;

        auto constant = [] (double v) { StereoAmp::Values values; values.constant = v; return values; };
        StereoAmp::process (block, constant (gain), constant (balance), constant (mid), constant (side));
        return { block[0].lane[1], block[0].lane[0] };
    }
}

TEST (StereoAmp, BalanceAndMidSideLaw)
{
    struct Case { double left, right, gain, balance, mid, side, outLeft, outRight; };
    // The rows follow L' = g(1 - b)(M + S) and R' = g(1 + b)(M - S), with M = mid(L + R)/2, S =
    // side(L - R)/2 and b clamped to -1..1. In the third row M = 0.5 and S = 1, which gives 1.5
    // and -0.5.
    const Case cases[] = {
        { 1, 0, 1, 0,    1, 0,  0.5,  0.5 },
        { 1, 0, 1, 0,    0, 1,  0.5, -0.5 },
        { 1, 0, 1, 0,    1, 2,  1.5, -0.5 },
        { 1, 1, 1, 1,    1, 1,  0.0,  2.0 },     // pan right: left silent, right doubled
        { 1, 1, 1, -1,   1, 1,  2.0,  0.0 },
        { 1, 1, 1, 3,    1, 1,  0.0,  2.0 },     // balance beyond the range: clamped
        { 1, 1, 1, -7,   1, 1,  2.0,  0.0 },
        { 0.3, -0.2, 2, 0, 1, 1, 0.6, -0.4 },    // m = s = 1, b = 0: the frame times g
        { 1, 0, 1, 0.5,  1, 1,  0.5,  0.0 },
    };

    for (const auto& c : cases)
    {
        const auto [l, r] = amp (c.left, c.right, c.gain, c.balance, c.mid, c.side);
        EXPECT_NEAR (l, c.outLeft, 1.0e-12) << c.balance << " " << c.mid << " " << c.side;
        EXPECT_NEAR (r, c.outRight, 1.0e-12) << c.balance << " " << c.mid << " " << c.side;
    }
}

TEST (StereoAmp, ParametersDriveTheKernel)
{
    StereoAmp stereoAmp;
    // The volume is set in decibels and getGain answers the linear factor: 10^(-6.0206 / 20) is
    // about 0.5.
    stereoAmp.getVolumeParameter().setValue (-6.0206, nullptr);
    EXPECT_NEAR (stereoAmp.getVolumeParameter().getGain(), 0.5, 1.0e-4);

    FrameBlock block;
    block.setCount (3);

    for (int k = 0; k < 3; ++k)
    {
        block[k].lane[1] = 1.0;
        block[k].lane[0] = 0.5;
    }

    stereoAmp.processBlock (block, nullptr);

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR (block[k].lane[1], 0.5, 1.0e-4);
        EXPECT_NEAR (block[k].lane[0], 0.25, 1.0e-4);
    }

    // The block still holds 0.5 and 0.25 from the first pass. Full right pan doubles the right
    // lane and the volume halves it again, so 0.25 stays, while left becomes exactly 0.
    stereoAmp.getPanParameter().setValue (1.0, nullptr);
    stereoAmp.processBlock (block, nullptr);
    EXPECT_EQ (block[0].lane[1], 0.0);
    EXPECT_NEAR (block[0].lane[0], 0.25, 1.0e-4);

    const auto parameters = stereoAmp.getParameters();
    ASSERT_EQ (parameters.size(), 4);
    EXPECT_EQ (parameters[0]->getName(), "volume");
    EXPECT_EQ (parameters[1]->getName(), "pan");
    EXPECT_EQ (parameters[2]->getName(), "mid");
    EXPECT_EQ (parameters[3]->getName(), "side");
    EXPECT_EQ (stereoAmp.getMidGainParameter().getValueText(), "100.00%");
}

TEST (StereoAmp, ShortValueBuffersAreStretchedNeverOverread)
{
    // Values filled for the host block (32) while the kernel sees the oversampled block
    // (128 frames at 4x): each value holds for four frames and nothing past the 32 is read.
    std::vector<double> gains (40, 1.0e9);   // past the count: must never be read

    for (int i = 0; i < 32; ++i)
        gains[(size_t) i] = i + 1;

    StereoAmp::Values volume;
    volume.data = gains.data();
    volume.count = 32;

    auto constant = [] (double v) { StereoAmp::Values values; values.constant = v; return values; };

    for (int frames : { 128, 32, 96, 20, 1 })
    {
        FrameBlock block;
        block.setCount (frames);

        for (int k = 0; k < frames; ++k)
            block[k].lane[0] = block[k].lane[1] = 1.0;

        // Balance 0 with mid and side at 1 leaves only the gain, so an input of 1.0 comes out as
        // the gain value used for that frame.
        StereoAmp::process (block, volume, constant (0.0), constant (1.0), constant (1.0));

        for (int k = 0; k < frames; ++k)
        {
            // With 128 frames, frame 7 gives 7 * 32 / 128 = 1, so frames 4 to 7 use gains[1] = 2.
            // Blocks shorter than 32 are not stretched: 20 frames take the first 20 values.
            const int index = frames >= 32 ? (int) ((long long) k * 32 / frames) : k;
            EXPECT_EQ (block[k].lane[1], gains[(size_t) index]) << frames << " " << k;
            EXPECT_LT (block[k].lane[1], 33.0);
        }
    }
}

TEST (StereoAmp, PercentTexts)
{

    struct Case { const char* text; double value; };
    // The percent sign is optional, stray blanks and signs around the number are ignored, and a
    // text without a number reads as 0.
    const Case cases[] = { { "50%", 0.5 }, { "50", 0.5 }, { "12.5 %", 0.125 }, { "abc", 0.0 },
                           { " 200 %", 2.0 }, { "%%75", 0.75 }, { "", 0.0 } };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (PercentTextConverter::percentTextToValue (nullptr, c.text), c.value) << c.text;

    EXPECT_EQ (PercentTextConverter::valueToPercentText (0.5), "50.00%");
    EXPECT_EQ (PercentTextConverter::valueToPercentText (0.125), "12.50%");

    StereoAmp stereoAmp;
    auto& side = stereoAmp.getSideGainParameter();
    side.setValue (side.getTextReader()->getValueForText (&side, "12.5 %"), nullptr);
    EXPECT_DOUBLE_EQ (side.getValue(), 0.125);
    EXPECT_EQ (side.getValueText(), "12.50%");
}
