/*
 * Replaces the global new and delete operators with malloc and free, counting the calls in one
 * atomic counter that AllocationCount reads.
 */
#include "CountingAllocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocationCount{0};
} // namespace

long long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

// Kept in a file of its own so that no caller sees these inlined.
void* operator new(std::size_t _size) {
    // Counted before malloc, so a failed request counts too. Array new forwards here and is
    // counted once.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which new must not.
    if (void* block = std::malloc(_size == 0 ? 1 : _size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t _size) {
    return operator new(_size);
}
void operator delete(void* _block) noexcept {
    std::free(_block);
}
void operator delete[](void* _block) noexcept {
    std::free(_block);
}
void operator delete(void* _block, std::size_t) noexcept {
    std::free(_block);
}
void operator delete[](void* _block, std::size_t) noexcept {
    std::free(_block);
}
