#pragma once

#include <JuceHeader.h>
#include <atomic>
#include "Part.h"
#include "Resource.h"

class AudioDataOverviewImage;

/** Audio data of one file held in memory, shared through the resource pool.

    A part enters the pool when it is made (the pool owns it from then on) and a list of all
    parts. Loading reads the whole file into memory in the calling thread, unless every
    client says it needs no samples, in which case only an overview of the file is made.
    The samples of each channel have 32 zeroed samples of margin before and after them.

    The lock guards the samples; readers hold it while they copy.
*/
class AudioDataPart : public Part,
                      public Resource,
                      public juce::Thread
{
public:
    /** A part for the file; nothing is loaded until reload. It enters the pool, which owns
        it from then on, unless enterPool is false (a copy placed into an arrangement belongs
        to whoever placed it). */
    explicit AudioDataPart (const juce::File& file, bool enterPool = true);
    ~AudioDataPart() override;

    //==============================================================================
    /** The total length of the file in samples. */
    double getLength() override;

    /** The nearest position at which every channel crosses zero (the sample before and the
        sample at the position differ in sign or touch 0); -1 when there is none. */
    double snapPosition (double position) override;

    /** A new, unloaded part for the same file with the same caption; it stays out of the
        pool and belongs to the caller. */
    std::unique_ptr<Part> makeCopy() override;

    //==============================================================================
    bool canBeKept() override                            { return true; }

    /** The "wavedata" element: uid, name and the samples as a base-64 WAV image. */
    std::unique_ptr<juce::XmlElement> createXml() override;

    bool isKept() override                               { return kept; }

    /** Sets the kept flag; clearing it is refused while the file does not exist (the data
        would exist nowhere else). */
    void setKept (bool shouldBeKept) override;

    /** The caption, or the file's path when the caption is empty. */
    juce::String getResourceTypeName() override;

    /** Loads the part from its file when the file exists. */
    void reload() override;

    /** Draws the part's overview, one strip per channel. */
    void drawPreview (juce::Graphics&, juce::Rectangle<int> area) override;

    /** The part this one was copied from, or nullptr. */
    Object* getLinked() override                         { return getOriginal(); }

    /** The loading progress, 0 to 1. */
    double getLoadProgress() override                    { return loadProgress.load(); }

    /** The loader's body: reads the file into memory in blocks of at most 512 samples. */
    void run() override;

    //==============================================================================
    const juce::File& getFile() const noexcept           { return file; }
    const juce::Uuid& getUid() const noexcept            { return uid; }
    const juce::String& getCaption() const noexcept      { return caption; }
    void setCaption (const juce::String& newCaption)     { caption = newCaption; }

    int getNumChannels() const noexcept                  { return numChannels; }
    double getSampleRate() const noexcept                { return sampleRate; }
    int getBitDepth() const noexcept                     { return bitDepth; }

    /** The number of samples loaded so far (per channel). */
    juce::int64 getNumLoaded() const noexcept            { return numLoaded.load (std::memory_order_acquire); }

    /** The samples in memory (channels x length; empty when not loaded). Hold getLock()
        while reading them from another thread. */
    const juce::AudioSampleBuffer& getSamples() const noexcept { return samples; }

    /** The lock that guards the samples. */
    juce::CriticalSection& getLock() noexcept            { return lock; }

    /** The part's overview, or nullptr before loading. */
    AudioDataOverviewImage* getOverview() const noexcept { return overview.get(); }

    /** Every part that exists. */
    static juce::Array<AudioDataPart*> getAllParts();

    /** Margin of zeroed samples before and after each channel. */
    static constexpr int margin = 32;

private:
    bool clientsNeedSamples();

    juce::File file;
    juce::String caption;
    juce::Uuid uid;
    juce::int64 totalLength = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    int bitDepth = 16;
    std::atomic<juce::int64> numLoaded { 0 };
    std::atomic<double> loadProgress { 0.0 };
    juce::AudioSampleBuffer storage, samples;
    std::unique_ptr<juce::AudioFormatReader> loader;
    std::unique_ptr<AudioDataOverviewImage> overview;
    bool kept = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioDataPart)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataPart)
};
