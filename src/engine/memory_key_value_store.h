#pragma once

#include "engine/key_value_store.h"

#include <map>

namespace Lumora::Engine {

// Settings that live as long as the object: tests and runs without a data directory.
class MemoryKeyValueStore : public KeyValueStore {
protected:
    std::optional<int32_t> Find(std::string_view key) const override;
    void Store(std::string_view key, int32_t value) override;
    void Erase(std::string_view key) override;
    std::vector<std::pair<std::string, int32_t>> Entries() const override;
    size_t Count() const override;

private:
    std::map<std::string, int32_t, std::less<>> _values;
};

} // namespace Lumora::Engine
