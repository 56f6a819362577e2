/*
 * Turns a tuning in semitones into a frequency factor each time a value is applied, so that
 * readers just load the finished factor from an atomic.
 */
#include "TunParameter.h"
#include <cmath>

TunParameter::TunParameter()
    : SimpleParameter ("tun", -48.0, 48.0, 0.0)
{
    setOriginFlag (true);
    setOriginValue (0.0);
    setIconName ("note");
    factor.store (1.0, std::memory_order_relaxed);
}

TunParameter::~TunParameter() = default;

void TunParameter::applyValue (double newValue)
{
    // 12 semitones give 2.0, -12 give 0.5 and 0 gives 1.0.
    factor.store (std::pow (2.0, newValue / 12.0), std::memory_order_relaxed);
    const double stored = wholeWhenInteger (newValue);
    storeValue (stored);
    setProcessingValue (stored);
}

juce::String TunParameter::getTextForValue (Parameter* parameter)
{
    return juce::String ((parameter != nullptr ? parameter : this)->getValue(), 2) + "st";
}
