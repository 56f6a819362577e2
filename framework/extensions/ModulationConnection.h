#pragma once

#include "AudioItem.h"
#include "DeZipper.h"
#include "ModulationValueBlock.h"

class ModulationSource;
class ModulationTarget;
class SimpleParameter;

/** A link from one modulation source to one input of a target, kept in the target's
    provider (a ModulationList) and in the connection arrays of its source and target.

    The link carries a depth (a depth of exactly 0 makes it unusable), a lag smoother, a
    stepping and its poly and voice-constant options. It is bound (entered into the link
    arrays its source and target process) exactly while it is usable: its source and target
    live, both are audible and it sits in a real list (not the trash) with a non-zero depth.
    Every event that may change that ends in refresh, which unbinds and binds again.

    Targets read the link's values through getOutput: the source's block itself without lag,
    the link's own block while the lag smooths; before reading, the target has the link
    smooth its input into that block (renderLag). Binding and settings run on the message
    thread and take the locks of the target's reader (ModulationTarget::ScopedLinkChange);
    the audio thread reaches a link only while it is bound, under those locks, and then reads
    nothing of the source but its muted flag and its block.
*/
class ModulationConnection : public virtual AudioItem,
                             public juce::ChangeListener
{
    MORV_XMLABLE_TYPE ("ModulationConnection")

public:
    /** A link from source to input targetIndex of target, unbound and in no list. */
    ModulationConnection (ModulationSource* source, ModulationTarget* target, int targetIndex);
    ~ModulationConnection() override;

    //==============================================================================
    /** Reads the link's settings from its element, then refreshes. */
    virtual void readFromXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history);

    using XmlAble::createXml;

    /** A new "modulationconnection" element, owned by the caller (with the source's own
        element in a "source" child in modes other than 0 and 2). */
    virtual std::unique_ptr<juce::XmlElement> createXml (int xmlMode);

    /** The voice-constant flag. */
    virtual bool isVoiceConstant()                       { return voiceConstant; }

    /** A new row for the link, owned by the caller. */
    juce::Component* createComponent() override;

    /** Kept for subclasses; does nothing. */
    virtual void connectionHook()                        {}

    /** Takes the link out of the link arrays of its target and source and signals both. */
    virtual void unbind();

    /** Enters the link into the arrays of its source and target and points input and output
        at the blocks it reads and hands out. */
    virtual void bind();

    /** Run after bind and after unbind; do nothing here. */
    virtual void boundHook()                             {}
    virtual void unboundHook()                           {}

    /** Told after every value change of the target while the link is one of its dependants;
        does nothing here. */
    virtual void targetValueChanged()                    {}

    //==============================================================================
    /** Unbinds, takes the source's own-buffer need, binds when usable and tells the source's
        list and the target's provider. */
    void refresh();

    /** True when the link may take effect (see the class description). */
    bool isUsable();

    /** True when the link is in one of its target's and one of its source's link arrays. */
    bool isBound();

    /** True while the lag smooths. */
    bool isSmoothing() const noexcept                    { return lag.isSmoothing(); }

    /** True when targets read the link's own block. */
    bool usesOwnBlock() const noexcept                   { return output == &ownBlock; }

    /** Store the flag, refresh and send a change message. */
    void setPoly (bool shouldBePoly);
    void setVoiceConstant (bool shouldBeVoiceConstant);

    /** On a change: stores it and sends change messages from the source, the target and
        the link. */
    void setHighlighted (bool shouldBeHighlighted);
    bool isHighlighted() const noexcept                  { return highlighted; }

    bool getPoly() const noexcept                        { return poly; }
    ModulationSource* getSource() const;
    ModulationTarget* getTarget() const;
    int getTargetIndex() const noexcept                  { return targetIndex; }
    double getStepping() const noexcept                  { return stepping; }
    void setStepping (double newStepping) noexcept       { stepping = newStepping; }
    bool getSourceNeedsOwnBuffer() const noexcept        { return sourceNeedsOwnBuffer; }

    SimpleParameter& getDepthParameter() noexcept        { return *depth; }
    DeZipper& getLag() noexcept                          { return lag; }

    /** The block the link reads (nullptr before it was first bound). */
    const ModulationValueBlock* getInput() const noexcept    { return input; }

    /** The block targets read (nullptr before it was first bound). */
    const ModulationValueBlock* getOutput() const noexcept   { return output; }

    /** True while the link is not bound, or its source is muted (audio thread, under the
        locks of the target's reader). */
    bool isSourceMuted() const noexcept
    {
        return sourceMuted == nullptr || sourceMuted->load (std::memory_order_relaxed);
    }

    /** While the lag smooths: the first numValues values of the input, through the one-pole
        lag y = (1 - c) x + c y' (c the lag's coefficient, kept below 1), into the link's own
        block, carrying the filter's state from block to block. A link prepared afresh starts
        from its first input value. Does nothing without lag. Audio thread, under the locks of
        the target's reader; allocates nothing. */
    void renderLag (int numValues) noexcept;

    /** The link's own values (the smoothed ones). */
    ModulationValueBlock& getOwnBlock() noexcept         { return ownBlock; }

    /** A copy of the link made by its source for the same target and index (a new id and
        the same settings), moved to the end of target (or the owning list) through the
        history; nullptr when the list is not a ModulationList or the source makes none. */
    AudioItem* createCopy (AudioItemList* target, MorvHistory* history) override;

    //==============================================================================
    void muteSoloChanged() override                      { refresh(); }

    /** Unbinds; the lag takes the rate, the own block the size; then refresh. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Leaves the connection arrays of target and source, then unbinds. */
    void releaseResources() override;

    /** No list or the trash: releaseResources; a real list: joins the connection arrays of
        source and target. Then refresh. */
    void ownerListChanged (List* newOwner) override;

    /** Tells the clients, releases, and trashes an owned source with the link. */
    void aboutToBeTrashed (MorvHistory* history) override;

    /** Refreshes when the binding or the block choice has gone stale. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::String getName() override                      { return SimpleNamableObject::getName(); }

private:
    void leaveConnectionArrays();

    int targetIndex = 0;
    bool sourceNeedsOwnBuffer = false;
    bool voiceConstant = false;
    std::unique_ptr<SimpleParameter> depth;
    DeZipper lag;
    double stepping = 0.0;
    ModulationValueBlock* input = nullptr;
    ModulationValueBlock ownBlock;
    ModulationValueBlock* output = nullptr;
    const std::atomic<bool>* sourceMuted = nullptr;   // the bound source's flag
    double lagState = 0.0;                              // the smoother's last output
    bool lagPrimed = false;                             // false: the next block starts at its input
    bool poly = false;
    bool highlighted = false;
    juce::WeakReference<ModulationTarget> target;
    juce::WeakReference<ModulationSource> source;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationConnection)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationConnection)
};
