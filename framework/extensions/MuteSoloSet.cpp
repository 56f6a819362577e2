#include "MuteSoloSet.h"

MuteSoloSet::~MuteSoloSet()
{
    masterReference.clear();
}

void MuteSoloSet::update()
{
    bool anySoloed = false;

    for (auto* m : members)
    {
        m->setAudible (false);
        anySoloed = anySoloed || m->isSoloed();
    }

    juce::Array<MuteSoloItem*> audibleItems;

    for (auto* m : members)
    {
        const bool audible = anySoloed ? m->isSoloed() : ! m->isMuted();
        m->setAudible (audible);

        if (audible)
            audibleItems.add (m);
    }

    const auto snapshot = members;

    for (int i = snapshot.size(); --i >= 0;)
        snapshot.getUnchecked (i)->muteSoloChanged();

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->audibleItemsChanged (this, audibleItems);
}
