/*
 * Hands out candy tiles one at a time in the given cell order, from the strictest match to the
 * loosest. Next scans the whole order once per pass and resumes where the last call stopped, while
 * Fits decides what the current pass accepts.
 */
#include "game/common/resolution/booster_candidate_sequence.h"

#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"

#include <utility>

namespace Lumora::Game::Common {

namespace {

constexpr int PassCount = 3;

} // namespace

BoosterCandidateSequence::BoosterCandidateSequence(const GameBoard& board, std::vector<int> order)
    : board_(&board), order_(std::move(order)), taken_(order_.size(), false) {}

bool BoosterCandidateSequence::Fits(GameObject* tile, int cell) const {
    const Tile* component = board_->TileComponentAtIndex(cell);
    if (component == nullptr) {
        return false;
    }
    switch (pass_) {
    case 0:
        return component->IsPlainCandy() && !board_->IsElementTile(tile);
    case 1:
        return component->IsPlainCandy();
    default:
        return component->IsCandy();
    }
}

BoosterCandidateSequence::GameObject* BoosterCandidateSequence::Next() {
    const std::vector<GameObject*>& tiles = board_->tiles;
    while (pass_ < PassCount) {
        for (; position_ < order_.size(); ++position_) {
            const int cell = order_[position_];
            const auto index = static_cast<std::size_t>(cell);
            // A negative cell becomes a huge index and is skipped too. Tiles are read afresh on
            // each call, so emptied cells drop out.
            if (taken_[position_] || index >= tiles.size() || tiles[index] == nullptr) {
                continue;
            }
            if (Fits(tiles[index], cell)) {
                taken_[position_] = true;
                // Returning skips the loop's own increment, so the position moves on here.
                ++position_;
                return tiles[index];
            }
        }
        ++pass_;
        position_ = 0;
    }
    return nullptr;
}

} // namespace Lumora::Game::Common
