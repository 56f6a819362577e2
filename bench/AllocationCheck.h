#pragma once

#include <benchmark/benchmark.h>
#include "AllocationCounter.h"   // the test program's counter (tests/support)

namespace bench
{
    /** True when the allocation counter sees an allocation on this thread; otherwise marks the
        benchmark as skipped, since an allocation figure of 0 would then mean nothing. */
    inline bool allocationCounterWorks (benchmark::State& state)
    {
        testing_support::ScopedAllocationCount check;
        auto* probe = new int (1);
        benchmark::DoNotOptimize (probe);
        delete probe;

        if (check.count() > 0)
            return true;

        state.SkipWithError ("the allocation counter sees nothing");
        return false;
    }
}
