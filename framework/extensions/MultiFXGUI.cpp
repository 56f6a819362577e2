/*
 * Lays out up to five quick parameters in one row and sizes itself to them. Every change message
 * passes through changeListenerCallback, which rebuilds the sliders only for a different parameter
 * list but works out the size each time, so a changed unit size is picked up as well.
 */
#include "MultiFXGUI.h"
#include "MultiFXChainElement.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

MultiFXGUI::MultiFXGUI (MultiFXChainElement* e)
    : element (e)
{
    moreButton.addListener (this);
    addAndMakeVisible (moreButton);

    if (e != nullptr)
        e->addChangeListener (this);

    changeListenerCallback (e);
}

MultiFXGUI::~MultiFXGUI()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);

    moreButton.removeListener (this);
    sliders.clear();
}

ToolbarSlider* MultiFXGUI::getSlider (int index) const noexcept
{
    return sliders[sliders.size() - 1 - index];
}

int MultiFXGUI::getSquareSize()
{
    // Truncated to whole pixels: a unit of 21 gives 25, not 25.2.
    return (int) (TarrowLook::getInstance()->unitSize * 1.2);
}

//==============================================================================
void MultiFXGUI::mouseUp (const juce::MouseEvent&)
{
}

void MultiFXGUI::resized()
{
    // The squares follow the actual height, whoever set it.
    const int side = getHeight();

    for (int i = 0; i < sliders.size(); ++i)
        getSlider (i)->setBounds (i * side, 0, side, side);
}

void MultiFXGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* e = element.get();
    auto parameters = e != nullptr ? e->getQuickParameters() : juce::Array<Parameter*>();
    // Keeps the first five; a shorter list is left as it is.
    parameters.removeRange (5, parameters.size());
    moreButton.setVisible (false);

    if (parameters != shownParameters || sliders.size() != parameters.size())
    {
        sliders.clear();
        shownParameters = parameters;

        for (int i = parameters.size(); --i >= 0;)
            addAndMakeVisible (sliders.add (new ToolbarSlider (parameters[i], {})));
    }

    const int b = getSquareSize();
    const int w = b * sliders.size();

    // setSize calls resized only when the size changes, so sliders rebuilt at an unchanged size
    // are placed by a direct call.
    if (getHeight() == b && getWidth() == w)
        resized();
    else
        setSize (w, b);
}

void MultiFXGUI::buttonClicked (juce::Button*)
{
}
