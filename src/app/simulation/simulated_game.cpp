/*
 * Plays one seeded game of a level and flattens its outcome into a GameRecord. The session is set
 * up first, then the manager, the level, the scene and play are started in that order, and the
 * player is made only once play has begun. The level reaches the bridge by id when it is built in,
 * and by its text otherwise.
 */
#include "app/simulation/simulated_game.h"

#include "engine/clock.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/bot/lookahead_player.h"
#include "game/scenes/bot/scene_game.h"
#include "game/scenes/manager_setup.h"

#include <cmath>

namespace Lumora::App::Simulation {

namespace Scenes = Game::Scenes;

// Rounds to the nearest frame, so a product that lands just under a whole number does not lose
// one. The seconds must be finite and not negative, since the result is cast to an unsigned count.
std::uint64_t ThinkFrames(double thinkSeconds) {
    return static_cast<std::uint64_t>(std::llround(thinkSeconds * Engine::Clock::FramesPerSecond));
}

GameRecord PlaySimulatedGame(const SimulatedLevel& level, const GamePlan& plan, int index) {
    GameRecord record;
    record.index = index;
    // Seed 100 and index 7 give 107. The merge recomputes this same unsigned sum to check records,
    // so both must change together.
    record.seed = plan.seed + static_cast<std::uint64_t>(index);

    Scenes::BoardRunSetup setup;
    setup.seed = record.seed;
    // A tool's games: the frames in which nothing is due are skipped, which changes no game.
    setup.fastForward = true;
    // Declared before the player, so it is destroyed after it; the lookahead player is built on a
    // reference to this session.
    const auto session = Scenes::BoardSession::WithGameScene(std::move(setup));
    Scenes::StartPuzzleMatchManager(session->runtime().sceneManager());
    if (!level.builtInPath.empty()) {
        Game::Invokers::PlayStandalone(Game::Common::Level::GetLevelIdFromPath(level.builtInPath));
    } else {
        Game::Invokers::PlayStandalone(level.id, level.text);
    }
    session->StartGameScene();
    if (!session->StartPlay()) {
        // A game whose play does not start counts as stuck with its limit unspent; the fields not
        // set here keep their defaults.
        record.stuck = true;
        record.left = session->board().currentLimit;
        return record;
    }

    // The lookahead player snapshots the session it plays, so it is made for it.
    const std::unique_ptr<Scenes::Bot::BotPlayer> player =
        plan.player == "lookahead" ? std::make_unique<Scenes::Bot::LookaheadPlayer>(*session)
                                   : Scenes::Bot::MakeBotPlayer(plan.player, record.seed);
    Scenes::Bot::SceneGameOptions options;
    options.thinkFrames = ThinkFrames(plan.thinkSeconds);
    const Scenes::Bot::SceneGame game = Scenes::Bot::PlaySceneGame(*session, *player, options);
    // An end that is neither Won nor Stuck leaves both flags false.
    record.won = game.end == Scenes::Bot::SceneGameEnd::Won;
    record.stuck = game.end == Scenes::Bot::SceneGameEnd::Stuck;
    record.moves = game.moves;
    record.left = game.left;
    record.score = game.score;
    record.stars = game.stars;
    record.cascades = game.cascades;
    record.specialCandies = game.specialCandies;
    record.regenerated = game.regenerated;
    return record;
}

} // namespace Lumora::App::Simulation
