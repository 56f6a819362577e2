#pragma once

#include "MuteSoloItem.h"

/** Decides which of its members are audible: while any member is soloed, exactly the soloed
    members are audible (muted or not); while none is, exactly the members that are not muted.
    In an exclusive set soloing a member first clears the solo flag of every member, so one
    member is soloed at a time.

    Members join and leave through MuteSoloItem::setMuteSoloSet and are not owned. The update
    runs synchronously whenever a member's flag changes or a member joins or leaves, and is
    also the set's asynchronous update callback. The set writes only the members' audible
    flags. Message thread only; the update takes no lock.
*/
class MuteSoloSet : public juce::AsyncUpdater
{
public:
    /** Told after every update which members are audible. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The audible members, in reverse member order. */
        virtual void audibleItemsChanged (const juce::Array<MuteSoloItem*>& audibleItems) = 0;
    };

    explicit MuteSoloSet (bool shouldSoloExclusively = false) : exclusiveSolo (shouldSoloExclusively) {}
    ~MuteSoloSet() override;

    /** True when soloing a member un-solos all the others first. */
    bool isExclusive() const noexcept                     { return exclusiveSolo; }
    void setExclusive (bool shouldBeExclusive) noexcept   { exclusiveSolo = shouldBeExclusive; }

    /** The members, in joining order. */
    const juce::Array<MuteSoloItem*>& getMembers() const noexcept      { return items; }

    /** The members whose solo flag was set at the last update, last member first. */
    const juce::Array<MuteSoloItem*>& getSoloedItems() const noexcept  { return soloedItems; }

    /** Called by MuteSoloItem::setMuteSoloSet. */
    void addMember (MuteSoloItem* item)                   { items.addIfNotAlreadyThere (item); }
    void removeMember (MuteSoloItem* item)                { items.removeAllInstancesOf (item); }

    /** Registers a listener (not owned, once). */
    void addListener (Listener* l)                        { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l)                     { listeners.removeAllInstancesOf (l); }

    /** Recomputes every member's audible flag, then calls muteSoloChanged on every member and
        audibleItemsChanged on every listener, last to first. */
    void update();

    void handleAsyncUpdate() override                     { update(); }

private:
    juce::Array<MuteSoloItem*> soloedItems;
    juce::Array<Listener*> listeners;
    bool exclusiveSolo = false;
    juce::Array<MuteSoloItem*> items;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MuteSoloSet)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteSoloSet)
};
