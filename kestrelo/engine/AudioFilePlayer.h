#pragma once

#include <JuceHeader.h>
#include <atomic>
#include "ObjectInterfaces.h"
#include "DBParameter.h"
#include "TunParameter.h"
#include "AudioDataOverviewImage.h"

class AudioDataPart;
class AudioFilePlayerThread;

/** The preview player: plays audio files on the product's stereo output so that the user
    can listen to a search result, and keeps the peak overview of the current file.

    Every play() starts one playback (AudioFilePlayerThread) that streams the file on its
    own "audioBufferer" thread; the newest sounding playback is asked to fade out first.
    renderNextBlock mixes all playbacks, newest first, at the volume's gain.

    Real-time rules: the audio thread (renderNextBlock) never opens a file, never waits for
    a buffering thread, never allocates and never deletes a playback, and does not wait for
    the player lock (when the message thread holds it for its few instructions, the block
    stays silent). play() opens the file and builds the playback outside the lock and only
    links it in under the lock; a finished playback is unlinked on the audio thread and
    deleted on the message thread (deleteFinishedPlaybacks, also run by a timer and by
    play). The mix buffer is allocated by prepare.

    Threads: everything but renderNextBlock runs on the message thread.
*/
class AudioFilePlayer : public TaggedItemHandler,
                        private juce::Timer
{
public:
    /** Creates the overview image and the "vol" and "tun" parameters; starts no thread. */
    AudioFilePlayer();

    /** Deletes the playbacks (waiting until their threads have ended), then the rest. */
    ~AudioFilePlayer() override;

    /** Stores the device's sample rate and block size and allocates the mix buffer. A
        change of either ends the sounding playbacks (they were made for the old device). */
    void prepare (double sampleRate, int blockSize);

    /** Makes the file the one that play() plays, with a change message, when its path
        differs from the current one (letter case counts where the file system tells
        names apart by it); otherwise nothing. */
    void setFile (const juce::File& file);

    /** The file that play() plays. */
    juce::File getFile() const                           { return currentFile; }

    /** Starts a playback of the current file at the start sample (in samples of the file)
        after asking the newest playback to fade out. Nothing before prepare; without a
        reader for the file only the fade happens. */
    void play (juce::int64 startSample, float startEnvelope);

    /** Starts a playback of the current file beside the sounding ones (play() asks the
        newest to fade out first, then does this). */
    void startPlayback (juce::int64 startSample, float startEnvelope);

    /** Asks the newest playback to fade out, with a change message; nothing without one. */
    void stop();

    /** True while at least one playback sounds or fades. */
    bool isPlaying() const;

    /** True when the newest playback has passed its start delay and sounds (or fades). */
    bool isSounding() const;

    /** The newest playback's read position in samples of the file, -1 without one. */
    juce::int64 getPosition() const;

    /** The length of the in-memory source when one is set, else of the current file (0 when
        it is missing or no format reads it). */
    juce::int64 getLengthInSamples();

    /** Audio thread: clears the output and adds every playback, newest first, at the
        volume's gain into channels 0 and 1. Blocks longer than the prepared size are done
        in chunks. An output with fewer than two channels is only cleared. The gain and the
        tuning applied never leave the ranges of "vol" and "tun", whatever value a restored
        state gave them. */
    void renderNextBlock (juce::AudioSampleBuffer& output);

    /** Deletes the playbacks that the audio thread has finished with. */
    void deleteFinishedPlaybacks();

    /** True when the file exists and a registered format takes its name. */
    static bool canPlayFile (const juce::File& file);

    //==============================================================================
    /** Asks the newest playback to fade out, then answers true when the item is given,
        its file exists and a registered audio format takes the file's name. A damaged
        file with an accepted name is taken and then plays nothing. */
    bool canHandleItem (TaggedItemBase* item) override;

    /** The same answer as canHandleItem, without touching any playback. */
    bool canShowItem (TaggedItemBase* item) override;

    /** When the item's file exists: makes it the current file and plays it from its start
        (only the path is kept, the item may be deleted afterwards); otherwise nothing. */
    void handleItem (TaggedItemBase* item) override;

    /** A new preview panel (AudioFilePlayerGUI) on this player, owned by the caller. */
    juce::Component* createComponent() override;

    //==============================================================================
    /** The output level "vol" (-48 to 12 dB, default -6 dB). */
    DBParameter& getVolume() noexcept                    { return *volume; }

    /** The tuning "tun" in semitones (-48 to 48). */
    TunParameter& getTuning() noexcept                   { return *tuning; }

    /** The peak overview of the current file, drawn by the editor. */
    AudioDataOverviewImage& getOverviewImage() noexcept  { return *overviewImage; }

    /** Audio data in memory played instead of a file (nothing in this program sets it). */
    void setMemorySource (AudioDataPart* part);

    double getDeviceSampleRate() const noexcept          { return deviceRate.load (std::memory_order_acquire); }
    int getDeviceBlockSize() const noexcept              { return deviceBlockSize.load (std::memory_order_acquire); }

    /** The number of playbacks in the list (sounding or fading), and of those unlinked but
        not yet deleted. */
    int getNumPlaybacks() const;
    int getNumFinishedPlaybacks() const;

private:
    void timerCallback() override;
    void unlinkAll();
    static bool itemFileExists (TaggedItemBase& item);
    static void deleteList (AudioFilePlayerThread* first);

    std::atomic<double> deviceRate { 0.0 };
    std::atomic<int> deviceBlockSize { 0 };
    juce::CriticalSection lock;
    juce::File currentFile;
    juce::WeakReference<AudioDataPart> memorySource;
    std::unique_ptr<AudioDataOverviewImage> overviewImage;
    std::unique_ptr<DBParameter> volume;
    std::unique_ptr<TunParameter> tuning;

    // The largest gain and the factors that the render step applies: those of the ranges of
    // "vol" and "tun".
    const double maxGain, minFactor, maxFactor;

    // Guarded by the lock. Playbacks: newest first. Finished: unlinked by the audio thread.
    AudioFilePlayerThread* playbacks = nullptr;
    AudioFilePlayerThread* finished = nullptr;
    juce::AudioSampleBuffer mixBuffer;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioFilePlayer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilePlayer)
};
