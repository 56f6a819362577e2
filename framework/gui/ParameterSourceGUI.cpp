/*
 * Stacks one slider per parameter: the constructor, and any later rebuild, empties the rows,
 * refills them from the source and ends in a layout pass.
 */
#include "ParameterSourceGUI.h"
#include "ParameterList.h"

ParameterSourceGUI::ParameterSourceGUI (ParameterSource* s)
    : source (s)
{
    rebuildSliders();
}

ParameterSourceGUI::~ParameterSourceGUI()
{
    source = nullptr;
    deleteSliders();
}

void ParameterSourceGUI::deleteSliders()
{
    for (int i = sliders.size(); --i >= 0;)
        sliders.remove (i);
}

void ParameterSourceGUI::rebuildSliders()
{
    deleteSliders();

    if (auto* s = source.get())
    {
        for (int i = s->getNumParameters(); --i >= 0;)
        {
            auto* slider = sliders.add (new ToolbarSlider (s->getParameter (i), {}));
            addAndMakeVisible (slider);
        }
    }

    resized();
}

void ParameterSourceGUI::resized()
{
    const int n = sliders.size();

    if (n == 0)
        return;

    // Whole pixels only: 100 pixels over 3 rows gives 33 each, and the last pixel at the bottom
    // stays empty.
    const int rowHeight = getHeight() / n;

    for (int i = 0; i < n; ++i)
        sliders.getUnchecked (i)->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}
