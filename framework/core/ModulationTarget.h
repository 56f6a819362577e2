#pragma once

#include "ModulationNode.h"
#include "ModulationInfo.h"
#include "XmlAble.h"
#include <atomic>

class ModulationSource;
class ModulationSourceList;
class ModulationConnection;

/** The modulatable part of every parameter: the link to a modulation provider, the
    connections that end here, the processing value that the audio side reads, and the
    "modulations" element of the target's XML.

    Without a provider (the only case in this product) nothing modulates the target: connect
    and findConnection answer nullptr, the menu gets no modulation entries, menu results
    change nothing, and a "modulations" element read from a state is kept as a copy without
    being applied (and is not written again).

    The processing value is written on the message thread and read by the audio thread
    without a lock (getProcessingValue is a relaxed atomic load).
*/
class ModulationTarget : public ModulationNode,
                         public virtual XmlAble,
                         public ModulationInfo
{
    MORV_XMLABLE_TYPE ("ModulationTarget")

public:
    ModulationTarget();
    ~ModulationTarget() override;

    //==============================================================================
    /** Asks isModulatedBy for the sources, last to first: with all set, false at the first
        refusal; otherwise true at the first acceptance; all when the walk ends. */
    virtual bool isModulatedByAny (const juce::Array<ModulationSource*>& sources, bool all);

    /** True when the provider accepts source as a modulator of this target. */
    virtual bool isModulatedBy (ModulationSource* source);

    /** The target's own name. */
    juce::String getName() override                      { return SimpleNamableObject::getName(); }

    //==============================================================================
    /** The provider when it accepts the pair (source, target), else nullptr. */
    ModulationList* getProviderFor (ModulationSource* source, ModulationTarget* target);

    /** The provider's connection from source to this target at index (-1: any index). */
    ModulationConnection* findConnection (ModulationSource* source, int index);

    /** True when findConnection finds one. */
    bool isConnectedTo (ModulationSource* source, int index)  { return findConnection (source, index) != nullptr; }

    /** Connects source to this target at index, through the history; nullptr without a
        provider, when the provider refuses the pair, when such a connection exists or when the source makes none (the current
        transaction is then undone). */
    ModulationConnection* connect (ModulationSource* source, int index, juce::UndoManager* history);

    /** connect with the source at sourceIndex of list. */
    ModulationConnection* connectSourceAt (ModulationSourceList* list, int sourceIndex, int index,
                                           juce::UndoManager* history);

    /** Connects each source at index 0, last to first; answers the connections made. */
    juce::Array<ModulationConnection*> connectSources (const juce::Array<ModulationSource*>& sources,
                                                       juce::UndoManager* history);

    /** The source list (searched last to first) holding a source whose id text is idText;
        the source's index goes to sourceIndex. nullptr when none matches. */
    ModulationSourceList* findSourceById (const juce::String& idText, int& sourceIndex);

    /** Removes every connection of the node: with a history into its trash list, without
        one the connection is dropped from its list and deleted. */
    void removeAllModulations (juce::UndoManager* history);

    /** Adds the modulation entries to a parameter's menu (none without a provider). */
    void addModulationMenuItems (juce::PopupMenu& menu, int index);

    /** Acts on a chosen menu item id (ids below 100 belong to the parameter). */
    void handleMenuResult (int itemId, juce::Component* component, int index);

    /** Connects the stored "modulations" copy to its sources; children whose source is not
        found wait at the provider. Nothing happens without a copy, provider or source list. */
    void restoreModulations (int xmlMode, juce::UndoManager* history);

    //==============================================================================
    /** Appends a "modulations" element with one child per connection (last first). */
    void writeXml (juce::XmlElement& parent, int xmlMode) override;

    /** Removes the current connections, then keeps a copy of the "modulations" child (when
        there is one) and restores from it. */
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

    //==============================================================================
    /** The value used while processing, safe to read on the audio thread. */
    float getProcessingValue() const noexcept            { return processingValue.load (std::memory_order_relaxed); }

    /** The copy of the last "modulations" element read, or nullptr. */
    const juce::XmlElement* getStoredModulations() const noexcept   { return storedModulations.get(); }

    /** Sources that the provider refuses as modulators of this target. */
    juce::Array<ModulationSource*>& getExcludedSources() noexcept   { return excludedSources; }

    /** Whoever reads this target's link arrays on the audio thread (the chain element that
        owns the target, while it processes a block) names the locks that thread holds, in
        the order it takes them. Every change of the arrays is made under them, so a link is
        never added, removed or deleted under a running block. */
    struct LinkReader
    {
        virtual ~LinkReader() = default;

        /** Fills the locks the reading thread holds, in its order (null entries are skipped). */
        virtual void getLinkLocks (juce::CriticalSection* (&locks)[3]) = 0;
    };

    /** Sets or clears (nullptr) the reader of the link arrays; not owned. */
    void setLinkReader (LinkReader* reader) noexcept     { linkReader = reader; }
    LinkReader* getLinkReader() const noexcept           { return linkReader; }

    /** Holds the locks of a target's reader (in the reader's order) while it lives; nothing
        for a null target or one without a reader. Every change of the link arrays is made
        inside one, on the message thread. */
    class ScopedLinkChange
    {
    public:
        explicit ScopedLinkChange (ModulationTarget* target);
        ~ScopedLinkChange();

    private:
        juce::CriticalSection* locks[3] {};

        JUCE_DECLARE_NON_COPYABLE (ScopedLinkChange)
    };

    /** The bound links ending here that are evaluated once per block, and those that stay
        constant over a voice; kept by the links' binding (inside a ScopedLinkChange). */
    juce::Array<ModulationConnection*>& getBlockConnections() noexcept         { return blockConnections; }
    juce::Array<ModulationConnection*>& getVoiceConstantConnections() noexcept { return voiceConstantConnections; }

    /** Adds a connection that is told after every value change (once). */
    void addDependant (ModulationConnection* c)          { dependants.addIfNotAlreadyThere (c); }
    void removeDependant (ModulationConnection* c)       { dependants.removeAllInstancesOf (c); }
    const juce::Array<ModulationConnection*>& getDependants() const noexcept { return dependants; }

    /** Flags and range values kept for the connection editors and connections. */
    bool getEditorFlagA() const noexcept                 { return editorFlagA; }
    bool getEditorFlagB() const noexcept                 { return editorFlagB; }
    void setEditorFlags (bool a, bool b) noexcept        { editorFlagA = a; editorFlagB = b; }
    float getRangeValue (int which) const noexcept       { return juce::isPositiveAndBelow (which, 3) ? rangeValues[which] : 0.0f; }
    void setRangeValue (int which, float v) noexcept     { if (juce::isPositiveAndBelow (which, 3)) rangeValues[which] = v; }
    bool getConnectionKindFlagA() const noexcept         { return connectionKindA; }
    bool getConnectionKindFlagB() const noexcept         { return connectionKindB; }
    void setConnectionKindFlags (bool a, bool b) noexcept { connectionKindA = a; connectionKindB = b; }

    /** How the per-sample values of the target are formed from its links: an additive target
        adds its base value to the processing value (else multiplies them), a summing one adds
        each link's depth times its signal (else scales by it), over the modulation range. */
    bool isAdditive() const noexcept                     { return additive; }
    bool sumsConnections() const noexcept                { return summing; }
    float getModulationRange() const noexcept            { return modulationRange; }
    void setModulationKind (bool isAdditiveTarget, bool sumsItsConnections, float range) noexcept
    {
        additive = isAdditiveTarget;
        summing = sumsItsConnections;
        modulationRange = range;
    }

protected:
    /** Stores the processing value (message thread). Values beyond the float range are
        stored as the largest float of their sign. */
    void setProcessingValue (double v) noexcept;

    /** Tells every dependant, last to first, that the value changed. */
    void notifyDependants();

private:
    juce::Array<ModulationSource*> excludedSources;
    juce::Array<ModulationConnection*> blockConnections, voiceConstantConnections;
    juce::Array<ModulationConnection*> dependants;
    LinkReader* linkReader = nullptr;
    bool editorFlagA = true, editorFlagB = true;
    std::atomic<float> processingValue { 0.0f };
    float rangeValues[3] = { -1.0f, 1.0f, 1.0f };
    std::unique_ptr<juce::XmlElement> storedModulations;
    bool connectionKindA = true, connectionKindB = true;
    bool additive = false, summing = false;
    float modulationRange = 1.0f;

    static_assert (std::atomic<float>::is_always_lock_free, "the audio thread reads the processing value");

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationTarget)
};
