#pragma once

#include <JuceHeader.h>

/** One channel of a MultiClientAudioSampleBuffer.

    The storage only grows: resizing to fewer samples keeps it, resizing to more than the
    capacity frees it and allocates the new size. Between resizes, data may point at memory
    lent for one block (the host's channel) instead of the storage.
*/
struct AudioChannelRecord
{
    AudioChannelRecord() = default;

    /** Makes the record hold n valid samples (allocates only when n exceeds the capacity). */
    void resize (int n)
    {
        n = juce::jmax (0, n);

        if (capacity < n)
        {
            storage.free();
            storage.allocate ((size_t) n, false);
            capacity = n;
        }

        data = storage.get();
        count = juce::jmin (capacity, n);
        lastIndex = (float) (count - 1);
    }

    /** When data points at memory the record does not own (lent or shared for the block),
        copies the valid samples into the own storage (growing it when too small) and points
        data there. */
    void takeOwnership()
    {
        if (data == nullptr || data == storage.get())
            return;

        if (capacity < count)
        {
            juce::HeapBlock<float> grown ((size_t) count);
            juce::FloatVectorOperations::copy (grown.get(), data, count);
            storage.swapWith (grown);
            capacity = count;
        }
        else
        {
            juce::FloatVectorOperations::copy (storage.get(), data, count);
        }

        data = storage.get();
    }

    /** Fills the count valid samples with zeros. */
    void clear() noexcept
    {
        if (data != nullptr && count > 0)
            juce::FloatVectorOperations::clear (data, count);
    }

    float lastIndex = -1.0f;        ///< count - 1
    int count = 0;                  ///< valid samples
    float* data = nullptr;          ///< the first sample
    int capacity = 0;               ///< floats the storage holds
    juce::HeapBlock<float> storage; ///< owned samples
    int writeCount = 0;             ///< writers since the block began; 0: nobody wrote it
    int readCount = 0;              ///< connection cells that read it since the block began

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioChannelRecord)
};

//==============================================================================
/** The audio of a port: heap channel records whose storage only grows, a sample count for the
    current block and a channel-pointer array that wraps the channels as a juce::AudioBuffer.

    Growing (ensureChannelRecords, setSize beyond the capacity, refreshChannelPointers beyond
    the pointer capacity) allocates; everything else is free of allocation and may run on the
    audio thread.
*/
template <typename SampleType>
class MultiClientAudioSampleBuffer
{
public:
    /** One channel record, resized to 0 samples. */
    MultiClientAudioSampleBuffer()
    {
        channels.add (new AudioChannelRecord())->resize (0);
    }

    virtual ~MultiClientAudioSampleBuffer() = default;

    /** Channels in use. */
    int getNumChannels() const noexcept                   { return channelCount; }

    /** Sets the channels in use (the records are added by ensureChannelRecords or setSize). */
    void setNumChannels (int newCount) noexcept           { channelCount = juce::jmax (0, newCount); }

    /** Samples per channel in the current block. */
    int getNumSamples() const noexcept                    { return sampleCount; }

    /** Sets the sample count alone, for records that point at lent memory. */
    void setNumSamples (int n) noexcept                   { sampleCount = juce::jmax (0, n); }

    /** Records held (may exceed the channel count). */
    int getNumChannelRecords() const noexcept             { return channels.size(); }

    /** The record of channel i, or nullptr. */
    AudioChannelRecord* getChannel (int i) const noexcept { return channels[i]; }

    /** Appends fresh records until there is one per channel in use. */
    void ensureChannelRecords()
    {
        while (channels.size() < channelCount)
            channels.add (new AudioChannelRecord());
    }

    /** Sets the sample count and resizes every record to n (storage only grows). */
    void setSize (int n)
    {
        ensureChannelRecords();
        sampleCount = juce::jmax (0, n);

        for (auto* c : channels)
            c->resize (sampleCount);
    }

    /** Sets every record's write and read counts to 0. */
    void resetWriteCounts() noexcept
    {
        for (auto* c : channels)
        {
            c->writeCount = 0;
            c->readCount = 0;
        }
    }

    /** Points the pointer array at each channel's data, growing it to the channel count when
        shorter (only the growth allocates). */
    void refreshChannelPointers()
    {
        const int n = juce::jmin (channelCount, channels.size());

        if (pointerCapacity < n)
        {
            channelPointers.free();
            channelPointers.calloc ((size_t) n);
            pointerCapacity = n;
        }

        for (int i = 0; i < n; ++i)
            channelPointers[i] = channels.getUnchecked (i)->data;
    }

    /** The channels as a juce::AudioBuffer that refers to their data (call
        refreshChannelPointers first). */
    juce::AudioBuffer<SampleType> getAsAudioBuffer() noexcept
    {
        return juce::AudioBuffer<SampleType> (channelPointers.get(),
                                              juce::jmin (channelCount, pointerCapacity),
                                              sampleCount);
    }

    /** The length of the channel-pointer array. */
    int getPointerCapacity() const noexcept               { return pointerCapacity; }

private:
    juce::HeapBlock<SampleType*> channelPointers;
    int pointerCapacity = 0;
    int sampleCount = 0;
    int channelCount = 1;
    juce::OwnedArray<AudioChannelRecord> channels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiClientAudioSampleBuffer)
};

//==============================================================================
/** A port buffer at an oversampled rate, for the oversampling engine. Nothing in the runtime
    resizes, fills or reads it. */
class OverSampledBuffer : public MultiClientAudioSampleBuffer<float>
{
public:
    /** One filter state: an aligned block owned by the record. */
    struct FilterState
    {
        explicit FilterState (size_t numFloats) : block (numFloats, true) {}
        juce::HeapBlock<float> block;
    };

    OverSampledBuffer();
    ~OverSampledBuffer() override;

    int factor = 1;                                  ///< the oversampling factor
    juce::AudioBuffer<float> workBufferA, workBufferB;
    juce::OwnedArray<FilterState> upStates, downStates;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverSampledBuffer)
};
