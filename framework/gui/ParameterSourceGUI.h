#pragma once

#include <JuceHeader.h>
#include "ToolbarSlider.h"

class ParameterSource;

/** The default editor of a product: one toolbar slider per parameter of a parameter source,
    stacked in rows of equal height, the source's last parameter at the top.

    The rows are built once; rebuildSliders builds them again.
*/
class ParameterSourceGUI : public juce::Component,
                           public juce::ChangeListener
{
public:
    /** An editor over source (held weakly; it is not listened to). */
    explicit ParameterSourceGUI (ParameterSource* source);
    ~ParameterSourceGUI() override;

    /** Deletes the rows and makes one per parameter of the source, last parameter first;
        none once the source is gone. */
    void rebuildSliders();

    /** The rows, top to bottom. */
    const juce::OwnedArray<ToolbarSlider>& getSliders() const noexcept   { return sliders; }

    void resized() override;

    /** Rebuilds the rows. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override      { rebuildSliders(); }

private:
    void deleteSliders();

    juce::OwnedArray<ToolbarSlider> sliders;
    juce::WeakReference<ParameterSource> source;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSourceGUI)
};
