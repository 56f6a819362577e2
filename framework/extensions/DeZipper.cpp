#include "DeZipper.h"

DeZipper::DeZipper (const juce::String& lagName)
    : lagParameter (std::make_unique<SimpleParameter> (lagName, 0.0, 1.0, 0.0))
{
    lagParameter->setRecalculator (this);
    recalculate (lagParameter.get());
}

DeZipper::~DeZipper()
{
    lagParameter->setRecalculator (nullptr);
}

void DeZipper::recalculate (Parameter*)
{
    setLagValue (lagParameter->getValue());
}

void DeZipper::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    recalculate (lagParameter.get());
}

void DeZipper::setLagValue (double lagValue)
{
    // Before the rate is known (or with a nonsensical one) the coefficient would be
    // infinite: the link then passes its input through until it is prepared.
    const double c = sampleRate > 0.0 ? 44100.0 / sampleRate * lagValue : 0.0;
    coefficient.store (c, std::memory_order_relaxed);
    oneMinusCoefficient.store (1.0 - c, std::memory_order_relaxed);
}
