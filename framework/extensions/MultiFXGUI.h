#pragma once

#include <JuceHeader.h>

class MultiFXChainElement;
class Parameter;
class ToolbarSlider;

/** The compact editor of a chain element: one row of square sliders for its quick parameters
    (at most five), sized to fit them (each 1.2 units square).

    The sliders are rebuilt when the element sends a change message with another set of quick
    parameters than the one shown. The "..." button is kept for effects that offer more; it is
    hidden here and does nothing. The element is held weakly. Message thread only.
*/
class MultiFXGUI : public juce::Component,
                   public juce::ChangeListener,
                   public juce::Button::Listener
{
public:
    explicit MultiFXGUI (MultiFXChainElement* element);
    ~MultiFXGUI() override;

    /** The sliders, in parameter order. */
    int getNumSliders() const noexcept                   { return sliders.size(); }
    ToolbarSlider* getSlider (int index) const noexcept;

    juce::TextButton& getMoreButton() noexcept           { return moreButton; }

    /** The side of one slider square: 1.2 units. */
    static int getSquareSize();

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::TextButton moreButton { "..." };
    // Made from the last parameter to the first, so the array runs backwards.
    juce::OwnedArray<ToolbarSlider> sliders;
    juce::WeakReference<MultiFXChainElement> element;
    juce::Array<Parameter*> shownParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXGUI)
};
