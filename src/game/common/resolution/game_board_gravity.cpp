#include "core/sound_manager.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/level/level_tile.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

constexpr const char* FallingTrigger = "Falling";

bool IsHoleCell(const Level& level, int index) {
    const LevelTile* cell = level.tiles[static_cast<std::size_t>(index)].get();
    return cell != nullptr && cell->IsHole();
}

// The rows of column x from y downwards that a falling tile may land in: empty cells that are not
// holes, up to the first special block. Holes and other tiles are passed over. Calls `open(row)` for
// each, without building a list, so the per-tile questions of a pass allocate nothing.
// Rows after `lastRow` are not looked at (a caller that knows they hold no empty cell).
template <typename Open>
void ForEachOpenRow(const GameBoard& board, int x, int y, Open&& open, int lastRow = INT32_MAX) {
    const int width = board.Width();
    const int height = board.Height();
    if (!board.level || x < 0 || x >= width ||
        board.tiles.size() < static_cast<std::size_t>(width * height)) {
        return;
    }
    for (int j = std::max(0, y), end = std::min(height - 1, lastRow); j <= end; ++j) {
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

// The end of one tile's fall. Its new cell took it when the fall started; its own row follows now,
// while it is still on the loan that fell and still counts the cell it left as its own. Built on the
// handle so that the cells fit in its spare bytes: at 16 bytes the tween keeps the callback in place,
// and a fall allocates nothing.
struct FallLanding : TileHandle {
    std::int16_t from;
    std::int16_t fall;

    FallLanding(TileHandle tile, int fromCell, int rows)
        : TileHandle(tile), from(static_cast<std::int16_t>(fromCell)), fall(static_cast<std::int16_t>(rows)) {
    }

    void operator()() const {
        GameObject* object = Get();
        if (object == nullptr) {
            return;
        }
        Tile* component = object->GetComponent<Tile>();
        GameBoard* board = component->board;
        if (board == nullptr || board->GetIndexForTile(component) != from) {
            return;
        }
        component->y += fall;
        board->SetAnimationTriggerForTile(*component, FallingTrigger);
    }
};
static_assert(sizeof(FallLanding) <= 16 && std::is_trivially_copyable_v<FallLanding>,
              "a fall's callback must fit the tween's in-place storage");
// A board cell index and a number of rows always fit: sides are at most MaxLevelSide.
static_assert(MaxLevelSide * MaxLevelSide <= INT16_MAX);

// The lowest row of column x whose cell is empty or a hole, or -1: a column full of tiles has nothing to
// fall into and nothing to refill, and below that row nothing moves.
int LowestEmptyRow(const std::vector<GameObject*>& tiles, int x, int width, int height) {
    for (int j = height - 1; j >= 0; --j) {
        if (tiles[static_cast<std::size_t>(x + j * width)] == nullptr) {
            return j;
        }
    }
    return -1;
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
    // Held for as long as the routine lives: a pass stopped by a level load counts no more.
    const BusyCounter::Scope pass = activeGravityPasses_.Hold();
    ClearSuggestedMatch();
    StopHighlightBestMatchRoutine();
    StopRegenerateLevelRoutine();
    inputLocked = true;
    // No delay means none: the tiles start falling in the frame the pass was started.
    if (delay > 0.0f) {
        co_await Engine::WaitSeconds(delay);
    }

    ApplyGravityInternal();
    PreloadParticleEffectsForCurrentBoard();
    co_await Engine::WaitSeconds(GameplayConstants::PostGravityDelay);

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
    if (height > MaxLevelSide || tiles.size() < static_cast<std::size_t>(width * height)) {
        return;
    }
    for (int x = 0; x < width; ++x) {
        const int lowestEmpty = LowestEmptyRow(tiles, x, width, height);
        if (lowestEmpty < 0) {
            continue;
        }
        // The open rows below the current one and above the nearest special block under it (the rows
        // CalculateEmptyTilesToFallFrom walks over), deepest first: found bottom-up, so each new one is
        // the shallowest. A tile falls into the deepest, and the row it leaves joins as the shallowest.
        std::array<int, MaxLevelSide> open{};
        std::size_t first = 0;
        std::size_t count = 0;
        const auto addOpen = [&](int row) { open[(first + count++) % open.size()] = row; };
        // The tiles below the lowest empty cell stand on tiles: the walk starts there.
        for (int y = lowestEmpty; y >= 0; --y) {
            const int from = x + y * width;
            Tile* tile = TileComponentAtIndex(from);
            if (tiles[static_cast<std::size_t>(from)] == nullptr) {
                if (!IsHoleCell(*level, from)) {
                    addOpen(y);
                }
                continue;
            }
            if (tile != nullptr && tile->IsSpecialBlock()) {
                count = 0;
                continue;
            }
            if (tile == nullptr || tile->Kind() == TileKind::PotFlower || count == 0) {
                continue;
            }
            const int fall = open[first] - y;
            first = (first + 1) % open.size();
            --count;
            addOpen(y);
            const int to = from + fall * width;
            GameObject* object = tiles[static_cast<std::size_t>(from)];
            PutTile(to, object);
            PutTile(from, nullptr);
            anyTileFell = true;
            tweens
                .MoveTo(object->transform(), tilePositions[static_cast<std::size_t>(to)],
                        GameplayConstants::TileFallingTime, Engine::Ease::EaseInQuad)
                .OnComplete(FallLanding(tile->Handle(), from, fall));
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
    if (height > MaxLevelSide || tiles.size() < static_cast<std::size_t>(width * height)) {
        return;
    }
    for (int col = 0; col < width; ++col) {
        const int lowestEmpty = LowestEmptyRow(tiles, col, width, height);
        if (lowestEmpty < 0) {
            continue;
        }
        // The open rows from the top down to the first special block (the rows CalculateEmptyTilesToFill
        // counts), found in one walk that ends at the lowest empty cell; the topmost starts highest.
        std::array<int, MaxLevelSide> open{};
        int count = 0;
        ForEachOpenRow(
            *this, col, 0, [&open, &count](int row) { open[static_cast<std::size_t>(count++)] = row; },
            lowestEmpty);
        for (int k = 0; k < count; ++k) {
            SpawnTileAndHaveItFall(col, open[static_cast<std::size_t>(k)], count - k);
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
    fall.OnComplete([handle = tile->Handle()]() {
        if (GameObject* landed = handle.Get()) {
            Tile* component = landed->GetComponent<Tile>();
            if (GameBoard* board = component->board) {
                board->SetAnimationTriggerForTile(*component, FallingTrigger);
            }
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
