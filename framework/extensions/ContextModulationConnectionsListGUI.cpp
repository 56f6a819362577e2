#include "ContextModulationConnectionsListGUI.h"
#include "ModulationConnection.h"
#include "ModulationConnectionSource.h"
#include "TarrowLook.h"

ContextModulationConnectionsListGUI::ContextModulationConnectionsListGUI (ModulationConnectionSource* source)
    : connectionSource (source)
{
    if (source != nullptr)
        source->addChangeListener (this);

    changeListenerCallback (nullptr);
}

ContextModulationConnectionsListGUI::~ContextModulationConnectionsListGUI()
{
    if (auto* s = getSource())
        s->removeChangeListener (this);
}

ModulationConnectionSource* ContextModulationConnectionsListGUI::getSource() const
{
    return dynamic_cast<ModulationConnectionSource*> (connectionSource.get());
}

void ContextModulationConnectionsListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* s = getSource();
    const auto links = s != nullptr ? s->getProvidedConnections() : juce::Array<ModulationConnection*>();

    if (links.size() == shownConnections.size())
    {
        bool same = true;

        for (int i = links.size(); --i >= 0 && same;)
            same = links.getUnchecked (i) == shownConnections.getUnchecked (i);

        if (same)
            return;
    }

    rows.clear();
    const int halfUnit = (int) (0.5 * TarrowLook::getInstance()->unitSize);
    int height = 0;

    for (int i = links.size(); --i >= 0;)
    {
        auto* row = rows.add (links.getUnchecked (i)->createComponent());

        if (row == nullptr)
        {
            rows.removeLast();
            continue;
        }

        addAndMakeVisible (row);
        height += juce::jmax (row->getHeight(), halfUnit);
    }

    if (height == getHeight())
        resized();
    else
        setSize (getWidth(), height);

    shownConnections = links;
}

void ContextModulationConnectionsListGUI::resized()
{
    int y = 0;

    for (int i = rows.size(); --i >= 0;)
    {
        auto* row = rows.getUnchecked (i);
        row->setBounds (0, y, getWidth(), row->getHeight());
        y += row->getHeight();
    }
}
