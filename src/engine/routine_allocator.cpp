/*
 * Hands out memory blocks in fixed size classes and keeps returned ones on a linked list per class
 * for the next request. The live count ties the two halves together, since an orphaned allocator
 * deletes itself when that count reaches zero.
 */
#include "engine/routine_allocator.h"

#include <new>

namespace Lumora::Engine {

namespace {

std::size_t ClassOf(std::size_t size) {
    // Sizes 1 to 64 give class 0, 65 gives 1 and 4096 gives 63; zero is handled apart because size
    // - 1 would wrap around.
    return size == 0 ? 0 : (size - 1) / RoutineAllocator::Granularity;
}

} // namespace

RoutineAllocator::~RoutineAllocator() {
    Trim();
}

void* RoutineAllocator::Allocate(std::size_t size) {
    ++stats_.live;
    if (size > MaxClassSize) {
        ++stats_.oversized;
        ++stats_.systemAllocations;
        return ::operator new(size);
    }
    const std::size_t index = ClassOf(size);
    if (FreeBlock* block = free_[index]) {
        free_[index] = block->next;
        ++stats_.recycled;
        return block;
    }
    ++stats_.systemAllocations;
    // Takes the full class size, so the block fits any later request of its class: 100 bytes has
    // index 1 and gets 128.
    return ::operator new((index + 1) * Granularity);
}

void RoutineAllocator::Deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    --stats_.live;
    if (size > MaxClassSize) {
        ::operator delete(block);
    } else {
        const std::size_t index = ClassOf(size);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_[index];
        free_[index] = freed;
    }
    // Must come last, as no member may be touched after the deletion.
    if (orphaned_ && stats_.live == 0) {
        delete this;
    }
}

void RoutineAllocator::Orphan() noexcept {
    orphaned_ = true;
    if (stats_.live == 0) {
        delete this;
    } else {
        // Nothing will be taken any more: only the blocks still out matter.
        Trim();
    }
}

void RoutineAllocator::Trim() noexcept {
    for (FreeBlock*& head : free_) {
        while (head != nullptr) {
            FreeBlock* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
}

} // namespace Lumora::Engine
