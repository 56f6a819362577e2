#include "AudioFilePlayerThread.h"

namespace
{
    // The buffering thread reads at least this much at a time (or the rest of the file),
    // and at most maxReadSize.
    constexpr int minReadSize = 2048;
    constexpr int maxReadSize = 32768;
    constexpr int maxRingSize = 1 << 22;

    int ringSizeFor (double fileRate, double deviceRate, int maxBlockSize)
    {
        const auto oneSecond = (double) juce::roundToInt (fileRate);
        const auto perBlock = (double) maxBlockSize * (fileRate / deviceRate) * AudioFilePlayerThread::maxTuningFactor + 8.0;
        const auto wanted = juce::jmax (oneSecond, 4.0 * perBlock, (double) (4 * minReadSize)) + 1.0;
        return (int) juce::jmin ((double) maxRingSize, wanted);
    }

    /** Four-point cubic (Catmull-Rom) interpolation between x0 and x1 at the fraction f. */
    inline float interpolate (float xm1, float x0, float x1, float x2, float f) noexcept
    {
        const float c1 = 0.5f * (x1 - xm1);
        const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
        const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
        return ((c3 * f + c2) * f + c1) * f + x0;
    }
}

AudioFilePlayerThread::AudioFilePlayerThread (std::unique_ptr<juce::AudioFormatReader> fileReader,
                                              double deviceSampleRate, int maxBlockSize,
                                              juce::int64 startSample, float startEnvelope)
    : juce::Thread ("audioBufferer"),
      reader (std::move (fileReader)),
      fileRate (reader->sampleRate),
      deviceRate (deviceSampleRate),
      totalLength (juce::jmax ((juce::int64) 0, reader->lengthInSamples)),
      ring (2, ringSizeFor (reader->sampleRate, deviceSampleRate, maxBlockSize)),
      fifo (ring.getNumSamples()),
      writePosition (juce::jmax ((juce::int64) 0, startSample)),
      stage (2, (int) juce::jmin ((double) maxRingSize,
                                  (double) maxBlockSize * (reader->sampleRate / deviceSampleRate) * maxTuningFactor + 16.0)),
      headPosition (writePosition),
      envelope (startEnvelope),
      position (writePosition),
      createdAt (juce::Time::getMillisecondCounter())
{
    jassert (deviceRate > 0.0 && fileRate > 0.0 && maxBlockSize > 0);
    ring.clear();
    stage.clear();
    startThread();
}

AudioFilePlayerThread::~AudioFilePlayerThread()
{
    // Wait as long as it takes: the thread reads the file and the ring until it has ended.
    stopThread (-1);
}

//==============================================================================
void AudioFilePlayerThread::run()
{
    while (! threadShouldExit())
    {
        const int written = fillRing();

        if (! started.load (std::memory_order_relaxed))
        {
            const bool delayPassed = juce::Time::getMillisecondCounter() - createdAt >= (juce::uint32) startDelayMs;
            const bool filled = allWritten.load (std::memory_order_relaxed) || fifo.getFreeSpace() < minReadSize;

            if (delayPassed && filled)
                started.store (true, std::memory_order_release);
            else if (written == 0)
                wait (2);

            continue;
        }

        if (written == 0)
            wait (10);
    }
}

int AudioFilePlayerThread::fillRing() noexcept
{
    if (allWritten.load (std::memory_order_relaxed))
        return 0;

    const auto remaining = totalLength - writePosition;

    if (remaining <= 0)
    {
        allWritten.store (true, std::memory_order_release);
        return 0;
    }

    const int wanted = (int) juce::jmin ((juce::int64) maxReadSize, remaining, (juce::int64) fifo.getFreeSpace());

    if (wanted < juce::jmin ((juce::int64) minReadSize, remaining))
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToWrite (wanted, start1, size1, start2, size2);

    const auto readInto = [this] (int start, int size)
    {
        if (size <= 0)
            return;

        // A damaged file may fail to read: its samples are silence then.
        if (! reader->read (&ring, start, size, writePosition, true, true))
            ring.clear (start, size);

        writePosition += size;
    };

    readInto (start1, size1);
    readInto (start2, size2);
    fifo.finishedWrite (size1 + size2);

    if (writePosition >= totalLength)
        allWritten.store (true, std::memory_order_release);

    return size1 + size2;
}

//==============================================================================
bool AudioFilePlayerThread::addNextBlock (juce::AudioSampleBuffer& output, int startSample, int numSamples,
                                          float gain, double tuning, juce::AudioSampleBuffer& temp) noexcept
{
    if (started.load (std::memory_order_acquire) && numSamples > 0)
    {
        const double ratio = getRatio (tuning);

        // Read the end flag before the count, so that a set flag covers every sample counted.
        const bool atEnd = allWritten.load (std::memory_order_acquire);
        int readStart, size1, readStart2, size2;
        fifo.prepareToRead (fifo.getNumReady(), readStart, size1, readStart2, size2);
        const int ready = size1 + size2;
        // Copy the part of the ring this block reads into the contiguous stage: index -1
        // (the sample kept before the read position; at the very start the first sample
        // again) up to the last index the block can reach, then zeros past the end.
        const int wanted = (int) juce::jmin ((double) ready, offset + (double) numSamples * ratio + 4.0);
        const int staged = juce::jmin (wanted, stage.getNumSamples() - 4);

        for (int c = 0; c < 2; ++c)
        {
            const float* in = ring.getReadPointer (c);
            float* st = stage.getWritePointer (c);
            const int first = juce::jmin (size1, staged);
            juce::FloatVectorOperations::copy (st + 1, in + readStart, first);
            if (staged > first)
                juce::FloatVectorOperations::copy (st + 1 + first, in + readStart2, staged - first);
            st[0] = staged > 0 ? st[1] : 0.0f;
            juce::FloatVectorOperations::clear (st + 1 + staged, 3);
        }

        const int usable = staged < ready ? staged : ready;     // indices below this are real samples
        const bool padded = staged == ready && atEnd;           // zeros past them are the file's end
        const float* s0 = stage.getReadPointer (0) + 1;
        const float* s1 = stage.getReadPointer (1) + 1;
        float* t0 = temp.getWritePointer (0);
        float* t1 = temp.getWritePointer (1);
        const auto samplesLeft = totalLength - headPosition;
        int produced = 0;

        for (; produced < numSamples; ++produced)
        {
            const int index = (int) offset;

            if (index >= samplesLeft || (index + 2 >= usable && ! padded))
                break;      // the end of the file, or the ring ran dry (silence until it refills)

            const float f = (float) (offset - (double) index);
            t0[produced] = interpolate (s0[index - 1], s0[index], s0[index + 1], s0[index + 2], f);
            t1[produced] = interpolate (s1[index - 1], s1[index], s1[index + 1], s1[index + 2], f);
            offset += ratio;
        }

        // Mix at the envelope; a stopping playback falls to silence within 10 ms.
        const float d = isStopping() ? (float) (100.0 / deviceRate) : 0.0f;
        float* out0 = output.getWritePointer (0, startSample);
        float* out1 = output.getWritePointer (1, startSample);
        float env = envelope;

        for (int i = 0; i < numSamples; ++i)
        {
            if (i < produced)
            {
                out0[i] += t0[i] * env * gain;
                out1[i] += t1[i] * env * gain;
            }

            env = juce::jmax (env - d, 0.0f);
        }

        envelope = env;

        // Keep one sample before the read position for the interpolation.
        const int consumed = juce::jlimit (0, ready, (int) offset - 1);
        fifo.finishedRead (consumed);
        headPosition += consumed;
        offset -= consumed;
        position.store (headPosition + (juce::int64) offset, std::memory_order_release);
    }

    return position.load (std::memory_order_relaxed) >= totalLength || envelope <= 0.0f;
}
