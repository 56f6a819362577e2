#pragma once

#include <JuceHeader.h>

// The registry of audio formats through which audio files are opened.
inline juce::AudioFormatManager& getRegisteredAudioFormats()
{
    static juce::AudioFormatManager formats;
    static const bool registered = [] { formats.registerBasicFormats(); return true; }();
    juce::ignoreUnused (registered);
    return formats;
}
