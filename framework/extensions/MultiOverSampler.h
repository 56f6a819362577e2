#pragma once

#include "XmlAble.h"
#include "PropertySource.h"
#include "NamedObject.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"
#include "FrameBlock.h"
#include <memory>

/** The oversampling settings of one chain element: ratio (wanted doubling stages), mode
    (0 half-band stages, 1 windowed-sinc FIR, 2 plain copy), the lowest oversampled rate
    ("minRate", Hz) and a link switch. It turns them into stages and a rate factor for the
    current host rate, persists them in its XML element and tells its listeners the
    oversampled rate.

    Stages and factor: the ratio to the nearest whole number (halves to even) gives the
    stages and the factor 2^stages. When a host rate is known and minRate lies above it,
    the factor is raised to need = (int) (minRate / host rate) + 1 where that is more: in
    FIR mode the factor is need itself (it may be 3, 5, ...), with half-band stages the next
    power of two with its number of stages. The copy mode runs at the host rate (stages 0,
    factor 1). Stages are at most maxStages and the factor at most maxFactor. Both are worked
    out again on every change of a parameter and of the host rate.

    Renderers (MultiOverSampler::Renderer) do the conversion for one pair of channels each.
    A renderer belongs to the sampler it is made with (its owner) and follows the owner's
    effective sampler: the linked one while isLinked, else the owner. Every announcement
    redesigns the following renderers; each new design is built off the audio thread and
    swapped in under the lock of the renderer's owner, so processing that holds its owner's
    lock never sees a design change half-way, and no lock of another sampler is ever taken
    inside it.

    Locks and threads:
    - getLock() guards the settings; whoever runs a renderer's processUp and processDown holds
      the lock of the renderer's owner for the whole block (a chain element holds its first
      and then its second sampler's lock).
    - Announcements, listener changes and renderer changes take the sampler's announcement
      lock first and each sampler lock only briefly and alone after it. So none of them may
      be called by a thread that holds a sampler lock (prepare a chain element outside its
      processing locks).
    - Renderers are made, re-pointed and deleted outside the audio thread.
*/
class MultiOverSampler : public virtual XmlAble,
                         public PropertySource,
                         public ParameterListener,
                         public SimpleNamableObject
{
    MORV_XMLABLE_TYPE ("MultiOverSampler")

public:
    class Renderer;

    /** Told when the oversampled rate changes. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The effective factor times the effective host rate, after every change. */
        virtual void samplerChanged (double oversampledRate) = 0;

        /** The sampler is being deleted; it is still readable but must not be kept. */
        virtual void samplerDeleted (MultiOverSampler*)  {}
    };

    /** The settings in use, read together. */
    struct Settings
    {
        int stages = 0;
        int factor = 1;
        int mode = 1;
        int taps = 16;
        double hostRate = 0.0;

        /** factor * hostRate. */
        double getOversampledRate() const noexcept        { return factor * hostRate; }

        /** taps when the stages are above 0 in FIR mode, else 0 (host frames). */
        int getLatency() const noexcept                   { return stages > 0 && mode == 1 ? taps : 0; }
    };

    /** The most doubling stages, and the largest factor (2^maxStages). */
    static constexpr int maxStages = 5;
    static constexpr int maxFactor = 1 << maxStages;

    /** The most taps per unit of factor. */
    static constexpr int maxTaps = 64;

    /** The FIR's cutoff constant (the ideal response cuts off at half of it, Hz) and the
        Kaiser window's beta. */
    static constexpr double firCutoffConstant = 43000.0;
    static constexpr double firBeta = 10.0;

    explicit MultiOverSampler (const juce::String& samplerName = "oversampling");
    ~MultiOverSampler() override;

    //==============================================================================
    /** Works out stages and factor again and tells the listeners (any parameter changed). */
    void update();

    /** Stores the host rate, works out stages and factor for it and tells the listeners. */
    void setSampleRate (double hostRate);

    /** The mode value to the nearest whole number (halves to even). */
    virtual int getMode();

    /** taps when stages > 0 in FIR mode, else 0 (host frames). */
    int getLatency();

    /** The ratio value to the nearest whole number (halves to even). */
    int getRatio();

    int getStages();
    int getFactor();
    int getTaps();
    double getHostRate();

    /** The settings in use (read under the lock). */
    Settings getSettings();

    /** The settings of the effective sampler: the linked one while isLinked, else these. */
    Settings getEffectiveSettings();

    /** The sampler whose settings apply: the linked one while isLinked, else this. */
    MultiOverSampler* getEffectiveSampler();

    /** Sets the taps per unit of factor (1 to maxTaps) and tells the listeners. */
    void setTaps (int taps);

    /** Sets the ratio or mode value without undo history. */
    void setRatio (double ratio);
    void setMode (double mode);

    /** The linked sampler (held weakly), or nullptr. */
    MultiOverSampler* getLinkedSampler();

    /** Links another sampler (nullptr unlinks); the renderers re-resolve what they follow. */
    void setLinkedSampler (MultiOverSampler* other);

    /** True while the linked sampler lives and the link switch is not 0. */
    bool isLinked();

    /** The lock that guards the settings and that processing of the sampler's own renderers
        holds. */
    juce::CriticalSection& getLock() noexcept            { return lock; }

    /** Adds a listener (once) or removes one. Renderers register themselves. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The parameters. */
    SimpleParameter& getRatioParameter() noexcept         { return ratio; }
    SimpleParameter& getModeParameter() noexcept          { return mode; }
    SimpleParameter& getMinRateParameter() noexcept       { return minRate; }
    OnOffParameter& getLinkParameter() noexcept           { return link; }

    /** Stages and factor for these values (see the class description). */
    static Settings computeSettings (double ratioValue, double modeValue, double minRateValue,
                                     double hostRate, int taps);

    //==============================================================================
    /** Writes the link switch as a child, then "minRate", "ratio" and "mode". */
    void writeXml (juce::XmlElement& element, int xmlMode) override;

    /** Reads the link switch, "ratio" (default 1), "mode" (default 1) and "minRate"
        (default 0), each limited to its parameter's range, and announces once. */
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

    /** The sampler's name. */
    juce::String getPropertySectionName() override       { return getName(); }

    /** The link switch (only while a linked sampler exists), ratio, mode and minRate. */
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;

    /** update (and re-resolving the renderers when the link switch changed). */
    void parameterChanged (Parameter* changed, juce::UndoManager* history) override;

private:
    friend class Renderer;

    void announce();
    void relinkRenderers();
    void addOwnedRenderer (Renderer*);
    void removeOwnedRenderer (Renderer*);

    SimpleParameter ratio { "ratio", 0.0, (double) maxStages, 1.0 };
    SimpleParameter mode { "mode", 0.0, 2.0, 1.0 };
    SimpleParameter minRate { "minRate", 0.0, 768000.0, 0.0 };
    OnOffParameter link { "link", false };

    juce::CriticalSection lock;
    juce::CriticalSection announceLock;
    juce::CriticalSection rendererListLock;
    juce::Array<Listener*> listeners;
    juce::Array<Renderer*> ownedRenderers;
    Settings settings;
    double hostRate = 0.0;
    int taps = 16;
    bool readingXml = false;
    juce::WeakReference<MultiOverSampler> linked;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiOverSampler)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOverSampler)
};

//==============================================================================
/** Converts one pair of channels (frames of two doubles) up to the oversampled rate and back
    down, through cascaded 2x half-band stages or one windowed-sinc FIR of the whole factor,
    as its sampler's settings say.

    The design in use (stages, factor, mode, filters and their state) is the renderer's own
    copy, made on each announcement and reset to silence with it; processing reads nothing
    else of the sampler. Call processUp and processDown with the owner's lock held (see
    MultiOverSampler). After reserve, blocks of up to that many host frames allocate
    nothing, apart from the out blocks growing.
*/
class MultiOverSampler::Renderer : public MultiOverSampler::Listener
{
public:
    /** Made for a sampler (its owner); follows its effective sampler at once. */
    explicit Renderer (MultiOverSampler* owner);
    ~Renderer() override;

    /** Follows the effective sampler of the given one (the linked one while it is linked):
        nothing when that is the one followed already; otherwise leaves the old one's
        listeners, joins the new one's and redesigns from it. */
    void setSampler (MultiOverSampler* sampler);

    /** in (host rate) to out (oversampled: in's count times the factor). With no stages the
        two blocks exchange their contents; otherwise in is left as it was. */
    void processUp (FrameBlock& in, FrameBlock& out);

    /** in (oversampled) to out (in's count divided by the factor). With no stages the two
        blocks exchange their contents; otherwise in is left as it was. */
    void processDown (FrameBlock& in, FrameBlock& out);

    /** Makes room for blocks of up to maxHostFrames host frames, now and in every later
        design, so that processing them allocates nothing inside the renderer. */
    void reserve (int maxHostFrames);

    /** The settings of the design in use. */
    MultiOverSampler::Settings getDesignSettings() const noexcept;

    /** The latency of the design in use, in host frames (the FIR's taps, else 0). */
    int getLatency() const noexcept                      { return getDesignSettings().getLatency(); }

    /** The sampler followed, and the one the renderer was made for. */
    MultiOverSampler* getSampler() const noexcept         { return followed.get(); }
    MultiOverSampler* getOwner() const noexcept           { return owner.get(); }

    /** Redesigns from the followed sampler's settings (also reached through announcements). */
    void samplerChanged (double oversampledRate) override;

    /** The followed sampler goes away: follows the owner's effective sampler again. */
    void samplerDeleted (MultiOverSampler* sampler) override;

private:
    friend class MultiOverSampler;
    struct Design;

    std::unique_ptr<Design> makeDesign (const MultiOverSampler::Settings& s) const;

    /** Swaps a new design in under the owner's lock; answers the old one for deletion
        outside the lock. */
    std::unique_ptr<Design> commit (std::unique_ptr<Design> newDesign);

    void follow (MultiOverSampler* target);

    juce::WeakReference<MultiOverSampler> owner, followed;
    std::unique_ptr<Design> design;
    std::atomic<int> reservedFrames { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Renderer)
};
