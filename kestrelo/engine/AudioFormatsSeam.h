#pragma once

#include <JuceHeader.h>
#include "AudioFormatManagerEx.h"

// The registry of audio formats through which audio files are opened: the program's one
// registry, so that the preview, the overview and the library agree on what a file is.
inline juce::AudioFormatManager& getRegisteredAudioFormats()
{
    auto* formats = AudioFormatManagerEx::getInstance();
    formats->registerBasicFormatsIfNone();
    return *formats;
}
