#pragma once

// A click of the X server's pointer on a window of this test program, with the messages of
// each step delivered, as a user's press and release arrive.

#include "TestSupport.h"
#include "XServerInput.h"

namespace testing_support
{
    inline void clickThroughServer (XServerInput& input, juce::Point<int> screenPosition)
    {
        input.moveTo (screenPosition);
        pumpMessages (60);
        input.press (1);
        pumpMessages (60);
        input.release (1);
        pumpMessages (60);
    }
}
