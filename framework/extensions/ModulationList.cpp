#include "ModulationList.h"

ModulationList::~ModulationList()
{
    masterReference.clear();
}
