/*
 * Plays a started scene by settling the board, asking the player for a move and repeating until
 * the scene finishes or the player has to give up. Event subscriptions catch what must be recorded
 * at the moment it happens, such as the limit left at the win, and write it into the result by
 * reference. The remaining figures are read after a final settle. Pressing the end popup's button
 * comes last, because it can take the scene away.
 */
#include "game/scenes/bot/scene_game.h"

#include "core/popup.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/event.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_play.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_buttons.h"

#include <stdexcept>
#include <string_view>

namespace Lumora::Game::Scenes::Bot {

namespace {

// A board without a usable move is regenerated a second after it settles; the player waits for it a
// few times before it gives up.
constexpr std::uint64_t RegenerationWaitFrames = 2 * Engine::Clock::FramesPerSecond;
// The loop runs while waits is at most 3, so the fourth refusal in a row ends play.
constexpr int RegenerationWaits = 3;
// The scene change after the last popup takes a second.
constexpr std::uint64_t HandBackFrames = 3 * Engine::Clock::FramesPerSecond;
constexpr std::string_view RegenerationPopupPath = "Popups/RegenLevelPopup";

// Presses the named button of the top popup, when it is the given one.
bool PressOnTopPopup(const GameScene& scene, std::string_view popupPath, std::string_view button) {
    if (scene.currentPopups.empty()) {
        return false;
    }
    const Engine::GameObject* top = scene.currentPopups.back().Get();
    const Core::Popup* popup = top != nullptr ? top->GetComponent<Core::Popup>() : nullptr;
    // A different popup on top is left alone, even if it has a button of the same name.
    if (popup == nullptr || popup->resourcePath != popupPath) {
        return false;
    }
    Engine::Button* pressed = FindButton(*top, button);
    return pressed != nullptr && pressed->Press();
}

} // namespace

SceneGame PlaySceneGame(BoardSession& session, BotPlayer& player, const SceneGameOptions& options) {
    GameScene* scenePointer = session.gameScene();
    if (scenePointer == nullptr) {
        throw std::logic_error("PlaySceneGame needs a session with the game scene");
    }
    GameScene& scene = *scenePointer;
    const Common::GameBoard& board = session.board();
    SceneGame game;
    bool won = false;
    const int specialCandiesBefore = board.specialCandiesMadeByMatches;
    // Placeholder that is always replaced, either by the win handler or after the loop.
    int specialCandiesAtEnd = -1;
    // CheckEndGame raises this before it starts the award, so the limit and the candy count are
    // still those of the player's last move.
    const Engine::ScopedSubscription winning(GameScene::WinEvent, [&] {
        won = true;
        game.left = board.currentLimit;
        specialCandiesAtEnd = board.specialCandiesMadeByMatches;
    });
    // EndGame sets gameFinished before the award starts, which keeps the award's cascades out of
    // the count.
    const Engine::ScopedSubscription cascading(Common::GameBoard::CascadeMatchEvent, [&](int) {
        if (!scene.gameFinished) {
            ++game.cascades;
        }
    });
    Engine::ScopedSubscription regenerating(scene.popupPushed, [&](std::string_view path) {
        if (path == RegenerationPopupPath) {
            game.regenerated = true;
        }
    });

    int waits = 0;
    while (!scene.gameFinished && waits <= RegenerationWaits) {
        if (!session.Settle().settled) {
            break;
        }
        if (options.thinkFrames > 0 && !scene.gameFinished) {
            session.RunFrames(options.thinkFrames);
        }
        // The game may have ended during the settle or, on a timed level, during the thinking
        // frames.
        if (scene.gameFinished) {
            break;
        }
        const auto move = PlayBotMove(session, player);
        if (!move) {
            ++waits;
            session.RunFrames(RegenerationWaitFrames);
            continue;
        }
        // Only refusals in a row count towards giving up.
        waits = 0;
        ++game.moves;
        if (options.afterMove) {
            options.afterMove(*move);
        }
    }
    // Read before the final settle: a limit that runs out only during that settle is reported as
    // Stuck, while a win there still counts as Won.
    const bool reachedEnd = scene.gameFinished;
    session.Settle();
    if (!won) {
        game.left = board.currentLimit;
        specialCandiesAtEnd = board.specialCandiesMadeByMatches;
    }
    game.end = won ? SceneGameEnd::Won : reachedEnd ? SceneGameEnd::OutOfLimit : SceneGameEnd::Stuck;
    game.score = board.gameState.score;
    game.stars = won ? scene.StarsReached() : 0;
    // The board's counter may not start at 0: 4 before and 9 at the end gives 5.
    game.specialCandies = specialCandiesAtEnd - specialCandiesBefore;
    // The scene goes with the hand-back: stop listening to it first.
    regenerating.Reset();
    if (options.handBack && (won ? PressOnTopPopup(scene, GameScene::WinPopupPath, "Collect")
                                 : PressOnTopPopup(scene, GameScene::NoMovesOrTimePopupPath, "Exit"))) {
        session.RunFrames(HandBackFrames);
    }
    return game;
}

} // namespace Lumora::Game::Scenes::Bot
