/*
 * Checks keys and the key limit in front of the storage that a derived class supplies through
 * virtual functions. Find, Store and Erase are therefore reached only with keys that passed
 * KeyProblem.
 */
#include "engine/key_value_store.h"

#include "engine/json_limits.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumora::Engine {

std::optional<std::string> KeyValueStore::KeyProblem(std::string_view key) {
    if (key.empty()) {
        return std::string("a stored setting key must not be empty");
    }
    if (key.size() > MaxKeyLength) {
        return fmt::format("stored setting key {} is {} characters long, more than the {} allowed",
                           QuoteForMessage(key), key.size(), MaxKeyLength);
    }
    for (const char c : key) {
        // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
        // 0x7E).
        if (c < 0x20 || c > 0x7E) {
            return fmt::format("stored setting key {} holds a character that is not printable ASCII",
                               QuoteForMessage(key));
        }
    }
    return std::nullopt;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
    if (KeyProblem(key)) {
        return def;
    }
    return Find(key).value_or(def);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    if (auto problem = KeyProblem(key)) {
        throw std::invalid_argument(*problem);
    }
    // A full store still accepts new values for keys it holds; the lookup is made only once the
    // limit is reached.
    if (Count() >= MaxKeys && !Find(key)) {
        throw std::invalid_argument(fmt::format(
            "cannot store {}: the settings already hold the {} keys allowed", QuoteForMessage(key), MaxKeys));
    }
    Store(key, value);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return !KeyProblem(key) && Find(key).has_value();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // A key that could not have been stored has nothing to delete, so it is ignored.
    if (!KeyProblem(key)) {
        Erase(key);
    }
}

std::vector<std::pair<std::string, int32_t>> KeyValueStore::All() const {
    // Nothing is sorted here: Entries() has to deliver the pairs in key order.
    return Entries();
}

} // namespace Lumora::Engine
