/*
 * Replaces the plain candies in place when the board offers no move. A timed check looks for a
 * swap and, finding none, starts the replacement, which rebuilds the possible swaps and then
 * starts the next timed check, so a board that is still stuck gets another round.
 */
#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

namespace Lumora::Game::Common {

Engine::Routine GameBoard::RegenerateLevelIfNeededAsync() {
    co_await Engine::WaitSeconds(GameplayConstants::TimeBeforeRegenerateLevelCheck);
    RegenerateLevelIfNeeded();
}

void GameBoard::RegenerateLevelIfNeeded() {
    if (currentlyAwarding || HasPossibleSwapWithoutBoosters() || IsColorBombSwapPossible()) {
        return;
    }
    if (services.gameScene != nullptr) {
        services.gameScene->OpenPopup("Popups/RegenLevelPopup");
    }
    // Kept apart from the check's handle: RegenerateLevel restarts the check at its end and must
    // not stop itself by doing so.
    regenerationRoutine_ = Engine::Runtime::Get().Start(RegenerateLevel());
}

Engine::Routine GameBoard::RegenerateLevel() {
    // Held for as long as the routine lives: one stopped by a level load counts no more.
    const BusyCounter::Scope regeneration = pendingRegenerations_.Hold();
    co_await Engine::WaitSeconds(GameplayConstants::RegenerateLevelDelay);
    const int width = Width();
    const int height = Height();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Tile* old = TileComponentAt(x, y);
            if (old == nullptr || !old->IsPlainCandy()) {
                continue;
            }
            GameObject* oldObject = &old->gameObject();
            const Vector3 position = oldObject->transform().position();
            // Made before the old object goes back, so the pool cannot hand out that same object,
            // and a failed creation leaves the old candy in its cell.
            GameObject* fresh = CreateTile(x, y, false);
            if (fresh == nullptr) {
                continue;
            }
            fresh->transform().SetPosition(position);
            if (auto* pooled = oldObject->GetComponent<Core::PooledObject>()) {
                pooled->pool->ReturnObject(oldObject, 0);
            }
            SetTile(fresh, x, y);
        }
    }
    // The old possible swaps may name tiles that have just been replaced, so they are rebuilt
    // before the hints and the check start again.
    RecalculatePossibleSwaps();
    RestartHighlightBestMatchRoutine();
    RestartRegenerateLevelRoutine();
}

void GameBoard::StopRegenerateLevelRoutine() {
    regenerateLevelRoutine.Stop();
}

// Stopping first keeps one check at most waiting under this handle, and a new call starts the full
// wait over.
void GameBoard::RestartRegenerateLevelRoutine() {
    regenerateLevelRoutine.Stop();
    regenerateLevelRoutine = Engine::Runtime::Get().Start(RegenerateLevelIfNeededAsync());
}

} // namespace Lumora::Game::Common
