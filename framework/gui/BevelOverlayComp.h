#pragma once

#include <JuceHeader.h>

/** A transparent component that draws a raised panel over whatever its children paint. It
    takes no mouse clicks, nor do its children, and it is buffered to an image. The help bar
    is one; sliders and the preview panel use one as an overlay. */
class BevelOverlayComp : public juce::Component
{
public:
    BevelOverlayComp();
    ~BevelOverlayComp() override;

    void paintOverChildren (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BevelOverlayComp)
};
