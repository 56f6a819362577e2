/*
 * Replaces the global operator new and delete for the program and adds up allocations per thread.
 * The forms of new shown here go through allocate or allocateAligned, which bump a thread-local
 * total while counting is on; a ScopedAllocationCount switches counting on and reports how far the
 * total has moved since its start.
 */
#include "AllocationCounter.h"
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool counting = false;
    thread_local std::size_t numAllocations = 0;

    void* allocate (std::size_t size)
    {
        if (counting)
            ++numAllocations;

        // malloc (0) may return null, which would look like a failure here, so an empty request
        // takes one byte.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++numAllocations;

        const auto a = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
        // 128. Size 0 stays 0, hence the fallback to a below.
        const auto rounded = (size + a - 1) / a * a;

        if (auto* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                        { return allocate (size); }
void* operator new[] (std::size_t size)                                      { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept        { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept      { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                  { return allocateAligned (size, a); }
// Memory from malloc and from aligned_alloc is both released with free, so the delete forms need
// no distinction.
void operator delete (void* p) noexcept                                      { std::free (p); }
void operator delete[] (void* p) noexcept                                    { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                         { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                       { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept       { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept     { std::free (p); }

namespace bench
{
    // Scopes may nest: the inner one saves true and restores it, and its allocations count for the
    // outer one too. Create and destroy a scope on the same thread.
    ScopedAllocationCount::ScopedAllocationCount() noexcept
        : startCount (numAllocations), wasCounting (counting)
    {
        counting = true;
    }

    ScopedAllocationCount::~ScopedAllocationCount() noexcept
    {
        counting = wasCounting;
    }

    std::size_t ScopedAllocationCount::get() const noexcept
    {
        return numAllocations - startCount;
    }
}
