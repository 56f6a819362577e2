#pragma once

#include "Object.h"

/** An object that can take the values of another object of the same kind. */
template <class ObjectType>
class CopyableObject : public virtual Object
{
public:
    ~CopyableObject() override = default;

    /** Takes the values of other. */
    virtual void copyFrom (const ObjectType& other) = 0;
};
