/*
 * Replays a value change between two normalised positions, passing no history so that a replay
 * records no further step.
 */
#include "ParameterChangeHistoryItem.h"
#include "Parameter.h"

ParameterChangeHistoryItem::ParameterChangeHistoryItem (Parameter* p, double normalisedTarget)
    : start (p != nullptr ? p->getGestureStartValue() : 0.0),
      target (normalisedTarget),
      parameter (p)
{
}

ParameterChangeHistoryItem::~ParameterChangeHistoryItem() = default;

bool ParameterChangeHistoryItem::perform()
{
    if (skip)
    {
        skip = false;
        return true;
    }

    auto* p = parameter.get();

    if (p == nullptr)
        return false;

    p->setNormalisedValue (target);
    return true;
}

bool ParameterChangeHistoryItem::undo()
{
    auto* p = parameter.get();

    if (p == nullptr)
        return false;

    // The limits are read at undo time: start 0.25 gives 2.5 for limits 0 to 10, but 5 once the
    // maximum is 20.
    const double lo = p->getMinimum();
    p->setValue (lo + (p->getMaximum() - lo) * start, nullptr);
    return true;
}
