/*
 * Supplies do-nothing defaults and the comparison of two items, which tests for null, then file,
 * then type text, and stops at the first mismatch.
 */
#include "TaggedItemBase.h"

TaggedItemBase::~TaggedItemBase()
{
    masterReference.clear();
}

void TaggedItemBase::ensureLoaded() {}

void TaggedItemBase::stopPreview() {}

bool TaggedItemBase::differsFrom (TaggedItemBase* other)
{
    return ! isSameItem (other);
}

bool TaggedItemBase::isSameItem (TaggedItemBase* other)
{
    if (other == nullptr)
        return false;

    if (other->getFile() != getFile())
        return false;

    return other->getType() == getType();
}
