#pragma once

#include <cstdint>

namespace Lumora::Engine::Testing {

// Counts calls of the global operator new made while a counter is alive (the test binary replaces
// the global allocation functions). Main thread only.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::uint64_t count() const;

private:
    std::uint64_t start_;
};

} // namespace Lumora::Engine::Testing
