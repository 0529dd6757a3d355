#pragma once

#include "game/common/documents/document_reader.h"
#include "game/common/configuration/game_configuration.h"

#include <string_view>

namespace Lumora::Game::Common {

// Reads a configuration document onto the defaults; fields it leaves out keep them. Throws
// DocumentError with every message of the reader.
GameConfiguration ReadGameConfiguration(std::string_view text);
GameConfiguration ReadGameConfigurationDocument(const Json& document);

// Reads the built-in "game_configuration" resource; throws DocumentError when it is missing or bad.
GameConfiguration LoadGameConfiguration();

} // namespace Lumora::Game::Common
