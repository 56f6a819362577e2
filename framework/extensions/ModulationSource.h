#pragma once

#include "ModulationNode.h"
#include "AudioItem.h"
#include "ModulationConnectionSource.h"
#include "ModulationValueBlock.h"

class ModulationTarget;
class ModulationConnection;
class ModulationSourceList;

/** An audio item whose values modulate targets, block by block.

    A concrete source computes its mono and poly value blocks; its links read them. The three
    link arrays are filled by the links' binding (ModulationConnection::bind): mono links,
    poly links and voice-constant links. The blocks are sized in prepareToPlay (and prepare)
    and emptied in releaseResources, on the message thread while processing is suspended.

    An "owned" source belongs to a single link and goes to the trash with it. A source that
    leaves its source list (into the trash, or out of every list) takes its links out of
    effect until it comes back. Message thread only, except that the audio thread reads the
    blocks (and the muted flag) through bound links: the blocks are resized only while no
    link of the source is bound.
*/
class ModulationSource : public ModulationNode,
                         public virtual AudioItem,
                         public ModulationConnectionSource
{
    MORV_XMLABLE_TYPE ("ModulationSource")

public:
    ModulationSource();
    ~ModulationSource() override;

    //==============================================================================
    /** Makes the link from this source to (target, target index), owned by the caller until
        it joins a connection list, or nullptr when the source refuses. */
    virtual ModulationConnection* createConnection (ModulationTarget* target, int targetIndex) = 0;

    /** True when idText is this source's id text. */
    virtual bool matchesId (const juce::String& idText)  { return idText == getIdText(); }

    /** A new row for the source, owned by the caller. */
    juce::Component* createComponent() override;

    /** A new drawable of the source's icon from the icon sheet (nullptr when the sheet lacks
        it). */
    virtual std::unique_ptr<juce::Drawable> getIcon();

    //==============================================================================
    /** "start". */
    juce::String getIconName() override                  { return "start"; }

    /** The modulation node's active flag. */
    bool isActive() override                             { return ModulationNode::isActive(); }

    /** Sizes both value blocks to blockSize. */
    void prepare (double sampleRate, int blockSize) override;

    /** Sizes both value blocks to blockSize. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Empties both value blocks. */
    void releaseResources() override;

    /** Every link re-evaluates its binding (last first). */
    void muteSoloChanged() override;

    /** Remembers the owning source list (when the new owner is one). */
    void ownerListChanged (List* newOwner) override;

    /** A source shows no links of its own in a link column. */
    juce::Array<ModulationConnection*> getProvidedConnections() override  { return {}; }

    /** "owned" followed by the item attributes. */
    void writeXml (juce::XmlElement& element, int mode) override;

    /** Reads "owned" (default false), sends a change message, then the item attributes. */
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    juce::String getName() override                      { return SimpleNamableObject::getName(); }

    //==============================================================================
    ModulationValueBlock& getMonoBlock() noexcept        { return monoBlock; }
    ModulationValueBlock& getPolyBlock() noexcept        { return polyBlock; }

    juce::Array<ModulationConnection*>& getMonoConnections() noexcept          { return monoConnections; }
    juce::Array<ModulationConnection*>& getPolyConnections() noexcept          { return polyConnections; }
    juce::Array<ModulationConnection*>& getVoiceConstantConnections() noexcept { return voiceConstantConnections; }

    /** Sources excluded from targets are left out of getModulationTargets. */
    bool isExcludedFromTargets() const noexcept          { return excludedFromTargets; }
    void setExcludedFromTargets (bool shouldBeExcluded) noexcept  { excludedFromTargets = shouldBeExcluded; }

    /** Whether every per-block link keeps values of its own (copied into a link when it is
        refreshed). */
    bool needsOwnBuffer() const noexcept                 { return needsOwnBufferFlag; }
    void setNeedsOwnBuffer (bool shouldNeedOwnBuffer) noexcept  { needsOwnBufferFlag = shouldNeedOwnBuffer; }

    /** An owned source lives and dies with its single link. */
    bool isOwned() const noexcept                        { return owned; }
    void setOwned (bool shouldBeOwned) noexcept          { owned = shouldBeOwned; }

    /** The source list the source belongs to, or nullptr. */
    ModulationSourceList* getSourceList() const;

    /** True after the source was taken out of its source list, until it joins one again;
        its links are not usable meanwhile. A source that never joined a list is in effect. */
    bool hasLeftItsList() const noexcept                 { return leftItsList; }

    /** Called by a source list when the source leaves it (false) or joins it (true): the
        links re-evaluate their binding. */
    void setInSourceList (bool isInList);

    /** Every link of the source re-evaluates its binding (last first). */
    void refreshConnections();

private:
    ModulationValueBlock monoBlock, polyBlock;
    juce::Array<ModulationConnection*> monoConnections, polyConnections, voiceConstantConnections;
    bool excludedFromTargets = false;
    bool needsOwnBufferFlag = false;
    bool owned = false;
    bool leftItsList = false;
    juce::WeakReference<ModulationSourceList> sourceList;

    /** Resizes both blocks with every link of the source unbound meanwhile, then lets the
        links bind again. */
    void resizeBlocks (int numValues);

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSource)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSource)
};

//==============================================================================
/** A source that the host drives. While its blocking flag is set, no target accepts it. */
class HostModulationSource : public ModulationSource
{
public:
    bool blocksConnections() const noexcept              { return blocking; }
    void setBlocksConnections (bool shouldBlock) noexcept  { blocking = shouldBlock; }

private:
    bool blocking = false;
};
