/*
 * Keeps the file, type text and name given at construction, and answers clone and fileExists
 * through the getters, so what a subclass returns there decides both.
 */
#include "SimpleTaggedItem.h"

SimpleTaggedItem::SimpleTaggedItem() = default;

SimpleTaggedItem::SimpleTaggedItem (const juce::File& itemFile, const juce::String& itemType,
                                    const juce::String& itemName)
    : type (itemType),
      file (itemFile)
{
    setName (itemName, false);
}

SimpleTaggedItem::~SimpleTaggedItem() = default;

std::unique_ptr<TaggedItemBase> SimpleTaggedItem::clone()
{
    return std::make_unique<SimpleTaggedItem> (getFile(), getType(), getName());
}

bool SimpleTaggedItem::fileExists()
{
    const auto f = getFile();
    return f.getFullPathName().isNotEmpty() && f.existsAsFile();
}
