#pragma once

// A test-only audio device type whose one output device calls its callback from a thread of
// its own, once every block period, as a sound card does: playback can be heard (measured)
// in real time on machines without a sound card. The tests open it in their own process; the
// standalone program opens it only when StandaloneTestAudio is asked to by its environment.

#include <JuceHeader.h>
#include <atomic>

namespace testing_support
{
    /** The output device of PacedAudioDeviceType: stereo, no inputs, 44.1 or 48 kHz, blocks of
        128 to 1024 samples. It keeps what its callback wrote: the peak of the last block and
        the number of blocks run and of blocks that were not silent. */
    class PacedAudioDevice final : public juce::AudioIODevice,
                                   private juce::Thread
    {
    public:
        explicit PacedAudioDevice (const juce::String& deviceName);
        ~PacedAudioDevice() override;

        juce::StringArray getOutputChannelNames() override  { return { "left", "right" }; }
        juce::StringArray getInputChannelNames() override   { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 128, 256, 512, 1024 }; }
        int getDefaultBufferSize() override                 { return 512; }

        juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                           double sampleRate, int bufferSizeSamples) override;
        void close() override;
        bool isOpen() override                              { return opened; }
        void start (juce::AudioIODeviceCallback* callback) override;
        void stop() override;
        bool isPlaying() override                           { return callback != nullptr; }
        juce::String getLastError() override                { return {}; }

        int getCurrentBufferSizeSamples() override          { return blockSize; }
        double getCurrentSampleRate() override              { return rate; }
        int getCurrentBitDepth() override                   { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
        juce::BigInteger getActiveInputChannels() const override  { return {}; }
        int getOutputLatencyInSamples() override            { return 0; }
        int getInputLatencyInSamples() override             { return 0; }

        //==============================================================================
        /** The largest magnitude of the last block's output. */
        float getLastPeak() const noexcept                  { return lastPeak.load(); }

        /** Blocks run since the device started, and of those the ones that were not silent. */
        juce::int64 getNumBlocks() const noexcept           { return numBlocks.load(); }
        juce::int64 getNumSoundingBlocks() const noexcept   { return numSounding.load(); }

        /** The blocks run one after the other since the last one that was not silent (or
            since the device started). */
        juce::int64 getNumSilentBlocksInARow() const noexcept { return numSilentInARow.load(); }

        /** Forgets the counts (the next blocks start them anew). */
        void resetCounts() noexcept                         { numBlocks = 0; numSounding = 0; lastPeak = 0.0f; }

    private:
        void run() override;

        juce::CriticalSection callbackLock;
        juce::AudioIODeviceCallback* callback = nullptr;
        juce::AudioSampleBuffer buffer;
        juce::BigInteger activeOutputs;
        double rate = 48000.0;
        int blockSize = 512;
        bool opened = false;
        std::atomic<float> lastPeak { 0.0f };
        std::atomic<juce::int64> numBlocks { 0 }, numSounding { 0 }, numSilentInARow { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PacedAudioDevice)
    };

    /** The device type "Paced test device" with the one output device "Paced output". */
    class PacedAudioDeviceType final : public juce::AudioIODeviceType
    {
    public:
        static constexpr const char* typeName = "Paced test device";
        static constexpr const char* deviceName = "Paced output";

        PacedAudioDeviceType() : juce::AudioIODeviceType (typeName) {}

        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool wantInputNames) const override;
        int getDefaultDeviceIndex (bool forInput) const override   { return forInput ? -1 : 0; }
        int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
        bool hasSeparateInputsAndOutputs() const override          { return true; }
        juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                           const juce::String& inputDeviceName) override;
    };

    /** Registers the paced type with the manager (once), makes it current and opens its
        device with two outputs at the rate and block size; the open device, or nullptr
        (with the manager's error in the test's output). */
    PacedAudioDevice* openPacedDevice (juce::AudioDeviceManager& manager,
                                       double sampleRate = 48000.0, int blockSize = 512);
}
