#pragma once

#include "XmlAble.h"
#include <atomic>

class MuteSoloSet;

/** Muted and soloed flags with a derived audible flag. An item may belong to one
    MuteSoloSet, which decides the audible flags of all its members; without a set the item
    stays audible. The flags are written as "muted" and "soloed".

    The flags change on the message thread (under the edit lock of whoever flips them) and
    may be read on any thread at any time, an audio thread included: each is an atomic. */
class MuteSoloItem : public virtual XmlAble,
                     public virtual juce::ChangeBroadcaster
{
    MORV_XMLABLE_TYPE ("MuteSoloItem")

public:
    MuteSoloItem();
    ~MuteSoloItem() override;

    /** True; routing nodes ask it before they count a node as a dependency. */
    virtual bool isActive()                              { return true; }

    /** Called by the set on each member after an update. */
    virtual void muteSoloChanged()                       {}

    bool isMuted() const noexcept                        { return muted.load (std::memory_order_relaxed); }
    bool isSoloed() const noexcept                       { return soloed.load (std::memory_order_relaxed); }

    /** The audible flag, as the item's set last decided it (true without a set). */
    bool isAudible() const noexcept                      { return audible.load (std::memory_order_relaxed); }

    /** The muted flag itself, for a reader that must not touch the rest of the item (an
        audio thread that may meet the item while it is being deleted elsewhere). */
    const std::atomic<bool>& getMutedFlag() const noexcept   { return muted; }

    /** Written by the owning set. */
    void setAudible (bool shouldBeAudible) noexcept      { audible.store (shouldBeAudible, std::memory_order_relaxed); }

    /** Stores a changed flag, then stateChanged. */
    void setMuted (bool shouldBeMuted);

    /** In an exclusive set, a solo first un-solos every member (last first) and always
        notifies; otherwise only a change is stored and notified. */
    void setSoloed (bool shouldBeSoloed);

    /** Runs the set's update at once (when the item has a live set), then sends a change
        message. */
    void stateChanged();

    /** Leaves the current set (if live), then joins newSet (may be nullptr). */
    void setMuteSoloSet (MuteSoloSet* newSet);

    /** The set, or nullptr. */
    MuteSoloSet* getMuteSoloSet() const;

    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

protected:
    /** Writes "muted" and "soloed". */
    void writeMuteSoloAttributes (juce::XmlElement& element);

    /** Reads "soloed" (through setSoloed) and "muted" (storing a change with stateChanged). */
    void readMuteSoloAttributes (const juce::XmlElement& element);

private:
    std::atomic<bool> muted { false };
    std::atomic<bool> soloed { false };
    std::atomic<bool> audible { true };

    static_assert (std::atomic<bool>::is_always_lock_free, "the audio thread reads the flags");
    juce::WeakReference<MuteSoloSet> set;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MuteSoloItem)
};
