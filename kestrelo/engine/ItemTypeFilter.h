#pragma once

#include "OnOffParameter.h"
#include "TaggedItemTypeDescriptor.h"

/** The switch of one file type in the type filter: a parameter "enabled" (off at first,
    never recorded in the undo history) that owns the type's descriptor and knows the
    handler that previews files of that type.

    Files of the type are found by the name of the audio format that reads them
    (TaggedItemTypeDescriptor::getFormatName), which is the type text they carry in the
    library.
*/
class ItemTypeFilter : public OnOffParameter
{
public:
    /** A switched-off filter owning the descriptor. */
    explicit ItemTypeFilter (std::unique_ptr<TaggedItemTypeDescriptor> descriptor);
    ~ItemTypeFilter() override;

    /** The file type this switch stands for. */
    TaggedItemTypeDescriptor& getDescriptor() const noexcept    { return *descriptor; }

    /** The type text of the files of this type. */
    juce::String getTypeText() const                     { return descriptor->getFormatName(); }

    /** True while the switch is on. */
    bool isOn() const noexcept                           { return getValue() != 0.0; }

    /** The object that previews files of this type, or nullptr. */
    TaggedItemHandler* getHandler() const                { return dynamic_cast<TaggedItemHandler*> (handler.get()); }

    /** Sets the object that previews files of this type (held weakly). */
    void setHandler (TaggedItemHandler* newHandler)      { handler = newHandler; }

private:
    std::unique_ptr<TaggedItemTypeDescriptor> descriptor;
    juce::WeakReference<UISource> handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemTypeFilter)
};
