#pragma once

#include <JuceHeader.h>
#include <atomic>
#include "ClassMessageBroadcaster.h"
#include "Resource.h"

class AudioDataPart;

/** The waveform overview of one audio file: for every channel, the minimum and the maximum
    of each block of 256 samples, computed on a thread of its own and drawn per channel at
    any zoom.

    The peaks of a file are cached beside it in a peak file (same folder and base name,
    extension "wpk"): a 16-bit WAV file at the audio file's sample rate with one channel per
    audio channel and two frames per block (minimum, then maximum). A peak file is read back
    instead of scanning the audio file when it is one of ours, was made from a file of the
    same name, channel count, sample rate and length, and is not older than the audio file.
    It is written through a temporary file and a rename, and never over a file that is not
    one of ours; a failed write is ignored.

    The image can also take its samples from audio data in memory (an AudioDataPart).

    Threads: setSource, drawChannel and the destructor run on the message thread; the
    image's thread writes the peaks, and publishes how far it got with a release store, so
    that drawing reads only finished values and takes no lock.
*/
class AudioDataOverviewImage : public juce::Thread,
                               public juce::ChangeBroadcaster,
                               public ClassMessageBroadcaster,
                               public Resource
{
public:
    /** An empty image (thread "overviewimage"); starts nothing. */
    AudioDataOverviewImage();

    /** The image an in-memory part makes for itself (thread "loverviewimage"): keeps a weak
        reference to the part and takes the part's file and the memory buffer as source. */
    AudioDataOverviewImage (AudioDataPart* part, juce::AudioSampleBuffer* memoryBuffer);

    /** Stops the thread and waits until it has ended before anything is freed. */
    ~AudioDataOverviewImage() override;

    /** Points the image at a file (or, when the file does not exist, at the memory buffer)
        and starts computing its peaks. Asking for the current source again changes nothing.
        A source that cannot be opened leaves the image without a source. */
    void setSource (const juce::File& file, juce::AudioSampleBuffer* memoryBuffer);

    /** True when a peak buffer exists and all its values are computed. */
    bool isComplete() const noexcept;

    /** The source's length in samples: the reader's, else the memory buffer's, else 0. */
    juce::int64 getLengthInSamples() const noexcept;

    /** The reader's channel count, 0 without a reader. */
    int getNumChannels() const noexcept;

    /** Forgets the memory buffer (after stopping the thread, which may be reading it). */
    void clearMemorySource();

    /** Draws the part [start, end) (fractions of the whole length) of one channel into the
        rectangle (0, y, width, height), in white with the inner range in white at 75 %;
        "no peak data" without peaks, and the scanned share ("NN%") while scanning.
        An empty source draws nothing. */
    void drawChannel (juce::Graphics& g, int y, int width, int height,
                      double start, double end, int channel);

    /** The thread's body: reads the peak file or scans the source. */
    void run() override;

    /** "Overview Image". */
    juce::String getResourceTypeName() override          { return "Overview Image"; }

    //==============================================================================
    /** The peak buffer (two values per block and channel), or nullptr. Values at and above
        getProgress() may still be written by the thread. */
    const juce::AudioSampleBuffer* getPeaks() const noexcept { return peaks.get(); }

    /** The number of peak values per channel computed so far. */
    int getProgress() const noexcept                     { return progress.load (std::memory_order_acquire); }

    /** The number of source samples scanned so far. */
    juce::int64 getNumScanned() const noexcept           { return scanned.load (std::memory_order_acquire); }

    /** The audio file of the current source (empty when none). */
    const juce::File& getSourceFile() const noexcept     { return sourceFile; }

    /** The peak file of an audio file: its folder and base name with the extension "wpk". */
    static juce::File getPeakFileFor (const juce::File& audioFile);

    /** True when the file is a peak file that this class wrote. */
    static bool isOurPeakFile (const juce::File& file);

    /** Samples per block of the overview. */
    static constexpr int samplesPerBlock = 256;

private:
    struct FileStamp
    {
        juce::Time modified;
        juce::int64 size = 0;
        bool operator== (const FileStamp& o) const noexcept { return modified == o.modified && size == o.size; }
    };

    void stopAndWait();
    void forgetSource();
    void runFileSource();
    void runMemorySource();
    bool readPeakFile();
    void writePeakFile();
    juce::StringPairArray makePeakFileMetadata() const;

    juce::WeakReference<AudioDataPart> memoryPart;
    std::unique_ptr<juce::AudioSampleBuffer> peaks;
    float* const* peakChannels = nullptr;           // the peaks' channels, written by the thread
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioSampleBuffer* memoryBuffer = nullptr;
    std::atomic<juce::int64> scanned { 0 };
    std::atomic<int> progress { 0 };
    juce::File sourceFile;
    juce::File peakFile;
    FileStamp sourceStamp;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDataOverviewImage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataOverviewImage)
};
