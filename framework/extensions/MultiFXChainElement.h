#pragma once

#include "AudioItem.h"
#include "ModulationInfo.h"
#include "ModulationConnectionSource.h"
#include "MultiOverSampler.h"
#include "FrameBlock.h"
#include "ParameterList.h"
#include "SimpleParameter.h"
#include "PercentTextConverter.h"
#include "PropertySource.h"
#include "ChangeTransporter.h"
#include "PresetList.h"
#include <atomic>

class MultiFXChain;
class MultiFXChainElementFactory;
class ModulationTarget;
class ModulationNode;

/** The base of every effect of a multi-effect chain.

    An element carries its own parameter list ("parameters"), a dry/wet mix with a dry path
    delayed by the effect's latency, two oversamplers with one renderer per channel pair,
    per-sample modulation values for its modulation targets, and a preset list made on
    first request. A concrete effect supplies processBlock, which always sees 16-byte-aligned
    frames of two doubles at the oversampled rate.

    Processing paths (audio thread): processOversampled (a block of frames), processStereo /
    processModulated (two float channels) and process (a float buffer of any channel count).
    Each holds the chain's lock (while the element is in a chain), then the first sampler's
    lock and then the second's for the whole block, and fills the modulation values of the
    block before the kernel runs. After prepareToPlay with a block size, blocks of up to that
    size (else of up to defaultReservedFrames) allocate nothing.

    Preparation, XML and every setting change run on the message thread, never while the
    thread holds a sampler lock.
*/
class MultiFXChainElement : public AudioItem,
                            public ModulationInfo,
                            public MultiOverSampler::Listener,
                            public virtual PropertySource,
                            public ModulationConnectionSource,
                            private ModulationTarget::LinkReader
{
    MORV_XMLABLE_TYPE ("MultiFXChainElement")

public:
    /** Two float channels of one block (the graph's port record). */
    struct StereoFloatBlock
    {
        int numSamples = 0;
        float* channels[2] = { nullptr, nullptr };
    };

    /** What a modulation target's values start from in each block. */
    struct TargetRecord
    {
        int counter = 0;
        float value = 1.0f;
        float startValue = 1.0f;
    };

    /** Host frames reserved when the element is prepared without a block size. */
    static constexpr int defaultReservedFrames = 1024;

    /** The dry delay's room made at preparation: the longest latency that needs no
        allocation on the audio thread (longer ones grow it once). */
    static constexpr int reservedDryDelayFrames = MultiOverSampler::maxTaps * MultiOverSampler::maxFactor;

    MultiFXChainElement();
    ~MultiFXChainElement() override;

    //==============================================================================
    /** The latency of the sampler in use (the second when useSecondOversampler is set and it
        is not linked, else the first): its taps with stages above 0 in FIR mode, else 0. */
    virtual int getOversamplingLatency();

    /** getParameters, cut to the first five. */
    virtual juce::Array<Parameter*> getQuickParameters();

    /** Renderers and blocks for max (inputs, outputs) channels, and the host rate handed to
        both samplers (each tells its listeners, so every renderer redesigns). */
    virtual void prepareOversampling();

    /** The buffer's channels as frames (pairs while c + 1 < limit, else (c, c)), converted up. */
    virtual void upsampleInput (juce::AudioBuffer<float>& buffer);

    /** The dry mix, then every pair converted down and written back to the buffer. */
    virtual void downsampleOutput (juce::AudioBuffer<float>& buffer);

    /** Zeroes workBufferSize frames from frames. */
    virtual void clearWorkBuffer (FrameBlock::Frame* frames);

    /** False for an odd input count; else true when singleChannelMode is 0 and there is not
        exactly one output. */
    virtual bool processesInputPairs();

    /** True for an even output count. */
    virtual bool processesOutputPairs();

    /** Stores a changed layout and calls channelLayoutChanged. */
    virtual void setChannelLayout (int inputs, int outputs);

    /** Called after the layout changed; does nothing here. */
    virtual void channelLayoutChanged (int inputs, int outputs)   { juce::ignoreUnused (inputs, outputs); }

    /** The chains the element holds (none here). */
    virtual juce::Array<MultiFXChain*> getSubChains()    { return {}; }

    /** The effect's own latency in oversampled frames; the dry path is delayed by it. */
    virtual int getProcessLatency()                      { return 0; }

    virtual int getNumInputs()                           { return numInputs; }
    virtual int getNumOutputs()                          { return numOutputs; }

    /** Written first into the element's XML; does nothing here. */
    virtual void writeExtraXml (juce::XmlElement& element, int xmlMode)  { juce::ignoreUnused (element, xmlMode); }

    /** The double path: a block of host-rate frames processed in place. */
    virtual void processOversampled (FrameBlock& block);

    /** The float path of a connection: the values filled as on every path, then
        processStereo's work on the element's own modulation buffer. */
    virtual void processModulated (StereoFloatBlock& block);

    /** The two-channel float path (no dry mix). */
    virtual void processStereo (StereoFloatBlock& block, FrameBlock::Frame* modulation);

    /** The effect kernel on frames at the oversampled rate; does nothing here. */
    virtual void processBlock (FrameBlock& block, FrameBlock::Frame* modulation)  { juce::ignoreUnused (block, modulation); }

    /** The multi-channel float path; the kernel sees the first pair. */
    virtual void process (juce::AudioBuffer<float>& buffer);

    /** The parameters of the "parameters" list in index order. */
    virtual juce::Array<Parameter*> getParameters();

    /** One group with every parameter and an empty name. */
    virtual juce::Array<juce::Array<Parameter*>> getParameterGroups();

    using AudioItem::createEditor;

    /** The element's editor, the compact slider row (deletes old). */
    virtual juce::Component* createEditor (juce::Component* old);

    /** The element's strip in a chain's list. */
    juce::Component* createComponent() override;

    /** The context editor: gear, preset bar and the parameter grid around the custom editor. */
    juce::Component* createContextEditorComponent() override;

    /** A component handed to the context editor; nullptr here. */
    virtual juce::Component* getCustomEditorComponent()  { return nullptr; }

    //==============================================================================
    /** The dry signal of this block: a copy of block, taken when the dry level (decided here
        once for the block) is not 0 or the effect has a latency; nothing otherwise. */
    void captureDrySignal (FrameBlock& block);

    /** Wet level on block; then the captured dry signal goes through the delay line of the
        effect's latency (fed every block while there is a latency, so that it holds the
        input's last frames) and, times the dry level, is added. */
    void mixDrySignal (FrameBlock& block);

    /** The preset list, made on the first call (nullptr without a factory). */
    PresetListBase* getPresetList();

    /** The fill of the per-sample values of every modulation target for a block of n host
        frames, the same on every path: the record's value with the target's processing value
        (added for an additive target, else multiplied), then every bound link (its lag
        smoothed first). */
    void fillModulation (int n);

    /** The level texts: value x 100 with 2 decimals and "%"; every "%" removed, the leading
        number / 100 (0 when there is none). */
    static juce::String valueToPercentText (double value);
    static double percentTextToValue (Parameter* parameter, const juce::String& text);

    //==============================================================================
    Parameter& getDryLevel() noexcept                    { return *dryLevel; }
    Parameter& getWetLevel() noexcept                    { return *wetLevel; }
    SimpleParameter& getSingleChannelMode() noexcept     { return singleChannelMode; }
    ParameterList& getParameterList() noexcept           { return parameters; }
    MultiOverSampler& getOversampler() noexcept          { return oversampler; }
    MultiOverSampler& getSecondOversampler() noexcept    { return secondOversampler; }
    /** The parameters modulation can reach, in order. */
    const juce::Array<ModulationTarget*>& getModulationTargetList() const noexcept  { return modulationTargets; }
    const juce::Array<ModulationNode*>& getModulationNodes() const noexcept      { return modulationNodes; }
    ChangeTransporter& getChangeTransporter() noexcept   { return transporter; }
    MultiFXChain* getChain() const;
    double getSampleRate() const noexcept                { return sampleRate; }
    bool usesSecondOversampler() const noexcept          { return useSecondOversampler; }
    int getWorkBufferSize() const noexcept               { return workBufferSize; }
    const TargetRecord* getTargetRecord (int index) const { return targetRecords[index]; }
    int getNumTargetRecords() const noexcept             { return targetRecords.size(); }
    int getNumRenderers() const noexcept                 { return renderers.size(); }
    MultiOverSampler::Renderer* getRenderer (int index) const noexcept  { return renderers[index]; }
    FrameBlock& getModulationBuffer() noexcept           { return modulationBuffer; }

    /** The chain-element factory that made the element, or nullptr. */
    MultiFXChainElementFactory* getElementFactory() const;

    /** True when chain is one of the chains held by this element, at any depth. */
    bool holdsChain (MultiFXChain* chain);

    /** Empties the modulation work buffer and deletes the target records (the chain's
        release). */
    void releaseModulation();

    bool isEditorExpanded() const noexcept               { return editorExpanded; }
    void setEditorExpanded (bool shouldBeExpanded);

    void addSamplerListener (MultiOverSampler::Listener* l)      { samplerListeners.addIfNotAlreadyThere (l); }
    void removeSamplerListener (MultiOverSampler::Listener* l)   { samplerListeners.removeAllInstancesOf (l); }

    //==============================================================================
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override                     {}

    void ownerListChanged (List* newOwner) override;
    void aboutToBeTrashed (MorvHistory* history) override;

    bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload) override;
    void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

    void modulationInfoChanged() override;
    juce::Array<ModulationConnection*> getProvidedConnections() override;

    void samplerChanged (double oversampledRate) override;
    void samplerDeleted (MultiOverSampler* sampler) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::String getPropertySectionName() override;
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;
    void addPropertiesTo (juce::PropertyPanel& panel) override;

    juce::String getIconName() override;

    void writeXml (juce::XmlElement& element, int xmlMode) override;
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

protected:
    /** Adds a parameter to the "parameters" list (owned by it) and as a modulation target. */
    Parameter* addParameter (Parameter* parameter);

    /** Registers a parameter owned elsewhere as a modulation target (and node). */
    void addModulationTarget (ModulationTarget* target);

    /** Registers an XmlAble written and read after the parameter list. */
    void addXmlPart (XmlAble* part)                      { xmlParts.addIfNotAlreadyThere (part); }

    std::unique_ptr<Parameter> dryLevel, wetLevel;
    SimpleParameter singleChannelMode { "singleChannelMode", 0.0, 1.0, 0.0 };
    ParameterList parameters;
    juce::Array<ModulationTarget*> modulationTargets;
    juce::Array<ModulationNode*> modulationNodes;
    juce::Array<XmlAble*> xmlParts;
    int workBufferSize = 0;
    bool useSecondOversampler = false;

private:
    friend class MultiFXChain;

    void setChain (MultiFXChain* newChain);
    void processFloatPair (StereoFloatBlock& block, FrameBlock::Frame* modulation);
    void reserveBlocks (int hostFrames);
    int reservedHostFrames() const noexcept;
    bool blocksHoldTheDesigns (int hostFrames) const noexcept;

    juce::OwnedArray<MultiOverSampler::Renderer> renderers;
    FrameBlock modulationBuffer;
    juce::OwnedArray<TargetRecord> targetRecords;
    juce::Array<MultiOverSampler::Listener*> samplerListeners;
    juce::OwnedArray<FrameBlock> oversampledBlocks;
    std::unique_ptr<PresetList<Preset>> presetList;
    int numInputs = 2, numOutputs = 2;
    MultiOverSampler oversampler { "oversampling" };
    MultiOverSampler secondOversampler { "second oversampling" };
    int dryDelayLength = 0;
    FrameBlock dryDelayRing;
    int dryDelayIndex = 0;
    juce::OwnedArray<FrameBlock> hostBlocks;
    FrameBlock dryBlock, workBlock, hostBlock;
    double capturedDryLevel = 0.0;
    int capturedLatency = 0;
    bool dryCaptured = false;
    juce::WeakReference<MultiFXChain> chain;
    std::atomic<MultiFXChain*> processingChain { nullptr };   // the chain as the audio thread reads it

    /** The locks of the processing paths, in their order (chain, first sampler, second): the
        links of this element's targets are bound and unbound under them. */
    void getLinkLocks (juce::CriticalSection* (&locks)[3]) override;
    bool editorExpanded = false;
    double sampleRate = 0.0;
    int preparedBlockSize = 0;
    PercentTextConverter percentText;
    ChangeTransporter transporter;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFXChainElement)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChainElement)
};
