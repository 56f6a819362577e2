#include "XmlNumber.h"
#include <cmath>
#include <cstdio>
#include <clocale>

juce::String xmlNumberText (double value)
{
    if (! std::isfinite (value))
        return "0";

    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.20g", value);

    // The C library formats with the process locale: make sure the decimal mark is a dot.
    for (char* c = buffer; *c != 0; ++c)
        if (*c == ',')
            *c = '.';

    return juce::String (buffer);
}
