/*
 * Keeps integer settings in a sorted map that vanishes with the object. The map's transparent
 * comparison lets a string_view be looked up directly, so a string is built only when Store adds a
 * new key.
 */
#include "engine/memory_key_value_store.h"

namespace Lumora::Engine {

std::optional<int32_t> MemoryKeyValueStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MemoryKeyValueStore::Store(std::string_view key, int32_t value) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

void MemoryKeyValueStore::Erase(std::string_view key) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        _values.erase(found);
    }
}

std::vector<std::pair<std::string, int32_t>> MemoryKeyValueStore::Entries() const {
    // Copies the pairs in ascending key order, so later changes to the store leave the result
    // untouched.
    return {_values.begin(), _values.end()};
}

size_t MemoryKeyValueStore::Count() const {
    return _values.size();
}

} // namespace Lumora::Engine
