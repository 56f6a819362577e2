#include "ModulationSource.h"

ModulationSource::~ModulationSource()
{
    masterReference.clear();
}
