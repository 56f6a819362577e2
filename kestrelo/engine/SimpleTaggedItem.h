#pragma once

#include "TaggedItemBase.h"

/** A tagged item that stores its file, type text and name. Drags and previews carry copies
    of items as SimpleTaggedItems. */
class SimpleTaggedItem : public TaggedItemBase,
                         public SimpleNamableObject
{
public:
    /** An item with an empty file, type and name (filled in later by a subclass). */
    SimpleTaggedItem();

    /** An item of the given file, type text and name. */
    SimpleTaggedItem (const juce::File& file, const juce::String& type, const juce::String& name);

    ~SimpleTaggedItem() override;

    juce::String getType() override                      { return type; }
    juce::File getFile() override                        { return file; }

    /** A new SimpleTaggedItem with this item's file, type and name (read through the
        virtual getters, so a subclass's loading versions are used). */
    std::unique_ptr<TaggedItemBase> clone() override;

    /** "star". */
    juce::String getIconName() override                  { return "star"; }

    /** True when the item's file (getFile) has a path and names an existing file that is
        not a folder. */
    bool fileExists();

protected:
    juce::String type;
    juce::File file;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleTaggedItem)
};
