#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Lumora::Engine {

// Recycles coroutine frames by size class, so that a routine started again (a move, a fall, a delay)
// costs no heap allocation once the game is warm. Blocks are kept for reuse, never returned to the
// system until Trim. Frames bigger than the largest class go straight to the system allocator and
// are counted as such. Each run has one (Runtime::routineAllocator()); every frame records the
// allocator it came from, so it goes back there even when freed after its run ended. Used on the
// thread of its run only, like every routine.
class RoutineAllocator {
public:
    struct Stats {
        std::uint64_t systemAllocations = 0; // blocks obtained from ::operator new
        std::uint64_t recycled = 0;          // requests served from a free list
        std::uint64_t oversized = 0;         // requests too big for any class
        std::uint64_t live = 0;              // blocks handed out and not yet returned
    };

    static constexpr std::size_t Granularity = 64;
    static constexpr std::size_t ClassCount = 64; // classes up to 4 KiB
    static constexpr std::size_t MaxClassSize = Granularity * ClassCount;

    void* Allocate(std::size_t size);
    void Deallocate(void* block, std::size_t size) noexcept;

    const Stats& stats() const { return stats_; }
    // Frees every cached block; live blocks are unaffected.
    void Trim() noexcept;
    // For an allocator made with new whose owner is done with it: deletes it at once when no block is
    // out, else when the last one comes back (a routine that outlives its run).
    void Orphan() noexcept;

    RoutineAllocator() = default;
    ~RoutineAllocator();
    RoutineAllocator(const RoutineAllocator&) = delete;
    RoutineAllocator& operator=(const RoutineAllocator&) = delete;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    std::array<FreeBlock*, ClassCount> free_{};
    Stats stats_;
    bool orphaned_ = false;
};

} // namespace Lumora::Engine
