#pragma once

#include "game/common/documents/document_reader.h"
#include "game/common/level/level.h"

#include <string_view>

namespace Lumora::Game::Common {

// Reads a level document and refuses one that cannot be played (see level_validation.h). Throws
// DocumentError with every message of the reader; nothing is loaded then.
Level ReadLevel(std::string_view text);
// The same for a document that is already parsed (a level given inline in a scenario line).
Level ReadLevelDocument(const Json& document);

} // namespace Lumora::Game::Common
