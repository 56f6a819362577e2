/*
 * Swaps a parameter between two values; the old one is read at construction, so the action must be
 * made before the parameter changes.
 */
#include "UndoableParameterChange.h"
#include "Parameter.h"

UndoableParameterChange::UndoableParameterChange (Parameter* p, double v)
    : oldValue (p != nullptr ? p->getValue() : 0.0),
      newValue (v),
      parameter (p)
{
}

UndoableParameterChange::~UndoableParameterChange() = default;

bool UndoableParameterChange::perform()
{
    auto* p = parameter.get();

    if (p == nullptr)
        return false;

    // No history is passed, so replaying records no new step.
    p->setValue (newValue, nullptr);
    return true;
}

bool UndoableParameterChange::undo()
{
    auto* p = parameter.get();

    if (p == nullptr)
        return false;

    p->setValue (oldValue, nullptr);
    return true;
}
