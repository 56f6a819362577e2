#pragma once

#include "ColoredObject.h"
#include "FrameBlock.h"

/** A level meter's model: a colour (shown by whatever draws it) and a block of levels that
    its owner fills.

    Meters can be linked to share one display: those holding the same link object belong
    together, and a meter that follows another one names it as its master. The framework
    itself never writes the levels; the owner does, on the thread it processes on, and a
    component reads them on the message thread under the owner's lock.
*/
class Meter : public SimpleColorableObject
{
public:
    Meter() = default;
    explicit Meter (juce::Colour initial) : SimpleColorableObject (initial) {}

    //==============================================================================
    /** The object that meters showing one display share (nullptr when not linked). */
    juce::ReferenceCountedObject* getLink() const noexcept        { return link.get(); }
    void setLink (juce::ReferenceCountedObject* newLink)            { link = newLink; }

    /** The meter this one follows, or nullptr. */
    Meter* getMaster() const noexcept                               { return master.get(); }
    void setMaster (Meter* newMaster)                               { jassert (newMaster != this); master = newMaster; }

    /** The latest level and the held peak of each channel, filled by the owner. */
    juce::Array<float>& getLevels() noexcept                        { return levels; }
    juce::Array<float>& getPeaks() noexcept                         { return peaks; }

    /** The level buffer (frames of channel pairs), filled by the owner. */
    FrameBlock& getLevelBuffer() noexcept                           { return *levelBuffer; }

private:
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> link;
    juce::Array<float> levels, peaks;
    juce::WeakReference<Meter> master;
    std::unique_ptr<FrameBlock> levelBuffer { std::make_unique<FrameBlock>() };

    JUCE_DECLARE_WEAK_REFERENCEABLE (Meter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};
