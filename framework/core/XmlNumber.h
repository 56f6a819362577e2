#pragma once

#include <JuceHeader.h>

/** The text of a number stored in XML that must read back exactly: 20 significant digits,
    trailing zeros dropped, in the classic locale ("0.2000000000000000111", "-6",
    "1.8999999761581420898" for 1.9f). Reading it back with juce::String::getDoubleValue
    gives the same double. Non-finite values are written as "0". */
juce::String xmlNumberText (double value);
