#pragma once

#include "OwnedList.h"

/** A list that owns routing nodes and carries an active flag, which the nodes read when the
    render order is computed. */
class RoutingNodeGroup : public OwnedList<ListItem>
{
public:
    RoutingNodeGroup() = default;
    ~RoutingNodeGroup() override;

    bool isActive() const noexcept                       { return active; }
    void setActive (bool shouldBeActive) noexcept        { active = shouldBeActive; }

private:
    bool active = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RoutingNodeGroup)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingNodeGroup)
};
