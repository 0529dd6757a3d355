#pragma once

#include "engine/key_value_store.h"

#include <filesystem>
#include <memory>

namespace Lumora::Engine {

// The stored settings of the calling thread's current run (the store its Runtime was given). Throws
// std::logic_error when the thread has no current Runtime.
KeyValueStore& Settings();

// Makes the store the current run's settings; nullptr stands for a fresh in-memory store. Throws
// std::logic_error when the thread has no current Runtime.
void UseSettings(std::shared_ptr<KeyValueStore> store);

// The per-user data directory: $XDG_DATA_HOME/lumora when that is an absolute path, else
// $HOME/.local/share/lumora (a relative value of either is ignored). Throws std::runtime_error
// naming both variables when neither gives an absolute path.
std::filesystem::path DefaultDataDirectory();

// Where the settings of a data directory are kept.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDirectory);

} // namespace Lumora::Engine
