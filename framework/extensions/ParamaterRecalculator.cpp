/*
 * Makes weak references to a recalculator read null once its destruction begins.
 */
#include "ParamaterRecalculator.h"

ParamaterRecalculator::~ParamaterRecalculator()
{
    masterReference.clear();
}
