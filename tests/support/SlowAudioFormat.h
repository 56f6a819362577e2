#pragma once

// An audio format whose readers are slow and tell what they do, for tests of work that reads
// audio on a thread of its own and must stop or stay off other threads.

#include <JuceHeader.h>
#include <atomic>
#include <mutex>

namespace testing_support
{
    /** Its readers give ten minutes of mono silence at 44.1 kHz, take 50 ms for every read,
        and count the live readers, the reads in progress and the threads that read. */
    struct SlowAudioFormat : juce::AudioFormat
    {
        SlowAudioFormat (const juce::String& name, const juce::String& extension) : juce::AudioFormat (name, extension) {}

        struct Reader : juce::AudioFormatReader
        {
            Reader (juce::InputStream* in, SlowAudioFormat& f) : juce::AudioFormatReader (in, f.getFormatName()), owner (f)
            {
                sampleRate = 44100.0;
                bitsPerSample = 32;
                usesFloatingPointData = true;
                numChannels = 1;
                lengthInSamples = 44100 * 600;
                ++owner.liveReaders;
            }

            ~Reader() override { --owner.liveReaders; }

            bool readSamples (int* const* dest, int numDest, int startOffset, juce::int64, int numSamples) override
            {
                ++owner.readsInProgress;

                {
                    auto* thread = juce::Thread::getCurrentThread();
                    const std::lock_guard<std::mutex> guard (owner.nameLock);
                    owner.readingThreads.addIfNotAlreadyThere (thread != nullptr ? thread->getThreadName()
                                                                                 : juce::String ("main"));
                }

                juce::Thread::sleep (50);

                for (int c = 0; c < numDest; ++c)
                    if (dest[c] != nullptr)
                        juce::zeromem (dest[c] + startOffset, sizeof (int) * (size_t) numSamples);

                --owner.readsInProgress;
                return true;
            }

            SlowAudioFormat& owner;
        };

        juce::Array<int> getPossibleSampleRates() override { return { 44100 }; }
        juce::Array<int> getPossibleBitDepths() override   { return { 32 }; }
        bool canDoStereo() override                        { return false; }
        bool canDoMono() override                          { return true; }

        juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool) override { return new Reader (in, *this); }

        using juce::AudioFormat::createWriterFor;

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                  const juce::StringPairArray&, int) override { return nullptr; }

        std::atomic<int> liveReaders { 0 }, readsInProgress { 0 };
        std::mutex nameLock;
        juce::StringArray readingThreads;   // names of the threads that read, guarded by nameLock
    };
}
