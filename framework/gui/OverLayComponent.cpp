/*
 * Frames a piece of content with a title and a close button, and keeps its visibility in step with
 * the source it belongs to. The content is owned; provider and source are held weakly, so either
 * may go first and is looked up again at each use.
 */
#include "OverLayComponent.h"
#include "LayoutSlotProvider.h"
#include "LayoutSlotSource.h"
#include "TarrowLook.h"

OverLayComponent::OverLayComponent (LayoutSlotProvider* p, juce::Component* ownedContent, int, LayoutSlotSource* s)
    : provider (p), source (s), content (ownedContent)
{
    addAndMakeVisible (closeButton);
    closeButton.addListener (this);
    addAndMakeVisible (title);

    if (content != nullptr)
        addAndMakeVisible (*content);

    if (s != nullptr)
        title.setText (s->getName(), juce::dontSendNotification);
}

OverLayComponent::~OverLayComponent()
{
    closeButton.removeListener (this);
    content.reset();
}

void OverLayComponent::setProvider (LayoutSlotProvider* newProvider)
{
    provider = newProvider;
}

LayoutSlotProvider* OverLayComponent::getProvider() const
{
    return provider.get();
}

LayoutSlotSource* OverLayComponent::getSource() const
{
    return source.get();
}

void OverLayComponent::close()
{
    if (auto* s = source.get())
        s->setShown (content.get(), false);

    setVisible (false);
}

void OverLayComponent::resized()
{
    const int u = TarrowLook::getInstance()->getUnitSize();
    // With U = 20, a 200 x 100 panel gets a title 180 wide, the button at x = 180 and content 80
    // high; smaller panels are held at 0.
    title.setBounds (0, 0, juce::jmax (0, getWidth() - u), u);
    closeButton.setBounds (title.getRight(), 0, u, u);

    if (content != nullptr)
        content->setBounds (0, title.getBottom(), getWidth(), juce::jmax (0, getHeight() - title.getBottom()));
}

void OverLayComponent::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->darkColour);
}

void OverLayComponent::buttonClicked (juce::Button* button)
{
    if (button != &closeButton)
        return;

    if (auto* s = source.get())
    {
        // Visibility follows what the source reports after the toggle, so the two cannot disagree.
        s->toggleShown (content.get());
        setVisible (s->isShown());
    }
    else
    {
        setVisible (true);
    }
}
