#pragma once

#include "ParamaterRecalculator.h"
#include "SimpleParameter.h"
#include <atomic>

/** The lag smoother of a modulation link: a one-pole filter whose coefficient follows a lag
    parameter and the sample rate.

    coefficient = 44100 / sampleRate * lag and oneMinusCoefficient = 1 - coefficient, so a lag
    of 0 gives the coefficients 0 and 1 and the link hands out its input unsmoothed. Until a
    positive sample rate is known the smoother does not smooth at all (0 and 1).

    The smoother is the recalculator of its own lag parameter: every lag change recomputes
    the coefficients. Settings change on the message thread; the coefficients may be read on
    any thread (the audio thread smooths a link's values with them).
*/
class DeZipper : public ParamaterRecalculator
{
public:
    /** A smoother with its lag parameter (named lagName, 0 to 1, default 0). */
    explicit DeZipper (const juce::String& lagName = "lag");
    ~DeZipper() override;

    /** Recomputes the coefficients from the lag parameter's value. */
    void recalculate (Parameter* changed) override;

    /** Stores the rate, then recalculates. */
    void setSampleRate (double newSampleRate);

    /** Recomputes the coefficients from the given lag value in place of the parameter's. */
    void setLagValue (double lagValue);

    SimpleParameter& getLagParameter() noexcept          { return *lagParameter; }
    double getCoefficient() const noexcept               { return coefficient.load (std::memory_order_relaxed); }
    double getOneMinusCoefficient() const noexcept       { return oneMinusCoefficient.load (std::memory_order_relaxed); }
    double getSampleRate() const noexcept                { return sampleRate; }

    /** True while the coefficients smooth (oneMinusCoefficient is not exactly 1). */
    bool isSmoothing() const noexcept                    { return getOneMinusCoefficient() != 1.0; }

private:
    std::unique_ptr<SimpleParameter> lagParameter;
    std::atomic<double> coefficient { 0.0 };
    std::atomic<double> oneMinusCoefficient { 1.0 };
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeZipper)
};
