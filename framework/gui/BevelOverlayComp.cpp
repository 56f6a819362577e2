/*
 * The panel's colour is read from the shared look while painting, so with the buffered image a
 * changed baseColour shows only after a repaint.
 */
#include "BevelOverlayComp.h"
#include "TarrowLook.h"

BevelOverlayComp::BevelOverlayComp()
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

BevelOverlayComp::~BevelOverlayComp() = default;

void BevelOverlayComp::paintOverChildren (juce::Graphics& g)
{
    auto& look = *TarrowLook::getInstance();
    look.drawPanel (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 10.0f, 5.0f, look.baseColour);
}
