#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"
#include "ListItem.h"
#include "ObjectInterfaces.h"
#include "Object.h"

/** Something with a length in samples. */
class Length
{
public:
    virtual ~Length();

    /** The length in samples. */
    virtual double getLength() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (Length)
};

/** The owner of placed parts; parts refer to it weakly. */
class Arrangement
{
public:
    virtual ~Arrangement();

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (Arrangement)
};

/** A named item of material with a length, kept in lists, that can be placed into an
    arrangement as a copy that refers back to it. */
class Part : public ListItem,
             public SimpleNamableObject,
             public virtual VirtualDragAndDropTarget,
             public virtual Object,
             public Length
{
public:
    Part() = default;
    ~Part() override;

    /** A new copy of this part for the arrangement, referring to the arrangement and to this
        part (both weakly); the caller owns it. */
    std::unique_ptr<Part> placeInto (Arrangement* arrangement);

    /** The nearest allowed position to the one given (the position itself by default). */
    virtual double snapPosition (double position)        { return position; }

    /** A new copy of this part, owned by the caller. */
    virtual std::unique_ptr<Part> makeCopy() = 0;

    /** The arrangement this copy was placed into, or nullptr. */
    Arrangement* getArrangement() const noexcept         { return arrangement.get(); }

    /** The part this copy was made from, or nullptr. */
    Part* getOriginal() const noexcept                   { return original.get(); }

private:
    juce::WeakReference<Arrangement> arrangement;
    juce::WeakReference<Part> original;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Part)
};
