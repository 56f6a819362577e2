#pragma once

// Long audio files written once per benchmark run into a temporary folder, which is deleted
// when the program ends.

#include <JuceHeader.h>

namespace bench
{
    /** A 44.1 kHz stereo 16-bit file of the given length with a noisy sine, in the format
        given ("wav" or "flac"); written on first use, the same file afterwards. */
    juce::File getAudioFile (const juce::String& formatExtension, double seconds);
}
