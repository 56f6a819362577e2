#pragma once

// Counts heap allocations made on the current thread while a ScopedAllocationCount lives.
// The benchmark program replaces the global operator new for this (AllocationCounter.cpp).

#include <cstddef>

namespace bench
{
    /** Counts the allocations of this thread during its lifetime. */
    class ScopedAllocationCount
    {
    public:
        ScopedAllocationCount() noexcept;
        ~ScopedAllocationCount() noexcept;

        /** The allocations counted so far. */
        std::size_t get() const noexcept;

    private:
        std::size_t startCount;
        bool wasCounting;
    };
}
