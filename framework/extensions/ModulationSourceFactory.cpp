/*
 * Ends a factory's weak references as soon as its destructor runs.
 */
#include "ModulationSourceFactory.h"

ModulationSourceFactory::~ModulationSourceFactory()
{
    masterReference.clear();
}
