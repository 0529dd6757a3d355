#pragma once

#include <cstdint>
#include <string>

namespace Lumora::Game::Scenes {

// A build's version number.
struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;

    Version() = default;
    Version(int major, int minor, int patch) : major(major), minor(minor), patch(patch) {}

    // "1.4.2" with '.', or any other separator.
    std::string ToString(char separator) const;
    std::string ToString() const { return ToString('.'); }
};

} // namespace Lumora::Game::Scenes
