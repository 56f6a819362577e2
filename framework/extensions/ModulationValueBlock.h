#pragma once

#include <JuceHeader.h>

/** A run of per-sample modulation values over storage of its own.

    Sizing keeps the storage while it is large enough (so that a block size that shrinks or
    stays the same never allocates) and reallocates it to exactly the new size otherwise; the
    values in use are zeroed either way. Sized on the message thread while processing is
    suspended; the audio thread only reads and writes the values.
*/
struct ModulationValueBlock
{
    int count = 0;                 ///< values in use
    double* data = nullptr;        ///< first value in use

    /** Makes the block n values long, all zero. */
    void setSize (int n)
    {
        n = juce::jmax (0, n);

        if (n > capacity)
        {
            storage.allocate ((size_t) n, true);
            capacity = n;
        }

        count = n;
        data = capacity > 0 ? storage.get() : nullptr;

        if (n > 0)
            juce::FloatVectorOperations::clear (data, n);
    }

    int getCapacity() const noexcept                      { return capacity; }

private:
    juce::HeapBlock<double> storage;
    int capacity = 0;
};
