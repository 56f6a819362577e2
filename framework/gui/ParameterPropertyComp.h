#pragma once

#include "ParameterSlider.h"

/** A settings row titled with a parameter's title that edits the parameter with a slider
    showing its value text in the right third of the row. The row, not the slider, carries
    the parameter's help key as its component id. The settings page owns it. */
class ParameterPropertyComp : public juce::PropertyComponent
{
public:
    explicit ParameterPropertyComp (Parameter* parameter);
    ~ParameterPropertyComp() override;

    void refresh() override                              {}

    ParameterSlider& getSlider() noexcept                { return slider; }

private:
    ParameterSlider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPropertyComp)
};
