#pragma once

#include "SimpleParameter.h"
#include <atomic>

/** The tuning "tun" in semitones, from -48 to 48, with its frequency factor 2^(st / 12);
    the processing value is the semitones. Shown with its unit as "5.76st"; typed text is read
    as a number (a trailing "st" is ignored). Sliders draw it from 0.

    @code
    TunParameter tune;
    const double factor = tune.getFactor();      // any thread
    @endcode
*/
class TunParameter : public SimpleParameter
{
public:
    TunParameter();
    ~TunParameter() override;

    /** Stores the tuning and derives the factor from it. */
    void applyValue (double newValue) override;

    /** The value with two decimals followed by "st" (semitones). */
    juce::String getTextForValue (Parameter* parameter) override;

    /** The frequency factor of the current tuning. Safe on any thread. */
    double getFactor() const noexcept                    { return factor.load (std::memory_order_relaxed); }

private:
    std::atomic<double> factor { 1.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunParameter)
};
