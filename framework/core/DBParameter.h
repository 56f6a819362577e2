#pragma once

#include "SimpleParameter.h"
#include <atomic>

/** A level in decibels with its linear gain: the processing value is the gain
    10^(dB / 20), so the audio side sees the factor, not the decibels. Shown as "-6.00db";
    typed text is read as a number (a trailing "db" is ignored). Sliders draw it from 0 dB.

    @code
    DBParameter volume ("vol", -48.0, 12.0, -6.0);
    const double gain = volume.getGain();        // any thread: 0.5011872336272722
    @endcode
*/
class DBParameter : public SimpleParameter
{
public:
    DBParameter (const juce::String& parameterName, double minimumDb, double maximumDb, double defaultDb);
    ~DBParameter() override;

    /** Stores the level and derives the gain from it. */
    void applyValue (double newValue) override;

    /** The value with two decimals followed by "db". */
    juce::String getTextForValue (Parameter* parameter) override;

    /** The text's leading number; options are not consulted. */
    double getValueForText (Parameter* parameter, const juce::String& text) override;

    /** The linear gain of the current level. Safe on any thread. */
    double getGain() const noexcept                      { return gain.load (std::memory_order_relaxed); }

private:
    std::atomic<double> gain { 1.0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (DBParameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DBParameter)
};
