#include "app/scenario/scenario_session.h"

#include "app/scenario/command_numbers.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/pointer_drag.h"

#include <cmath>

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

namespace {

// Ten simulated minutes: a scenario that has not come to rest by then never will.
constexpr std::uint64_t MaxWaitFrames = 600 * Engine::Clock::FramesPerSecond;

} // namespace

void ScenarioSession::ReadCell(const Json& value, const char* field, int& x, int& y) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        throw CommandError(std::string("\"") + field + "\" must be a cell [x, y] of whole numbers");
    }
    const Common::GameBoard& board = *objects_.board;
    if (!IsIntegerWithin(value[0], 0, board.Width() - 1) || !IsIntegerWithin(value[1], 0, board.Height() - 1)) {
        throw CommandError("cell [" + NumberText(value[0]) + ", " + NumberText(value[1]) + "] of \"" + field +
                           "\" is off the " + std::to_string(board.Width()) + " x " +
                           std::to_string(board.Height()) + " board");
    }
    x = static_cast<int>(value[0].get<std::int64_t>());
    y = static_cast<int>(value[1].get<std::int64_t>());
}

Engine::Vector2 ScenarioSession::CellToScreen(int x, int y) const {
    const Common::GameBoard& board = *objects_.board;
    const auto index = static_cast<std::size_t>(x + y * board.Width());
    const Engine::Vector3 world = index < board.tilePositions.size() ? board.tilePositions[index]
                                                                     : Engine::Vector3{};
    return objects_.camera->WorldToScreenPoint(world).xy();
}

Json ScenarioSession::Start(const Json&) {
    // Until the game scene runs headless, play begins as soon as the board has run its first frame.
    if (!gameStarted_) {
        RunFrame();
        objects_.board->StartGame();
        objects_.driver->playing = true;
        gameStarted_ = true;
    }
    return Json::object();
}

Json ScenarioSession::Drag(const Json& command) {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    ReadCell(command.value("from", Json()), "from", fromX, fromY);
    ReadCell(command.value("to", Json()), "to", toX, toY);
    const int acceptedBefore = objects_.board->AcceptedMoveCount();

    const float cells = std::hypot(static_cast<float>(toX - fromX), static_cast<float>(toY - fromY));
    Game::Scenes::FeedDrag(CellToScreen(fromX, fromY), CellToScreen(toX, toY), cells, [this] { RunFrame(); });
    return {{"accepted", objects_.board->AcceptedMoveCount() > acceptedBefore}};
}

Json ScenarioSession::Tap(const Json& command) {
    int x = 0;
    int y = 0;
    ReadCell(command.value("cell", Json()), "cell", x, y);
    Game::Scenes::FeedTap(CellToScreen(x, y), [this] { RunFrame(); });
    return Json::object();
}

Json ScenarioSession::Advance(const Json& command) {
    const auto seconds = command.find("seconds");
    if (seconds == command.end()) {
        throw CommandError("advance needs \"seconds\", a number");
    }
    const double value = ReadNumberAbove(*seconds, "\"seconds\"", 0.0, 3600.0);
    const auto frames = static_cast<std::uint64_t>(std::llround(value * Engine::Clock::FramesPerSecond));
    for (std::uint64_t i = 0; i < frames; ++i) {
        RunFrame();
    }
    return Json::object();
}

Json ScenarioSession::Settle(const Json&) {
    for (std::uint64_t frame = 0; frame < MaxWaitFrames; ++frame) {
        if (objects_.board->IsAtRest()) {
            return {{"settled", true}};
        }
        RunFrame();
    }
    return {{"settled", objects_.board->IsAtRest()}};
}

} // namespace Lumora::App
