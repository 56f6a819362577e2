/*
 * Owns the aligned storage of a block of frames and moves float channels into and out of it.
 * setCount makes room through reserve, and copyFrom and fromChannels rely on it before they write.
 * The count stays within the allocated number, and each allocation is freed with the same
 * alignment it was made with, as C++ requires. Moving exchanges the three fields, so each storage
 * keeps a single owner.
 */
#include "FrameBlock.h"
#include <cstring>
#include <new>

namespace
{
    constexpr std::align_val_t frameAlignment { alignof (FrameBlock::Frame) };

    static_assert (sizeof (FrameBlock::Frame) == 2 * sizeof (double), "a frame is two doubles");
    static_assert (alignof (FrameBlock::Frame) == 16, "a frame is one aligned SIMD pair");
}

FrameBlock::~FrameBlock()
{
    release();
}

FrameBlock::FrameBlock (FrameBlock&& other) noexcept
{
    // The fields start out empty through their default initialisers, so the swap leaves other
    // empty.
    swapWith (other);
}

FrameBlock& FrameBlock::operator= (FrameBlock&& other) noexcept
{
    if (this != &other)
    {
        // Releasing before the swap leaves other empty rather than holding this block's old
        // frames.
        release();
        swapWith (other);
    }

    return *this;
}

//==============================================================================
void FrameBlock::release() noexcept
{
    if (frames != nullptr)
        ::operator delete (frames, frameAlignment);

    frames = nullptr;
    numFrames = 0;
    numAllocated = 0;
}

void FrameBlock::allocate (int n)
{
    // The new storage is obtained before the old one is freed, so if operator new throws, the
    // block keeps its frames and capacity.
    auto* newFrames = static_cast<Frame*> (::operator new (sizeof (Frame) * (size_t) n, frameAlignment));

    if (frames != nullptr)
        ::operator delete (frames, frameAlignment);

    frames = newFrames;
    numAllocated = n;
}

void FrameBlock::reserve (int n)
{
    if (n <= numAllocated)
        return;

    allocate (n);
    numFrames = juce::jmin (numFrames, numAllocated);
}

void FrameBlock::reserveKeeping (int n)
{
    if (n <= numAllocated)
        return;

    auto* newFrames = static_cast<Frame*> (::operator new (sizeof (Frame) * (size_t) n, frameAlignment));

    if (frames != nullptr)
    {
        // Frames between the count and the capacity are not copied, and the new storage is
        // uninitialised there.
        if (numFrames > 0)
            std::memcpy (newFrames, frames, sizeof (Frame) * (size_t) numFrames);

        ::operator delete (frames, frameAlignment);
    }

    frames = newFrames;
    numAllocated = n;
}

void FrameBlock::setCount (int n)
{
    // A negative n counts as 0. With a capacity of 512, a count of 300 keeps the storage, while
    // 600 allocates 600 frames.
    n = juce::jmax (0, n);
    reserve (n);
    numFrames = n;
}

void FrameBlock::clear() noexcept
{
    clear (numFrames);
}

void FrameBlock::clear (int n) noexcept
{
    // A capacity of 0 limits n to 0, which keeps memset away from a null pointer.
    n = juce::jlimit (0, numAllocated, n);

    if (n > 0)
        std::memset (frames, 0, sizeof (Frame) * (size_t) n);
}

void FrameBlock::swapWith (FrameBlock& other) noexcept
{
    std::swap (frames, other.frames);
    std::swap (numFrames, other.numFrames);
    std::swap (numAllocated, other.numAllocated);
}

void FrameBlock::copyFrom (const FrameBlock& other)
{
    if (&other == this)
        return;

    setCount (other.numFrames);

    if (numFrames > 0)
        std::memcpy (frames, other.frames, sizeof (Frame) * (size_t) numFrames);
}

//==============================================================================
void FrameBlock::fromChannels (const float* first, const float* second, int n)
{
    setCount (n);

    for (int k = 0; k < n; ++k)
    {
        frames[k].lane[0] = (double) second[k];
        frames[k].lane[1] = (double) first[k];
    }
}

void FrameBlock::toChannels (float* first, float* second) const noexcept
{
    if (second == nullptr)
    {
        for (int k = 0; k < numFrames; ++k)
            first[k] = (float) frames[k].lane[0];

        return;
    }

    for (int k = 0; k < numFrames; ++k)
    {
        first[k] = (float) frames[k].lane[1];
        second[k] = (float) frames[k].lane[0];
    }
}
