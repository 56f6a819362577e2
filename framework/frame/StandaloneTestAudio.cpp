/*
 * Publishes the counts of a paced audio device to a file by polling. startIfRequested makes at
 * most one object per process, and that object's 200 ms timer then does the work: it waits for the
 * standalone holder, opens the paced device once and writes the counts when their text has
 * changed.
 */
#include "StandaloneTestAudio.h"
#include "PacedAudioDevice.h"
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#include <cstdlib>

namespace
{
    constexpr const char* variableName = "KESTRELO_TEST_AUDIO";
}

void StandaloneTestAudio::startIfRequested()
{
    static bool asked = false;

    if (asked)
        return;

    // Set before the checks below, so a first call that they turn down is final too.
    asked = true;
    const auto* value = std::getenv (variableName);

    if (value == nullptr || ! juce::JUCEApplicationBase::isStandaloneApp() || ! juce::File::isAbsolutePath (value))
        return;

    new StandaloneTestAudio (juce::File (value));   // deleted at shutdown
}

StandaloneTestAudio::StandaloneTestAudio (const juce::File& f)
    : file (f)
{
    startTimer (200);
}

StandaloneTestAudio::~StandaloneTestAudio()
{
    stopTimer();
}

void StandaloneTestAudio::timerCallback()
{
    // The program's window, which owns the audio device, may not be on the desktop yet.
    auto* holder = juce::StandalonePluginHolder::getInstance();

    if (holder == nullptr)
        return;

    auto& manager = holder->deviceManager;

    if (! opened)
    {
        opened = true;
        testing_support::openPacedDevice (manager);
    }

    auto* device = dynamic_cast<testing_support::PacedAudioDevice*> (manager.getCurrentAudioDevice());
    juce::String text;

    if (device != nullptr)
        text << "blocks " << device->getNumBlocks() << "\nsounding " << device->getNumSoundingBlocks()
             << "\nsilent " << device->getNumSilentBlocksInARow()
             << "\npeak " << juce::String (device->getLastPeak(), 4) << "\n";
    else
        text << "no paced device\n";

    if (text == lastWritten)
        return;

    auto temp = file.getSiblingFile (file.getFileName() + ".writing");

    // lastWritten changes only after both steps succeed, so a failed write is tried again at the
    // next tick.
    if (temp.replaceWithText (text) && temp.moveFileTo (file))
        lastWritten = text;
}
