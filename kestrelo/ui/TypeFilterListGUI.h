#pragma once

#include <JuceHeader.h>

class Kestrelo;
class ParameterSlider;

/** The file-type filter bar: one square on/off switch per file type of the model, in the
    model's order, centred in the bar; a switched-on type restricts the search to it. */
class TypeFilterListGUI : public juce::Component
{
public:
    explicit TypeFilterListGUI (Kestrelo* model);
    ~TypeFilterListGUI() override;

    /** The switches, in the model's filter order. */
    const juce::OwnedArray<ParameterSlider>& getSwitches() const noexcept  { return switches; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::WeakReference<Kestrelo> model;
    juce::OwnedArray<ParameterSlider> switches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeFilterListGUI)
};
