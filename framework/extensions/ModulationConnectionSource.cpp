/*
 * Derives the sources on offer from an object's links; links from A, B and A, walked from the end,
 * give A, B.
 */
#include "ModulationConnectionSource.h"
#include "ModulationConnection.h"
#include "ModulationSource.h"

ModulationSourceProvider::~ModulationSourceProvider()
{
    // Turns outstanding weak references null before the object is gone.
    masterReference.clear();
}

ModulationConnectionSource::~ModulationConnectionSource() = default;

void ModulationConnectionSource::getModulationTargets (juce::Array<ModulationSource*>& sources)
{
    // Results are added to whatever sources already holds.
    const auto links = getProvidedConnections();

    for (int i = links.size(); --i >= 0;)
        if (auto* s = links.getUnchecked (i)->getSource())
            if (! s->isExcludedFromTargets())
                sources.addIfNotAlreadyThere (s);
}
