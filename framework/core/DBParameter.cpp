/*
 * Keeps a decibel level and its linear gain in step: applyValue derives both from one number, and
 * the gain is atomic so other threads can read it.
 */
#include "DBParameter.h"
#include <cmath>

DBParameter::DBParameter (const juce::String& parameterName, double minimumDb, double maximumDb, double defaultDb)
    : SimpleParameter (parameterName, minimumDb, maximumDb, defaultDb)
{
    setOriginFlag (true);
    setOriginValue (0.0);
    setIconNameQuietly ("volume");
    setValue (defaultDb, nullptr);
    // Sets the gain for the default level before construction ends.
    applyValue (getValue());
    setConnectionKindFlags (false, false);
}

DBParameter::~DBParameter()
{
    masterReference.clear();
}

void DBParameter::applyValue (double newValue)
{
    // 0 dB gives 1.0, -20 dB gives 0.1; the result is never negative.
    const double g = std::pow (10.0, newValue / 20.0);
    gain.store (g, std::memory_order_relaxed);
    storeValue (wholeWhenInteger (newValue));
    setProcessingValue (g);
}

juce::String DBParameter::getTextForValue (Parameter* parameter)
{
    return juce::String ((parameter != nullptr ? parameter : this)->getValue(), 2) + "db";
}

double DBParameter::getValueForText (Parameter*, const juce::String& text)
{
    // Text without a leading number reads as 0, which is unity gain, not silence.
    return text.getDoubleValue();
}
