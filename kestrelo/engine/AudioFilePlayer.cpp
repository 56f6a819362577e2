/*
 * Turns a chosen file into streaming playbacks and mixes them into the output. handleItem leads
 * through setFile and play to startPlayback, which links a new playback at the head of one list;
 * renderNextBlock moves it to a second list when it ends, and the message thread deletes it from
 * there. One lock guards both lists and the mix buffer, and slow work such as opening files or
 * joining threads is kept outside it. prepare has to come first, since play does nothing while the
 * device rate is 0.
 */
#include "AudioFilePlayer.h"
#include "AudioFilePlayerGUI.h"
#include "AudioFilePlayerThread.h"
#include "AudioDataPart.h"
#include "AudioFormatsSeam.h"
#include "SimpleTaggedItem.h"

namespace
{
    // Readers whose header promises something no file holds are not played.
    bool isPlayable (const juce::AudioFormatReader& reader)
    {
        // The rate sizes the ring and stage of a playback and sets its read ratio, so a zero, NaN
        // or infinite one must be turned away before the playback is constructed.
        return reader.numChannels > 0
            && std::isfinite (reader.sampleRate) && reader.sampleRate >= 1.0 && reader.sampleRate <= 1.0e6;
    }

    std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
    {
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return {};

        return std::unique_ptr<juce::AudioFormatReader> (getRegisteredAudioFormats().createReaderFor (file));
    }

    // Used when the device gives no positive block size. The mix buffer must not end up empty,
    // because renderNextBlock advances by its length.
    constexpr int fallbackBlockSize = 512;
    constexpr int reapIntervalMs = 50;
}

// The limits are computed from the parameters, so volume and tuning must stay declared before
// them. A maximum of 12 dB gives a gain of about 3.98; -48 and 48 semitones give factors of 1/16
// and 16.
AudioFilePlayer::AudioFilePlayer()
    : overviewImage (std::make_unique<AudioDataOverviewImage>()),
      volume (std::make_unique<DBParameter> ("vol", -48.0, 12.0, -6.0)),
      tuning (std::make_unique<TunParameter>()),
      maxGain (std::pow (10.0, volume->getMaximum() / 20.0)),
      minFactor (std::pow (2.0, tuning->getMinimum() / 12.0)),
      maxFactor (std::pow (2.0, tuning->getMaximum() / 12.0))
{
}

AudioFilePlayer::~AudioFilePlayer()
{
    // The order matters: the timer must not fire during teardown, and only unlinked playbacks are
    // deleted by deleteFinishedPlaybacks, so unlinkAll goes before it.
    stopTimer();
    unlinkAll();
    deleteFinishedPlaybacks();
    overviewImage.reset();
    masterReference.clear();
}

//==============================================================================
void AudioFilePlayer::prepare (double sampleRate, int blockSize)
{
    // A NaN would also never compare equal below, so every call would end the playbacks anew.
    if (! std::isfinite (sampleRate) || sampleRate < 0.0)
        sampleRate = 0.0;

    const int bufferSize = blockSize > 0 ? blockSize : fallbackBlockSize;

    // The buffer length is compared too: a first call with rate 0 and block size 0 equals the
    // initial values, yet the buffer still has to be allocated.
    if (sampleRate == getDeviceSampleRate() && blockSize == getDeviceBlockSize()
         && mixBuffer.getNumSamples() == bufferSize)
        return;

    // Playbacks were sized and timed for the old device: they end here.
    unlinkAll();

    juce::AudioSampleBuffer newBuffer (2, bufferSize);
    newBuffer.clear();

    {
        const juce::ScopedLock sl (lock);
        // The old memory goes to newBuffer and is freed when the function returns, after the lock
        // has been released.
        std::swap (mixBuffer, newBuffer);
        deviceRate.store (sampleRate, std::memory_order_release);
        deviceBlockSize.store (blockSize, std::memory_order_release);
    }

    deleteFinishedPlaybacks();
}

void AudioFilePlayer::setFile (const juce::File& file)
{
    // Paths compare the way the platform compares them: where letter case names another
    // file, another case is another file.
    if (file == currentFile)
        return;

    currentFile = file;
    sendChangeMessage();
}

void AudioFilePlayer::setMemorySource (AudioDataPart* part)
{
    // Held weakly: once the part is deleted, getLengthInSamples goes back to the current file.
    memorySource = part;
}

//==============================================================================
void AudioFilePlayer::play (juce::int64 startSample, float startEnvelope)
{
    const double rate = getDeviceSampleRate();

    if (rate <= 0.0)
        return;

    deleteFinishedPlaybacks();
    // Must come before startPlayback: stop flags the head of the list, which would otherwise be
    // the new playback.
    stop();
    startPlayback (startSample, startEnvelope);
}

void AudioFilePlayer::startPlayback (juce::int64 startSample, float startEnvelope)
{
    const double rate = getDeviceSampleRate();

    if (rate <= 0.0)
        return;

    // Opening the file and starting the buffering thread happen outside the lock, so the
    // audio thread goes on rendering meanwhile.
    auto reader = openReader (currentFile);

    if (reader == nullptr || ! isPlayable (*reader))
        return;

    // The playback sizes its buffers for the mix buffer's length, the largest chunk
    // renderNextBlock asks of it.
    auto playback = std::make_unique<AudioFilePlayerThread> (std::move (reader), rate, mixBuffer.getNumSamples(),
                                                             startSample, startEnvelope);
    {
        const juce::ScopedLock sl (lock);
        // Linking at the head keeps the list newest first, which stop, isSounding and getPosition
        // rely on. From release on, the list owns the playback.
        playback->next = playbacks;
        playbacks = playback.release();
    }

    // Started each time, because timerCallback stops the timer once both lists are empty.
    startTimer (reapIntervalMs);
    sendChangeMessage();
}

void AudioFilePlayer::stop()
{
    bool stopped = false;

    {
        const juce::ScopedLock sl (lock);

        if (playbacks != nullptr)
        {
            // This only sets the fade going; the playback stays linked until its envelope reaches
            // 0. From an envelope of 1 at 48000 Hz that takes about 480 samples.
            playbacks->requestStop();
            stopped = true;
        }
    }

    if (stopped)
        sendChangeMessage();
}

bool AudioFilePlayer::isPlaying() const
{
    const juce::ScopedLock sl (lock);
    // Already true during the start delay, since a playback is linked before it sounds.
    return playbacks != nullptr;
}

bool AudioFilePlayer::isSounding() const
{
    const juce::ScopedLock sl (lock);
    return playbacks != nullptr && playbacks->hasStarted();
}

juce::int64 AudioFilePlayer::getPosition() const
{
    const juce::ScopedLock sl (lock);
    return playbacks != nullptr ? playbacks->getPosition() : -1;
}

juce::int64 AudioFilePlayer::getLengthInSamples()
{
    if (auto* part = memorySource.get())
        return (juce::int64) part->getLength();

    // Opens the file anew on each call, so this is not for frequent polling. A negative length in
    // the header counts as 0.
    if (auto reader = openReader (currentFile))
        return juce::jmax ((juce::int64) 0, reader->lengthInSamples);

    return 0;
}

bool AudioFilePlayer::canPlayFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile()
        && getRegisteredAudioFormats().findFormatForFileExtension (file.getFileExtension()) != nullptr;
}

//==============================================================================
bool AudioFilePlayer::canHandleItem (TaggedItemBase* item)
{
    // Whatever is offered next, the newest preview makes way for it.
    stop();
    return canShowItem (item);
}

bool AudioFilePlayer::canShowItem (TaggedItemBase* item)
{
    if (item == nullptr || ! itemFileExists (*item))
        return false;

    getRegisteredAudioFormats();    // registers the basic formats on first use
    return AudioFormatManagerEx::getInstance()->getFormatNameForFile (item->getFile()).isNotEmpty();
}

void AudioFilePlayer::handleItem (TaggedItemBase* item)
{
    // The item is usually a copy that the caller deletes afterwards: only its path is kept.
    if (item == nullptr || ! itemFileExists (*item))
        return;

    // Must precede play, which reads currentFile. For the same file this does nothing, but play
    // still starts it again.
    setFile (item->getFile());
    play (0, 1.0f);
}

bool AudioFilePlayer::itemFileExists (TaggedItemBase& item)
{
    if (auto* simple = dynamic_cast<SimpleTaggedItem*> (&item))
        return simple->fileExists();

    const auto file = item.getFile();
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

//==============================================================================
void AudioFilePlayer::renderNextBlock (juce::AudioSampleBuffer& output)
{
    // Done before any early return, so each of them leaves silence.
    output.clear();

    if (output.getNumChannels() < 2)
        return;

    // The message thread holds the lock only to link, flag or count playbacks; rather than
    // wait for it, this block stays silent.
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked() || playbacks == nullptr)
        return;

    // A restored state may carry a level or a tuning far outside the parameters' ranges (they
    // keep what was stored): what is applied stays within the ranges, and is never NaN.
    const double g = volume->getGain();
    const double t = tuning->getFactor();
    // jlimit would let a NaN through, hence the separate test: a NaN level becomes silence and a
    // NaN tuning leaves the pitch alone. A stored level of 40 dB, a gain of 100, is cut to about
    // 3.98.
    const float gain = (float) (std::isnan (g) ? 0.0 : juce::jlimit (0.0, maxGain, g));
    const double factor = std::isnan (t) ? 1.0 : juce::jlimit (minFactor, maxFactor, t);
    // Each playback renders into the mix buffer first, so no chunk may be longer. With a length of
    // 512, a block of 1200 is done as 512, 512 and 176.
    const int chunkSize = mixBuffer.getNumSamples();
    const int total = output.getNumSamples();

    for (int start = 0; start < total && playbacks != nullptr; start += chunkSize)
    {
        const int n = juce::jmin (chunkSize, total - start);
        AudioFilePlayerThread* previous = nullptr;

        for (auto* p = playbacks; p != nullptr;)
        {
            // Read before the playback is handled, because moving it to the finished list
            // overwrites its next pointer.
            auto* following = p->next;

            if (p->addNextBlock (output, start, n, gain, factor, mixBuffer))
            {
                // Unlinked here, deleted on the message thread.
                (previous != nullptr ? previous->next : playbacks) = following;
                p->next = finished;
                finished = p;
            }
            else
            {
                // Advances only past playbacks that stay. If B ends in the list A, B, C, previous
                // remains A and A is linked to C.
                previous = p;
            }

            p = following;
        }
    }
}

//==============================================================================
void AudioFilePlayer::unlinkAll()
{
    const juce::ScopedLock sl (lock);

    // Moves the playbacks without deleting them, as the lock is held; callers follow with
    // deleteFinishedPlaybacks.
    while (auto* p = playbacks)
    {
        playbacks = p->next;
        p->next = finished;
        finished = p;
    }
}

void AudioFilePlayer::deleteFinishedPlaybacks()
{
    AudioFilePlayerThread* toDelete = nullptr;

    {
        const juce::ScopedLock sl (lock);
        // Takes the whole list at once, so the deletion runs without the lock. Each destructor
        // waits for its thread, and blocks rendered during that wait would be silent if the lock
        // were held.
        std::swap (toDelete, finished);
    }

    deleteList (toDelete);
}

void AudioFilePlayer::deleteList (AudioFilePlayerThread* first)
{
    while (first != nullptr)
    {
        std::unique_ptr<AudioFilePlayerThread> p (first);
        // The next pointer is read while p still owns the playback, which is deleted at the end of
        // this pass.
        first = p->next;
    }
}

int AudioFilePlayer::getNumPlaybacks() const
{
    const juce::ScopedLock sl (lock);
    int n = 0;

    for (auto* p = playbacks; p != nullptr; p = p->next)
        ++n;

    return n;
}

int AudioFilePlayer::getNumFinishedPlaybacks() const
{
    const juce::ScopedLock sl (lock);
    int n = 0;

    for (auto* p = finished; p != nullptr; p = p->next)
        ++n;

    return n;
}

void AudioFilePlayer::timerCallback()
{
    deleteFinishedPlaybacks();

    const juce::ScopedLock sl (lock);

    // A playback that ended since the deletion above is still in the finished list, so the timer
    // keeps running for one more round.
    if (playbacks == nullptr && finished == nullptr)
        stopTimer();
}

juce::Component* AudioFilePlayer::createComponent()
{
    return new AudioFilePlayerGUI (this);
}
