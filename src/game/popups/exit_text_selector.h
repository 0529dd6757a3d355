#pragma once

#include "engine/component.h"

#include <string>

namespace Lumora::Game::Popups {

class LocalizedText;

// Points the exit popup's text at the string for a player who has acted in this game, or for one who
// has not, when the popup starts.
class ExitTextSelector : public Engine::Component {
public:
    LocalizedText* exitText = nullptr;
    std::string playerActedText = "match3_exit_player_acted";
    std::string playerDidntActText = "match3_exit_player_did_not_act";

protected:
    void Start() override;
};

} // namespace Lumora::Game::Popups
