/*
 * Replaces the global allocation functions with malloc and free, and counts allocations while at
 * least one counter is alive. The counters share one running total and report its growth since
 * their construction, so they may be nested.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Never reset, because a living counter measures from the value it saw at its start.
std::uint64_t g_allocations = 0;
// A number and not a flag, so that the end of an inner counter does not stop an outer one.
int g_counting = 0;

void* CountedAllocate(std::size_t size) {
    if (g_counting > 0) {
        ++g_allocations;
    }
    // malloc(0) may return null, which would be taken for a lack of memory, so at least one byte
    // is requested.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
// The standard library's nothrow forms (std::stable_sort's buffer) must pair with the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counts by itself instead of calling CountedAllocate, which throws on failure where this form
    // must return null.
    if (g_counting > 0) {
        ++g_allocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace Lumora::Engine::Testing {

AllocationCounter::AllocationCounter() : start_(g_allocations) {
    ++g_counting;
}

AllocationCounter::~AllocationCounter() {
    --g_counting;
}

std::uint64_t AllocationCounter::count() const {
    return g_allocations - start_;
}

} // namespace Lumora::Engine::Testing
