#pragma once

// Helpers of the oversampling tests: signals as frame blocks, and the amplitude of one
// frequency in a signal.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>
#include "FrameBlock.h"

namespace oversampling_testing
{
    constexpr double pi = juce::MathConstants<double>::pi;

    /** n frames of a sine of frequency f (cycles per frame) and amplitude a, starting at frame
        offset; lane 1 the sine, lane 0 the sine times laneZeroScale. */
    inline void fillSine (FrameBlock& block, int n, double f, double a, long long offset, double laneZeroScale = 1.0)
    {
        block.setCount (n);

        for (int k = 0; k < n; ++k)
        {
            const double v = a * std::sin (2.0 * pi * f * (double) (offset + k));
            block[k].lane[1] = v;
            block[k].lane[0] = v * laneZeroScale;
        }
    }

    /** The amplitude of frequency f (cycles per sample) in x, from a DFT over the whole of x
        (x should hold a whole number of cycles of f). */
    inline double amplitudeAt (const std::vector<double>& x, double f)
    {
        std::complex<double> sum;

        for (size_t n = 0; n < x.size(); ++n)
            sum += x[n] * std::exp (std::complex<double> (0.0, -2.0 * pi * f * (double) n));

        return 2.0 * std::abs (sum) / (double) x.size();
    }

    inline double toDb (double gain)         { return 20.0 * std::log10 (gain); }

    /** The magnitude of the response sum h[n] e^{-j 2 pi f n} at f (cycles per sample). */
    inline double responseAt (const std::vector<double>& h, double f)
    {
        std::complex<double> sum;

        for (size_t n = 0; n < h.size(); ++n)
            sum += h[n] * std::exp (std::complex<double> (0.0, -2.0 * pi * f * (double) n));

        return std::abs (sum);
    }

    /** Streams a sine through a block processor (host frames in, some frames out) in blocks
        of blockSize, and answers lane 1 and lane 0 of the output after the first skip frames
        of output, measure frames long. */
    inline void streamSine (const std::function<void (FrameBlock& in, FrameBlock& out)>& process,
                            double f, int blockSize, int skip, int measure,
                            std::vector<double>& lane1, std::vector<double>& lane0, double laneZeroScale = 1.0)
    {
        FrameBlock in, out;
        long long offset = 0;
        lane1.clear();
        lane0.clear();
        int seen = 0;

        while ((int) lane1.size() < measure)
        {
            fillSine (in, blockSize, f, 1.0, offset, laneZeroScale);
            offset += blockSize;
            process (in, out);

            for (int k = 0; k < out.count() && (int) lane1.size() < measure; ++k, ++seen)
            {
                if (seen < skip)
                    continue;

                lane1.push_back (out[k].lane[1]);
                lane0.push_back (out[k].lane[0]);
            }
        }
    }
}
