/*
 * Estimates how far a swap or combo would advance the open goals, without changing the board. Each
 * estimate builds a fresh tally, feeds it the tiles expected to explode together with the cells
 * they explode from, and then finishes it. Finishing derives the side effects that need the
 * complete set: hits on blocks beside the match, falling collectables and spreading water. Only
 * then is the tally read, once per incomplete goal, and the amounts are added up. The tally
 * borrows the board and its objects, so it must not outlive the estimate or span a change to the
 * board.
 */
#include "game/scenes/bot/goal_progress.h"

#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level_tile.h"
#include "game/common/matching/match.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace Lumora::Game::Scenes::Bot {

namespace {

using Common::CandyColor;
using Common::ElementType;
using Common::GameBoard;
using Common::SpecialBlockType;
using Common::Tile;
using Common::TileKind;
using Engine::GameObject;

// A bloom needs water carried to the sprout first; it is worth several ordinary pieces.
constexpr int BloomWorth = 4;
// A collectable that would reach the bottom leaves the board at the end of the move.
constexpr int CollectableReachingBottomWorth = 2;

// What one move takes off, as far as the board's queries tell before it is made.
class Tally {
public:
    explicit Tally(GameBoard& board) : board_(board) {}

    // A tile that explodes from `cell` (after the swap, a swapped tile stands in the other's cell).
    void Explodes(GameObject* object, int cell) {
        // A tile counts once however many matches or blasts reach it, and the cell given first is
        // the one kept.
        if (object == nullptr || cell < 0 || Contains(exploded_, object)) {
            return;
        }
        exploded_.push_back(object);
        cells_.push_back(cell);
        const Tile* tile = object->GetComponent<Tile>();
        // Asks the board about each colour in turn instead of reading one from the tile, so a tile
        // that matches no colour adds nothing.
        for (int color = 0; color < Common::CandyColorCount; ++color) {
            if (board_.IsTileACandyOfColor(object, static_cast<CandyColor>(color))) {
                ++candies_[static_cast<std::size_t>(color)];
            }
        }
        // A block that is itself among the exploding tiles is hit here; blocks that merely stand
        // beside the match are left to Finish.
        if (tile != nullptr && tile->IsSpecialBlock() && tile->destructable) {
            Hit(*tile);
        }
        if (const Common::LevelTile* level = LevelCell(cell)) {
            const ElementType element = level->elementType;
            // Water is not tallied as a removed element. It only marks that the move can spread
            // water, which Finish acts on.
            if (element == ElementType::Water) {
                touchesWater_ = true;
            } else if (element != ElementType::None) {
                ++elementHits_[static_cast<std::size_t>(element)];
            }
        }
    }

    // What a striped or wrapped candy (or colour bomb) brings into the match goes with it, and blocks
    // beside the match are then spared.
    void ExplodesWithItsBlast(GameObject* object, int cell) {
        Tile* tile = object != nullptr ? object->GetComponent<Tile>() : nullptr;
        Explodes(object, cell);
        if (tile == nullptr || !tile->IsSpecialCandy()) {
            return;
        }
        specialCandyExplodes_ = true;
        // Goes one step deep: the tiles reached are passed to Explodes, so a special candy among
        // them does not add a blast of its own here.
        for (GameObject* reached : tile->GetTilesInMatch()) {
            Explodes(reached, board_.GetIndexForTile(reached));
        }
    }

    void SetTouchesWater() { touchesWater_ = true; }

    // Called once every exploding tile is known.
    void Finish() {
        // Each exploding cell hits its neighbouring blocks, so a block touching two of them is hit
        // twice, up to the cap in Hit.
        if (!specialCandyExplodes_) {
            for (std::size_t i = 0; i < exploded_.size(); ++i) {
                ForEachNeighbour(cells_[i], [this](int neighbour) {
                    const Tile* tile = board_.TileComponentAtIndex(neighbour);
                    if (tile != nullptr && tile->IsSpecialBlock() && tile->destructable) {
                        Hit(*tile);
                    }
                });
            }
        }
        CountFallingCollectables();
        if (touchesWater_) {
            CountWater();
        }
    }

    // Meaningful only after Finish. The result may be negative when a goal already holds more than
    // it asks for; Sum raises such values to zero.
    int Progress(const Common::Goal& goal) const {
        const Common::GameState& state = board_.gameState;
        const int have = state.GetGoalStateAmount(&goal);
        if (const auto* candy = dynamic_cast<const Common::CollectCandyGoal*>(&goal)) {
            // Capped by what is still missing: with 8 of 10 collected and 5 candies exploding, the
            // progress is 2.
            return std::min(candy->amount - have, candies_[static_cast<std::size_t>(candy->candyType)]);
        }
        if (const auto* element = dynamic_cast<const Common::CollectElementGoal*>(&goal)) {
            return std::min(element->amount - have, ElementHits(element->elementType));
        }
        if (const auto* block = dynamic_cast<const Common::CollectSpecialBlockGoal*>(&goal)) {
            return BlockHits(block->specialBlockType);
        }
        if (const auto* collectable = dynamic_cast<const Common::CollectCollectableGoal*>(&goal)) {
            if (collectable->collectableType == Common::CollectableType::PotFlower) {
                // One bloom and three newly watered cells give 4 * 1 + 3 = 7, so moves that only
                // bring water closer still earn something.
                return BloomWorth * blooms_ + newWater_;
            }
            return collectables_[static_cast<std::size_t>(collectable->collectableType)];
        }
        if (const auto* destroyAll = dynamic_cast<const Common::DestroyAllGoal*>(&goal)) {
            const auto kind = destroyAll->GetTypeToDestroy();
            if (!kind) {
                return 0;
            }
            // The second half of the pair is a plain number whose meaning depends on the first: an
            // element type or a block type.
            return kind->first == Common::DestroyAllType::Element
                       ? ElementHits(static_cast<ElementType>(kind->second))
                       : BlockHits(static_cast<SpecialBlockType>(kind->second));
        }
        return 0;
    }

private:
    static bool Contains(const std::vector<GameObject*>& list, const GameObject* object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    }

    // Null without a level, for a cell outside its list, or for an empty entry. The pointer is
    // borrowed from the level.
    const Common::LevelTile* LevelCell(int cell) const {
        if (!board_.level || cell < 0 || static_cast<std::size_t>(cell) >= board_.level->tiles.size()) {
            return nullptr;
        }
        return board_.level->tiles[static_cast<std::size_t>(cell)].get();
    }

    // Visits up to four cells and needs a cell that lies on the board. The column checks stop a
    // visit from wrapping into another row: at width 9, cell 9 is the start of the second row, and
    // cell 8 is not its neighbour.
    template <typename Visit> void ForEachNeighbour(int cell, Visit&& visit) const {
        const int width = board_.Width();
        const int x = cell % width;
        const int y = cell / width;
        if (x > 0) {
            visit(cell - 1);
        }
        if (x + 1 < width) {
            visit(cell + 1);
        }
        if (y + 1 < board_.Height()) {
            visit(cell + width);
        }
        if (y > 0) {
            visit(cell - width);
        }
    }

    // One layer off per hit, and no more hits than the block has layers.
    void Hit(const Tile& block) {
        for (BlockHit& hit : blockHits_) {
            if (hit.block == &block) {
                // A two-layer block hit three times goes 1, 2, 2. The lower bound of 1 lets a
                // block that reports no layers still count as one hit.
                hit.hits = std::min(hit.hits + 1, std::max(1, block.Layer()));
                return;
            }
        }
        blockHits_.push_back(BlockHit{&block, 1});
    }

    int ElementHits(ElementType type) const {
        const auto slot = static_cast<std::size_t>(type);
        // A type beyond the array counts as no hits.
        return slot < elementHits_.size() ? elementHits_[slot] : 0;
    }

    int BlockHits(SpecialBlockType type) const {
        int hits = 0;
        for (const BlockHit& hit : blockHits_) {
            const Common::SpecialBlock* block = hit.block->AsSpecialBlock();
            if (block != nullptr && block->type == type) {
                hits += hit.hits;
            }
        }
        return hits;
    }

    bool IsExploding(int cell) const { return std::find(cells_.begin(), cells_.end(), cell) != cells_.end(); }

    // A collectable above an exploding cell of its column falls; one with nothing left below it but
    // exploding cells and holes reaches the bottom and is collected.
    void CountFallingCollectables() {
        const int width = board_.Width();
        for (int x = 0; x < width; ++x) {
            int lowestExploding = -1;
            // Rows count downwards, so scanning from the last row finds the lowest exploding cell
            // first. If the column has none, the value stays -1 and the next loop does not run.
            for (int y = board_.Height() - 1; y >= 0 && lowestExploding < 0; --y) {
                if (IsExploding(x + y * width)) {
                    lowestExploding = y;
                }
            }
            for (int y = lowestExploding - 1; y >= 0; --y) {
                const Tile* tile = board_.TileComponentAt(x, y);
                if (tile == nullptr) {
                    continue;
                }
                // A special block ends the scan of the column, so nothing above it is counted as
                // falling.
                if (tile->IsSpecialBlock()) {
                    break;
                }
                const Common::Collectable* collectable =
                    tile->Kind() == TileKind::Collectable ? tile->AsCollectable() : nullptr;
                if (collectable == nullptr) {
                    continue;
                }
                // Example with nine rows: a collectable in row 5 above exploding rows 6, 7 and 8
                // scores 1 + 2 = 3. If row 8 holds a tile that stays, it falls without reaching
                // the bottom and scores 1.
                bool reachesBottom = true;
                for (int below = y + 1; below < board_.Height() && reachesBottom; ++below) {
                    const int cell = x + below * width;
                    const Common::LevelTile* level = LevelCell(cell);
                    const bool hole = level != nullptr && level->IsHole();
                    // Cells that are already empty count as clear too.
                    reachesBottom = hole || IsExploding(cell) || board_.TileComponentAtIndex(cell) == nullptr;
                }
                collectables_[static_cast<std::size_t>(collectable->type)] +=
                    1 + (reachesBottom ? CollectableReachingBottomWorth : 0);
            }
        }
    }

    // Water covers the exploding cells without an element, and blooms the sprouts beside them or among
    // them that stand on no element yet.
    void CountWater() {
        std::vector<int> sprouts;
        const auto bloom = [&](int cell) {
            const Tile* tile = board_.TileComponentAtIndex(cell);
            const Common::LevelTile* level = LevelCell(cell);
            // The last condition keeps a sprout from counting twice when it borders several
            // exploding cells.
            if (tile != nullptr && tile->Kind() == TileKind::PotSprout && level != nullptr &&
                level->elementType == ElementType::None &&
                std::find(sprouts.begin(), sprouts.end(), cell) == sprouts.end()) {
                sprouts.push_back(cell);
            }
        };
        for (std::size_t i = 0; i < exploded_.size(); ++i) {
            const int cell = cells_[i];
            const Tile* tile = exploded_[i]->GetComponent<Tile>();
            const Common::LevelTile* level = LevelCell(cell);
            // Pairs the exploding tile with the element of the cell it explodes from, which for a
            // swapped tile is the other tile's cell.
            if (tile != nullptr && tile->CanContainWater() && level != nullptr &&
                level->elementType == ElementType::None) {
                ++newWater_;
            }
            bloom(cell);
            ForEachNeighbour(cell, bloom);
        }
        blooms_ = static_cast<int>(sprouts.size());
    }

    struct BlockHit {
        const Tile* block;
        int hits;
    };

    GameBoard& board_;
    std::vector<GameObject*> exploded_;
    // Runs parallel to exploded_: entry i is the cell that tile i explodes from, so both must grow
    // together.
    std::vector<int> cells_;
    std::array<int, Common::CandyColorCount> candies_{};
    std::array<int, 5> elementHits_{};
    std::vector<BlockHit> blockHits_;
    std::array<int, 3> collectables_{};
    // Set as soon as one special candy takes part; it then switches off the hits on neighbouring
    // blocks for the whole move.
    bool specialCandyExplodes_ = false;
    bool touchesWater_ = false;
    int newWater_ = 0;
    int blooms_ = 0;
};

int Sum(GameBoard& board, const Tally& tally) {
    int progress = 0;
    if (!board.level) {
        return 0;
    }
    for (const auto& goal : board.level->goals) {
        if (goal != nullptr && !goal->IsComplete(board.gameState)) {
            // Clamped per goal, so an overfilled goal cannot cancel progress made on another.
            progress += std::max(0, tally.Progress(*goal));
        }
    }
    return progress;
}

} // namespace

int EstimateSwapProgress(GameBoard& board, const Common::Swap& swap) {
    if (swap.tileA == nullptr || swap.tileB == nullptr) {
        return 0;
    }
    const int cellA = board.GetIndexForTile(swap.tileA.Get());
    const int cellB = board.GetIndexForTile(swap.tileB.Get());
    Tally tally(board);
    for (GameObject* tile : board.GetTilesThatWouldMatch(swap, Common::ConsiderMatchMode::AllMatches)) {
        // The board has not been swapped yet, so the two moved tiles are assigned each other's
        // cells. With tileA on cell 10 and tileB on 11, a matching tileA takes off the element on
        // 11, not the one on 10.
        const int cell = tile == swap.tileA   ? cellB
                         : tile == swap.tileB ? cellA
                                              : board.GetIndexForTile(tile);
        tally.ExplodesWithItsBlast(tile, cell);
    }
    tally.Finish();
    return Sum(board, tally);
}

int EstimateComboProgress(GameBoard& board, GameObject* tileA, GameObject* tileB) {
    Tally tally(board);
    // The combo spreads water when either swapped tile stands on it.
    if (board.TileHasElement(tileA, ElementType::Water) || board.TileHasElement(tileB, ElementType::Water)) {
        tally.SetTouchesWater();
    }
    // Both tiles explode, so the swap leaves the pair of cells the same and each tile can be
    // counted from where it stands now.
    tally.ExplodesWithItsBlast(tileA, board.GetIndexForTile(tileA));
    tally.ExplodesWithItsBlast(tileB, board.GetIndexForTile(tileB));
    tally.Finish();
    return Sum(board, tally);
}

} // namespace Lumora::Game::Scenes::Bot
