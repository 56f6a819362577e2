/*
 * Collects a source's rows, gives them a common look and hands them to a property panel as one
 * section. The rows are created anew for each call and belong to the panel once added.
 */
#include "PropertySource.h"

void PropertySource::addPropertiesTo (juce::PropertyPanel& panel)
{
    auto components = getPropertyComponents();
    const auto title = getPropertySectionName();

    if (! components.isEmpty())
        addStyledSection (panel, components, title);
}

void PropertySource::addStyledSection (juce::PropertyPanel& panel,
                                       const juce::Array<juce::PropertyComponent*>& components,
                                       const juce::String& title)
{
    juce::Array<juce::PropertyComponent*> rows;

    // Null entries are dropped first, so a list of nothing but nulls adds no empty section.
    for (auto* c : components)
        if (c != nullptr)
            rows.add (c);

    if (rows.isEmpty())
        return;

    for (auto* c : rows)
    {
        c->setPreferredHeight (rowHeight);
        c->setOpaque (false);
        c->setColour (juce::PropertyComponent::labelTextColourId, juce::Colour (0xffffffff));

        // This reaches the direct children present now; children added later keep their own
        // opacity.
        for (int i = c->getNumChildComponents(); --i >= 0;)
            c->getChildComponent (i)->setOpaque (false);
    }

    panel.addSection (title, rows, true);
}
