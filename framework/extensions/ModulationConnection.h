#pragma once

#include "ListItem.h"

class ModulationSource;
class ModulationTarget;

/** A link from a modulation source to a target, kept in the connection list of the target's
    provider (a ModulationList) and in the connection arrays of its source and target.

    Moving it out of its list (into no list or into a trash list) takes it out of the
    connection arrays of its source and target, and moving it into a list (undoing a removal)
    puts it back. It holds both ends weakly.
*/
class ModulationConnection : public virtual ListItem
{
public:
    ModulationConnection (ModulationSource* source, ModulationTarget* target, int targetIndex);
    ~ModulationConnection() override;

    /** The source, or nullptr when it is gone. */
    ModulationSource* getSource() const;

    /** The target, or nullptr when it is gone. */
    ModulationTarget* getTarget() const;

    /** Which input of the target the connection drives ("targetindex"). */
    int getTargetIndex() const noexcept                  { return targetIndex; }

    bool isConnectionActive() const noexcept             { return active; }
    void setConnectionActive (bool shouldBeActive)       { active = shouldBeActive; }

    bool isHighlighted() const noexcept                  { return highlighted; }
    void setHighlighted (bool shouldBeHighlighted)       { highlighted = shouldBeHighlighted; }

    /** Brings the connection up to date with its ends. */
    virtual void refresh() = 0;

    /** A new "modulationconnection" element (with "sourceid"), owned by the caller, or
        nullptr when the connection writes nothing in this mode. */
    virtual std::unique_ptr<juce::XmlElement> createXml (int xmlMode) = 0;

    /** Reads the connection's settings back from its element. */
    virtual void readFromXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) = 0;

    /** Told after every value change of the target while the connection is one of its
        dependants; does nothing by default. */
    virtual void targetValueChanged()                    {}

    /** Leaving the list takes the connection out of its ends' connection arrays; joining
        one puts it back. */
    void ownerListChanged (List* newOwner) override;

private:
    juce::WeakReference<ModulationSource> source;
    juce::WeakReference<ModulationTarget> target;
    int targetIndex = 0;
    bool active = false;
    bool highlighted = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationConnection)
};
