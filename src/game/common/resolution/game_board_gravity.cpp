#include "core/sound_manager.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/vocabulary/gameplay_constants.h"
#include "game/common/level/level_tile.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Lumora::Game::Common {

namespace {

constexpr const char* FallingTrigger = "Falling";

// Counts a gravity pass for as long as its routine lives, however it ends (run to the end, or stopped
// with its handle).
class GravityPassScope {
public:
    explicit GravityPassScope(int& passes) : passes_(passes) { ++passes_; }
    ~GravityPassScope() { --passes_; }
    GravityPassScope(const GravityPassScope&) = delete;
    GravityPassScope& operator=(const GravityPassScope&) = delete;

private:
    int& passes_;
};

bool IsHoleCell(const Level& level, int index) {
    const LevelTile* cell = level.tiles[static_cast<std::size_t>(index)].get();
    return cell != nullptr && cell->IsHole();
}

// The rows of column x from y downwards that a falling tile may land in: empty cells that are not
// holes, up to the first special block. Holes and other tiles are passed over. Calls `open(row)` for
// each, without building a list, so the per-tile questions of a pass allocate nothing.
template <typename Open> void ForEachOpenRow(const GameBoard& board, int x, int y, Open&& open) {
    const int width = board.Width();
    const int height = board.Height();
    if (!board.level || x < 0 || x >= width ||
        board.tiles.size() < static_cast<std::size_t>(width * height)) {
        return;
    }
    for (int j = std::max(0, y); j < height; ++j) {
        const int index = x + j * width;
        if (board.tiles[static_cast<std::size_t>(index)] == nullptr) {
            if (!IsHoleCell(*board.level, index)) {
                open(j);
            }
            continue;
        }
        const Tile* tile = board.TileComponentAtIndex(index);
        if (tile != nullptr && tile->IsSpecialBlock()) {
            return;
        }
    }
}

// Handles of routines that have ended are dropped; the others keep running.
void DropFinished(std::vector<Engine::RoutineHandle>& routines) {
    std::erase_if(routines, [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
}

} // namespace

void GameBoard::ApplyGravity(bool canExpandSand) {
    StartGravity(0.0f, canExpandSand);
}

void GameBoard::StartGravity(float delay, bool canExpandSand) {
    DropFinished(gravityRoutines_);
    gravityRoutines_.push_back(Engine::Runtime::Get().Start(ApplyGravityAsync(delay, canExpandSand)));
}

Engine::Routine GameBoard::ApplyGravityAsync(float delay, bool canExpandSand) {
    const GravityPassScope pass(activeGravityPasses_);
    const Level* levelOfThePass = level.get();
    // A level loaded meanwhile has a board at rest of its own: the pass ends without touching it, and
    // gives the lock back unless a pass of the new board holds it too.
    const auto levelReplaced = [this, levelOfThePass] {
        if (level.get() == levelOfThePass) {
            return false;
        }
        if (activeGravityPasses_ == 1) {
            inputLocked = false;
        }
        return true;
    };
    ClearSuggestedMatch();
    StopHighlightBestMatchRoutine();
    StopRegenerateLevelRoutine();
    inputLocked = true;
    // No delay means none: the tiles start falling in the frame the pass was started.
    if (delay > 0.0f) {
        co_await Engine::WaitSeconds(delay);
        if (levelReplaced()) {
            co_return;
        }
    }

    ApplyGravityInternal();
    PreloadParticleEffectsFor(GetCurrentPossibleSwaps());
    co_await Engine::WaitSeconds(GameplayConstants::PostGravityDelay);
    if (levelReplaced()) {
        co_return;
    }

    if (currentlyAwarding) {
        // Pot flowers only when no collectable was collected at the bottom.
        if (CollectCollectables() || CollectPotFlowers()) {
            ApplyGravity(false);
        }
        co_return;
    }
    if (HandleMatchesAndCollectables(canExpandSand ? HandleStrategy::CanExpandSand
                                                   : HandleStrategy::IsCascadeMatch)) {
        co_return;
    }

    // The board is still. Sand grows before the possible swaps are counted, which then see it.
    if (canExpandSand) {
        ExpandSand();
    }
    RecalculatePossibleSwaps();
    RestartHighlightBestMatchRoutine();
    RestartRegenerateLevelRoutine();
    inputLocked = false;
    explodedSand = false;
    OnInputUnlocked.Raise();
    if (services.gameScene != nullptr) {
        services.gameScene->CheckEndGame();
    }
}

void GameBoard::ApplyGravityInternal() {
    HaveTilesFallToEmptySpot();
    SpawnNewTiles();
}

void GameBoard::HaveTilesFallToEmptySpot() {
    if (!level || tilePositions.size() < tiles.size()) {
        return;
    }
    const int width = level->width;
    const int height = level->height;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    bool anyTileFell = false;
    for (int x = 0; x < width; ++x) {
        for (int y = height - 1; y >= 0; --y) {
            const int from = x + y * width;
            Tile* tile = TileComponentAtIndex(from);
            if (tile == nullptr || tile->IsSpecialBlock() || tile->Kind() == TileKind::PotFlower) {
                continue;
            }
            const int fall = CalculateEmptyTilesToFallFrom(x, y);
            if (fall <= 0) {
                continue;
            }
            const int to = from + fall * width;
            GameObject* object = tiles[static_cast<std::size_t>(from)];
            PutTile(to, object);
            PutTile(from, nullptr);
            anyTileFell = true;
            // Small, trivially copyable capture: the callback is stored in place, without allocating.
            tweens
                .MoveTo(object->transform(), tilePositions[static_cast<std::size_t>(to)],
                        GameplayConstants::TileFallingTime, Engine::Ease::EaseInQuad)
                .OnComplete([tile, from, fall]() {
                    // Only while the tile still counts the cell it left as its own: not once it has
                    // been lent again by its pool (to another cell, or back into that very cell).
                    GameBoard* board = tile->board;
                    if (board == nullptr || board->GetIndexForTile(tile) != from ||
                        board->TileComponentAtIndex(from) == tile) {
                        return;
                    }
                    tile->y += fall;
                    board->SetAnimationTriggerForTile(&tile->gameObject(), FallingTrigger);
                });
        }
    }
    if (anyTileFell) {
        DropFinished(gravityRoutines_);
        gravityRoutines_.push_back(
            Engine::Runtime::Get().Start(PlayTileFallingSoundAfter(GameplayConstants::TileFallingTime)));
    }
}

void GameBoard::SpawnNewTiles() {
    if (!level) {
        return;
    }
    const int width = level->width;
    const int height = level->height;
    for (int col = 0; col < width; ++col) {
        int count = CalculateEmptyTilesToFill(col);
        if (count == 0) {
            continue;
        }
        for (int row = 0; row < height && count > 0; ++row) {
            const int index = col + row * width;
            if (tiles[static_cast<std::size_t>(index)] != nullptr) {
                const Tile* tile = TileComponentAtIndex(index);
                if (tile != nullptr && tile->IsSpecialBlock()) {
                    break;
                }
                continue;
            }
            if (IsHoleCell(*level, index)) {
                continue;
            }
            SpawnTileAndHaveItFall(col, row, count);
            --count;
        }
    }
}

void GameBoard::SpawnTileAndHaveItFall(int x, int y, int tilesToFallFrom) {
    if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height ||
        static_cast<std::size_t>(x + y * level->width) >= tilePositions.size()) {
        return;
    }
    GameObject* object = CreateTile(x, y, true);
    if (object == nullptr) {
        return;
    }
    const int index = x + y * level->width;
    const Vector3 top = tilePositions[static_cast<std::size_t>(x)];
    object->transform().SetPosition(top + Vector3{0.0f, tileH * static_cast<float>(tilesToFallFrom), 0.0f});
    SetTile(object, x, y);
    Tile* tile = TileComponentAtIndex(index);
    Engine::Tween& fall = Engine::Runtime::Get().tweens().MoveTo(
        object->transform(), tilePositions[static_cast<std::size_t>(index)],
        GameplayConstants::TileFallingTime, Engine::Ease::EaseInQuad);
    if (tile == nullptr) {
        return;
    }
    fall.OnComplete([tile, index]() {
        GameBoard* board = tile->board;
        if (board != nullptr && board->GetIndexForTile(tile) == index) {
            board->SetAnimationTriggerForTile(&tile->gameObject(), FallingTrigger);
        }
    });
}

int GameBoard::CalculateEmptyTilesToFallFrom(int x, int y) const {
    int lastRow = -1;
    ForEachOpenRow(*this, x, y, [&lastRow](int row) { lastRow = row; });
    return lastRow >= 0 ? lastRow - y : 0;
}

int GameBoard::CalculateEmptyTilesToFill(int col) const {
    int count = 0;
    ForEachOpenRow(*this, col, 0, [&count](int) { ++count; });
    return count;
}

std::vector<int> GameBoard::EnumerateRowsOfEmptyTilesBelowAndUntilSpecialBlock(int x, int y) const {
    std::vector<int> rows;
    ForEachOpenRow(*this, x, y, [&rows](int row) { rows.push_back(row); });
    return rows;
}

Engine::Routine GameBoard::PlayTileFallingSoundAfter(float delay) {
    co_await Engine::WaitSeconds(delay);
    Core::SoundManager::Instance().Play("CandyFalling");
}

} // namespace Lumora::Game::Common
