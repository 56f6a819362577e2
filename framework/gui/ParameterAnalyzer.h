#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

class Parameter;
class ParameterSlider;

/** The help row of a parameter: its icon, its help title, its description and a slider of
    its own (showing the value text). The help bar shows it while the mouse rests on a
    slider and owns it.

    A row at most two units high is laid out in one line: icon, title, description and the
    slider; a taller one shows icon, title and slider and leaves no room for the
    description. The description is the parameter's own, or its help text when it has none;
    it takes as many lines as its place holds, at a smaller font when needed, or else its
    first sentence; only one whose first sentence does not fit either shows as "...".
*/
class ParameterAnalyzer : public juce::Component
{
public:
    explicit ParameterAnalyzer (Parameter* parameter);
    ~ParameterAnalyzer() override;

    /** Shows another parameter (a new slider replaces the old one). */
    void setParameter (Parameter* parameter);

    /** The parameter shown, or nullptr. */
    Parameter* getParameter() const                      { return parameter.get(); }

    /** The row's slider, or nullptr before a parameter was shown. */
    ParameterSlider* getSlider() const noexcept          { return slider.get(); }

    /** The icon name the row's icon button was given. */
    const juce::String& getIconName() const noexcept     { return iconButton.getIconName(); }

    IconButton& getIconButton() noexcept                 { return iconButton; }
    juce::Label& getTitleLabel() noexcept                { return titleLabel; }
    juce::Label& getDescriptionLabel() noexcept          { return descriptionLabel; }

    void resized() override;

private:
    void fitDescription();

    IconButton iconButton { "star" };
    juce::Label titleLabel, descriptionLabel;
    juce::WeakReference<Parameter> parameter;
    std::unique_ptr<ParameterSlider> slider;
    juce::String description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAnalyzer)
};
