#pragma once

#include "game/common/configuration/game_configuration.h"
#include "game/common/documents/document_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Game::Common {

// Reads a configuration document onto the defaults; fields it leaves out keep them. Throws
// DocumentError with every message of the reader. Keys that no field takes are ignored; given `notes`,
// a read that succeeds fills it with one note for each (see DocumentReader::Notes).
GameConfiguration ReadGameConfiguration(std::string_view text, std::vector<std::string>* notes = nullptr);
GameConfiguration ReadGameConfigurationDocument(const Json& document,
                                                std::vector<std::string>* notes = nullptr);

// Reads the built-in "game_configuration" resource; throws DocumentError when it is missing or bad.
GameConfiguration LoadGameConfiguration();

} // namespace Lumora::Game::Common
