#pragma once

#include <JuceHeader.h>

/** A switch for tests that drive the standalone program from outside: when the environment
    variable "KESTRELO_TEST_AUDIO" names an absolute file and the program runs standalone, its
    audio device becomes the paced test device (an output that runs in real time without a
    sound card, see PacedAudioDevice), and five times a second the program rewrites that file
    (by renaming a finished copy, only when something changed) with the device's counts:
        "blocks <n>", "sounding <n>" (blocks that were not silent), "silent <n>" (the silent
        blocks in a row since the last sounding one) and "peak <last block's peak>",
    one per line. The variable is read once; without it nothing is made.
*/
class StandaloneTestAudio : private juce::Timer,
                            private juce::DeletedAtShutdown
{
public:
    /** Starts the switch when the environment asks for it (once per process); does nothing
        otherwise. Call on the message thread. */
    static void startIfRequested();

    ~StandaloneTestAudio() override;

private:
    explicit StandaloneTestAudio (const juce::File& file);
    void timerCallback() override;

    juce::File file;
    juce::String lastWritten;
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneTestAudio)
};
