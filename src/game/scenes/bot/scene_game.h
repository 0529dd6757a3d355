#pragma once

#include "game/scenes/bot/bot_player.h"

#include <cstdint>
#include <functional>

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Game::Scenes::Bot {

struct SceneGameOptions {
    // Frames the player waits on a settled board before each move; a timed level's countdown runs
    // meanwhile, as it does while a person thinks.
    std::uint64_t thinkFrames = 0;
    // After the end popup, the player's way out of it: collect the win or give up, then the scene change.
    bool handBack = false;
    // Called after each accepted move, once the board has settled.
    std::function<void(const BotMove&)> afterMove;
};

enum class SceneGameEnd {
    Won,
    // The out-of-moves or out-of-time popup: the player gives up there and buys nothing.
    OutOfLimit,
    // Neither: the board offered no move even after its regeneration, or never came to rest.
    Stuck,
};

struct SceneGame {
    SceneGameEnd end = SceneGameEnd::Stuck;
    // Accepted moves of the player.
    int moves = 0;
    // Moves or whole seconds left when the win was announced (before an end-of-level award spends
    // them); at any other end, what the limit showed when play stopped.
    int left = 0;
    // After the end popup opened, so a win's award is in.
    int score = 0;
    // Of a win, from the final score; 0 otherwise.
    int stars = 0;
    // Cascade steps the board announced while the player played (the award's own are left out).
    int cascades = 0;
    // Special candies that the player's matches and their cascades made (the award's are left out).
    int specialCandies = 0;
    // The board was regenerated at least once for want of a move.
    bool regenerated = false;
};

// Plays a started game scene with `player` as a person would: on a settled board the player thinks,
// then drags its choice; the game scene alone decides the end (the win, or the limit used up), and the
// player gives up at the out-of-moves or out-of-time popup without buying more. No power-up or booster
// is used. A board without a move is given the time its regeneration takes before the player gives up.
SceneGame PlaySceneGame(BoardSession& session, BotPlayer& player, const SceneGameOptions& options = {});

} // namespace Lumora::Game::Scenes::Bot
