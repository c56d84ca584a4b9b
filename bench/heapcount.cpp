/*
 * Replaces the global operator new and delete so that each counted block adds its usable size to a
 * running total and takes the same size off when it is freed. The forms of new defined here pass
 * their block through counted(), the forms of delete through release(), and both work on two
 * shared atomics. A caller sets the mark with markHeap(), does its work and then reads both totals
 * with heapCount().
 */
#include "heapcount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both are plain atomics, so counting never itself allocates and cannot re-enter operator new.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

// Counts what the C library really gave, so that a delete without its size takes away what
// the new added.
void* counted(void* block)
{
    if (!block)
        return nullptr;
    const std::size_t now = held.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                            malloc_usable_size(block);
    std::size_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this thread's total is stored or
    // another thread has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block;
}

void* allocate(std::size_t size)
{
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    if (void* block = counted(std::malloc(size == 0 ? 1 : size)))
        return block;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    // With alignment 64 a request for 100 bytes becomes (100 + 63) / 64 * 64 = 128.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* block = counted(std::aligned_alloc(align, (size + align - 1) / align * align)))
        return block;
    throw std::bad_alloc();
}

void release(void* block) noexcept
{
    if (!block)
        return;
    // The size has to be read before free(), as the block may not be touched afterwards.
    held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

namespace talmo::bench {

void markHeap()
{
    peak.store(held.load());
}

HeapCount heapCount()
{
    return {held.load(), peak.load()};
}

} // namespace talmo::bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
