/*
 * Joins three version numbers into text, unpadded, with the separator between them.
 */
#include "game/scenes/version.h"

#include <fmt/format.h>

namespace Lumora::Game::Scenes {

std::string Version::ToString(char separator) const {
    return fmt::format("{}{}{}{}{}", major, separator, minor, separator, patch);
}

} // namespace Lumora::Game::Scenes
