#pragma once

#include <JuceHeader.h>

/** A formatted text laid out at a given width; the component takes the size of the laid-out
    text, so a long text makes a tall component. The help popup shows one. */
class RichTextComp : public juce::Component
{
public:
    RichTextComp (const juce::AttributedString& text, int width);
    ~RichTextComp() override;

    const juce::TextLayout& getLayout() const noexcept  { return layout; }

    void paint (juce::Graphics& g) override;

private:
    juce::TextLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RichTextComp)
};
