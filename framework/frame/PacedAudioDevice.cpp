/*
 * Acts as an audio device without hardware: a thread calls the audio callback once per block
 * period and measures what it wrote. open stores the format, start hands over the callback and
 * launches the thread, and stop ends the thread before telling the callback. The callback pointer
 * is swapped under callbackLock, which the thread holds for a whole block. openPacedDevice makes
 * the device type known to a manager and opens the device through the manager's setup.
 */
#include "PacedAudioDevice.h"
#include <iostream>

namespace testing_support
{
    PacedAudioDevice::PacedAudioDevice (const juce::String& deviceName)
        : juce::AudioIODevice (deviceName, PacedAudioDeviceType::typeName),
          juce::Thread ("paced test device")
    {
    }

    PacedAudioDevice::~PacedAudioDevice()
    {
        close();
    }

    juce::String PacedAudioDevice::open (const juce::BigInteger&, const juce::BigInteger& outputChannels,
                                         double sampleRate, int bufferSizeSamples)
    {
        close();
        rate = sampleRate > 0.0 ? sampleRate : 48000.0;
        blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
        activeOutputs = outputChannels;
        // Keeps at most outputs 0 and 1, since run hands over two channels; a mask of eight
        // becomes two.
        activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
        buffer.setSize (2, blockSize);
        opened = true;
        return {};
    }

    void PacedAudioDevice::close()
    {
        stop();
        opened = false;
    }

    void PacedAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
    {
        if (! opened || newCallback == nullptr)
            return;

        // A running thread would go on counting into the reset values, so it ends first.
        stop();
        resetCounts();
        numSilentInARow = 0;
        // The callback prepares before run can see it, so no block arrives early.
        newCallback->audioDeviceAboutToStart (this);

        {
            const juce::ScopedLock sl (callbackLock);
            callback = newCallback;
        }

        startThread (juce::Thread::Priority::highest);
    }

    void PacedAudioDevice::stop()
    {
        // Waits up to two seconds for run to leave its loop; the notification cuts short a pacing
        // wait.
        stopThread (2000);
        juce::AudioIODeviceCallback* old = nullptr;

        {
            const juce::ScopedLock sl (callbackLock);
            std::swap (old, callback);
        }

        // Called outside the lock on a pointer already taken out, so a second stop does not notify
        // again.
        if (old != nullptr)
            old->audioDeviceStopped();
    }

    void PacedAudioDevice::run()
    {
        // Milliseconds per block: 480 samples at 48000 give 10.
        const double period = 1000.0 * (double) blockSize / rate;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (! threadShouldExit())
        {
            {
                const juce::ScopedLock sl (callbackLock);

                if (callback != nullptr)
                {
                    // Without this, a callback that leaves the outputs alone would be measured on
                    // the previous block's samples.
                    buffer.clear();
                    float* outputs[] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
                    callback->audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, blockSize, {});

                    const float peak = buffer.getMagnitude (0, blockSize);
                    lastPeak = peak;
                    ++numBlocks;

                    // The threshold lies 80 dB below full scale; a peak exactly on it counts as
                    // silent.
                    if (peak > 1.0e-4f)
                    {
                        ++numSounding;
                        numSilentInARow = 0;
                    }
                    else
                    {
                        ++numSilentInARow;
                    }
                }
            }

            // Stepping the deadline by the period, not from the current time, keeps lateness from
            // adding up: a late block shortens the next wait.
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            // At a 10 ms period, a lag of up to a second is made up by running blocks back to
            // back; beyond that the missed ones are dropped.
            if (wait > 0.0)
                juce::Thread::wait (wait);
            else if (wait < -100.0 * period)
                next = juce::Time::getMillisecondCounterHiRes();   // far behind: start pacing anew
        }
    }

    //==============================================================================
    juce::StringArray PacedAudioDeviceType::getDeviceNames (bool wantInputNames) const
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray (deviceName);
    }

    int PacedAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
    {
        return (! asInput && device != nullptr && device->getName() == deviceName) ? 0 : -1;
    }

    juce::AudioIODevice* PacedAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                            const juce::String&)
    {
        if (outputDeviceName.isEmpty() || outputDeviceName == deviceName)
            return new PacedAudioDevice (deviceName);

        return nullptr;
    }

    //==============================================================================
    PacedAudioDevice* openPacedDevice (juce::AudioDeviceManager& manager, double sampleRate, int blockSize)
    {
        bool registered = false;

        for (auto* type : manager.getAvailableDeviceTypes())
            registered = registered || type->getTypeName() == PacedAudioDeviceType::typeName;

        // Skipped when the type is present, so repeated calls on one manager add no duplicate.
        if (! registered)
            manager.addAudioDeviceType (std::make_unique<PacedAudioDeviceType>());

        // The type comes first because the setup's device name is looked up in the current type.
        manager.setCurrentAudioDeviceType (PacedAudioDeviceType::typeName, true);

        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = PacedAudioDeviceType::deviceName;
        setup.sampleRate = sampleRate;
        setup.bufferSize = blockSize;
        setup.useDefaultOutputChannels = true;
        setup.useDefaultInputChannels = false;

        const auto error = manager.setAudioDeviceSetup (setup, true);

        if (error.isNotEmpty())
            std::cerr << "the paced test device did not open: " << error << std::endl;

        // Gives nullptr when no device opened; the manager keeps ownership.
        return dynamic_cast<PacedAudioDevice*> (manager.getCurrentAudioDevice());
    }
}
