/*
 * Takes over the descriptor, which must not be null because getDescriptor and getTypeText
 * dereference it.
 */
#include "ItemTypeFilter.h"

ItemTypeFilter::ItemTypeFilter (std::unique_ptr<TaggedItemTypeDescriptor> d)
    : OnOffParameter ("enabled", false), descriptor (std::move (d))
{
    jassert (descriptor != nullptr);
    disableUndo();
}

ItemTypeFilter::~ItemTypeFilter() = default;
