/*
 * Zeroes each class's weak references before its members go, and ties a placed copy to its direct
 * source.
 */
#include "Part.h"

Length::~Length()
{
    masterReference.clear();
}

Arrangement::~Arrangement()
{
    masterReference.clear();
}

Part::~Part()
{
    masterReference.clear();
}

std::unique_ptr<Part> Part::placeInto (Arrangement* target)
{
    auto copy = makeCopy();

    if (copy != nullptr)
    {
        copy->arrangement = target;
        copy->original = this;
    }

    return copy;
}
