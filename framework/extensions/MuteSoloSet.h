#pragma once

#include "MuteSoloItem.h"

/** Decides the audible flags of its members: when any member is soloed, exactly the soloed
    members are audible (muted or not); otherwise every member that is not muted. An exclusive
    set lets one member be soloed at a time.

    The update runs directly from MuteSoloItem::stateChanged, or asynchronously after
    triggerAsyncUpdate. Members are held in joining order and not owned.
*/
class MuteSoloSet : public juce::AsyncUpdater
{
public:
    /** Told after each update, with the audible members. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void audibleItemsChanged (MuteSoloSet* set, const juce::Array<MuteSoloItem*>& audibleItems) = 0;
    };

    explicit MuteSoloSet (bool exclusiveSolo = false) : exclusive (exclusiveSolo) {}
    ~MuteSoloSet() override;

    bool isExclusive() const noexcept                     { return exclusive; }
    void setExclusive (bool shouldBeExclusive) noexcept   { exclusive = shouldBeExclusive; }

    /** The members in joining order. */
    const juce::Array<MuteSoloItem*>& getMembers() const noexcept  { return members; }

    /** Called by MuteSoloItem::setMuteSoloSet. */
    void addMember (MuteSoloItem* item)                   { members.addIfNotAlreadyThere (item); }
    void removeMember (MuteSoloItem* item)                { members.removeAllInstancesOf (item); }

    void addListener (Listener* l)                        { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l)                     { listeners.removeAllInstancesOf (l); }

    /** Recomputes the audible flags, then tells the members and the listeners (last first). */
    void update();

    void handleAsyncUpdate() override                     { update(); }

private:
    bool exclusive = false;
    juce::Array<MuteSoloItem*> members;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MuteSoloSet)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteSoloSet)
};
