/*
 * Turns ratio, mode, minimum rate, host rate and taps into one Settings value, and runs the up and
 * down conversion that follows from it. Any change recomputes the settings under the sampler's
 * lock, then announce builds a fresh Design for each listening renderer and swaps it in under the
 * lock of that renderer's owner. A renderer belongs to one sampler but follows the effective one,
 * which is the linked sampler while the link is on. Locks nest in one order, renderer list, then
 * announce lock, then sampler lock, so announce must not be called with the sampler lock held.
 */
#include "MultiOverSampler.h"
#include "HalfBandStage.h"
#include "PolyphaseFir.h"
#include "ParameterPropertyComp.h"
#include "XmlNumber.h"
#include <cmath>
#include <limits>
#include <vector>

namespace
{
    // Rounds to the nearest whole number, ties to even (2.5 gives 2). The limit comes before the
    // cast because converting a double outside the int range is undefined; NaN and infinities give
    // 0.
    int wholeNumber (double v) noexcept
    {
        constexpr double lo = (double) std::numeric_limits<int>::min();
        constexpr double hi = (double) std::numeric_limits<int>::max();

        if (! std::isfinite (v))
            return 0;

        return (int) Parameter::roundHalfToEven (juce::jlimit (lo, hi, v));
    }

    // The whole part of the base-2 logarithm: 8 gives 3, 5 gives 2, 1 gives 0.
    int stagesOfPowerOfTwo (int factor) noexcept
    {
        int stages = 0;

        while ((1 << (stages + 1)) <= factor)
            ++stages;

        return stages;
    }

    /** An attribute's leading whole number (never overflowing), or the default when absent. */
    double wholeAttribute (const juce::XmlElement& element, const char* name, double defaultValue)
    {
        if (! element.hasAttribute (name))
            return defaultValue;

        return SimpleParameter::leadingInteger (element.getStringAttribute (name));
    }
}

//==============================================================================
MultiOverSampler::MultiOverSampler (const juce::String& samplerName)
    : SimpleNamableObject (samplerName)
{
    mode.addOption (new ParameterOption ("half-band", 0.0));
    mode.addOption (new ParameterOption ("FIR", 1.0));
    mode.addOption (new ParameterOption ("off", 2.0));
    ratio.setDescription ("doubling stages");
    minRate.setDescription ("lowest oversampled rate in Hz");

    for (auto* p : { static_cast<Parameter*> (&ratio), static_cast<Parameter*> (&mode),
                     static_cast<Parameter*> (&minRate), static_cast<Parameter*> (&link) })
        p->addListener (this);

    // Computed directly, without announce: nothing can be listening yet.
    settings = computeSettings (ratio.getValue(), mode.getValue(), minRate.getValue(), hostRate, taps);
}

MultiOverSampler::~MultiOverSampler()
{
    // Links to this sampler read as gone from here on, so whoever re-resolves below no
    // longer finds it.
    masterReference.clear();

    // The list is taken and emptied under the lock, but the listeners are told after its release,
    // since a renderer's samplerDeleted goes on to take another sampler's announce lock.
    juce::Array<Listener*> toTell;

    {
        const juce::ScopedLock al (announceLock);
        toTell = listeners;
        listeners.clear();
    }

    {
        const juce::ScopedLock rl (rendererListLock);
        ownedRenderers.clear();
    }

    for (auto* l : toTell)
        l->samplerDeleted (this);
}

//==============================================================================
MultiOverSampler::Settings MultiOverSampler::computeSettings (double ratioValue, double modeValue,
                                                              double minRateValue, double rate, int numTaps)
{
    // Works on its arguments alone, so the result depends on no lock or member. Every input is
    // limited first, which keeps the shift below in range.
    Settings s;
    s.taps = juce::jlimit (1, maxTaps, numTaps);
    s.hostRate = std::isfinite (rate) && rate > 0.0 ? rate : 0.0;
    s.mode = wholeNumber (modeValue);
    s.stages = juce::jlimit (0, maxStages, wholeNumber (ratioValue));
    s.factor = 1 << s.stages;

    // The copy mode converts nothing, so what follows runs at the host rate.
    if (s.mode != 0 && s.mode != 1)
    {
        // Zero stages is what the renderer reads as pass-through, so both values are reset
        // together.
        s.stages = 0;
        s.factor = 1;
        return s;
    }

    // The minimum rate can only raise the factor chosen by the ratio, never lower it. It is
    // ignored while the host rate is unknown (0).
    if (s.hostRate > 0.0 && std::isfinite (minRateValue) && minRateValue > s.hostRate)
    {
        const double quotient = minRateValue / s.hostRate;
        // The whole part plus one: 96000 over 44100 is 2.17, so need is 3. A huge quotient is
        // capped before the cast, which it could overflow.
        const int need = quotient >= (double) maxFactor ? maxFactor + 1 : (int) quotient + 1;

        if (need > s.factor)
        {
            if (s.mode == 0)
            {
                // Half-band stages double the rate: the next power of two, with its stages.
                int factor = 1;

                // A need of 3 becomes factor 4 with 2 stages, as far as maxFactor allows.
                while (factor < need && factor < maxFactor)
                    factor <<= 1;

                s.factor = factor;
                s.stages = stagesOfPowerOfTwo (factor);
            }
            else
            {
                // The FIR takes any whole factor, so a need of 3 stays 3. Its stage count is then
                // only the rounded-down logarithm, here 1; what matters to the renderer is that it
                // is not zero.
                s.factor = juce::jmin (need, maxFactor);
                s.stages = stagesOfPowerOfTwo (s.factor);
            }
        }
    }

    return s;
}

void MultiOverSampler::update()
{
    {
        const juce::ScopedLock sl (lock);
        settings = computeSettings (ratio.getValue(), mode.getValue(), minRate.getValue(), hostRate, taps);
    }

    // Called after the lock is released, as announce may wait for locks that another thread holds
    // while it wants this one.
    announce();
}

void MultiOverSampler::setSampleRate (double newHostRate)
{
    {
        const juce::ScopedLock sl (lock);
        // Zero stands for an unknown host rate from here on; computeSettings and makeDesign both
        // test for it.
        hostRate = std::isfinite (newHostRate) && newHostRate > 0.0 ? newHostRate : 0.0;
        settings = computeSettings (ratio.getValue(), mode.getValue(), minRate.getValue(), hostRate, taps);
    }

    announce();
}

void MultiOverSampler::setTaps (int newTaps)
{
    {
        const juce::ScopedLock sl (lock);
        taps = juce::jlimit (1, maxTaps, newTaps);
        settings = computeSettings (ratio.getValue(), mode.getValue(), minRate.getValue(), hostRate, taps);
    }

    announce();
}

// Mode and ratio are this sampler's own parameter values, while latency, stages, factor and taps
// come from the computed settings. With a ratio of 1 and a raised factor of 4, getRatio still
// gives 1 and getStages gives 2. None of these follows the link.
int MultiOverSampler::getMode()                          { return wholeNumber (mode.getValue()); }
int MultiOverSampler::getRatio()                         { return wholeNumber (ratio.getValue()); }
int MultiOverSampler::getLatency()                       { return getSettings().getLatency(); }
int MultiOverSampler::getStages()                        { return getSettings().stages; }
int MultiOverSampler::getFactor()                        { return getSettings().factor; }
int MultiOverSampler::getTaps()                          { return getSettings().taps; }

double MultiOverSampler::getHostRate()
{
    const juce::ScopedLock sl (lock);
    return hostRate;
}

MultiOverSampler::Settings MultiOverSampler::getSettings()
{
    // Returned as a copy made under the lock, so all its fields come from the same computation.
    const juce::ScopedLock sl (lock);
    return settings;
}

MultiOverSampler::Settings MultiOverSampler::getEffectiveSettings()
{
    return getEffectiveSampler()->getSettings();
}

void MultiOverSampler::setRatio (double newRatio)        { ratio.setValue (newRatio, nullptr); }
void MultiOverSampler::setMode (double newMode)          { mode.setValue (newMode, nullptr); }

//==============================================================================
MultiOverSampler* MultiOverSampler::getLinkedSampler()   { return linked.get(); }

bool MultiOverSampler::isLinked()
{
    // Needs both a living linked sampler and the link switched on.
    return linked.get() != nullptr && link.getValue() != 0.0;
}

MultiOverSampler* MultiOverSampler::getEffectiveSampler()
{
    // Goes one step only: the linked sampler's own link is not followed, so two samplers linked to
    // each other cannot send this round in circles.
    if (isLinked())
        return linked.get();

    return this;
}

void MultiOverSampler::setLinkedSampler (MultiOverSampler* other)
{
    // A link to itself counts as no link.
    if (other == this)
        other = nullptr;

    if (other == linked.get())
        return;

    linked = other;
    // The renderers move to the new effective sampler first, then update tells the remaining
    // listeners the rate that now applies.
    relinkRenderers();
    update();
}

void MultiOverSampler::parameterChanged (Parameter* changed, juce::UndoManager*)
{
    // While readXml sets the values one by one, nothing is recomputed; it does so once at its end.
    if (readingXml)
        return;

    // Only the link parameter changes which sampler is the effective one, so the other parameters
    // need no relinking.
    if (changed == &link)
        relinkRenderers();

    update();
}

//==============================================================================
void MultiOverSampler::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock al (announceLock);
    listeners.addIfNotAlreadyThere (listener);
}

void MultiOverSampler::removeListener (Listener* listener)
{
    // Waits for an announcement running on another thread, so once this returns that thread no
    // longer uses the listener.
    const juce::ScopedLock al (announceLock);
    listeners.removeAllInstancesOf (listener);
}

void MultiOverSampler::addOwnedRenderer (Renderer* r)
{
    const juce::ScopedLock rl (rendererListLock);
    ownedRenderers.addIfNotAlreadyThere (r);
}

void MultiOverSampler::removeOwnedRenderer (Renderer* r)
{
    const juce::ScopedLock rl (rendererListLock);
    ownedRenderers.removeAllInstancesOf (r);
}

void MultiOverSampler::relinkRenderers()
{
    const juce::ScopedLock rl (rendererListLock);

    // setSampler resolves the link again and returns at once for a renderer that already follows
    // the right sampler.
    for (auto* r : ownedRenderers)
        r->setSampler (this);
}

void MultiOverSampler::announce()
{
    // Held for the whole announcement, so neither a listener nor a renderer can be taken off the
    // list by another thread halfway through. The lock is re-entrant: a callback on this thread
    // may still add or remove listeners, which is why a copy is walked.
    const juce::ScopedLock al (announceLock);

    const auto effective = getEffectiveSettings();
    const auto toTell = listeners;

    // Every renderer's new design is built here, outside every sampler lock, and swapped in
    // under its owner's lock, the renderers of one owner together, so a block processed under
    // that lock sees all old or all new designs.
    struct Pending
    {
        Renderer* renderer;
        std::unique_ptr<Renderer::Design> design;
    };

    std::vector<Pending> pending;
    // Collects the replaced designs so that their memory is freed after the owners' locks are
    // released, not while processing may be waiting.
    std::vector<std::unique_ptr<Renderer::Design>> retired;

    for (auto* l : toTell)
        if (auto* r = dynamic_cast<Renderer*> (l))
            pending.push_back ({ r, r->makeDesign (effective) });

    for (size_t i = 0; i < pending.size(); ++i)
    {
        // Already swapped in with an earlier renderer of the same owner. For owners A, B, A the
        // first pass handles entries 0 and 2, the second entry 1, and the third stops here.
        if (pending[i].design == nullptr)
            continue;

        auto* owner = pending[i].renderer->getOwner();
        // A renderer without an owner has no lock to share; this local one just gives the
        // ScopedLock something to hold.
        juce::CriticalSection unowned;
        const juce::ScopedLock ol (owner != nullptr ? owner->lock : unowned);

        for (size_t j = i; j < pending.size(); ++j)
        {
            if (pending[j].design != nullptr && pending[j].renderer->getOwner() == owner)
            {
                // After the swap the entry holds the old design, and moving that out leaves it
                // null, which marks the entry as done.
                std::swap (pending[j].renderer->design, pending[j].design);
                retired.push_back (std::move (pending[j].design));
            }
        }
    }

    retired.clear();

    const double rate = effective.getOversampledRate();

    // Told last, when every renderer already runs its new design. Renderers are left out because
    // they were served above, and contains skips a listener that an earlier callback has removed.
    for (auto* l : toTell)
        if (dynamic_cast<Renderer*> (l) == nullptr && listeners.contains (l))
            l->samplerChanged (rate);
}

//==============================================================================
void MultiOverSampler::writeXml (juce::XmlElement& element, int xmlMode)
{
    link.addToParameterXml (element, xmlMode, {});
    element.setAttribute ("minRate", xmlNumberText (minRate.getValue()));
    // Stores the chosen ratio, not the stages that a minimum rate may have raised it to, so the
    // state stays right at another host rate.
    element.setAttribute ("ratio", getRatio());
    element.setAttribute ("mode", getMode());
}

void MultiOverSampler::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager*)
{
    {
        // One announcement for the whole element, not one per value.
        const juce::ScopedValueSetter<bool> reading (readingXml, true);

        link.restoreFromParameterXml (element, xmlMode, nullptr, {});

        // Stored values outside the ranges (a damaged or foreign state) are limited to them.
        ratio.setValue (wholeAttribute (element, "ratio", 1.0), nullptr);
        // An absent mode reads as 1, the FIR, and an absent ratio as one stage.
        mode.setValue (wholeAttribute (element, "mode", 1.0), nullptr);
        minRate.setValue (element.getDoubleAttribute ("minRate", 0.0), nullptr);
    }

    // The link was restored while parameterChanged was ignoring changes, so the renderers are
    // moved here.
    relinkRenderers();
    update();
}

juce::Array<juce::PropertyComponent*> MultiOverSampler::getPropertyComponents()
{
    juce::Array<juce::PropertyComponent*> rows;

    // The link row is offered only while there is a sampler to link to.
    if (linked.get() != nullptr)
        rows.add (new ParameterPropertyComp (&link));

    rows.add (new ParameterPropertyComp (&ratio));
    rows.add (new ParameterPropertyComp (&mode));
    rows.add (new ParameterPropertyComp (&minRate));
    return rows;
}

//==============================================================================
struct MultiOverSampler::Renderer::Design
{
    // Everything one set of settings needs for processing, replaced as a whole and never re-tuned
    // in place. A new design starts with new filters, so no filter history passes from the old
    // one.
    MultiOverSampler::Settings settings;
    std::vector<HalfBandStage> upStages, downStages;
    PolyphaseFir fir;
    FrameBlock temp[2];
};

MultiOverSampler::Renderer::Renderer (MultiOverSampler* sampler)
    : owner (sampler),
      design (std::make_unique<Design>())
{
    // Starts as pass-through, so that design is never null and blocks can be processed even
    // without a sampler.
    design->settings.stages = 0;
    design->settings.factor = 1;

    if (sampler != nullptr)
    {
        // Registered before the link is resolved, so a later link change finds this renderer in
        // the owner's list.
        sampler->addOwnedRenderer (this);
        setSampler (sampler);
    }
}

MultiOverSampler::Renderer::~Renderer()
{
    if (auto* f = followed.get())
    {
        // Taking the announce lock waits for an announcement that may be using this renderer. It
        // is released before the owner's list is locked, as the nesting order is the other way
        // round.
        const juce::ScopedLock al (f->announceLock);
        f->listeners.removeAllInstancesOf (this);
    }

    if (auto* o = owner.get())
        o->removeOwnedRenderer (this);
}

void MultiOverSampler::Renderer::setSampler (MultiOverSampler* sampler)
{
    auto* target = sampler != nullptr ? sampler->getEffectiveSampler() : nullptr;

    if (target == followed.get())
        return;

    follow (target);
}

void MultiOverSampler::Renderer::follow (MultiOverSampler* target)
{
    // The old sampler's lock is released before the new one's is taken. With no target the last
    // design stays in use.
    if (auto* old = followed.get())
    {
        const juce::ScopedLock al (old->announceLock);
        old->listeners.removeAllInstancesOf (this);
    }

    followed = target;

    if (target != nullptr)
    {
        const juce::ScopedLock al (target->announceLock);
        target->listeners.addIfNotAlreadyThere (this);
        // Still under the target's announce lock, so a newer announcement cannot slip in between
        // and then be overwritten by this older design.
        commit (makeDesign (target->getSettings()));
    }
}

void MultiOverSampler::Renderer::samplerChanged (double)
{
    // The rate passed in is not used: the design is built from the followed sampler's full
    // settings. announce swaps renderer designs itself and does not come through here.
    if (auto* f = followed.get())
    {
        const juce::ScopedLock al (f->announceLock);
        commit (makeDesign (f->getSettings()));
    }
}

void MultiOverSampler::Renderer::samplerDeleted (MultiOverSampler*)
{
    // The followed sampler is gone (its weak reference already reads null): follow what the
    // owner stands for now, or nothing when the owner itself is the one going away.
    auto* o = owner.get();
    follow (o != nullptr ? o->getEffectiveSampler() : nullptr);
}

void MultiOverSampler::Renderer::reserve (int maxHostFrames)
{
    maxHostFrames = juce::jmax (0, maxHostFrames);

    // The reserve only grows; a smaller request changes nothing.
    if (maxHostFrames <= reservedFrames.load())
        return;

    // Stored before the current design grows, so designs built from now on reserve this size too.
    reservedFrames = maxHostFrames;

    // The design in use grows under the owner's lock, as processing would.
    auto* o = owner.get();
    juce::CriticalSection unowned;
    const juce::ScopedLock ol (o != nullptr ? o->lock : unowned);
    const auto& s = design->settings;

    if (s.stages > 0)
    {
        // The final stage writes to the caller's block, so the largest temporary holds half the
        // oversampled frames: 512 host frames at factor 4 need 1024.
        if (s.mode == 0)
            for (auto& t : design->temp)
                t.reserve (maxHostFrames * s.factor / 2);
        else if (s.mode == 1)
            design->fir.reserve (maxHostFrames);
    }
}

MultiOverSampler::Settings MultiOverSampler::Renderer::getDesignSettings() const noexcept
{
    return design->settings;
}

std::unique_ptr<MultiOverSampler::Renderer::Design> MultiOverSampler::Renderer::makeDesign (const MultiOverSampler::Settings& s) const
{
    // Does all the allocation and filter design without the owner's lock; commit or announce then
    // only has to swap a pointer.
    auto d = std::make_unique<Design>();
    d->settings = s;

    if (s.stages <= 0)
    {
        // A negative count becomes 0, because processUp and processDown test for exactly 0.
        d->settings.stages = 0;
        return d;
    }

    const int frames = reservedFrames.load();

    if (s.mode == 0)
    {
        d->upStages.resize ((size_t) s.stages);
        d->downStages.resize ((size_t) s.stages);

        for (auto& t : d->temp)
            t.reserve (frames * s.factor / 2);
    }
    else if (s.mode == 1)
    {
        const int n = PolyphaseFir::designKernelLength (s.taps, s.factor);
        std::vector<double> kernel ((size_t) n);

        // The sinc cuts off at firCutoffConstant / 2 Hz, but never above half the host rate:
        // below 43 kHz it would let the images through. Host rates of 43 kHz and more keep
        // the constant; before a host rate is known the cutoff is half the host rate.
        const bool known = s.hostRate > 0.0;
        // Without a host rate, frequencies are counted in units of it: a constant of 1 against a
        // rate of factor gives the same proportion as 32000 Hz against factor times 32000.
        const double cutoffConstant = known ? juce::jmin (firCutoffConstant, s.hostRate) : 1.0;
        const double rate = known ? s.getOversampledRate() : (double) s.factor;
        PolyphaseFir::designKernel (kernel.data(), n, cutoffConstant, rate, firBeta);

        // At high host rates the cutoff is narrow for the kernel's length, and the windowed
        // sinc sums to less than 1 (about 0.93 at 192 kHz): the whole band would come out
        // quieter. The kernel is scaled to unit gain at DC.
        double sum = 0.0;

        for (auto v : kernel)
            sum += v;

        // A sum of 0.93 gives a gain of about 1.075. A sum that is not positive falls back to 1,
        // which avoids a division by zero.
        d->fir.prepare (kernel.data(), n, s.factor, sum > 0.0 ? 1.0 / sum : 1.0);
        d->fir.reserve (frames);
    }

    return d;
}

std::unique_ptr<MultiOverSampler::Renderer::Design> MultiOverSampler::Renderer::commit (std::unique_ptr<Design> newDesign)
{
    auto* o = owner.get();
    juce::CriticalSection unowned;
    const juce::ScopedLock ol (o != nullptr ? o->lock : unowned);
    // Afterwards newDesign holds the old design. It is returned so that its memory is freed in the
    // caller, after the owner's lock is released.
    std::swap (design, newDesign);
    return newDesign;
}

//==============================================================================
void MultiOverSampler::Renderer::processUp (FrameBlock& in, FrameBlock& out)
{
    jassert (&in != &out);
    // No lock is taken here: the caller holds the owner's lock for the block, or the design could
    // be swapped during it.
    auto& d = *design;
    const auto& s = d.settings;

    if (s.stages == 0)
    {
        // Passes the audio on without copying; in is left with whatever out held before.
        in.swapWith (out);
        return;
    }

    if (s.mode == 0)
    {
        const FrameBlock* source = &in;

        for (int i = 0; i < s.stages; ++i)
        {
            // The two temporaries alternate, so a stage never reads and writes the same block.
            // With three stages, 64 frames go to temp[0] as 128, to temp[1] as 256 and to out as
            // 512.
            auto& destination = i == s.stages - 1 ? out : d.temp[i & 1];
            destination.setCount (source->count() * 2);
            d.upStages[(size_t) i].up (source->data(), source->count(), destination.data());
            source = &destination;
        }
    }
    else if (s.mode == 1)
    {
        out.setCount (in.count() * s.factor);
        d.fir.up (in.data(), in.count(), out.data());
    }
    else
    {
        out.copyFrom (in);
    }
}

void MultiOverSampler::Renderer::processDown (FrameBlock& in, FrameBlock& out)
{
    jassert (&in != &out);
    auto& d = *design;
    const auto& s = d.settings;

    if (s.stages == 0)
    {
        in.swapWith (out);
        return;
    }

    if (s.mode == 0)
    {
        const FrameBlock* source = &in;

        for (int i = 0; i < s.stages; ++i)
        {
            // The same alternation downwards: 512 frames become 256, 128 and then 64 in out. The
            // temporaries are shared with processUp, so the two must not run at the same time on
            // one renderer.
            auto& destination = i == s.stages - 1 ? out : d.temp[i & 1];
            // The count should be a multiple of the factor, as each halving rounds down.
            destination.setCount (source->count() / 2);
            d.downStages[(size_t) i].down (source->data(), source->count(), destination.data());
            source = &destination;
        }
    }
    else if (s.mode == 1)
    {
        out.setCount (in.count() / s.factor);
        d.fir.down (in.data(), in.count(), out.data());
    }
    else
    {
        out.copyFrom (in);
    }
}
