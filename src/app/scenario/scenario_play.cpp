/*
 * Carries out the scenario commands that play a loaded game. Each handler checks its command,
 * drives game_ and returns the fields of the answer, an empty object when there is nothing to
 * tell; a refused command throws CommandError. Handlers that act on cells or buttons, or begin
 * play, go through NeedBoard first, while Advance and Settle do not ask for a board.
 */
#include "app/scenario/command_numbers.h"
#include "app/scenario/scenario_session.h"
#include "core/popup.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/json_limits.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_buttons.h"

#include <cmath>

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

// Dereferences game_, so a game must already be loaded when this is called.
void ScenarioSession::NeedBoard(const char* what) const {
    if (!game_->HasBoard()) {
        throw CommandError(std::string(what) +
                           " needs the game, which has ended: the post-game scene is active");
    }
}

void ScenarioSession::ReadCell(const Json& value, const char* field, int& x, int& y) const {
    NeedBoard("a cell");
    // A field missing from the command arrives here as null and is refused as not being a cell.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer()) {
        throw CommandError(std::string("\"") + field + "\" must be a cell [x, y] of whole numbers");
    }
    const Common::GameBoard& board = game_->board();
    // Cells count from 0: on a board 9 wide, x may be 0 to 8. The test works on the JSON number,
    // so a huge one is refused before the casts below could cut it down.
    if (!IsIntegerWithin(value[0], 0, board.Width() - 1) ||
        !IsIntegerWithin(value[1], 0, board.Height() - 1)) {
        throw CommandError("cell [" + NumberText(value[0]) + ", " + NumberText(value[1]) + "] of \"" + field +
                           "\" is off the " + std::to_string(board.Width()) + " x " +
                           std::to_string(board.Height()) + " board");
    }
    x = static_cast<int>(value[0].get<std::int64_t>());
    y = static_cast<int>(value[1].get<std::int64_t>());
}

Json ScenarioSession::Start(const Json&) {
    NeedBoard("start");
    if (!game_->StartPlay()) {
        throw CommandError("play has not begun after 600 simulated seconds");
    }
    return Json::object();
}

Json ScenarioSession::Press(const Json& command) {
    const auto field = command.find("button");
    if (field == command.end() || !field->is_string()) {
        throw CommandError("press needs \"button\", the name of a button");
    }
    const std::string name = field->get<std::string>();
    NeedBoard("press");
    const Game::Scenes::NamedPress press = Game::Scenes::PressNamedButton(game_->gameObjects(), name);
    if (!press.pressed) {
        throw CommandError(press.error);
    }
    // One frame runs between the press and the answer; a press that failed has already thrown and
    // runs none.
    game_->RunFrame();
    return Json::object();
}

Json ScenarioSession::Drag(const Json& command) {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    ReadCell(command.value("from", Json()), "from", fromX, fromY);
    ReadCell(command.value("to", Json()), "to", toX, toY);
    // Both cells have been read by now, so a bad "to" never reaches the game. Whether a valid drag
    // is taken is answered, not thrown.
    return {{"accepted", game_->Drag(fromX, fromY, toX, toY)}};
}

Json ScenarioSession::Tap(const Json& command) {
    int x = 0;
    int y = 0;
    ReadCell(command.value("cell", Json()), "cell", x, y);
    game_->Tap(x, y);
    return Json::object();
}

Json ScenarioSession::Advance(const Json& command) {
    const auto seconds = command.find("seconds");
    if (seconds == command.end()) {
        throw CommandError("advance needs \"seconds\", a number");
    }
    const double value = ReadNumberAbove(*seconds, "\"seconds\"", 0.0, 3600.0);
    // Rounds to whole frames: at a rate of 60, 0.25 seconds would be 15 frames and 0.001 seconds
    // none.
    const auto frames = static_cast<std::uint64_t>(std::llround(value * Engine::Clock::FramesPerSecond));
    game_->RunFrames(frames);
    return Json::object();
}

Json ScenarioSession::Settle(const Json&) {
    // A game that does not settle gives an answer of false rather than an error.
    return {{"settled", game_->Settle().settled}};
}

} // namespace Lumora::App
