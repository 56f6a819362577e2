/*
 * Builds one ParameterSlider per type filter of the model and lays them out as squares as high as
 * the bar. Without a model there are no switches and only the background is drawn.
 */
#include "TypeFilterListGUI.h"
#include "ItemTypeFilter.h"
#include "Kestrelo.h"
#include "ParameterSlider.h"
#include "TarrowLook.h"

TypeFilterListGUI::TypeFilterListGUI (Kestrelo* m)
{
    model = m;

    if (m == nullptr)
        return;

    for (auto* filter : m->getTypeFilters())
    {
        const auto icon = filter->getDescriptor().getIconName();
        auto* typeSwitch = switches.add (new ParameterSlider (filter, {}, false));
        typeSwitch->setIcon (icon);
        typeSwitch->setComponentID ("ItemType" + icon.toUpperCase());
        addAndMakeVisible (typeSwitch);
    }
}

TypeFilterListGUI::~TypeFilterListGUI()
{
    switches.clear();
}

void TypeFilterListGUI::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->baseColour);
}

void TypeFilterListGUI::resized()
{
    const int n = switches.size();

    if (n == 0)
        return;

    const int h = getHeight();
    int x0 = (getWidth() - n * h) / 2;

    // Four switches in a 300 by 30 bar start at 90; in a bar 100 wide the start would be -10, so
    // the row begins at 0 and runs off the right edge.
    if (x0 < 1)
        x0 = 0;

    for (int i = 0; i < n; ++i)
        switches.getUnchecked (i)->setBounds (x0 + i * h, 0, h, h);
}
