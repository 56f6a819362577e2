#include "BevelOverlayComp.h"

BevelOverlayComp::BevelOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

BevelOverlayComp::~BevelOverlayComp() = default;

void BevelOverlayComp::paintOverChildren (juce::Graphics&)
{
}
