#pragma once

// Counts the heap allocations made on the current thread while a ScopedAllocationCount
// lives. The test program replaces the global operator new for this; other threads and code
// outside the scope are not counted.

#include <cstddef>

namespace testing_support
{
    class ScopedAllocationCount
    {
    public:
        ScopedAllocationCount();
        ~ScopedAllocationCount();

        /** Allocations made on this thread since the scope began. */
        std::size_t count() const noexcept;

    private:
        bool wasCounting;
        std::size_t startCount;
    };
}
