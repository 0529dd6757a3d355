/*
 * Finds the calling thread's current settings store through its Runtime and works out where a
 * user's data is kept on disk. The store itself lives in the Runtime, so nothing is held here
 * between calls. The directory is tried in order: XDG_DATA_HOME, then HOME, then the password
 * database. The path functions only build paths and create nothing.
 */
#include "engine/settings.h"

#include "engine/runtime.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the caller moves on to its next source.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    // Normalised as text alone: "/home/a/../b" becomes "/home/b" without touching the disk or
    // resolving links.
    return path.lexically_normal();
}

std::optional<std::filesystem::path> HomeDirectory() {
    if (auto home = AbsoluteFromEnvironment("HOME")) {
        return home;
    }
    // Without HOME (a service, a bare environment) the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        std::filesystem::path path(entry->pw_dir);
        if (path.is_absolute()) {
            return path.lexically_normal();
        }
    }
    return std::nullopt;
}

} // namespace

KeyValueStore& Settings() {
    return Runtime::Get("Settings").settings();
}

void UseSettings(std::shared_ptr<KeyValueStore> store) {
    Runtime::Get("UseSettings").UseSettings(std::move(store));
}

std::filesystem::path DefaultDataDirectory() {
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
        return *dataHome / "lumora";
    }
    if (auto home = HomeDirectory()) {
        return *home / ".local" / "share" / "lumora";
    }
    // Reached only when the password database gave no absolute home either.
    throw std::runtime_error("no per-user data directory: neither XDG_DATA_HOME nor HOME is an absolute "
                             "path; give the data directory on the command line");
}

std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "settings.json";
}

} // namespace Lumora::Engine
