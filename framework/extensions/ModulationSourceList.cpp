#include "ModulationSourceList.h"

ModulationSourceList::~ModulationSourceList()
{
    masterReference.clear();
}
