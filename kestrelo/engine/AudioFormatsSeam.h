#pragma once

#include <JuceHeader.h>
#include "AudioFormatManagerEx.h"

// The registry of audio formats through which audio files are opened: the program's one
// AudioFormatManagerEx, with the basic formats registered on first use.
inline juce::AudioFormatManager& getRegisteredAudioFormats()
{
    auto* formats = AudioFormatManagerEx::getInstance();
    formats->registerBasicFormatsIfNone();
    return *formats;
}
