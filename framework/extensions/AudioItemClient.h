#pragma once

#include "XmlAble.h"

class AudioItem;
class MorvHistory;

/** A reference to an AudioItem, persisted as the item's id ("refid"). The client registers
    with the item it refers to, follows the item's change notices, and drops the reference
    when the item is destroyed. */
class AudioItemClient : public virtual XmlAble
{
    MORV_XMLABLE_TYPE ("AudioItemClient")

public:
    AudioItemClient() = default;
    ~AudioItemClient() override;

    /** The referred item, or nullptr. */
    AudioItem* getItem() const;

    /** Refers to newItem: leaves the old item's clients, joins the new one's. */
    void setItem (AudioItem* newItem);

    /** The item's notice: when item differs from the referred one, refer to it instead,
        as an undoable action in history when one is given, at once otherwise. */
    virtual void itemChanged (AudioItem* item, MorvHistory* history);

    /** Called by the referred item while it is destroyed: drops the reference, runs
        itemGoneHook and refresh, and sends a change message. */
    void itemGone (AudioItem* item);

    /** Runs after the referred item has gone. */
    virtual void itemGoneHook()                          {}

    /** Brings the client up to date with its item. */
    virtual void refresh()                               {}

    /** The id read from "refid" (or of the referred item). */
    juce::Uuid getReferredId() const                     { return referredId; }

    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

private:
    class ChangeItem;

    juce::WeakReference<AudioItem> item;
    juce::Uuid referredId { juce::Uuid::null() };

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItemClient)
};
