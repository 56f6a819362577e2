#include "BevelOverlayComp.h"
#include "LookStandIn.h"

BevelOverlayComp::BevelOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

BevelOverlayComp::~BevelOverlayComp() = default;

void BevelOverlayComp::paintOverChildren (juce::Graphics& g)
{
    LookStandIn::drawPanel (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 10.0f, 5.0f, LookStandIn::baseColour());
}
