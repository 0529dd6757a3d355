#pragma once

#include "engine/key_value_store.h"

#include <filesystem>
#include <memory>

namespace Lumora::Engine {

// The stored settings the game reads and writes. Until UseSettings is called this is a fresh
// in-memory store.
KeyValueStore& Settings();

// Makes the store the game's settings; nullptr stands for a fresh in-memory store.
void UseSettings(std::shared_ptr<KeyValueStore> store);

// A fresh, empty in-memory store, so that no test sees another's settings.
void ResetSettingsForTests();

// The per-user data directory: $XDG_DATA_HOME/lumora when that is an absolute path, else
// $HOME/.local/share/lumora (a relative value of either is ignored). Throws std::runtime_error
// naming both variables when neither gives an absolute path.
std::filesystem::path DefaultDataDirectory();

// Where the settings of a data directory are kept.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDirectory);

} // namespace Lumora::Engine
