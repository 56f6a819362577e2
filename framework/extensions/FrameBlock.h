#pragma once

#include <JuceHeader.h>

/** A block of stereo frames in double precision, the unit every effect and oversampling
    routine of the chain works on.

    A frame is two doubles in one 16-byte-aligned pair, so that one frame fills one SIMD
    register. For a pair of channels (c, c + 1) the first lane holds channel c + 1 and the
    second lane channel c; the conversions from and to float channels below keep this order
    in both directions.

    The storage only grows: asking for more frames than the capacity frees the old storage
    and allocates a larger one (aligned to 16 bytes); asking for fewer keeps it, so a block of
    the same size as before allocates nothing.

    @code
    FrameBlock block;
    block.setCount (512);                          // allocates once
    block.fromChannels (left, right, 512);         // frame k = (right[k], left[k])
    block.toChannels (left, right);
    @endcode
*/
class FrameBlock
{
public:
    /** One frame: lane 0 is the second channel of the pair, lane 1 the first. */
    struct alignas (16) Frame
    {
        double lane[2];
    };

    FrameBlock() = default;
    ~FrameBlock();

    FrameBlock (FrameBlock&& other) noexcept;
    FrameBlock& operator= (FrameBlock&& other) noexcept;

    //==============================================================================
    /** The number of frames in use. */
    int count() const noexcept                           { return numFrames; }

    /** The number of frames the storage holds. */
    int capacity() const noexcept                        { return numAllocated; }

    /** The first frame (nullptr while nothing was ever allocated). */
    Frame* data() noexcept                               { return frames; }
    const Frame* data() const noexcept                   { return frames; }

    Frame& operator[] (int index) noexcept               { jassert (juce::isPositiveAndBelow (index, numAllocated)); return frames[index]; }
    const Frame& operator[] (int index) const noexcept   { jassert (juce::isPositiveAndBelow (index, numAllocated)); return frames[index]; }

    //==============================================================================
    /** Makes room for at least n frames. When the storage must grow its contents are lost
        (they are undefined afterwards); the count is kept but limited to the new capacity. */
    void reserve (int n);

    /** Like reserve, but the frames in use are copied into the new storage. */
    void reserveKeeping (int n);

    /** Sets the count, growing the storage when needed (contents are lost when it grows). */
    void setCount (int n);

    /** Zeroes the frames in use. */
    void clear() noexcept;

    /** Zeroes n frames from the first (n at most the capacity). */
    void clear (int n) noexcept;

    /** Exchanges storage, capacity and count with another block; nothing is copied. */
    void swapWith (FrameBlock& other) noexcept;

    /** Takes the count and frames of another block (growing when needed). */
    void copyFrom (const FrameBlock& other);

    /** Releases the storage; the block is empty afterwards. */
    void release() noexcept;

    //==============================================================================
    /** Fills n frames from a pair of float channels (the count becomes n): lane 0 takes
        second[k], lane 1 first[k]. Pass the same channel twice for a single channel. */
    void fromChannels (const float* first, const float* second, int n);

    /** Writes the frames in use back: first[k] = lane 1, second[k] = lane 0. With second
        nullptr (a channel processed alone) first[k] takes lane 0. */
    void toChannels (float* first, float* second) const noexcept;

private:
    void allocate (int n);

    Frame* frames = nullptr;
    int numFrames = 0;
    int numAllocated = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameBlock)
};
