#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"
#include "ObjectInterfaces.h"

/** One audio file of the library as the rest of the program speaks about it: its file, the
    text of its type (the name of the audio format that reads it) and its name.

    Items are compared by what they stand for: two items are the same when they name the
    same file and carry the same type text.
*/
class TaggedItemBase : public virtual NamedObject,
                       public virtual DraggableObject
{
public:
    ~TaggedItemBase() override;

    /** Makes sure name, type and file are available (nothing to do here). */
    virtual void ensureLoaded();

    /** Stops a preview of the item (nothing to do here). */
    virtual void stopPreview();

    /** The type text of the item's file. */
    virtual juce::String getType() = 0;

    /** The item's audio file. */
    virtual juce::File getFile() = 0;

    /** An independent copy, owned by the caller. */
    virtual std::unique_ptr<TaggedItemBase> clone() = 0;

    /** The negation of isSameItem. */
    virtual bool differsFrom (TaggedItemBase* other);

    /** True when both items name the same file (compared the way the platform compares
        paths: letter case counts on Linux, not on Windows) and carry exactly the same type
        text. Nothing is the same as a null item. */
    virtual bool isSameItem (TaggedItemBase* other);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (TaggedItemBase)
};
