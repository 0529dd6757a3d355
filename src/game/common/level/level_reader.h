#pragma once

#include "game/common/documents/document_reader.h"
#include "game/common/level/level.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Game::Common {

// Reads a level document and refuses one that cannot be played (see level_validation.h). Throws
// DocumentError with every message of the reader; nothing is loaded then. Keys that no field takes are
// ignored; given `notes`, a read that succeeds fills it with one note for each (see DocumentReader::Notes).
Level ReadLevel(std::string_view text, std::vector<std::string>* notes = nullptr);
// The same for a document that is already parsed (a level given inline in a scenario line).
Level ReadLevelDocument(const Json& document, std::vector<std::string>* notes = nullptr);

} // namespace Lumora::Game::Common
