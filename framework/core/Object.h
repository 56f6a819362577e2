#pragma once

#include <JuceHeader.h>

/** The empty polymorphic root: list items and resource parts can be deleted through one
    pointer type. */
class Object
{
public:
    virtual ~Object() = default;
};
