/*
 * Replaces the global operator new and delete, and with glibc malloc and its relatives too, so
 * that each request passes a per-thread counter before the real allocator serves it. The counter
 * moves only while a flag of the same thread is set. A ScopedAllocationCount sets that flag,
 * remembers where the counter stood and reports the difference, so the counter itself is never
 * reset.
 */
#include "AllocationCounter.h"
#include <cstdlib>
#include <new>

namespace
{
    // Both variables start from constants, so they need no set-up code at run time; countOne may
    // be called from within malloc, long before main.
    thread_local bool countingAllocations = false;
    thread_local std::size_t allocationsOnThisThread = 0;

    inline void countOne() noexcept
    {
        if (countingAllocations)
            ++allocationsOnThisThread;
    }
}

#if defined (__GLIBC__) && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
// JUCE's containers and heap blocks take their memory from malloc, not from operator new, so
// the C allocator is counted as well (glibc lets a program replace it and offers its own
// functions under these names). Under a sanitizer the sanitizer owns malloc.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void  __libc_free (void*);

    void* malloc (std::size_t size)                 { countOne(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size)  { countOne(); return __libc_calloc (n, size); }
    // Every call counts as one, also when the block grows in place. Freeing is not counted, so the
    // count tells of requests made and not of memory still held.
    void* realloc (void* p, std::size_t size)       { countOne(); return __libc_realloc (p, size); }
    void  free (void* p)                            { __libc_free (p); }
}
// operator new goes straight to glibc's function, because through the malloc above a single new
// would be counted twice.
#define KESTRELO_RAW_MALLOC(size) __libc_malloc (size)
#define KESTRELO_COUNTS_MALLOC 1
#else
#define KESTRELO_RAW_MALLOC(size) std::malloc (size)
#define KESTRELO_COUNTS_MALLOC 0
#endif

namespace
{
    void* allocate (std::size_t size)
    {
        countOne();

        // malloc may return null for a size of 0, but operator new has to return a real pointer,
        // so one byte is asked for.
        if (size == 0)
            size = 1;

        if (auto* p = KESTRELO_RAW_MALLOC (size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        countOne();

        const auto a = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 40
        // bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
        const auto rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;

        if (auto* p = std::aligned_alloc (a, rounded))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
// The nothrow forms report failure as null, so the bad_alloc from allocate must not leave them.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)               { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAligned (size, a); }

// Blocks from malloc and from aligned_alloc are both released with free, so every form of delete
// can do the same.
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept               { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace testing_support
{
    // Scopes can be nested, since the old flag is put back at the end. If an outer scope starts at
    // 10 and an inner one at 12, three more allocations make the inner count 3 and the outer 5.
    ScopedAllocationCount::ScopedAllocationCount()
        : wasCounting (countingAllocations), startCount (allocationsOnThisThread)
    {
        countingAllocations = true;
    }

    ScopedAllocationCount::~ScopedAllocationCount()
    {
        countingAllocations = wasCounting;
    }

    bool ScopedAllocationCount::countsMalloc() noexcept
    {
        return KESTRELO_COUNTS_MALLOC != 0;
    }

    std::size_t ScopedAllocationCount::count() const noexcept
    {
        return allocationsOnThisThread - startCount;
    }
}
