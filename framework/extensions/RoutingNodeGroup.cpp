#include "RoutingNodeGroup.h"

RoutingNodeGroup::~RoutingNodeGroup()
{
    masterReference.clear();
}
