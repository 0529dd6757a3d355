#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// Stored settings: 32-bit integers by key. A missing key reads as the given default.
// Keys are 1 to MaxKeyLength printable ASCII characters; a store holds at most MaxKeys keys.
// SetInt with a key outside those rules throws std::invalid_argument; reads of such a key
// find nothing.
class KeyValueStore {
public:
    static constexpr size_t MaxKeyLength = 128;
    static constexpr size_t MaxKeys = 10000;

    virtual ~KeyValueStore() = default;

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Every stored pair, sorted by key.
    std::vector<std::pair<std::string, int32_t>> All() const;

    // Why the last change did not reach lasting storage, or nothing when it did. The value of a
    // failed change is kept in memory all the same, and the next change writes again. A store
    // without lasting storage never fails.
    virtual std::optional<std::string> LastWriteError() const { return std::nullopt; }

    // Why the key cannot be stored, or nothing when it can.
    static std::optional<std::string> KeyProblem(std::string_view key);

protected:
    virtual std::optional<int32_t> Find(std::string_view key) const = 0;
    virtual void Store(std::string_view key, int32_t value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual std::vector<std::pair<std::string, int32_t>> Entries() const = 0;
    virtual size_t Count() const = 0;
};

} // namespace Lumora::Engine
