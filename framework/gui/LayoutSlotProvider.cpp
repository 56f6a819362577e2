#include "LayoutSlotProvider.h"

LayoutSlotProvider::~LayoutSlotProvider()
{
    masterReference.clear();
}
