#pragma once

#include <JuceHeader.h>
#include <atomic>

/** One sounding preview of an audio file.

    Its own thread ("audioBufferer") streams the file through the reader into a read-ahead
    ring of two channels (a mono file fills both); the audio thread resamples from that ring
    into the output block with addNextBlock. The two sides share nothing but the lock-free
    ring and a few atomics, so the audio thread never touches the file, never waits for the
    buffering thread and never allocates: everything it uses is allocated by the constructor.

    The playback is silent until it has been alive for startDelayMs and its ring is full (or
    holds the rest of the file); then it sounds at its envelope. Once asked to stop, the
    envelope falls to 0 within 10 ms. It is finished when its envelope is 0 or its read
    position has reached the end of the file; the player then unlinks it on the audio
    thread and deletes it later on the message thread.

    Threads: constructed and destroyed on the message thread; addNextBlock on the audio
    thread (under the player lock); requestStop on any thread.
*/
class AudioFilePlayerThread : private juce::Thread
{
public:
    /** Takes over the reader and starts buffering from the start sample.
        @param reader          the file's reader (owned from now on; not null)
        @param deviceRate      the device's sample rate (> 0)
        @param maxBlockSize    the largest block addNextBlock will be asked for (> 0)
        @param startSample     where in the file the playback starts
        @param startEnvelope   the gain of the fade at the start (1.0 for a full start)
    */
    AudioFilePlayerThread (std::unique_ptr<juce::AudioFormatReader> reader,
                           double deviceRate, int maxBlockSize,
                           juce::int64 startSample, float startEnvelope);

    /** Stops the buffering thread and waits until it has ended, then frees the reader
        (which closes the file). */
    ~AudioFilePlayerThread() override;

    /** Adds the next block of converted samples into output channels 0 and 1, at the gain
        and the current envelope, and advances the fade when stopping.
        @param output      at least two channels
        @param startSample first sample of the output to write
        @param numSamples  at most the maximum block size given to the constructor
        @param gain        the linear gain of the player's volume
        @param tuning      the tuning's frequency factor
        @param temp        two channels of at least numSamples samples, overwritten
        @returns true when the playback has finished and should be removed */
    bool addNextBlock (juce::AudioSampleBuffer& output, int startSample, int numSamples,
                       float gain, double tuning, juce::AudioSampleBuffer& temp) noexcept;

    /** Starts the fade-out. */
    void requestStop() noexcept                          { stopping.store (true, std::memory_order_release); }

    /** True once the fade-out has been asked for. */
    bool isStopping() const noexcept                     { return stopping.load (std::memory_order_acquire); }

    /** True once the playback may sound (its start delay has passed and its ring is full). */
    bool hasStarted() const noexcept                     { return started.load (std::memory_order_acquire); }

    /** The next read position in samples of the file. */
    juce::int64 getPosition() const noexcept             { return position.load (std::memory_order_acquire); }

    /** The file's length in samples. */
    juce::int64 getTotalLength() const noexcept          { return totalLength; }

    /** The conversion ratio for a tuning factor: (file rate / device rate) in single
        precision, times the factor. */
    double getRatio (double tuning) const noexcept       { return (double) (float) (fileRate / deviceRate) * tuning; }

    /** The current gain of the fade. */
    float getEnvelope() const noexcept                   { return envelope; }

    /** The playback is silent for at least this long after it was created. */
    static constexpr int startDelayMs = 100;

    /** The highest tuning factor (+48 semitones): the input needed per block is sized
        for it. */
    static constexpr double maxTuningFactor = 16.0;

    /** Link to the next older playback; owned by the player's lists. */
    AudioFilePlayerThread* next = nullptr;

private:
    void run() override;
    int fillRing() noexcept;

    std::unique_ptr<juce::AudioFormatReader> reader;
    const double fileRate, deviceRate;
    const juce::int64 totalLength;

    // The read-ahead ring: written by the buffering thread, read by the audio thread.
    juce::AudioSampleBuffer ring;
    juce::AbstractFifo fifo;
    juce::int64 writePosition;                      // buffering thread only
    juce::AudioSampleBuffer stage;                  // audio thread: the block's input, contiguous
    std::atomic<bool> allWritten { false };         // the ring holds the rest of the file

    // The audio thread's side.
    juce::int64 headPosition;                       // file position of the ring's read head
    double offset = 0.0;                            // read position relative to the head
    float envelope;
    std::atomic<juce::int64> position;

    std::atomic<bool> started { false };
    std::atomic<bool> stopping { false };
    const juce::uint32 createdAt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilePlayerThread)
};
