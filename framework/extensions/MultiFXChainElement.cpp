/*
 * Implements the common part of an effect element: host audio is oversampled, handed to the
 * virtual processBlock and brought back down, with modulation values computed per host block
 * beforehand. Message-thread methods prepare storage and exchange it under the two sampler locks,
 * which the processing methods hold for a whole block together with the chain's lock.
 * prepareToPlay has to run first, because without renderers the audio passes through unchanged.
 * The process and processOversampled paths also blend in a dry copy, delayed by the process
 * latency. The remaining methods connect the element to its chain, presets, drag and drop, and
 * XML.
 */
#include "MultiFXChainElement.h"
#include "MultiFXChainElemtGUI.h"
#include "MultiFXEditorII.h"
#include "MultiFXGUI.h"
#include "MultiFXChain.h"
#include "MultiFXChainElemtentManager.h"
#include "ModulationTarget.h"
#include "ModulationConnection.h"
#include "ModulationSource.h"
#include "MorvHistory.h"
#include "ParameterPropertyComp.h"
#include "GrandelTreeItemDragAndDropComponent.h"

namespace
{
    /** The locks every processing path holds for the whole block: the chain's (while the
        element is in one), then the first sampler's, then the second's. */
    struct ProcessingLocks
    {
        // Whoever renders the chain may already hold its lock on this thread; JUCE's
        // CriticalSection is re-entrant, so taking it again here does not block.
        ProcessingLocks (MultiFXChain* chain, MultiOverSampler& first, MultiOverSampler& second)
            : chainLock (chain != nullptr ? chain->getLock() : unchained),
              firstLock (first.getLock()),
              secondLock (second.getLock())
        {
        }

        // Must stay declared before the scoped locks: members are built in declaration order, and
        // chainLock locks this section when there is no chain. The same order fixes the locking
        // sequence, and destruction releases in reverse.
        juce::CriticalSection unchained;
        const juce::ScopedLock chainLock, firstLock, secondLock;
    };

    /** The two sampler locks alone (first, then second): what the audio thread uses inside a
        block is guarded by them. Changes made from sampler notices take only these, never the
        chain's lock, which is held around announcements (an element joining a chain). */
    struct SamplerLocks
    {
        SamplerLocks (MultiOverSampler& first, MultiOverSampler& second)
            : firstLock (first.getLock()), secondLock (second.getLock())
        {
        }

        const juce::ScopedLock firstLock, secondLock;
    };

    void scaleFrames (FrameBlock& block, double gain) noexcept
    {
        auto* f = block.data();

        for (int k = 0, n = block.count(); k < n; ++k)
        {
            f[k].lane[0] *= gain;
            f[k].lane[1] *= gain;
        }
    }

    /** Makes room for n values in a modulation value buffer without losing the pointer the
        audio thread may use: the new storage is made first and taken over at once. */
    void growValues (ModulationNode::ModulationBuffer& buffer, int n)
    {
        if (n <= buffer.capacity)
            return;

        // The new values start at zero and the old ones are not copied, so a caller has to fill
        // the buffer again before its contents mean anything.
        juce::HeapBlock<double> fresh ((size_t) n, true);
        // After the swap the local block owns the old storage, which is freed only on return, when
        // data already points at the new one.
        buffer.storage.swapWith (fresh);
        buffer.capacity = n;
        buffer.data = buffer.storage.get();
        buffer.count = juce::jmin (buffer.count, n);
    }
}

//==============================================================================
MultiFXChainElement::MultiFXChainElement()
    : dryLevel (std::make_unique<SimpleParameter> ("dryLevel", 0.0, 1.0, 0.0)),
      wetLevel (std::make_unique<SimpleParameter> ("wetLevel", 0.0, 1.0, 1.0))
{
    percentText.attachTo (*dryLevel);
    percentText.attachTo (*wetLevel);
    parameters.setName ("parameters");

    // While the link stands, getOversamplingLatency answers from the first sampler even if the
    // second is selected.
    secondOversampler.setLinkedSampler (&oversampler);
    oversampler.addListener (this);
    secondOversampler.addListener (this);

    dryLevel->addChangeListener (this);
    wetLevel->addChangeListener (this);
    singleChannelMode.addChangeListener (this);
}

// Taken down in dependency order: first the listeners and link readers that point back here, then
// the renderers, which were made with a pointer to the first sampler and so have to go while it is
// alive. Clearing the master reference last turns the remaining weak references to this element
// null.
MultiFXChainElement::~MultiFXChainElement()
{
    dryLevel->removeChangeListener (this);
    wetLevel->removeChangeListener (this);
    singleChannelMode.removeChangeListener (this);

    for (auto* t : modulationTargets)
    {
        t->removeChangeListener (&transporter);
        t->setLinkReader (nullptr);   // the element no longer processes: its locks go with it
    }

    renderers.clear();
    oversampler.removeListener (this);
    secondOversampler.removeListener (this);
    presetList.reset();
    masterReference.clear();
}

//==============================================================================
juce::String MultiFXChainElement::valueToPercentText (double value)
{
    return PercentTextConverter::valueToPercentText (value);
}

double MultiFXChainElement::percentTextToValue (Parameter* parameter, const juce::String& text)
{
    return PercentTextConverter::percentTextToValue (parameter, text);
}

Parameter* MultiFXChainElement::addParameter (Parameter* parameter)
{
    // The list may answer with a different object than the one passed in. Only a parameter kept as
    // passed is registered for modulation here, and callers should go on with the returned
    // pointer.
    auto* kept = parameters.addParameter (parameter);

    if (kept == parameter)
        addModulationTarget (kept);

    return kept;
}

// Targets are appended and never reordered here, because prepareToPlay and fillModulation pair
// modulationTargets[i] with targetRecords[i]. A target added after preparation has no record until
// the next prepareToPlay and runs on neutral values until then. Null and repeated targets are
// ignored.
void MultiFXChainElement::addModulationTarget (ModulationTarget* target)
{
    if (target == nullptr || modulationTargets.contains (target))
        return;

    modulationTargets.add (target);
    modulationNodes.addIfNotAlreadyThere (target);
    target->setLinkReader (this);
}

void MultiFXChainElement::getLinkLocks (juce::CriticalSection* (&locks)[3])
{
    // The chain first (the audio thread takes it before the samplers); whichever chain that
    // is, both sampler locks follow, and the audio thread holds them for the whole block.
    auto* c = chain.get();
    // Stays null while the element is in no chain, so a caller has to check the first entry before
    // locking it.
    locks[0] = c != nullptr ? &c->getLock() : nullptr;
    locks[1] = &oversampler.getLock();
    locks[2] = &secondOversampler.getLock();
}

MultiFXChain* MultiFXChainElement::getChain() const
{
    return chain.get();
}

// The pointer is kept twice: getChain and the message-thread code read the first, while the
// processing methods load the second to choose their lock. Both have to change together, or the
// audio thread would lock a different chain than getLinkLocks reports.
void MultiFXChainElement::setChain (MultiFXChain* newChain)
{
    chain = newChain;
    processingChain.store (newChain);
}

MultiFXChainElementFactory* MultiFXChainElement::getElementFactory() const
{
    return dynamic_cast<MultiFXChainElementFactory*> (getFactory());
}

// Searches depth first through the chains this element holds, not the chain it sits in. If A holds
// chain 1 and chain 1 contains B, which holds chain 2, then A answers true for chain 2: chain 1
// does not match, but B finds it one level down. Null is never held.
bool MultiFXChainElement::holdsChain (MultiFXChain* other)
{
    if (other == nullptr)
        return false;

    for (auto* sub : getSubChains())
    {
        if (sub == nullptr)
            continue;

        if (sub == other)
            return true;

        for (auto* element : sub->getTypedItems())
            if (element != this && element->holdsChain (other))
                return true;
    }

    return false;
}

void MultiFXChainElement::setEditorExpanded (bool shouldBeExpanded)
{
    if (editorExpanded != shouldBeExpanded)
    {
        editorExpanded = shouldBeExpanded;
        sendChangeMessage();
    }
}

//==============================================================================
int MultiFXChainElement::getOversamplingLatency()
{
    // The second sampler counts only when it is selected and also has settings of its own; a
    // linked one defers to the first.
    auto& used = useSecondOversampler && ! secondOversampler.isLinked() ? secondOversampler : oversampler;
    return used.getLatency();
}

juce::Array<Parameter*> MultiFXChainElement::getQuickParameters()
{
    auto all = getParameters();
    // JUCE clamps the range, so a shorter list stays whole: 8 parameters are cut to the first 5,
    // while 3 remain 3.
    all.removeRange (5, all.size());
    return all;
}

juce::Array<Parameter*> MultiFXChainElement::getParameters()
{
    return parameters.getParameters();
}

juce::Array<juce::Array<Parameter*>> MultiFXChainElement::getParameterGroups()
{
    return { getParameters() };
}

juce::Component* MultiFXChainElement::createEditor (juce::Component* old)
{
    // Takes ownership of the previous editor, so the caller must not touch that pointer
    // afterwards; null is fine.
    delete old;
    return new MultiFXGUI (this);
}

juce::Component* MultiFXChainElement::createComponent()
{
    return new MultiFXChainElemtGUI (this);
}

juce::Component* MultiFXChainElement::createContextEditorComponent()
{
    return new MultiFXEditorII (this, getCustomEditorComponent());
}

// The caller vouches for room for workBufferSize frames, since the pointer carries no length.
void MultiFXChainElement::clearWorkBuffer (FrameBlock::Frame* frames)
{
    if (frames != nullptr && workBufferSize > 0)
        std::memset (frames, 0, sizeof (FrameBlock::Frame) * (size_t) workBufferSize);
}

// Pairs need an even input count, single channel mode off and more or fewer than one output. With
// 2 inputs and 1 output, for instance, each input channel travels alone through its own renderer.
bool MultiFXChainElement::processesInputPairs()
{
    if (numInputs % 2 != 0)
        return false;

    return singleChannelMode.getValue() == 0.0 && numOutputs != 1;
}

bool MultiFXChainElement::processesOutputPairs()
{
    return numOutputs % 2 == 0;
}

void MultiFXChainElement::setChannelLayout (int inputs, int outputs)
{
    if (inputs != numInputs || outputs != numOutputs)
    {
        // Both counts are stored before the hook runs, so an override that reads the members sees
        // the new layout.
        numInputs = inputs;
        numOutputs = outputs;
        channelLayoutChanged (inputs, outputs);
    }
}

//==============================================================================
int MultiFXChainElement::reservedHostFrames() const noexcept
{
    return preparedBlockSize > 0 ? preparedBlockSize : defaultReservedFrames;
}

void MultiFXChainElement::prepareToPlay (double rate, int blockSize)
{
    // An element whose factory cannot run in a modulated chain is muted here; nothing in this
    // method lifts the mute again.
    if (auto* c = getChain())
        if (c->isModulatedChain() && ! isMuted())
            if (auto* f = getElementFactory())
                if (! f->canRunInModulatedChain())
                    setMuted (true);

    sampleRate = rate;
    preparedBlockSize = juce::jmax (0, blockSize);

    const int hostFrames = reservedHostFrames();

    {
        const SamplerLocks locks (oversampler, secondOversampler);

        // Records are only added, never trimmed, so every target index used below has one.
        // releaseModulation empties the list, and this loop builds it again.
        while (targetRecords.size() < modulationTargets.size())
            targetRecords.add (new TargetRecord());

        // The count has to be set before the clearing below, which writes workBufferSize frames
        // into this buffer.
        modulationBuffer.setCount (workBufferSize);

        for (int i = 0; i < modulationTargets.size(); ++i)
        {
            auto* record = targetRecords.getUnchecked (i);
            // The neutral element of the later calculation: fillModulation adds the record's value
            // for an additive target and multiplies by it otherwise, so 0 and 1 leave the
            // processing value as it is.
            const float start = modulationTargets.getUnchecked (i)->isAdditive() ? 0.0f : 1.0f;
            record->value = record->startValue = start;
            record->counter = 0;
            // Growing here spares the audio thread an allocation in fillModulation for blocks up
            // to the prepared size.
            growValues (modulationTargets.getUnchecked (i)->getModulationBuffer(), hostFrames);
        }

        clearWorkBuffer (modulationBuffer.data());
    }

    const bool modulated = getChain() != nullptr && getChain()->isModulatedChain();

    for (auto* node : modulationNodes)
        node->setActive (modulated);

    // Runs last because it relies on the rate and block size stored above, and takes the sampler
    // locks itself.
    prepareOversampling();
}

void MultiFXChainElement::prepareOversampling()
{
    // One entry per channel covers the case where no channels are paired: 2 inputs and 4 outputs
    // give 4 entries, though paired outputs would use only 2. The minimum of 1 keeps entry 0
    // available, which the single-pair paths use.
    const int n = juce::jmax (numInputs, numOutputs, 1);
    juce::OwnedArray<MultiOverSampler::Renderer> made;

    // Only the missing renderers are made, and before the locks are taken, so the audio thread
    // does not wait for their construction.
    for (int i = renderers.size(); i < n; ++i)
        made.add (new MultiOverSampler::Renderer (&oversampler));

    {
        const SamplerLocks locks (oversampler, secondOversampler);

        // removeAndReturn gives up ownership without deleting, so each renderer passes from one
        // owning array to the other.
        while (made.size() > 0)
            renderers.add (made.removeAndReturn (0));

        while (oversampledBlocks.size() < n)
            oversampledBlocks.add (new FrameBlock());

        while (hostBlocks.size() < n)
            hostBlocks.add (new FrameBlock());
    }

    for (auto* r : renderers)
        r->reserve (reservedHostFrames());

    // Each sampler stores the rate and tells its listeners, so every renderer redesigns.
    oversampler.setSampleRate (sampleRate);
    secondOversampler.setSampleRate (sampleRate);

    // Comes after both rates are set, so the factors are read from the samplers' settings as they
    // stand with the new rate.
    reserveBlocks (reservedHostFrames());
}

void MultiFXChainElement::reserveBlocks (int hostFrames)
{
    // The larger factor decides, so the blocks suit either sampler: 512 host frames with factors 2
    // and 4 need 2048 frames.
    const int factor = juce::jmax (oversampler.getEffectiveSettings().factor,
                                   secondOversampler.getEffectiveSettings().factor, 1);
    const int frames = hostFrames * factor;

    juce::Array<FrameBlock*> blocks { &dryBlock, &workBlock, &hostBlock };

    for (auto* b : oversampledBlocks)
        blocks.add (b);

    for (auto* b : hostBlocks)
        blocks.add (b);

    // The delay line is measured in frames of the dry copy, which is taken after upsampling, so it
    // is not multiplied by the factor.
    const int delayFrames = juce::jmax (reservedDryDelayFrames, getProcessLatency());

    // Host and oversampled blocks exchange their storage when no stages run (the audio thread
    // swaps them), so every block gets room for the oversampled count, and capacities are read
    // only under the locks. New storage is made outside the locks and taken over under them;
    // the old one is freed afterwards.
    juce::Array<FrameBlock*> small;

    {
        const SamplerLocks locks (oversampler, secondOversampler);

        for (auto* b : blocks)
            if (b->capacity() < frames)
                small.add (b);

        if (dryDelayRing.capacity() < delayFrames)
            small.add (&dryDelayRing);
    }

    if (small.isEmpty())
        return;

    std::vector<FrameBlock> fresh ((size_t) small.size());

    // Each new block is sized for the entry at the same index in small; the delay line has its own
    // length and the others share one.
    for (int i = 0; i < small.size(); ++i)
        fresh[(size_t) i].reserve (small.getUnchecked (i) == &dryDelayRing ? delayFrames : frames);

    {
        const SamplerLocks locks (oversampler, secondOversampler);

        for (int i = 0; i < small.size(); ++i)
        {
            auto* b = small.getUnchecked (i);

            // Checked again because the locks were released in between and the audio thread may
            // have swapped or grown a block meanwhile. A block that is now large enough keeps its
            // storage.
            if (b->capacity() < fresh[(size_t) i].capacity())
            {
                b->swapWith (fresh[(size_t) i]);

                // The new ring holds nothing yet: the next block starts the delay from silence.
                if (b == &dryDelayRing)
                    dryDelayLength = -1;
            }
        }
    }
}

// Call with the sampler locks held, because capacities may change without them. A false answer
// tells the processing methods to leave the audio unprocessed for this block.
bool MultiFXChainElement::blocksHoldTheDesigns (int hostFrames) const noexcept
{
    // Larger blocks than prepared for grow the storage once, as before.
    if (hostFrames > reservedHostFrames())
        return true;

    int factor = 1;

    // The factor comes from the designs the renderers are using, since these decide how many
    // frames processUp delivers. With room for 2048 frames and a design that went from 4 to 8, a
    // block of 512 needs 4096 and fails, while one of 256 needs 2048 and fits.
    for (auto* r : renderers)
        factor = juce::jmax (factor, r->getDesignSettings().factor);

    const int needed = hostFrames * factor;
    const auto fits = [needed] (const FrameBlock& b) { return b.capacity() >= needed; };

    if (! fits (workBlock) || ! fits (dryBlock) || ! fits (hostBlock))
        return false;

    for (auto* b : oversampledBlocks)
        if (! fits (*b))
            return false;

    for (auto* b : hostBlocks)
        if (! fits (*b))
            return false;

    return true;
}

void MultiFXChainElement::releaseModulation()
{
    const SamplerLocks locks (oversampler, secondOversampler);
    modulationBuffer.setCount (0);
    // fillModulation tolerates the missing records and falls back to neutral values until the next
    // prepareToPlay.
    targetRecords.clear();
}

//==============================================================================
void MultiFXChainElement::fillModulation (int n)
{
    // Computes one value per host frame for every target, not per oversampled frame. Call it with
    // the processing locks held, since it reads connections and replaces buffer pointers.
    n = juce::jmax (0, n);

    for (int i = modulationTargets.size(); --i >= 0;)
    {
        auto* target = modulationTargets.getUnchecked (i);
        auto& buffer = target->getModulationBuffer();

        growValues (buffer, n);   // only for a block larger than any before
        buffer.count = n;
        buffer.data = buffer.storage.get();
        buffer.lastIndex = (float) (n - 1);

        const bool additive = target->isAdditive();
        // OwnedArray answers null for an index out of range, which covers targets added since the
        // last preparation.
        const auto* record = targetRecords[i];
        const double recordValue = record != nullptr ? record->value : (additive ? 0.0 : 1.0);
        const double processing = target->getProcessingValue();
        // With the neutral record this is just the processing value: 0 + 0.5 for an additive
        // target and 1 * 0.5 for a multiplied one both give 0.5.
        const double base = additive ? recordValue + processing : recordValue * processing;

        auto* v = buffer.data;

        for (int k = 0; k < n; ++k)
            v[k] = base;

        const auto& links = target->getBlockConnections();
        const bool summing = target->sumsConnections();
        // A range of zero is replaced by 1, because the multiplying branch divides by it.
        const double range = target->getModulationRange() != 0.0f ? (double) target->getModulationRange() : 1.0;

        for (int c = links.size(); --c >= 0;)
        {
            auto* link = links.getUnchecked (c);

            // Nothing of the source but its flag and its block: a source may be on its way
            // out elsewhere (its links unbind, under these locks, before it goes).
            if (link == nullptr || link->isSourceMuted())
                continue;

            // The lag is rendered before the output is fetched, so the values read below belong to
            // this block.
            link->renderLag (n);
            auto* signal = link->getOutput();

            if (signal == nullptr || signal->data == nullptr)
                continue;

            const double d = (double) (float) link->getDepthParameter().getValue();
            // A source block shorter than n modulates only its own length; the values after it
            // keep what they had.
            const int m = juce::jmin (n, signal->count);
            const double* s = signal->data;

            if (summing)
            {
                for (int k = 0; k < m; ++k)
                    v[k] += d * s[k];
            }
            else
            {
                // Scales the value by s * d + 1 - d / range, so depth 0 changes nothing. With
                // range 1 and depth 0.5, a signal of 0 halves the value and a signal of 1 leaves
                // it unchanged; with range 2, a signal of 0.5 is the unchanged point.
                for (int k = 0; k < m; ++k)
                    v[k] = v[k] * s[k] * d + v[k] * (1.0 - d / range);
            }
        }
    }
}

//==============================================================================
void MultiFXChainElement::captureDrySignal (FrameBlock& block)
{
    // The dry level and the latency are read once per block: what is captured here is what
    // mixDrySignal adds.
    capturedDryLevel = dryLevel->getValue();
    capturedLatency = juce::jmax (0, getProcessLatency());

    // With a latency the delay line takes every block, whatever the dry level, so that it
    // always holds the input's last frames: a dry level that comes back starts with them.
    dryCaptured = capturedDryLevel != 0.0 || capturedLatency > 0;

    if (! dryCaptured)
    {
        dryBlock.setCount (0);
        dryDelayLength = 0;     // the line is out of use: it starts from silence when needed again
        return;
    }

    // A copy is needed because processBlock then works in place on the same block.
    dryBlock.copyFrom (block);
}

void MultiFXChainElement::mixDrySignal (FrameBlock& block)
{
    const double wet = wetLevel->getValue();

    // The wet level is applied before the dry signal is added, so it does not scale the dry part.
    if (wet != 1.0)
        scaleFrames (block, wet);

    if (! dryCaptured)
        return;

    // Clearing the flag makes each capture count once: a second call without a new capture neither
    // advances the delay line nor adds dry signal.
    dryCaptured = false;
    const int latency = capturedLatency;

    // A new latency restarts the line from silence. Length -1, set when the storage was exchanged,
    // matches no latency and so forces the same restart.
    if (latency != dryDelayLength)
    {
        dryDelayLength = latency;

        if (dryDelayRing.capacity() < latency)
            dryDelayRing.reserve (latency);

        dryDelayRing.clear (latency);
        dryDelayIndex = 0;
    }

    auto* dry = dryBlock.data();

    if (latency > 0)
    {
        auto* ring = dryDelayRing.data();

        for (int k = 0; k < dryBlock.count(); ++k)
        {
            // The slot holds the frame stored latency steps ago, so one swap reads the delayed
            // frame and stores the current one. With latency 3, the frames a b c d e come out as 0
            // 0 0 a b, and the index carries on into the next block.
            std::swap (ring[dryDelayIndex], dry[k]);
            dryDelayIndex = (dryDelayIndex + 1) % latency;
        }
    }

    const double level = capturedDryLevel;
    capturedDryLevel = 0.0;

    // At level 0 the line above has still advanced, which keeps its contents current, but nothing
    // is added.
    if (level != 0.0)
    {
        auto* out = block.data();

        for (int k = 0, n = juce::jmin (dryBlock.count(), block.count()); k < n; ++k)
        {
            out[k].lane[0] += level * dry[k].lane[0];
            out[k].lane[1] += level * dry[k].lane[1];
        }
    }

    dryBlock.setCount (0);
}

//==============================================================================
void MultiFXChainElement::processOversampled (FrameBlock& block)
{
    const ProcessingLocks locks (processingChain.load(), oversampler, secondOversampler);

    // A sampler's new design can be in use a moment before its larger blocks are made (on
    // the message thread); a block in between passes unprocessed rather than allocating here.
    if (renderers.isEmpty() || ! blocksHoldTheDesigns (block.count()))
        return;

    // Uses the host frame count, before upsampling, so the values are spaced by host frames while
    // processBlock sees the oversampled ones.
    fillModulation (block.count());

    auto* renderer = renderers.getUnchecked (0);
    renderer->processUp (block, workBlock);
    // The dry copy has to be taken between upsampling and processBlock and mixed before
    // downsampling, so that dry and wet pass through the same filters.
    captureDrySignal (workBlock);
    processBlock (workBlock, modulationBuffer.data());
    mixDrySignal (workBlock);
    renderer->processDown (workBlock, block);
}

// The caller supplies the modulation frames; processModulated is the counterpart that uses the
// element's own buffer.
void MultiFXChainElement::processStereo (StereoFloatBlock& block, FrameBlock::Frame* modulation)
{
    const ProcessingLocks locks (processingChain.load(), oversampler, secondOversampler);
    fillModulation (block.numSamples);
    processFloatPair (block, modulation);
}

void MultiFXChainElement::processModulated (StereoFloatBlock& block)
{
    const ProcessingLocks locks (processingChain.load(), oversampler, secondOversampler);
    fillModulation (block.numSamples);
    processFloatPair (block, modulationBuffer.data());
}

// Expects the caller to hold the processing locks and to have filled the modulation. An empty
// block, a missing first channel, or storage too small for the current design leaves the samples
// as they are.
void MultiFXChainElement::processFloatPair (StereoFloatBlock& block, FrameBlock::Frame* modulation)
{
    if (renderers.isEmpty() || block.numSamples <= 0 || block.channels[0] == nullptr
         || ! blocksHoldTheDesigns (block.numSamples))
        return;

    // Without a second channel the first feeds both lanes, so processBlock still receives a full
    // pair.
    auto* second = block.channels[1] != nullptr ? block.channels[1] : block.channels[0];
    auto* renderer = renderers.getUnchecked (0);

    hostBlock.fromChannels (block.channels[0], second, block.numSamples);
    renderer->processUp (hostBlock, workBlock);
    processBlock (workBlock, modulation);
    renderer->processDown (workBlock, hostBlock);
    hostBlock.toChannels (block.channels[0], block.channels[1]);
}

void MultiFXChainElement::process (juce::AudioBuffer<float>& buffer)
{
    const ProcessingLocks locks (processingChain.load(), oversampler, secondOversampler);

    if (renderers.isEmpty() || oversampledBlocks.isEmpty() || ! blocksHoldTheDesigns (buffer.getNumSamples()))
        return;

    fillModulation (buffer.getNumSamples());
    upsampleInput (buffer);
    // Only the first entry is passed on; entries for further channels stay in oversampledBlocks,
    // where downsampleOutput picks them up.
    processBlock (*oversampledBlocks.getUnchecked (0), modulationBuffer.data());
    downsampleOutput (buffer);
}

void MultiFXChainElement::upsampleInput (juce::AudioBuffer<float>& buffer)
{
    const int limit = juce::jmin (numInputs, buffer.getNumChannels());
    // The three arrays are used side by side by index, so the shortest one bounds the loop.
    const int entries = juce::jmin (renderers.size(), hostBlocks.size(), oversampledBlocks.size());
    const bool pairs = processesInputPairs();
    const int n = buffer.getNumSamples();
    int i = 0;

    for (int c = 0; c < limit && i < entries; ++i)
    {
        // A pair only while both of its channels exist; a leftover channel goes alone.
        const bool paired = pairs && c + 1 < limit;
        const float* first = buffer.getReadPointer (c);
        const float* second = paired ? buffer.getReadPointer (c + 1) : first;

        hostBlocks.getUnchecked (i)->fromChannels (first, second, n);
        renderers.getUnchecked (i)->processUp (*hostBlocks.getUnchecked (i), *oversampledBlocks.getUnchecked (i));
        c += paired ? 2 : 1;
    }

    // Entries this block did not fill hand nothing stale on.
    for (; i < oversampledBlocks.size(); ++i)
        oversampledBlocks.getUnchecked (i)->setCount (0);

    // Only the first entry has a dry copy, matching the one mixDrySignal call in downsampleOutput.
    // The entry has to exist, which process checks beforehand.
    captureDrySignal (*oversampledBlocks.getUnchecked (0));
}

void MultiFXChainElement::downsampleOutput (juce::AudioBuffer<float>& buffer)
{
    // Mixed before downsampling, because the dry copy and its delay are in oversampled frames.
    mixDrySignal (*oversampledBlocks.getUnchecked (0));

    const int limit = juce::jmin (numOutputs, buffer.getNumChannels());
    const int entries = juce::jmin (renderers.size(), hostBlocks.size(), oversampledBlocks.size());
    const bool pairs = processesOutputPairs();
    int i = 0;

    for (int c = 0; c < limit && i < entries; ++i)
    {
        const bool paired = pairs && c + 1 < limit;
        auto& host = *hostBlocks.getUnchecked (i);

        renderers.getUnchecked (i)->processDown (*oversampledBlocks.getUnchecked (i), host);

        // The downsampled block may differ in length from the buffer, so only frames present in
        // both are written.
        const int frames = juce::jmin (host.count(), buffer.getNumSamples());

        if (frames > 0)
        {
            const auto* f = host.data();
            float* first = buffer.getWritePointer (c);
            float* second = paired ? buffer.getWritePointer (c + 1) : nullptr;

            for (int k = 0; k < frames; ++k)
            {
                if (second != nullptr)
                {
                    first[k] = (float) f[k].lane[1];
                    second[k] = (float) f[k].lane[0];
                }
                else
                {
                    first[k] = (float) f[k].lane[0];
                }
            }
        }

        c += paired ? 2 : 1;
    }
}

//==============================================================================
PresetListBase* MultiFXChainElement::getPresetList()
{
    // Made on first use and kept until destruction. Without a factory there is no type name to
    // file presets under, so the answer is null and a later call tries again.
    if (presetList != nullptr)
        return presetList.get();

    auto* maker = getFactory();

    if (maker == nullptr)
        return nullptr;

    const auto type = maker->getFactoryName();
    presetList = std::make_unique<PresetList<Preset>> (type, type + "/presets");
    presetList->addListener (this);
    presetList->setPresetSource (this);
    return presetList.get();
}

//==============================================================================
void MultiFXChainElement::ownerListChanged (List* newOwner)
{
    AudioItem::ownerListChanged (newOwner);
    // The cast gives null both for no owner and for an owner that is not a chain; in either case
    // the element counts as being in no chain.
    setChain (dynamic_cast<MultiFXChain*> (newOwner));
}

void MultiFXChainElement::aboutToBeTrashed (MorvHistory* history)
{
    AudioItem::aboutToBeTrashed (history);

    // Connections into this element's targets are removed along with it, using the same history.
    for (auto* t : modulationTargets)
        t->removeAllModulations (history);
}

bool MultiFXChainElement::isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return false;

    if (AudioItem::isInterestedInDrag (payload))
        return true;

    auto* c = getChain();
    const auto items = payload->getAudioItems();

    // A drop the element cannot use itself may still suit its chain, but not when the first
    // dragged item is this very element.
    return c != nullptr && c->isInterestedInDrag (payload)
            && (items.isEmpty() || items.getFirst() != static_cast<AudioItem*> (this));
}

void MultiFXChainElement::itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload)
{
    if (payload == nullptr)
        return;

    // Follows the order of preference in isInterestedInDrag: the element's own handling first,
    // then the chain's.
    if (AudioItem::isInterestedInDrag (payload))
        AudioItem::itemDropped (x, y, payload);
    else if (auto* c = getChain())
        c->itemDropped (x, y, payload);
}

void MultiFXChainElement::modulationInfoChanged()
{
    // Only nodes that also carry modulation information take over this element's; the others are
    // skipped.
    for (int i = modulationNodes.size(); --i >= 0;)
        if (auto* info = dynamic_cast<ModulationInfo*> (modulationNodes.getUnchecked (i)))
            info->replaceWith (*this);
}

juce::Array<ModulationConnection*> MultiFXChainElement::getProvidedConnections()
{
    juce::Array<ModulationConnection*> all;

    for (int i = modulationNodes.size(); --i >= 0;)
        for (auto* c : modulationNodes.getUnchecked (i)->getConnections())
            all.addIfNotAlreadyThere (c);

    // A connection reachable through several nodes is listed once.
    return all;
}

// Does nothing before the first preparation, since prepareOversampling reserves the blocks itself
// once renderers exist.
void MultiFXChainElement::samplerChanged (double)
{
    // A larger factor needs larger blocks; they are made here, off the audio thread.
    if (renderers.size() > 0)
        reserveBlocks (reservedHostFrames());
}

void MultiFXChainElement::samplerDeleted (MultiOverSampler* sampler)
{
    // Works on a copy because a listener may unregister itself or others while being told; the
    // check against the live list skips those already removed.
    const auto toTell = samplerListeners;

    for (int i = toTell.size(); --i >= 0;)
        if (samplerListeners.contains (toTell.getUnchecked (i)))
            toTell.getUnchecked (i)->samplerDeleted (sampler);
}

// Passes on a change of the dry level, wet level or single channel mode as a change of the element
// itself.
void MultiFXChainElement::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}

//==============================================================================
juce::String MultiFXChainElement::getPropertySectionName()
{
    if (auto* f = getFactory())
        return f->getFactoryName();

    return getName();
}

juce::Array<juce::PropertyComponent*> MultiFXChainElement::getPropertyComponents()
{
    return { new ParameterPropertyComp (&singleChannelMode) };
}

void MultiFXChainElement::addPropertiesTo (juce::PropertyPanel& panel)
{
    PropertySource::addPropertiesTo (panel);
    oversampler.addPropertiesTo (panel);
    secondOversampler.addPropertiesTo (panel);
}

juce::String MultiFXChainElement::getIconName()
{
    return XmlAbleFactoryProduct::getIconName();
}

//==============================================================================
void MultiFXChainElement::writeXml (juce::XmlElement& element, int xmlMode)
{
    writeExtraXml (element, xmlMode);

    if (auto* f = getFactory())
        element.setAttribute ("typename", f->getFactoryName());

    singleChannelMode.addToParameterXml (element, xmlMode, {});
    dryLevel->addToParameterXml (element, xmlMode, {});
    wetLevel->addToParameterXml (element, xmlMode, {});
    writeItemAttributes (element);
    // The order of these two calls is part of the stored format: both write the same tag, and
    // readXml tells them apart only by position.
    oversampler.addToParentXml (element, xmlMode);
    secondOversampler.addToParentXml (element, xmlMode);
    parameters.addToXml (element, xmlMode);

    for (int i = xmlParts.size(); --i >= 0;)
        xmlParts.getUnchecked (i)->addToParentXml (element, xmlMode);
}

void MultiFXChainElement::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    readItemAttributes (element);

    // In any other mode the samplers keep their present settings, even if the XML contains stored
    // ones.
    if (xmlMode == 0)
    {
        // Both samplers share one tag: the first stored element is the first sampler's, the
        // second the second's.
        int found = 0;

        for (auto* child : element.getChildWithTagNameIterator (oversampler.getTagName()))
        {
            // restoreFromParentXml searches a parent for its tag, so each stored child is copied
            // into a holder of its own; given the full element, the second sampler could not be
            // directed to the second child. With only one stored child the second sampler is left
            // untouched.
            juce::XmlElement holder ("holder");
            holder.addChildElement (new juce::XmlElement (*child));
            (found == 0 ? oversampler : secondOversampler).restoreFromParentXml (holder, xmlMode, history);

            if (++found == 2)
                break;
        }
    }

    singleChannelMode.restoreFromParameterXml (element, xmlMode, history, {});
    dryLevel->restoreFromParameterXml (element, xmlMode, history, {});
    wetLevel->restoreFromParameterXml (element, xmlMode, history, {});

    // Elements stored under the list's old name load into the current one.
    const juce::XmlElement* source = &element;
    // Declared outside the loop because source may point into it until the parameters are
    // restored.
    std::unique_ptr<juce::XmlElement> renamed;

    for (auto* child : element.getChildIterator())
    {
        if (child->getStringAttribute ("name") == "pluginParameters")
        {
            // The given element is const, so the renaming happens on a copy, made only when the
            // old name occurs among the direct children.
            renamed = std::make_unique<juce::XmlElement> (element);

            for (auto* c : renamed->getChildIterator())
                if (c->getStringAttribute ("name") == "pluginParameters")
                    c->setAttribute ("name", "parameters");

            source = renamed.get();
            // One copy is enough, since the inner loop has renamed every matching child.
            break;
        }
    }

    parameters.restoreFromXml (*source, xmlMode, history);

    // The extra parts read from the element as it was given, not from the renamed copy.
    for (int i = xmlParts.size(); --i >= 0;)
        xmlParts.getUnchecked (i)->restoreFromParentXml (element, xmlMode, history);

    // Sent after everything is restored, so listeners reading the element find the complete new
    // state.
    sendChangeMessage();
}
