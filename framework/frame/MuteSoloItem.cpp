/*
 * Keeps an item's mute and solo flags and passes each stored change on to its set. A setter stores
 * the flag first and then calls stateChanged, so the set's update runs with the new value in
 * place, before the change message goes out. The set is held weakly, so an item may outlive it.
 */
#include "MuteSoloItem.h"
#include "MuteSoloSet.h"

MuteSoloItem::MuteSoloItem()
{
    setMuteSoloSet (nullptr);
}

MuteSoloItem::~MuteSoloItem()
{
    // Weak references to the item read nullptr before the set lets go of it.
    masterReference.clear();

    if (auto* s = set.get())
        s->removeMember (this);
}

void MuteSoloItem::setMuted (bool shouldBeMuted)
{
    if (isMuted() == shouldBeMuted)
        return;

    muted.store (shouldBeMuted, std::memory_order_relaxed);
    stateChanged();
}

void MuteSoloItem::setSoloed (bool shouldBeSoloed)
{
    auto* s = set.get();
    const bool exclusive = s != nullptr && s->isExclusive();

    // Un-soloing passes false and so skips this loop, which ends the recursion; with three
    // members, soloing one runs stateChanged four times.
    if (shouldBeSoloed && exclusive)
    {
        auto members = s->getMembers();

        for (int i = members.size(); --i >= 0;)
            members.getUnchecked (i)->setSoloed (false);
    }

    if (shouldBeSoloed == isSoloed() && ! exclusive)
        return;

    soloed.store (shouldBeSoloed, std::memory_order_relaxed);
    stateChanged();
}

void MuteSoloItem::stateChanged()
{
    if (auto* s = set.get())
        s->update();

    sendChangeMessage();
}

void MuteSoloItem::setMuteSoloSet (MuteSoloSet* newSet)
{
    if (auto* old = set.get())
    {
        old->removeMember (this);
        // The reference still points at the old set here, so that set updates without this item.
        stateChanged();
    }

    set = newSet;

    if (auto* s = set.get())
    {
        s->addMember (this);
        stateChanged();
    }
}

MuteSoloSet* MuteSoloItem::getMuteSoloSet() const
{
    return set.get();
}

void MuteSoloItem::writeMuteSoloAttributes (juce::XmlElement& element)
{
    element.setAttribute ("muted", isMuted() ? "1" : "0");
    element.setAttribute ("soloed", isSoloed() ? "1" : "0");
}

void MuteSoloItem::readMuteSoloAttributes (const juce::XmlElement& element)
{
    // A missing attribute reads as false; a true solo in an exclusive set un-solos the other
    // members.
    setSoloed (element.getBoolAttribute ("soloed", false));

    const bool newMuted = element.getBoolAttribute ("muted", false);

    if (newMuted != isMuted())
    {
        muted.store (newMuted, std::memory_order_relaxed);
        stateChanged();
    }
}

void MuteSoloItem::writeXml (juce::XmlElement& element, int)
{
    writeMuteSoloAttributes (element);
}

void MuteSoloItem::readXml (const juce::XmlElement& element, int, juce::UndoManager*)
{
    readMuteSoloAttributes (element);
    sendChangeMessage();
}
