#pragma once

#include "XmlAble.h"

class MuteSoloSet;

/** Muted and soloed flags with a derived audible flag. An item may belong to one
    MuteSoloSet, which decides the audible flags of all its members; without a set the item
    stays audible. The flags are written as "muted" and "soloed". */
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

    bool isMuted() const noexcept                        { return muted; }
    bool isSoloed() const noexcept                       { return soloed; }

    /** The audible flag, as the item's set last decided it (true without a set). */
    bool isAudible() const noexcept                      { return audible; }

    /** Written by the owning set. */
    void setAudible (bool shouldBeAudible) noexcept      { audible = shouldBeAudible; }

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
    bool muted = false;
    bool soloed = false;
    bool audible = true;
    juce::WeakReference<MuteSoloSet> set;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MuteSoloItem)
};
