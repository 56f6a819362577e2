/*
 * Checks how a block of two-lane frames is filled from and read back to float channels, and how
 * its storage is kept. The second channel goes to lane 0 and the first to lane 1, and reading back
 * undoes the swap.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "FrameBlock.h"
#include "AllocationCounter.h"

TEST (FrameBlock, PairsPutTheSecondChannelInTheFirstLane)
{
    const float first[] = { 1.0f, 2.0f, 3.0f };
    const float second[] = { -1.0f, -2.0f, -3.0f };
    FrameBlock block;
    block.fromChannels (first, second, 3);

    ASSERT_EQ (block.count(), 3);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.data()) % 16, 0u);

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (block[k].lane[0], (double) second[k]);
        EXPECT_EQ (block[k].lane[1], (double) first[k]);
    }

    float a[3] {}, b[3] {};
    block.toChannels (a, b);

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (a[k], first[k]);
        EXPECT_EQ (b[k], second[k]);
    }

    // A channel on its own fills both lanes and takes the first lane back.
    block.fromChannels (first, first, 3);
    // Only lane 0 is changed, so the 9 read back below shows which lane a single channel is taken
    // from.
    block[1].lane[0] = 9.0;
    float alone[3] {};
    block.toChannels (alone, nullptr);
    EXPECT_EQ (alone[0], 1.0f);
    EXPECT_EQ (alone[1], 9.0f);
}

TEST (FrameBlock, StorageOnlyGrows)
{
    FrameBlock block;
    block.setCount (512);
    auto* data = block.data();
    const int capacity = block.capacity();

    {
        // Shrinking to 100 and returning to 512 stays within the capacity, so no allocation may be
        // counted.
        testing_support::ScopedAllocationCount count;
        block.setCount (100);
        block.setCount (512);
        block.clear();
        EXPECT_EQ (count.count(), 0u);
    }

    EXPECT_EQ (block.data(), data);
    EXPECT_EQ (block.capacity(), capacity);

    for (int k = 0; k < 512; ++k)
        block[k].lane[0] = block[k].lane[1] = k;

    block.setCount (10);
    block.reserveKeeping (4096);
    EXPECT_EQ (block.count(), 10);
    // Only the 10 frames in use have to survive the move to larger storage, and frame 9 is the
    // last of them.
    EXPECT_EQ (block[9].lane[1], 9.0);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.data()) % 16, 0u);

    FrameBlock other;
    other.swapWith (block);
    EXPECT_EQ (other.count(), 10);
    // The swap hands over the storage itself, so the block is left with the empty state of the
    // other.
    EXPECT_EQ (block.count(), 0);
    EXPECT_EQ (block.data(), nullptr);

    block.copyFrom (other);
    EXPECT_EQ (block.count(), 10);
    EXPECT_EQ (block[3].lane[0], 3.0);
}
