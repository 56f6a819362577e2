/*
 * Builds a row that explains one parameter and lets the user change it. setParameter() makes the
 * slider and collects icon, title and description; resized() places them and then has
 * fitDescription() choose the text and font for the space the description got. The full
 * description is kept apart from the label's text, so that each new size can be fitted from the
 * whole of it.
 */
#include "ParameterAnalyzer.h"
#include "ParameterSlider.h"
#include "Parameter.h"
#include "DocTool.h"
#include "TarrowLook.h"

namespace
{
    constexpr int presetUnitSize = 30;
}

ParameterAnalyzer::ParameterAnalyzer (Parameter* p)
{
    // Runs before any child is added, so setParameter() leaves the slider for the constructor to
    // add below.
    setParameter (p);

    iconButton.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (iconButton);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    if (slider != nullptr)
        addAndMakeVisible (*slider);

    descriptionLabel.setJustificationType (juce::Justification::centred);
    // Stops the label from squeezing the glyphs; the text is made to fit by its font height alone.
    descriptionLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (descriptionLabel);
}

ParameterAnalyzer::~ParameterAnalyzer() = default;

void ParameterAnalyzer::setParameter (Parameter* p)
{
    parameter = p;

    if (p == nullptr)
        return;

    slider = std::make_unique<ParameterSlider> (p, juce::String(), true);

    if (descriptionLabel.getParentComponent() == this)      // already built: show the new slider
        addAndMakeVisible (*slider);

    const auto parameterIcon = p->getIconName();
    iconButton.setIcon (parameterIcon.isNotEmpty() ? parameterIcon : juce::String ("start"));

    const auto key = p->getHelpKey();
    titleLabel.setText (getHelpTitle (key), juce::dontSendNotification);

    description = p->getDescription();

    if (description.isEmpty())
        description = DocTool::getInstance()->getHelpText (key).trim();

    fitDescription();
    resized();
}

void ParameterAnalyzer::fitDescription()
{
    // Without a size there is nothing to fit into; the dots stand in until resized() calls again.
    if (description.isEmpty() || descriptionLabel.getWidth() <= 0 || descriptionLabel.getHeight() <= 0)
    {
        descriptionLabel.setText (description.isEmpty() ? juce::String() : juce::String ("..."), juce::dontSendNotification);
        return;
    }

    // On as many lines as the row holds, a little smaller when needed; a description that
    // still does not fit shows its first sentence.
    const auto fitted = TarrowLook::getInstance()->fitText (description, descriptionLabel.getLocalBounds().toFloat(),
                                                            { TarrowLook::getInstance()->getScaledFont (0.0f).getHeight(), 11.0f, 10.0f });
    descriptionLabel.setFont (juce::Font (fitted.fontHeight));
    descriptionLabel.setText (fitted.fits ? fitted.text : juce::String ("..."), juce::dontSendNotification);
}

void ParameterAnalyzer::resized()
{
    if (slider == nullptr)
        return;

    const int W = getWidth(), H = getHeight();
    const int P = presetUnitSize, U = TarrowLook::getInstance()->unitSize;

    iconButton.setBounds (0, 0, H, H);
    slider->setBounds (W - 3 * P, 0, 3 * P, H);

    // With P = 30 and U = 20, a row of 600 x 30 puts the title at 30 to 120, the description at
    // 120 to 510 and the slider at 510 to 600.
    if (H > 2 * U)
    {
        titleLabel.setBounds (H, 0, W - 3 * P - H, H);
        descriptionLabel.setBounds (H, H, W - H, 0);
    }
    else
    {
        titleLabel.setBounds (H, 0, 3 * P, H);
        descriptionLabel.setBounds (H + 3 * P, 0, (W - 3 * P) - (H + 3 * P), H);
    }

    fitDescription();
}
