#pragma once

#include <JuceHeader.h>

/** A transparent component laid over another to draw its bevel; it takes no clicks. */
class BevelOverlayComp : public juce::Component
{
public:
    BevelOverlayComp();
    ~BevelOverlayComp() override;

    void paintOverChildren (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BevelOverlayComp)
};
