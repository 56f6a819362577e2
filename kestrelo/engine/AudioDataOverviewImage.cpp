/*
 * Turns an audio file or a buffer in memory into peak values on a background thread and paints
 * them while they are still being computed. setSource stops the thread, swaps the reader, stamp
 * and peak buffer and, if there is anything to compute, starts the thread last. run then fills the
 * buffer from the peak file, from a scan of the audio or from memory. The thread stores values
 * first and raises progress and scanned afterwards, and drawChannel uses peak values only below
 * progress. The source fields have no lock, so they may change only while the thread is stopped.
 */
#include "AudioDataOverviewImage.h"
#include "AudioDataPart.h"
#include "AudioFormatsSeam.h"
#include "TarrowLookColours.h"

namespace
{
    // What marks a peak file as ours, and what it was made from.
    const char* const peakFileMarkerKey   = juce::WavAudioFormat::riffInfoSoftware;
    // Changing this text disowns the peak files already on disk: readPeakFile would reject them,
    // and writePeakFile would refuse to replace them.
    const char* const peakFileMarker      = "Kestrelo peak file 1";
    const char* const sourceNameKey       = juce::WavAudioFormat::riffInfoTitle;
    const char* const sourceLengthKey     = juce::WavAudioFormat::riffInfoLength;

    // Limits that keep a damaged or absurd header from exhausting memory.
    constexpr int maxChannels = 128;
    // 33,554,432 floats are 128 MB. A stereo file reaches that at 8,388,608 blocks, or about 13.5
    // hours at 44.1 kHz.
    constexpr juce::int64 maxPeakValues = (juce::int64) 1 << 25;    // all channels together
    constexpr int maxChunkSamples = 256 * 256;
    constexpr int maxChunkValues = 1 << 21;                         // all channels together

    std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};

        auto stream = file.createInputStream();

        if (stream == nullptr)
            return {};

        juce::WavAudioFormat wav;
        // With true, the format deletes the stream itself when it cannot make a reader, so
        // releasing it here leaks nothing.
        return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
    }

    /** A reader for the file from the registered formats (the first whose extensions match
        that opens it), reading through a large buffer: the scan reads the file from start to
        end, and big reads cost far fewer system calls than the small ones the readers make. */
    juce::AudioFormatReader* createBufferedReader (const juce::File& file)
    {
        auto& formats = getRegisteredAudioFormats();

        for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        {
            auto* format = formats.getKnownFormat (i);

            if (! format->canHandleFile (file))
                continue;

            auto in = file.createInputStream();

            // A stream that cannot be opened is a problem of the file, not of this format, so the
            // other formats are not tried.
            if (in == nullptr)
                return nullptr;

            auto buffered = std::make_unique<juce::BufferedInputStream> (in.release(), 1 << 18, true);

            // With false, a refused stream stays with the unique_ptr, which frees it before the
            // next format opens a fresh one.
            if (auto* r = format->createReaderFor (buffered.get(), false))
            {
                buffered.release();   // the reader owns it now

                // An uncompressed file holds at most its size in frames: a header that
                // declares more (a cut or damaged file) would have the scan read on through
                // zeros for as long as it claims.
                if (dynamic_cast<juce::WavAudioFormat*> (format) != nullptr
                     || dynamic_cast<juce::AiffAudioFormat*> (format) != nullptr)
                {
                    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes, so a file of 4,000,000 bytes
                    // is cut to at most 1,000,000 frames. The header bytes are counted too, which
                    // makes it an upper bound.
                    const auto bytesPerFrame = (juce::int64) r->numChannels * (juce::int64) r->bitsPerSample / 8;

                    if (bytesPerFrame > 0)
                        r->lengthInSamples = juce::jmin (r->lengthInSamples, file.getSize() / bytesPerFrame);
                }

                return r;
            }
        }

        return nullptr;
    }

    bool sameFileName (const juce::String& a, const juce::String& b)
    {
        return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
    }

    juce::int64 numBlocksFor (juce::int64 numSamples)
    {
        // Rounds up so that a short last block gets its own pair: 1000 samples give 1255 / 256 = 4
        // blocks, and 0 samples give 0.
        return (numSamples + AudioDataOverviewImage::samplesPerBlock - 1) / AudioDataOverviewImage::samplesPerBlock;
    }

    // The index counts values, not blocks: it is the even position of the minimum, and the maximum
    // goes right after it.
    void storeMinMax (float* const* peaks, int index, const juce::AudioSampleBuffer& source,
                      int channel, int startSample, int numSamples)
    {
        auto range = source.hasBeenCleared()
                       ? juce::Range<float>()
                       : juce::FloatVectorOperations::findMinAndMax (source.getReadPointer (channel, startSample), numSamples);

        auto* dest = peaks[channel] + index;
        dest[0] = range.getStart();
        dest[1] = range.getEnd();
    }
}

//==============================================================================
AudioDataOverviewImage::AudioDataOverviewImage() : juce::Thread ("overviewimage")
{
}

AudioDataOverviewImage::AudioDataOverviewImage (AudioDataPart* part, juce::AudioSampleBuffer* buffer)
    : juce::Thread ("loverviewimage"),
      memoryPart (part)
{
    // When the part's file exists, the peaks come from that file, and the buffer serves only for
    // drawing at close zoom. A null part with a null buffer equals the initial state, so setSource
    // returns at once.
    setSource (part != nullptr ? part->getFile() : juce::File(), buffer);
}

AudioDataOverviewImage::~AudioDataOverviewImage()
{
    stopAndWait();
    masterReference.clear();
    // The ClassMessageBroadcaster base tells its listeners, and the Resource base leaves
    // the pool, after this.
}

//==============================================================================
juce::File AudioDataOverviewImage::getPeakFileFor (const juce::File& audioFile)
{
    // Files that differ only in extension, such as a.wav and a.aif, share one peak file, a.wpk.
    // The source name stored inside tells readPeakFile which of them it belongs to.
    return audioFile.withFileExtension ("wpk");
}

bool AudioDataOverviewImage::isOurPeakFile (const juce::File& file)
{
    auto r = openWav (file);
    return r != nullptr && r->metadataValues[peakFileMarkerKey] == peakFileMarker;
}

// Must not be called from the image's own thread, which would then wait for itself.
void AudioDataOverviewImage::stopAndWait()
{
    // Wait as long as it takes: the thread checks for the request between chunks, and
    // everything it uses is freed only after it has ended.
    stopThread (-1);
}

// Needs the thread stopped, since it frees what the thread uses. It leaves memoryBuffer alone,
// because setSource assigns that first and still needs it when the file is missing.
void AudioDataOverviewImage::forgetSource()
{
    peaks.reset();
    peakChannels = nullptr;
    reader.reset();
    sourceFile = juce::File();
    peakFile = juce::File();
    sourceStamp = {};
    scanned.store (0, std::memory_order_release);
    progress.store (0, std::memory_order_release);
}

void AudioDataOverviewImage::setSource (const juce::File& file, juce::AudioSampleBuffer* newMemoryBuffer)
{
    // sourceFile is set only once a reader has opened, so a file that failed before does not match
    // here and is tried again.
    if (file == sourceFile && newMemoryBuffer == memoryBuffer)
        return;

    // The thread reads memoryBuffer, peaks and reader without a lock, so it has to end before the
    // first of them changes.
    stopAndWait();
    progress.store (0, std::memory_order_release);
    memoryBuffer = newMemoryBuffer;

    juce::int64 numChannels = 0, numSamples = 0;

    if (! file.existsAsFile())
    {
        // A source that cannot be opened leaves no source behind, so that asking for the
        // previous file again computes it again.
        forgetSource();

        if (memoryBuffer == nullptr)
            return;

        numChannels = memoryBuffer->getNumChannels();
        numSamples = memoryBuffer->getNumSamples();
    }
    else
    {
        forgetSource();
        reader.reset (createBufferedReader (file));

        if (reader == nullptr)
            return;

        sourceFile = file;
        peakFile = getPeakFileFor (file);
        // Taken before the scan, so that writePeakFile can tell whether the file changed while it
        // was being read.
        sourceStamp = { file.getLastModificationTime(), file.getSize() };
        numChannels = (juce::int64) reader->numChannels;
        numSamples = juce::jmax ((juce::int64) 0, reader->lengthInSamples);
    }

    const auto numBlocks = numBlocksFor (numSamples);

    // This check also makes the narrowing below valid: with at least one channel, 2 * numBlocks is
    // at most 1 << 25 and fits an int.
    if (numChannels > maxChannels || numChannels * 2 * numBlocks > maxPeakValues)
    {
        forgetSource();     // a damaged header, or more than memory should hold
        return;
    }

    // An empty file keeps its reader and sourceFile but gets no peaks; drawChannel sees a length
    // of 0 and draws nothing.
    if (numChannels <= 0 || numBlocks <= 0)
        return;

    try
    {
        // Two values per block: 1000 stereo samples make 4 blocks, so 2 channels of 8 values.
        peaks = std::make_unique<juce::AudioSampleBuffer> ((int) numChannels, (int) (2 * numBlocks));
        peaks->clear();

        // Taken here, before the thread starts: the buffer's own accessors flag it as
        // written, which the drawing side reads meanwhile.
        peakChannels = peaks->getArrayOfWritePointers();
    }
    catch (const std::bad_alloc&)
    {
        forgetSource();
        return;
    }

    // Comes last because run reads the fields set above without any further synchronisation.
    startThread();
}

bool AudioDataOverviewImage::isComplete() const noexcept
{
    return peaks != nullptr && progress.load (std::memory_order_acquire) >= peaks->getNumSamples();
}

juce::int64 AudioDataOverviewImage::getLengthInSamples() const noexcept
{
    if (reader != nullptr)
        return juce::jmax ((juce::int64) 0, reader->lengthInSamples);

    if (memoryBuffer != nullptr)
        return memoryBuffer->getNumSamples();

    return 0;
}

int AudioDataOverviewImage::getNumChannels() const noexcept
{
    return reader != nullptr ? (int) reader->numChannels : 0;
}

// Call this before the buffer is freed. The peaks and progress stay, so blocks already computed
// can still be drawn.
void AudioDataOverviewImage::clearMemorySource()
{
    stopAndWait();
    scanned.store (0, std::memory_order_release);
    memoryBuffer = nullptr;
}

//==============================================================================
void AudioDataOverviewImage::run()
{
    // The file has priority over the memory buffer. A memory scan also needs the part to be alive,
    // because it follows the part's loading progress.
    if (reader != nullptr && peaks != nullptr)
        runFileSource();
    else if (memoryBuffer != nullptr && peaks != nullptr && memoryPart != nullptr)
        runMemorySource();
}

void AudioDataOverviewImage::runFileSource()
{
    const auto length = juce::jmax ((juce::int64) 0, reader->lengthInSamples);

    if (readPeakFile())
    {
        // Both counters jump to the end only after the whole peak file is in the buffer, so
        // drawing goes straight to the full picture without a percentage.
        scanned.store (length, std::memory_order_release);
        progress.store (peaks->getNumSamples(), std::memory_order_release);
        return;
    }

    scanned.store (0, std::memory_order_release);

    const int numChannels = peaks->getNumChannels();
    // The size must be a multiple of samplesPerBlock; otherwise each chunk would end in a short
    // block and done would run past the peak buffer. Two channels get the full 65536 samples; 48
    // channels get 2097152 / 48 = 43690, rounded down to 170 blocks or 43520 samples.
    const int chunkSize = juce::jlimit (samplesPerBlock, maxChunkSamples,
                                        (maxChunkValues / numChannels) / samplesPerBlock * samplesPerBlock);
    juce::AudioSampleBuffer chunk (numChannels, chunkSize);
    juce::int64 position = 0;
    int done = 0;

    while (position < length)
    {
        // Returning here skips writePeakFile, so an interrupted scan leaves no partial peak file.
        if (threadShouldExit())
            return;

        const int n = (int) juce::jmin ((juce::int64) chunkSize, length - position);
        reader->read (&chunk, 0, n, position, true, true);

        for (int offset = 0; offset < n; offset += samplesPerBlock)
        {
            // Only the last block of the source can be short: 1000 samples are taken as 256, 256,
            // 256 and 232.
            const int count = juce::jmin (samplesPerBlock, n - offset);

            for (int c = 0; c < numChannels; ++c)
                storeMinMax (peakChannels, done, chunk, c, offset, count);

            done += 2;
        }

        position += n;
        scanned.store (position, std::memory_order_release);
        // The release store follows the writes of the chunk and pairs with the acquire in
        // getProgress, so a drawing thread that sees the new count also sees the values.
        progress.store (done, std::memory_order_release);
    }

    writePeakFile();
}

void AudioDataOverviewImage::runMemorySource()
{
    // The raw pointer holds during the scan because the part's destructor resets its overview
    // first, which waits for this thread.
    auto* part = memoryPart.get();
    // The smaller of the two lengths keeps the scan inside the buffer.
    const auto length = juce::jmin ((juce::int64) part->getLength(), (juce::int64) memoryBuffer->getNumSamples());
    const int numChannels = juce::jmin (peaks->getNumChannels(), memoryBuffer->getNumChannels());
    juce::int64 position = 0;
    int done = 0;

    scanned.store (0, std::memory_order_release);

    while (position < length && done + 2 <= peaks->getNumSamples() && ! threadShouldExit())
    {
        const int n = (int) juce::jmin ((juce::int64) samplesPerBlock, length - position);

        // Polls until the loader has passed the whole block, since a pair computed earlier would
        // miss its later samples. The exit check lets the image be destroyed while loading is
        // stalled.
        while (part->getNumLoaded() < position + n)
        {
            if (threadShouldExit())
                return;

            wait (5);
        }

        for (int c = 0; c < numChannels; ++c)
            storeMinMax (peakChannels, done, *memoryBuffer, c, (int) position, n);

        position += n;
        done += 2;
        scanned.store (position, std::memory_order_release);
        progress.store (done, std::memory_order_release);
    }
}

//==============================================================================
juce::StringPairArray AudioDataOverviewImage::makePeakFileMetadata() const
{
    juce::StringPairArray metadata;
    // readPeakFile compares these three entries, so a change to one of them has to be made there
    // as well.
    metadata.set (peakFileMarkerKey, peakFileMarker);
    metadata.set (sourceNameKey, sourceFile.getFileName());
    metadata.set (sourceLengthKey, juce::String (reader->lengthInSamples));
    return metadata;
}

bool AudioDataOverviewImage::readPeakFile()
{
    // Equal times are accepted; only a peak file older than its source is turned down.
    if (! peakFile.existsAsFile()
         || peakFile.getLastModificationTime() < sourceFile.getLastModificationTime())
        return false;

    auto cached = openWav (peakFile);

    if (cached == nullptr)
        return false;

    auto& meta = cached->metadataValues;

    // The layout has to match exactly, because the read below fills the existing peak buffer.
    // Sample rates are compared as whole numbers, as a WAV header stores them.
    if (meta[peakFileMarkerKey] != peakFileMarker
         || ! sameFileName (meta[sourceNameKey], sourceFile.getFileName())
         || meta[sourceLengthKey] != juce::String (reader->lengthInSamples)
         || cached->numChannels != (unsigned int) peaks->getNumChannels()
         || (juce::int64) cached->sampleRate != (juce::int64) reader->sampleRate
         || cached->lengthInSamples != peaks->getNumSamples())
        return false;

    // If this fails, progress is still 0, so nothing half read is drawn, and the scan that follows
    // overwrites it.
    return cached->read (peakChannels, peaks->getNumChannels(), 0, peaks->getNumSamples());
}

void AudioDataOverviewImage::writePeakFile()
{
    // Leave anything alone that is not a peak file of ours, and skip the write when the audio
    // file changed while it was scanned (the peaks would be stamped newer than they are).
    if (peakFile == juce::File() || peakFile.isDirectory()
         || (peakFile.exists() && ! isOurPeakFile (peakFile))
         || ! (FileStamp { sourceFile.getLastModificationTime(), sourceFile.getSize() } == sourceStamp))
        return;

    // Removes its file when it goes out of scope, so the early returns below leave nothing behind.
    juce::TemporaryFile temp (peakFile, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope destroys the writer, which completes the header and closes the file,
        // before the file is opened again for checking.
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile(), 16384);

        if (! stream->openedOk())
            return;

        juce::WavAudioFormat wav;
        // 16 bits clip peaks beyond full scale, which costs nothing visible because drawChannel
        // limits values to -1 to 1 anyway.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), reader->sampleRate,
                                                                              (unsigned int) peaks->getNumChannels(),
                                                                              16, makePeakFileMetadata(), 0));
        if (writer == nullptr)
            return;

        stream.release();   // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (*peaks, 0, peaks->getNumSamples()))
            return;
    }

    // Only a complete file replaces the old one.
    auto written = openWav (temp.getFile());

    if (written == nullptr || written->lengthInSamples != peaks->getNumSamples()
         || written->metadataValues[peakFileMarkerKey] != peakFileMarker)
        return;

    // The reader must let go of the file first, as Windows does not rename a file that is held
    // open.
    written.reset();
    temp.overwriteTargetFileWithTemporary();
}

//==============================================================================
void AudioDataOverviewImage::drawChannel (juce::Graphics& g, int y, int width, int height,
                                          double start, double end, int channel)
{
    if (width <= 0 || height <= 0)
        return;

    const auto total = getLengthInSamples();
    const juce::Rectangle<int> area (0, y, width, height);

    if ((reader != nullptr || memoryBuffer != nullptr) && total <= 0)
        return;     // an empty source has nothing to draw

    if (peaks == nullptr)
    {
        g.drawFittedText ("no peak data", area, juce::Justification::centred, 3);
        return;
    }

    start = juce::jlimit (0.0, 1.0, start);
    end = juce::jlimit (start, 1.0, end);

    // A file is drawn from its peaks; a memory source from its samples up to 256 samples
    // per pixel.
    const juce::AudioSampleBuffer* values = memoryBuffer;
    // Example: 1,000,000 samples in memory on 1000 pixels. A quarter of them gives 250 per pixel
    // and is drawn from the samples; the whole gives 1000 and is drawn from the peaks.
    juce::int64 first = (juce::int64) ((double) total * start);
    juce::int64 count = (juce::int64) ((double) total * (end - start));
    juce::int64 per = juce::jmax ((juce::int64) 1, count / width);
    // Samples in memory are not limited by the peak progress, so this bound lets every column
    // through unless the peaks are chosen below.
    juce::int64 computed = std::numeric_limits<juce::int64>::max();

    if (per > samplesPerBlock || memoryBuffer == nullptr || channel >= memoryBuffer->getNumChannels())
    {
        values = peaks.get();
        const auto numValues = (juce::int64) peaks->getNumSamples();
        first = (juce::int64) ((double) numValues * start);
        count = (juce::int64) ((double) numValues * (end - start));
        computed = getProgress();

        // Whole blocks (a minimum and its maximum) per step, so that no column shows half
        // of a block.
        first -= first % 2;
        // 1,000,000 samples have 7814 peak values; on 1000 pixels that is 7 per pixel, made even
        // as 6, or three blocks per step.
        per = juce::jmax ((juce::int64) 2, (count / width) & ~(juce::int64) 1);
    }

    if (channel < 0 || channel >= values->getNumChannels())
        return;

    first = juce::jlimit ((juce::int64) 0, (juce::int64) values->getNumSamples(), first);
    count = juce::jmin (count, (juce::int64) values->getNumSamples() - first);
    const auto numSteps = count / per;

    if (numSteps > 0)
    {
        juce::Graphics::ScopedSaveState state (g);
        // When count is not a multiple of per, the loop makes one step more than numSteps,
        // starting at about the right edge. The clip keeps it out of the neighbouring area.
        g.reduceClipRegion (area);

        const auto step = (float) width / (float) numSteps;
        const auto* data = values->getReadPointer (channel);
        const auto h = (float) height;
        const bool cleared = values->hasBeenCleared();
        // These outlive each step: a column whose values are not computed yet repeats the last
        // known range, and draws nothing while both are still 0.
        float lo = 0.0f, hi = 0.0f, x = 0.0f;

        for (auto pos = first; pos < first + count; pos += per, x += step)
        {
            const auto n = juce::jmin (per, first + count - pos);

            if (pos + n <= computed)
            {
                auto range = cleared ? juce::Range<float>()
                                     : juce::FloatVectorOperations::findMinAndMax (data + pos, (int) n);
                lo = range.getStart();
                hi = range.getEnd();
            }

            // Maps 1 to the top and -1 to the bottom. With hi 0.8, lo 0.2 and a height of 100, the
            // outer bar runs from 10 to the centre line at 50, and the inner bar from 10 to 40.
            const float a = (1.0f - juce::jlimit (-1.0f, 1.0f, hi)) * 0.5f;
            const float b = (1.0f - juce::jlimit (-1.0f, 1.0f, lo)) * 0.5f;
            const float outerTop = juce::jmin (a, 0.5f);
            const float outerHeight = h * (juce::jmax (b, 0.5f) - outerTop);

            // Zoomed in, a step covers several pixels, so 2.5 draws three columns; below one pixel
            // it draws one, and neighbouring steps may share it.
            for (int i = 0; (float) i < step; ++i)
            {
                const auto px = std::round (x + (float) i);

                if (outerHeight > 0.0f)
                {
                    g.setColour (TarrowLookColours::white());
                    g.fillRect (px, (float) y + h * outerTop, 1.0f, outerHeight);
                }

                if (b > a)
                {
                    g.setColour (TarrowLookColours::whiteAt75());
                    g.fillRect (px, (float) y + h * a, 1.0f, h * (b - a));
                }
            }
        }
    }

    const auto done = getNumScanned();

    if (done < total)
    {
        g.setFont ((float) (height / 2));
        g.setColour (TarrowLookColours::accent().withAlpha (0.5f));
        g.drawFittedText (juce::String (juce::roundToInt ((double) done / (double) total * 100.0)) + "%",
                          area, juce::Justification::centred, 1);
    }
}
