/*
 * Keeps the decoded samples of one audio file in memory for its clients, along with a waveform
 * overview. reload does the main work: it opens the file, resets the state under the lock, and
 * either loads the samples through run or, when no client needs them, leaves only an overview of
 * the file. run raises numLoaded after each block, which snapPosition and the overview's memory
 * scan use as their limit. The overview points into the sample buffer, so it has to be destroyed
 * before that buffer is changed or freed.
 */
#include "AudioDataPart.h"
#include "AudioDataClient.h"
#include "AudioDataOverviewImage.h"
#include "AudioDataReader.h"
#include "AudioFormatsSeam.h"

namespace
{
    // Built on first use, so a part created during static initialisation still finds it ready.
    juce::CriticalSection& allPartsLock()
    {
        static juce::CriticalSection l;
        return l;
    }

    juce::Array<AudioDataPart*>& allParts()
    {
        static juce::Array<AudioDataPart*> parts;
        return parts;
    }

    // Rounds up to a depth the WAV writer in createXml can take: 12 becomes 16, 20 becomes 24, and
    // 64 is capped at 32.
    int supportedWavBitDepth (int bits)
    {
        if (bits <= 8)  return 8;
        if (bits <= 16) return 16;
        if (bits <= 24) return 24;
        return 32;
    }

    // More than this many samples (all channels together) are not held in memory.
    constexpr juce::int64 maxSamplesInMemory = (juce::int64) 1 << 28;
    // run holds the lock while copying one block, so a small block keeps other users of the lock
    // from waiting long.
    constexpr int loaderBlockSize = 512;
}

AudioDataPart::AudioDataPart (const juce::File& f, bool enterPool)
    : juce::Thread ("audiodataloaderthread"),
      file (f)
{
    SimpleNamableObject::setName (file.getFileName());

    {
        const juce::ScopedLock sl (allPartsLock());
        allParts().add (this);
    }

    if (enterPool)
        getManager()->addResource (this);
}

AudioDataPart::~AudioDataPart()
{
    stopThread (-1);
    overview.reset();      // its thread reads the samples: it goes first

    {
        const juce::ScopedLock sl (allPartsLock());
        allParts().removeFirstMatchingValue (this);
    }

    masterReference.clear();
}

// Returns a snapshot. The lock covers the copying only, so the caller must make sure the parts
// stay alive while it uses the pointers.
juce::Array<AudioDataPart*> AudioDataPart::getAllParts()
{
    const juce::ScopedLock sl (allPartsLock());
    return allParts();
}

//==============================================================================
double AudioDataPart::getLength()
{
    return (double) totalLength;
}

// Returns the sample index nearest to the position where all channels cross or touch zero
// together, or -1 if the loaded samples have none.
double AudioDataPart::snapPosition (double position)
{
    const juce::ScopedLock sl (lock);
    const auto loaded = (int) juce::jmin ((juce::int64) samples.getNumSamples(), getNumLoaded());

    if (loaded < 2 || numChannels <= 0)
        return -1.0;

    auto crossesZero = [this] (int i)
    {
        for (int c = 0; c < samples.getNumChannels(); ++c)
        {
            const auto* s = samples.getReadPointer (c);

            // A positive product means both neighbours have the same sign. Index i needs a
            // predecessor, which is why the search stays at 1 or above.
            if (s[i - 1] * s[i] > 0.0f)
                return false;
        }

        return true;
    };

    const auto p = (int) juce::jlimit (1.0, (double) (loaded - 1), std::round (position));

    // Searches outwards and tries the lower side first, so crossings at 97 and 103 around position
    // 100 give 97.
    for (int d = 0; p - d >= 1 || p + d < loaded; ++d)
    {
        if (p - d >= 1 && crossesZero (p - d))
            return (double) (p - d);

        if (p + d < loaded && crossesZero (p + d))
            return (double) (p + d);
    }

    return -1.0;
}

// The copy takes over the file and caption but no samples, and it stays out of the pool.
std::unique_ptr<Part> AudioDataPart::makeCopy()
{
    auto copy = std::make_unique<AudioDataPart> (file, false);
    copy->setCaption (caption);
    return copy;
}

//==============================================================================
void AudioDataPart::setKept (bool shouldBeKept)
{
    if (! shouldBeKept && ! file.existsAsFile())
        return;

    kept = shouldBeKept;
}

juce::String AudioDataPart::getResourceTypeName()
{
    return caption.isNotEmpty() ? caption : file.getFullPathName();
}

bool AudioDataPart::clientsNeedSamples()
{
    if (getNumClients() == 0)
        return false;

    for (int i = 0; i < getNumClients(); ++i)
    {
        auto* client = dynamic_cast<AudioDataClient*> (getClient (i));

        // A client of another type cannot say that it needs no samples, so it counts as needing
        // them.
        if (client == nullptr || ! client->isNoSamplesNeeded())
            return true;
    }

    return false;
}

void AudioDataPart::reload()
{
    if (! file.existsAsFile())
        return;

    // Opened before anything is reset, so a file that fails to open leaves the current samples in
    // place.
    std::unique_ptr<juce::AudioFormatReader> reader (getRegisteredAudioFormats().createReaderFor (file));

    if (reader == nullptr)
        return;

    overview.reset();

    {
        const juce::ScopedLock sl (lock);
        storage.setSize (0, 0);
        samples.setSize (0, 0);
        numLoaded.store (0);
        loadProgress.store (0.0);
        numChannels = (int) reader->numChannels;
        totalLength = juce::jmax ((juce::int64) 0, reader->lengthInSamples);
        sampleRate = reader->sampleRate;
        bitDepth = supportedWavBitDepth ((int) reader->bitsPerSample);
    }

    if (! clientsNeedSamples())
    {
        loadProgress.store (1.0);
        // Without a buffer, the image reads the file itself, so a preview works with no samples
        // loaded.
        overview = std::make_unique<AudioDataOverviewImage> (this, nullptr);
        return;
    }

    // The limit is 1 GB of floats, a little over 50 minutes of stereo at 44.1 kHz. It also ensures
    // that the length fits the int casts below.
    if (numChannels <= 0 || (juce::int64) numChannels * (totalLength + 2 * margin) > maxSamplesInMemory)
        return;

    try
    {
        const juce::ScopedLock sl (lock);
        storage.setSize (numChannels, (int) totalLength + 2 * margin);
        storage.clear();
        // samples only refers to memory owned by storage, shifted by margin so that index 0 is the
        // first audio frame with silence on both sides. Resizing storage alone would leave it
        // dangling.
        samples.setDataToReferTo (storage.getArrayOfWritePointers(), numChannels, margin, (int) totalLength);
    }
    catch (const std::bad_alloc&)
    {
        const juce::ScopedLock sl (lock);
        storage.setSize (0, 0);
        samples.setSize (0, 0);
        return;
    }

    loader = std::move (reader);
    run();      // in the calling thread
    loader.reset();

    // Made after loading because it takes the address of samples and starts its thread at once.
    overview = std::make_unique<AudioDataOverviewImage> (this, &samples);
}

void AudioDataPart::run()
{
    if (loader == nullptr)
        return;

    juce::AudioSampleBuffer block (numChannels, loaderBlockSize);
    juce::int64 position = 0;

    while (position < totalLength && ! threadShouldExit())
    {
        const int n = (int) juce::jmin ((juce::int64) loaderBlockSize, totalLength - position);
        // The file is read outside the lock; only the copy into samples needs it.
        loader->read (&block, 0, n, position, true, true);

        {
            const juce::ScopedLock sl (lock);

            for (int c = 0; c < numChannels; ++c)
                samples.copyFrom (c, (int) position, block, c, 0, n);
        }

        position += n;
        // Raised only after the copy, so samples below this count are complete.
        numLoaded.store (position, std::memory_order_release);
        loadProgress.store ((double) position / (double) totalLength);
    }

    loadProgress.store (1.0);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> AudioDataPart::createXml()
{
    auto element = std::make_unique<juce::XmlElement> ("wavedata");
    element->setAttribute ("uid", uid.toString());
    element->setAttribute ("name", getResourceTypeName());

    juce::MemoryBlock wavImage;

    if (numChannels > 0 && sampleRate > 0.0)
    {
        // A writer that is created takes over the stream and deletes it; if none is created, the
        // else branch has to.
        auto* stream = new juce::MemoryOutputStream (wavImage, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, sampleRate, (unsigned int) numChannels,
                                                                              bitDepth, {}, 0));
        if (writer != nullptr)
        {
            AudioDataReader source (*this);
            writer->writeFromAudioSource (source, (int) juce::jmin (totalLength, (juce::int64) std::numeric_limits<int>::max()));
        }
        else
        {
            delete stream;
        }
    }

    // Writer and stream are gone by now, which has completed the WAV header and trimmed the block
    // to its real size. The text is in JUCE's own MemoryBlock encoding, not standard Base64.
    element->addTextElement (wavImage.toBase64Encoding());
    return element;
}

void AudioDataPart::drawPreview (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (overview == nullptr || area.isEmpty())
        return;

    // This counts the channels of the image's file reader, so an overview made from memory alone
    // gives 0 and draws nothing.
    const int n = overview->getNumChannels();

    if (n <= 0)
        return;

    juce::Graphics::ScopedSaveState state (g);
    // drawChannel paints from x = 0, so the origin moves to the area; the saved state puts it
    // back.
    g.setOrigin (area.getPosition());
    const int h = area.getHeight() / n;

    for (int i = 0; i < n; ++i)
        overview->drawChannel (g, i * h, area.getWidth(), h, 0.0, 1.0, i);
}
