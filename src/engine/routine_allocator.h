#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Lumora::Engine {

// Recycles coroutine frames by size class, so that a routine started again (a move, a fall, a delay)
// costs no heap allocation once the game is warm. Blocks are kept for reuse, never returned to the
// system until Trim. Frames bigger than the largest class go straight to the system allocator and
// are counted as such. Main thread only, like every routine.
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

    static RoutineAllocator& Instance();

    void* Allocate(std::size_t size);
    void Deallocate(void* block, std::size_t size) noexcept;

    const Stats& stats() const { return stats_; }
    // Frees every cached block; live blocks are unaffected.
    void Trim() noexcept;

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
};

} // namespace Lumora::Engine
