#include "TarrowLook.h"

TarrowLook::TarrowLook() = default;

TarrowLook::~TarrowLook()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
