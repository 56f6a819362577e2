/*
 * Gathers the soloed and the unmuted members in one backward pass, flags the chosen list as
 * audible, and only then runs the callbacks, which therefore see finished flags.
 */
#include "MuteSoloSet.h"

MuteSoloSet::~MuteSoloSet()
{
    cancelPendingUpdate();
    masterReference.clear();
}

void MuteSoloSet::update()
{
    soloedItems.clearQuick();
    juce::Array<MuteSoloItem*> unmuted;

    for (int i = items.size(); --i >= 0;)
    {
        auto* m = items.getUnchecked (i);
        m->setAudible (false);

        if (m->isSoloed())
            soloedItems.add (m);

        if (! m->isMuted())
            unmuted.add (m);
    }

    // A copy, so an update nested in a callback cannot change it. With A soloed and muted and B
    // plain, it holds A alone.
    const auto audible = soloedItems.isEmpty() ? unmuted : soloedItems;

    for (int i = audible.size(); --i >= 0;)
        audible.getUnchecked (i)->setAudible (true);

    // A member or listener may leave the set while it is told, so both are told from copies.
    const auto members = items;

    for (int i = members.size(); --i >= 0;)
        if (items.contains (members.getUnchecked (i)))
            members.getUnchecked (i)->muteSoloChanged();

    const auto toTell = listeners;

    for (int i = toTell.size(); --i >= 0;)
        if (listeners.contains (toTell.getUnchecked (i)))
            toTell.getUnchecked (i)->audibleItemsChanged (audible);
}
