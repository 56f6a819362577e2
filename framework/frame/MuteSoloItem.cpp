#include "MuteSoloItem.h"
#include "MuteSoloSet.h"

MuteSoloItem::MuteSoloItem()
{
    setMuteSoloSet (nullptr);
}

MuteSoloItem::~MuteSoloItem()
{
    masterReference.clear();

    if (auto* s = set.get())
        s->removeMember (this);
}

void MuteSoloItem::setMuted (bool shouldBeMuted)
{
    if (muted == shouldBeMuted)
        return;

    muted = shouldBeMuted;
    stateChanged();
}

void MuteSoloItem::setSoloed (bool shouldBeSoloed)
{
    auto* s = set.get();
    const bool exclusive = s != nullptr && s->isExclusive();

    if (shouldBeSoloed && exclusive)
    {
        auto members = s->getMembers();

        for (int i = members.size(); --i >= 0;)
            members.getUnchecked (i)->setSoloed (false);
    }

    if (shouldBeSoloed == soloed && ! exclusive)
        return;

    soloed = shouldBeSoloed;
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
    element.setAttribute ("muted", muted ? "1" : "0");
    element.setAttribute ("soloed", soloed ? "1" : "0");
}

void MuteSoloItem::readMuteSoloAttributes (const juce::XmlElement& element)
{
    setSoloed (element.getBoolAttribute ("soloed", false));

    const bool newMuted = element.getBoolAttribute ("muted", false);

    if (newMuted != muted)
    {
        muted = newMuted;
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
