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

        /** True when malloc is counted too (not under a sanitizer, which owns malloc): JUCE's
            containers and heap blocks allocate through malloc, operator new does not see them. */
        static bool countsMalloc() noexcept;

    private:
        bool wasCounting;
        std::size_t startCount;
    };
}
