// Any bytes given to the level and configuration readers either read cleanly or fail with the
// reader's typed error; nothing else may escape, crash or hang.

#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Lumora::Game::Common::ReadLevel(text);
    } catch (const Lumora::Game::Common::DocumentError&) {
    }
    try {
        (void)Lumora::Game::Common::ReadGameConfiguration(text);
    } catch (const Lumora::Game::Common::DocumentError&) {
    }
    return 0;
}
