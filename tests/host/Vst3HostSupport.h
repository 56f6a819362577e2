#pragma once

// What the test host's checks share: the hosted plug-in, its hosted state and the printed checks.

#include <juce_audio_processors/juce_audio_processors.h>
#include <cstdio>

namespace vst3_host
{
    /** The number of failed checks so far. */
    extern int failures;

    /** Prints one check ("  ok  " or "FAILED" and what was checked) and counts a failed one. */
    void check (bool ok, const juce::String& what);

    /** Runs the message loop for the given time. */
    void pumpMessages (int ms);

    /** Runs every message posted so far (the queue is first in, first out). */
    void runPostedMessages();

    //==============================================================================
    /** The plug-in of a bundle, found by a scan, or by a description kept from an earlier scan
        (a host's plug-in list): then it is loaded without a scan. */
    struct Host
    {
        explicit Host (const juce::File& bundle)
        {
            formats.addFormat (new juce::VST3PluginFormat());
            juce::VST3PluginFormat vst3;
            vst3.findAllTypesForFile (types, bundle.getFullPathName());
        }

        explicit Host (const juce::PluginDescription& description)
        {
            formats.addFormat (new juce::VST3PluginFormat());
            types.add (new juce::PluginDescription (description));
        }

        std::unique_ptr<juce::AudioPluginInstance> create (double rate, int block)
        {
            if (types.isEmpty())
                return {};

            juce::String error;
            auto instance = formats.createPluginInstance (*types[0], rate, block, error);

            if (instance == nullptr)
                std::printf ("cannot create the plug-in: %s\n", error.toRawUTF8());

            return instance;
        }

        juce::AudioPluginFormatManager formats;
        juce::OwnedArray<juce::PluginDescription> types;
    };

    /** Prepares a stereo in, stereo out instance. */
    bool prepare (juce::AudioPluginInstance& p, double rate, int block);

    juce::AudioBuffer<float> noise (int channels, int samples, int seed);
    bool isSilent (const juce::AudioBuffer<float>& b);
    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

    //==============================================================================
    // The hosted state is the host wrapper's XML; its "IComponent" child holds, in base 64,
    // the plug-in's own binary XML followed by the wrapper's private data.

    /** The component part of a hosted state (empty when there is none). */
    juce::MemoryBlock componentOf (const juce::MemoryBlock& hostState);

    /** The plug-in's own state document inside a hosted state, or nothing. */
    std::unique_ptr<juce::XmlElement> pluginXmlOf (const juce::MemoryBlock& hostState);

    /** A hosted state whose component part is the given bytes. */
    juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& hostState, const juce::MemoryBlock& componentBytes);

    /** The hosted state of an instance. */
    juce::MemoryBlock stateOf (juce::AudioProcessor& p);

    /** The plug-in's library in the user folder the test gives it (MORV_USER_DATA_DIR). */
    juce::File defaultLibrary();

    /** The number of rows of a table of a library file, -1 when it cannot be read. */
    int countRows (const juce::File& file, const char* table);
}
