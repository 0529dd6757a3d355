#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Lumora::Game::Common {

// A map from the members of a small enumeration (numbered 0 to Count - 1) to counts, held in place:
// the counters are updated once per destroyed piece and must never allocate. A key reads as 0 while
// it is absent, so a lookup never misses.
template <class E, int Count>
requires std::is_enum_v<E>
class EnumCountMap {
public:
    using Key = E;
    static constexpr int Capacity = Count;

    static constexpr bool IsMember(E key) {
        const auto index = static_cast<std::int64_t>(key);
        return index >= 0 && index < Count;
    }

    bool Contains(E key) const { return IsMember(key) && present_[Index(key)]; }

    // The count of the key, or 0 when it is absent.
    std::int32_t Get(E key) const { return Contains(key) ? values_[Index(key)] : 0; }
    std::int32_t operator[](E key) const { return Get(key); }

    // Creates the entry when it is absent.
    void Set(E key, std::int32_t value) {
        const int index = CheckedIndex(key);
        values_[index] = value;
        present_[index] = true;
    }

    // Adds to the entry, creating it with `amount` when it is absent.
    void Add(E key, std::int32_t amount) {
        const int index = CheckedIndex(key);
        values_[index] = present_[index] ? values_[index] + amount : amount;
        present_[index] = true;
    }

    void Clear() {
        values_.fill(0);
        present_.fill(false);
    }

    int Size() const {
        int size = 0;
        for (const bool present : present_) {
            size += present ? 1 : 0;
        }
        return size;
    }

    bool Empty() const { return Size() == 0; }

private:
    static int Index(E key) { return static_cast<int>(key); }

    static int CheckedIndex(E key) {
        if (!IsMember(key)) {
            throw std::out_of_range("EnumCountMap: " + std::to_string(static_cast<std::int64_t>(key)) +
                                    " is no member of the enumeration");
        }
        return Index(key);
    }

    std::array<std::int32_t, Count> values_{};
    std::array<bool, Count> present_{};
};

} // namespace Lumora::Game::Common
