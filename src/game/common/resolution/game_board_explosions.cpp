#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/resolution/internal/game_board_hits.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

// Combos leave their special candies on the board this long before they fire.
constexpr float GeneratedTilesExplosionDelay = 1.5f;

// One level of the depth-first walk: what a listed tile's blast reached (the entries of the walk's
// shared list from `begin` to `end`), and how far it is taken.
struct BlastFrame {
    std::size_t begin = 0;
    std::size_t next = 0;
    std::size_t end = 0;
};

// The walk's stack: the frames, and the blasts' entries they take, one frame's after its parent's.
struct BlastStack {
    std::vector<BlastFrame> frames;
    std::vector<GameObject*> reached;

    void Clear() {
        frames.clear();
        reached.clear();
    }
};

// An explosion list with, per listed object, its tile component, a handle on the loan it was listed
// with, and the cell it stood in then (where a special block's replacement is looked for).
struct ExplosionList {
    std::vector<GameObject*> objects;
    std::vector<Tile*> tiles;
    std::vector<TileHandle> handles;
    std::vector<int> cells;
    BlastStack stack;

    void Clear() {
        objects.clear();
        tiles.clear();
        handles.clear();
        cells.clear();
        stack.Clear();
    }

    // Room for an explosion over a board of `boardCells` cells: each cell listed once, and blasts that
    // reach every cell twice over on the walk's stack.
    void Reserve(std::size_t boardCells) {
        objects.reserve(boardCells);
        tiles.reserve(boardCells);
        handles.reserve(boardCells);
        cells.reserve(boardCells);
        stack.frames.reserve(boardCells);
        stack.reached.reserve(2 * boardCells + 16);
    }
};

// Explosion lists are built for every matched tile of every cascade; their buffers are kept (by the run)
// and lent again instead of being grown afresh each time. A lease per nesting level keeps an explosion
// started from inside another one on buffers of its own.
class ExplosionListLease {
public:
    ExplosionListLease() : spare_(&Engine::Runtime::Get(SpareLists::Name).Local<SpareLists>().lists) {
        auto& spare = *spare_;
        if (spare.empty()) {
            list_ = std::make_unique<ExplosionList>();
        } else {
            list_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ExplosionListLease() {
        list_->Clear();
        spare_->push_back(std::move(list_));
    }
    ExplosionListLease(const ExplosionListLease&) = delete;
    ExplosionListLease& operator=(const ExplosionListLease&) = delete;

    ExplosionList& operator*() const { return *list_; }
    ExplosionList* operator->() const { return list_.get(); }
    ExplosionList* get() const { return list_.get(); }

private:
    struct SpareLists {
        static constexpr const char* Name = "explosion lists";
        std::vector<std::unique_ptr<ExplosionList>> lists;
    };

    std::vector<std::unique_ptr<ExplosionList>>* spare_;
    std::unique_ptr<ExplosionList> list_;
};

// The tile component of an entry the walk may list, or null: empty cells, objects that are no tile,
// tiles explosions never take off, and tiles already listed are passed over.
Tile* Listable(GameObject* entry, const std::vector<GameObject*>& listed) {
    if (entry == nullptr) {
        return nullptr;
    }
    Tile* tile = entry->GetComponent<Tile>();
    if (tile == nullptr || !tile->destructable) {
        return nullptr;
    }
    if (std::find(listed.begin(), listed.end(), entry) != listed.end()) {
        return nullptr;
    }
    return tile;
}

// Appends to `listed` every tile a blast of `start` reaches, in the order the walk first reaches them:
// each tile is followed at once by everything its own blast adds. Walked with an explicit stack so that
// a long chain of special candies on a big board cannot exhaust the call stack. `details`, when given,
// receives the tile component and cell of each object appended.
void WalkBlast(const GameBoard& board, GameObject* start, std::vector<GameObject*>& listed,
               ExplosionList* details, BlastStack& stack) {
    std::vector<BlastFrame>& frames = stack.frames;
    std::vector<GameObject*>& reached = stack.reached;
    const auto list = [&](GameObject* object, Tile* tile) {
        listed.push_back(object);
        if (details != nullptr) {
            details->tiles.push_back(tile);
            details->handles.push_back(tile->Handle());
            details->cells.push_back(board.GetIndexForTile(tile));
        }
        // Asked only now, when the walk reaches the tile: a colour bomb chooses its colour from the
        // board as it stands before anything of this explosion has left it.
        const std::size_t begin = reached.size();
        tile->ExplodeInto(reached);
        frames.push_back(BlastFrame{begin, begin, reached.size()});
    };
    Tile* first = Listable(start, listed);
    if (first == nullptr) {
        return;
    }
    const std::size_t base = frames.size();
    list(start, first);
    while (frames.size() > base) {
        BlastFrame& top = frames.back();
        if (top.next >= top.end) {
            // Its entries are the last of the shared list: the frames above it have gone.
            reached.resize(top.begin);
            frames.pop_back();
            continue;
        }
        GameObject* entry = reached[top.next++];
        if (Tile* tile = Listable(entry, listed)) {
            list(entry, tile);
        }
    }
}

// Whether a tile handed to an explosion is on the board: active, and held by the cell it records.
// Callers may hand a tile that an earlier explosion of the same step has already taken off.
bool IsOnBoard(const GameBoard& board, const Tile& tile) {
    return tile.gameObject().activeSelf() && BoardHits::IsInItsCell(board, tile);
}

// The tile to take off for a listed entry now. Entries leave the board only when their own turn comes,
// except special blocks, which the hit of an earlier entry (as its neighbour) takes off or replaces
// with the object showing one layer less. A replaced block is then hit through its replacement, so that
// the blast costs it a layer whatever the order of the hits; one already taken off is not hit again.
Tile* StillListed(const GameBoard& board, const ExplosionList& list, std::size_t i) {
    Tile* tile = list.tiles[i];
    // Still on the loan it was listed with: nothing moves during an explosion, so it stands where it was.
    if (list.handles[i].Get() != nullptr) {
        return tile;
    }
    if (!tile->IsSpecialBlock()) {
        return nullptr;
    }
    // The cell as listed: the block object, given back, may already stand elsewhere as another block's
    // replacement.
    Tile* standing = board.TileComponentAtIndex(list.cells[i]);
    if (standing != nullptr && standing->IsSpecialBlock() && standing->Kind() == tile->Kind()) {
        return standing;
    }
    return nullptr;
}

void ReturnToPool(GameObject& object, Tile& tile) {
    if (Core::PooledObject* pooled = tile.Pooled(); pooled != nullptr && pooled->pool != nullptr) {
        pooled->pool->ReturnObject(&object, 0);
    }
}

// Takes one tile off (ExplodeTileAndReturnScore) for a tile whose component is known.
int RemoveTile(GameBoard& board, GameObject* object, Tile* tile,
               const std::function<void()>& beforeDestroying, const std::function<void()>& afterDestroying) {
    int score = 0;
    if (object != nullptr && tile != nullptr) {
        const int idx = board.GetIndexForTile(tile);
        if (board.fxPool != nullptr) {
            tile->ShowExplosionFx(*board.fxPool);
        }
        score = board.gameConfig.GetTileScore(*tile);
        if (beforeDestroying) {
            beforeDestroying();
        }
        if (afterDestroying) {
            afterDestroying();
        }
        // A special block stays: its hit inside the actions has already taken it off or replaced it.
        if (!tile->IsSpecialBlock()) {
            tile->UpdateGameState(board.gameState);
            ReturnToPool(*object, *tile);
            // Only the tile's own cell is emptied, and only while it holds the tile: a tile handed in
            // again after it left must not take whatever stands there now.
            if (board.TileComponentAtIndex(idx) == tile) {
                board.PutTile(idx, nullptr);
            }
        }
    }
    Core::SoundManager::Instance().Play("CandyMatch");
    return score;
}

// Takes off every listed tile in order, each with `afterDestroying`, which finds the tile being taken off
// in `current`; answers the summed tile scores.
int RemoveListed(GameBoard& board, const ExplosionList& list, Tile*& current,
                 const std::function<void()>& afterDestroying) {
    int score = 0;
    for (std::size_t i = 0; i < list.tiles.size(); ++i) {
        current = StillListed(board, list, i);
        if (current == nullptr) {
            continue;
        }
        score += RemoveTile(board, &current->gameObject(), current, nullptr, afterDestroying);
    }
    current = nullptr;
    return score;
}

// A component is looked up once per tile handed in; null when the object is no tile.
Tile* TileOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<Tile>() : nullptr;
}

} // namespace

// ---- explosions ----

void GameBoard::SolveTileExplosion(GameObject* tile, bool didAnySpecialCandyExplode) {
    const Tile* start = TileOf(tile);
    if (start != nullptr && !IsOnBoard(*this, *start)) {
        return;
    }
    ExplosionListLease list;
    list->Reserve(tiles.size());
    WalkBlast(*this, tile, list->objects, list.get(), list->stack);
    if (list->objects.empty()) {
        return;
    }

    Tile* current = nullptr;
    // Handed over by reference: the function keeps no copy and allocates nothing.
    const auto hitCell = [&, this] {
        BoardHits::HitElementOfCell(*this, current);
        BoardHits::HitSpecialBlocksAfterExplosion(*this, current, didAnySpecialCandyExplode);
    };
    const std::function<void()> afterDestroying = std::ref(hitCell);
    UpdateScore(RemoveListed(*this, *list, current, afterDestroying));
    RefreshGoals();
}

void GameBoard::SolveSingleTileExplosion(GameObject* tile, bool destroySpecialBlockNeihgbours) {
    if (tile == nullptr) {
        return;
    }
    Tile* component = tile->GetComponent<Tile>();
    if (component != nullptr && !IsOnBoard(*this, *component)) {
        return;
    }
    // The element is hit even when the tile itself stays.
    BoardHits::HitElementOfCell(*this, component);
    if (component != nullptr && (component->IsCollectable() || !component->destructable)) {
        return;
    }
    const auto hitItself = [&, this] { BoardHits::HitSpecialBlock(*this, component); };
    const auto hitNeighbours = [&, this] {
        if (component != nullptr) {
            BoardHits::HitNeighbourSpecialBlocks(*this, *component);
        }
    };
    const std::function<void()> beforeDestroying = std::ref(hitItself);
    std::function<void()> afterDestroying;
    if (destroySpecialBlockNeihgbours) {
        afterDestroying = std::ref(hitNeighbours);
    }
    UpdateScore(RemoveTile(*this, tile, component, beforeDestroying, afterDestroying));
    RefreshGoals();
}

void GameBoard::SolveTilesExplosionViaPowerUp(const std::vector<GameObject*>& tiles) {
    ExplosionListLease list;
    list->Reserve(this->tiles.size());
    for (GameObject* tile : tiles) {
        const Tile* start = TileOf(tile);
        if (start != nullptr && !IsOnBoard(*this, *start)) {
            continue;
        }
        WalkBlast(*this, tile, list->objects, list.get(), list->stack);
    }
    if (list->objects.empty()) {
        return;
    }

    // The element of the cell is not hit on this path, nor any neighbouring block.
    Tile* current = nullptr;
    const auto hitItself = [&, this] { BoardHits::HitSpecialBlock(*this, current); };
    const std::function<void()> afterDestroying = std::ref(hitItself);
    UpdateScore(RemoveListed(*this, *list, current, afterDestroying));
    RefreshGoals();
}

void GameBoard::SolveTileExplosionViaPowerUp(GameObject* tile) {
    SolveTilesExplosionViaPowerUp(std::vector<GameObject*>{tile});
}

int GameBoard::ExplodeTileAndReturnScore(GameObject* explodedTile,
                                         const std::function<void()>& beforeDestroying,
                                         const std::function<void()>& afterDestroying) {
    MarkBoardChanged();
    return RemoveTile(*this, explodedTile, TileOf(explodedTile), beforeDestroying, afterDestroying);
}

void GameBoard::UpdateListWithAllTilesExplodedBy(GameObject* tile, std::vector<GameObject*>& explodedTiles) {
    ExplosionListLease scratch;
    scratch->Reserve(tiles.size());
    WalkBlast(*this, tile, explodedTiles, nullptr, scratch->stack);
}

void GameBoard::ExplodeGeneratedTiles(const std::vector<GameObject*>& genTiles) {
    std::erase_if(delayedExplosionRoutines_,
                  [](const Engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    std::size_t list = 0;
    if (!freeDelayedExplosionLists_.empty()) {
        list = freeDelayedExplosionLists_.back();
        freeDelayedExplosionLists_.pop_back();
    } else {
        list = delayedExplosionLists_.size();
        delayedExplosionLists_.emplace_back().reserve(tiles.size());
        freeDelayedExplosionLists_.reserve(delayedExplosionLists_.capacity());
    }
    // The tiles wait on the board meanwhile; one that has left it (or whose object has come back as
    // another tile) is not exploded.
    delayedExplosionLists_[list].assign(genTiles.begin(), genTiles.end());
    delayedExplosionRoutines_.push_back(Engine::Runtime::Get().Start(ExplodeGeneratedTilesAsync(list)));
}

Engine::Routine GameBoard::ExplodeGeneratedTilesAsync(std::size_t list) {
    // Held for as long as the routine lives: one stopped by a level load counts no more and hands its
    // list back.
    const BusyCounter::Scope pending = pendingDelayedExplosions_.Hold();
    struct ListLoan {
        GameBoard& board;
        std::size_t list;
        ~ListLoan() { board.freeDelayedExplosionLists_.push_back(list); }
    };
    const ListLoan loan{*this, list};
    co_await Engine::WaitSeconds(GeneratedTilesExplosionDelay);
    // By place, not by reference: an explosion may start another delayed one, which may add a list.
    for (std::size_t i = 0; i < delayedExplosionLists_[list].size(); ++i) {
        if (GameObject* object = delayedExplosionLists_[list][i].Get()) {
            SolveTileExplosion(object, false);
        }
    }
    StartGravity(GameplayConstants::PreGravityDelay, true);
}

// ---- the colour bomb's target ----

CandyColor GameBoard::GetColorWithMostCandies() const {
    std::array<int, CandyColorCount> counts{};
    std::array<CandyColor, CandyColorCount> firstMet{};
    std::size_t met = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile* tile = TileComponentAtIndex(static_cast<int>(i));
        const Candy* candy = tile != nullptr ? tile->AsCandy() : nullptr;
        if (candy == nullptr) {
            continue;
        }
        const auto color = static_cast<std::size_t>(candy->color);
        if (color >= counts.size()) {
            continue;
        }
        if (counts[color]++ == 0) {
            firstMet[met++] = candy->color;
        }
    }
    // Without any candy no colour reaches anything, so a colour bomb then takes off only itself.
    if (met == 0) {
        return CandyColor::Blue;
    }
    CandyColor best = firstMet[0];
    for (std::size_t k = 1; k < met; ++k) {
        // Ties go to the colour met later.
        if (counts[static_cast<std::size_t>(firstMet[k])] >= counts[static_cast<std::size_t>(best)]) {
            best = firstMet[k];
        }
    }
    return best;
}

std::vector<GameBoard::GameObject*> GameBoard::GetTilesWithCandyOfColor(CandyColor color) const {
    std::vector<GameObject*> result;
    AppendTilesWithCandyOfColor(color, result);
    return result;
}

void GameBoard::AppendTilesWithCandyOfColor(CandyColor color, std::vector<GameObject*>& result) const {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile* tile = TileComponentAtIndex(static_cast<int>(i));
        const Candy* candy = tile != nullptr ? tile->AsCandy() : nullptr;
        if (candy != nullptr && candy->color == color) {
            result.push_back(tiles[i]);
        }
    }
}

} // namespace Lumora::Game::Common
