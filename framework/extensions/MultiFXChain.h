#pragma once

#include "TypedAudioItemList.h"
#include "MultiFXChainElement.h"
#include "MultiFXChainElemtentManager.h"
#include "ParameterList.h"
#include "ModulationInfo.h"
#include "ModulationConnectionSource.h"
#include "ChangeTransporter.h"
#include "PresetList.h"

class MultiFXSubChain;

/** An ordered chain of effect elements: an item list of MultiFXChainElements that is itself
    an audio item with an "enabled" switch, offers the parameters of all its elements as one
    parameter source, passes its modulation information on to its elements, takes dragged
    elements (moved, copied with Alt, or chosen from a "move"/"copy" menu after a right-button
    drag) and persists itself with its elements.

    A modulated chain (fixed at construction) switches its elements' modulation on, offers
    only factories available for it, takes no element from an unmodulated chain and mutes
    elements whose factory cannot run in it.

    The chain renders nothing itself: whoever renders it walks getActiveItems() under
    getLock() and calls the elements' processing. Message thread otherwise.
*/
class MultiFXChain : public TypedAudioItemList<MultiFXChainElement>,
                     public ParameterSource,
                     public ModulationInfo,
                     public AudioItem,
                     public ModulationConnectionSource,
                     public virtual PresetListListener
{
    MORV_XMLABLE_TYPE ("MultiFXChain")

public:
    /** An empty, enabled chain. */
    explicit MultiFXChain (bool isModulated = false);
    ~MultiFXChain() override;

    /** True for a modulated chain. The chain of a sub-chain follows the chain that holds the
        sub-chain (its own setting while the sub-chain is in no chain), so that elements
        grouped into a sub-chain keep the modulation they had. */
    bool isModulatedChain() const;

    /** The sub-chain that holds this chain, or nullptr. */
    MultiFXSubChain* getHoldingSubChain() const noexcept { return holdingSubChain; }

    bool isEnabled() const noexcept                      { return enabled; }

    /** Stores a changed value and sends a change message. */
    void setEnabled (bool shouldBeEnabled);

    //==============================================================================
    /** Wires a new element into the chain (transporters, modulation information, the chain
        reference, a 2 x 2 layout, preparation at the chain's rate). */
    virtual void insertElement (MultiFXChainElement* element);

    /** Unwires an element that left the chain. */
    virtual void elementRemoved (MultiFXChainElement* element);

    /** The chains held by the elements, last element first (one level). */
    virtual juce::Array<MultiFXChain*> getSubChains();

    /** True when element may join this chain: a modulated chain takes elements of modulated
        chains only (an element in no chain counts as unmodulated), and no element that holds
        this chain at any depth (it would own itself). */
    bool canAcceptElement (MultiFXChainElement* element);

    /** The element at index among the chain's elements (list order), or nullptr. */
    MultiFXChainElement* getElement (int index) const    { return getTypedItems()[index]; }

    ChangeTransporter& getChangeTransporter() noexcept   { return transporter; }

    /** The chain's preset list, made on the first call. */
    PresetListBase* getPresetList();

    //==============================================================================
    AudioItem* makeItem (const juce::XmlElement* xml) override;
    void itemStateChanged (AudioItem* item, bool leaving) override;
    juce::String getItemTypeName() override;
    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void releaseResources() override;

    /** Shows the type menu and appends the chosen element through the history (later, when
        the menu answers); answers nullptr at once. */
    ListItem* addNewItem (MorvHistory* history) override;

    void insertItem (ListItem* item, int index) override;
    void removeItem (ListItem* item) override;

    bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload) override;
    void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

    /** Moves (or copies) a dropped element to the end of the chain as one step "move" (or
        "copy") in history. */
    void takeDroppedElement (MultiFXChainElement* element, bool copy, MorvHistory* history);

    int getNumParameters() override;
    Parameter* getParameter (int index) override;

    void modulationInfoChanged() override;
    juce::Array<ModulationConnection*> getProvidedConnections() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::unique_ptr<Preset> createPreset (PresetListBase* list, int xmlMode) override;
    juce::String getPresetName() override                { return getName(); }

    /** Loads the preset's chain, keeping the chain's name. */
    void presetSelected (PresetListBase* list, const juce::XmlElement& preset,
                         juce::UndoManager* history, int xmlMode) override;

    bool isActive() override                             { return enabled; }

    void writeXml (juce::XmlElement& element, int xmlMode) override;
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

private:
    friend class MultiFXSubChain;

    const bool modulatedChain;
    MultiFXSubChain* holdingSubChain = nullptr;   // set by the sub-chain that owns this chain
    bool enabled = true;
    std::unique_ptr<PresetList<Preset>> presetList;
    ChangeTransporter transporter;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFXChain)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChain)
};

//==============================================================================
/** A chain element that holds a chain of its own; its factory is what the registry's
    createSubChain looks for. */
class MultiFXSubChain : public MultiFXChainElement
{
public:
    MultiFXSubChain();
    ~MultiFXSubChain() override;

    /** The factory of sub-chains ("sub chain"). */
    class Factory : public MultiFXChainElementFactory
    {
    public:
        Factory();
        XmlAbleFactoryProduct* createObject() override;
    };

    MultiFXChain& getSubChain() noexcept                 { return *subChain; }

    juce::Array<MultiFXChain*> getSubChains() override   { return { subChain.get() }; }

    /** The held chain's active elements in turn on the first pair. */
    void processBlock (FrameBlock& block, FrameBlock::Frame* modulation) override;

    void prepareToPlay (double sampleRate, int blockSize) override;

    /** The element's own nodes and the held chain (and through it its elements) take over the
        sub-chain's modulation information. */
    void modulationInfoChanged() override;

private:
    std::unique_ptr<MultiFXChain> subChain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXSubChain)
};
