#pragma once

#include <span>
#include <string_view>

namespace Lumora::Game::Common {

// Every class and enumeration of the game that a document's "$type" may name. A name outside this
// list is unknown; one inside it that a field cannot hold is ignored with a warning.
std::span<const std::string_view> GameDocumentTypes();

} // namespace Lumora::Game::Common
