#pragma once

#include <JuceHeader.h>

class MultiFXChainElement;
class Parameter;
class ToolbarSlider;

/** The default parameter editor of a chain element: one square slider per parameter, in a
    grid centred in the editor.

    The square's side e is the smallest of three units, a third of the height and a third of
    the width; as many columns as fit (at most one per parameter), as many rows as needed.
    The sliders are rebuilt when the element sends a change message with another set of
    parameters than the one shown (an unchanged set keeps its sliders, so a slider in use is
    never deleted under the mouse). The element is held weakly. Message thread only.
*/
class MultiFXEditor : public juce::Component,
                      public juce::ChangeListener
{
public:
    explicit MultiFXEditor (MultiFXChainElement* element);
    ~MultiFXEditor() override;

    /** The sliders, in parameter order. */
    int getNumSliders() const noexcept                   { return sliders.size(); }
    ToolbarSlider* getSlider (int index) const noexcept;

    /** The squares of n sliders in an editor of w x h with unit u (empty when nothing fits). */
    static juce::Array<juce::Rectangle<int>> layoutSquares (int n, int w, int h, int u);

    //==============================================================================
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    // Made from the last parameter to the first, so the array runs backwards.
    juce::OwnedArray<ToolbarSlider> sliders;
    juce::WeakReference<MultiFXChainElement> element;
    juce::Array<Parameter*> shownParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXEditor)
};
