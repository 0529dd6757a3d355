/*
 * Swaps two tiles on the grid at once while tweens move the picture, and runs what follows when
 * the move lands. SolveSwapping and SolveWithComboIfPossible both start the animation, swap the
 * cells and then clear the selection, in that order, because the cell swap reads the selection to
 * record the last pair. The currentlySwapping flag spans the animation and is cleared at the
 * landing. The back-and-forth variant moves the picture alone and leaves the grid as it was.
 */
#include "core/sound_manager.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/matching/combo_detector.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Lumora::Game::Common {

namespace {

// The swap animations do not name a curve; this one lands softly.
constexpr Engine::Ease SwapEase = Engine::Ease::EaseOutQuad;

} // namespace

// Needs a selected tile. False means that no combo was found and neither the grid nor the
// selection was touched, so the caller can still make a plain swap.
bool GameBoard::SolveWithComboIfPossible(GameObject* tileObj, std::function<void()> afterSolvingCombo) {
    // Read now, since the selection is already cleared when the combo resolves.
    const bool expandWater =
        TileHasElement(tileObj, ElementType::Water) || TileHasElement(selectedTile, ElementType::Water);
    std::shared_ptr<Combo> combo =
        comboDetector->GetCombo(tileObj->GetComponent<Tile>(), selectedTileComponent);
    if (!combo) {
        return false;
    }
    // The callback shares ownership of the combo, which keeps it alive until the landing. By then
    // the cells are swapped, so the combo resolves on the new grid.
    VisuallySwapTiles(selectedTile, tileObj, [this, combo, expandWater, afterSolvingCombo] {
        combo->Resolve(*this, tiles, *fxPool, expandWater);
        if (afterSolvingCombo) {
            afterSolvingCombo();
        }
    });
    LogicallySwapTiles(selectedTile, tileObj);
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    return true;
}

bool GameBoard::SolveSwappingIfPossible(GameObject* tileObj, std::function<void()> afterSwapping) {
    if (!IsSwappingPossible(tileObj)) {
        return false;
    }
    SolveSwapping(tileObj, std::move(afterSwapping));
    return true;
}

bool GameBoard::IsSwappingPossible(GameObject* tileObj) const {
    for (const Swap& swap : possibleSwaps) {
        // A listed tile that has left the board since equals no tile on it.
        if ((swap.tileA == tileObj && swap.tileB == selectedTile) ||
            (swap.tileB == tileObj && swap.tileA == selectedTile)) {
            return true;
        }
    }
    return false;
}

// Makes the swap without asking whether it is possible; callers that care go through
// SolveSwappingIfPossible. A tile that is not a candy leaves the matching last colour at its
// earlier value.
void GameBoard::SolveSwapping(GameObject* tileObj, std::function<void()> afterSwapping) {
    VisuallySwapTiles(selectedTile, tileObj, std::move(afterSwapping));
    LogicallySwapTiles(selectedTile, tileObj);
    SetSwapDirection(selectedTile, tileObj);
    if (const Candy* candy = selectedTileComponent != nullptr ? selectedTileComponent->AsCandy() : nullptr) {
        lastSelectedCandyColor = candy->color;
    }
    if (const Tile* other = tileObj->GetComponent<Tile>(); other != nullptr && other->AsCandy() != nullptr) {
        lastOtherSelectedCandyColor = other->AsCandy()->color;
    }
    selectedTileComponent = nullptr;
    selectedTile = nullptr;
    // The swapped grid's possible swaps are mostly replaced unread when the board comes to rest, so
    // they are searched only once read; effects to ready for them need them at once.
    if (fxPool != nullptr && fxPool->AnyLinkedPoolPreloads()) {
        RecalculatePossibleSwaps();
    } else {
        possibleSwaps.SearchLater(*this);
    }
}

void GameBoard::SetSwapDirection(GameObject* tileA, GameObject* tileB) {
    const Tile* a = tileA->GetComponent<Tile>();
    const Tile* b = tileB->GetComponent<Tile>();
    // Gives the same answer before and after the cell swap, because the two tiles only trade
    // coordinates: (2,3) and (2,4) share x either way, so the swap is vertical.
    swapDirection = a->x == b->x ? SwapDirection::Vertical : SwapDirection::Horizontal;
}

void GameBoard::LogicallySwapTiles(GameObject* tileA, GameObject* tileB) {
    Tile* a = tileA->GetComponent<Tile>();
    Tile* b = tileB->GetComponent<Tile>();
    // Both indices are taken before anything changes. On a board 9 wide, index 20 is x 2, y 2 and
    // index 21 is x 3, y 2; a tile going from 20 to 21 therefore gets 21 % 9 = 3 and 21 / 9 = 2.
    const int ia = GetIndexForTile(a);
    const int ib = GetIndexForTile(b);
    const int width = Width();
    PutTile(ia, tileB);
    PutTile(ib, tileA);
    a->x = ib % width;
    a->y = ib / width;
    b->x = ia % width;
    b->y = ia / width;
    // The record holds the coordinates after the swap, with the selected tile first whichever
    // argument it was. If neither tile is selected, the earlier record stays.
    if (selectedTile == tileA) {
        lastSelectedTile = tileA;
        lastSelectedTileX = a->x;
        lastSelectedTileY = a->y;
        lastOtherSelectedTile = tileB;
        lastOtherSelectedTileX = b->x;
        lastOtherSelectedTileY = b->y;
    } else if (selectedTile == tileB) {
        lastSelectedTile = tileB;
        lastSelectedTileX = b->x;
        lastSelectedTileY = b->y;
        lastOtherSelectedTile = tileA;
        lastOtherSelectedTileX = a->x;
        lastOtherSelectedTileY = a->y;
    }
}

void GameBoard::VisuallySwapTiles(GameObject* tileAbove, GameObject* tileBelow,
                                  std::function<void()> afterSwapping) {
    ++startedSwaps_;
    SetDrawingOrderAfterLoading(tileAbove, 1);
    currentlySwapping = true;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    // Both positions are read before either tween starts, so each target is where the other tile
    // stood.
    const Vector3 abovePosition = tileAbove->transform().position();
    const Vector3 belowPosition = tileBelow->transform().position();
    tweens.MoveTo(tileBelow->transform(), abovePosition, GameplayConstants::DelayForActualSwapping, SwapEase);
    // What the landing needs waits in a slot of the board, so that the tween's callback holds only the
    // slot's number and use and is stored in place: a swap allocates nothing. A slot whose tiles have
    // left their loans is free again: its landing would do nothing.
    std::size_t slot = 0;
    // Stops at the first slot that can be reused: if slot 0 still waits with both tiles present
    // and slot 1 has landed, slot 1 is taken. With no such slot the list grows by one.
    while (slot < swapLandings_.size() && swapLandings_[slot].pending &&
           swapLandings_[slot].above.Get() != nullptr && swapLandings_[slot].below.Get() != nullptr) {
        ++slot;
    }
    if (slot == swapLandings_.size()) {
        swapLandings_.emplace_back();
    }
    SwapLanding& landing = swapLandings_[slot];
    landing.above = tileAbove;
    landing.below = tileBelow;
    landing.after = std::move(afterSwapping);
    landing.pending = true;
    // Tells this swap from earlier ones in the same slot. If the slot is taken over while use 4 is
    // unfinished, the new swap gets 5, and a late callback carrying 4 is turned away by LandSwap.
    const std::uint32_t use = ++landing.use;
    // The tiles' loans are checked when the swap lands: the move goes on only on the board that made it.
    tweens.MoveTo(tileAbove->transform(), belowPosition, GameplayConstants::DelayForActualSwapping, SwapEase)
        .OnComplete([this, index = static_cast<std::uint32_t>(slot), use] { LandSwap(index, use); });
}

void GameBoard::LandSwap(std::uint32_t slot, std::uint32_t use) {
    if (slot >= swapLandings_.size() || swapLandings_[slot].use != use || !swapLandings_[slot].pending) {
        return;
    }
    SwapLanding& landing = swapLandings_[slot];
    landing.pending = false;
    GameObject* aboveObject = landing.above.Get();
    // If either tile is gone the follow-up is dropped, so a switch power-up waiting on this
    // landing is not spent.
    if (aboveObject == nullptr || landing.below.Get() == nullptr) {
        landing.after = nullptr;
        return;
    }
    // Taken out of the slot first: what it starts may swap again and take the slot.
    const std::function<void()> after = std::move(landing.after);
    landing.after = nullptr;
    // Cleared before the follow-up runs: a swap started there sets the flag again, and clearing it
    // later would wipe that out.
    currentlySwapping = false;
    SetDrawingOrderAfterLoading(aboveObject, 0);
    if (after) {
        after();
    }
}

void GameBoard::VisuallySwapTilesBackAndForth(GameObject* tileAbove, GameObject* tileBelow) {
    // Prefers the cell's resting position to the tile's present one, so a tile caught in motion
    // still ends in its cell. A negative index becomes a huge unsigned number, fails the range
    // test and falls back to the transform.
    const auto restOf = [this](GameObject* tile) {
        const auto index = static_cast<std::size_t>(GetIndexForTile(tile));
        return index < tilePositions.size() ? tilePositions[index] : tile->transform().position();
    };
    const Vector3 aboveRest = restOf(tileAbove);
    const Vector3 belowRest = restOf(tileBelow);
    SetDrawingOrderAfterLoading(tileAbove, 1);
    // Stays true through both halves and is cleared once the tiles are back.
    currentlySwapping = true;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    const float half = GameplayConstants::HalfSwappingDelayForBackAndForth;
    tweens.MoveTo(tileBelow->transform(), aboveRest, half, SwapEase);
    tweens.MoveTo(tileAbove->transform(), belowRest, half, SwapEase)
        .OnComplete([this, above = TileHandle(tileAbove), below = TileHandle(tileBelow), aboveRest, belowRest,
                     half] {
            // The handles are asked again after each half, because a tile may leave the board
            // during the move; the sequence then ends without touching it.
            GameObject* aboveObject = above.Get();
            GameObject* belowObject = below.Get();
            if (aboveObject == nullptr || belowObject == nullptr) {
                return;
            }
            Engine::TweenManager& back = Engine::Runtime::Get().tweens();
            back.MoveTo(belowObject->transform(), belowRest, half, SwapEase);
            back.MoveTo(aboveObject->transform(), aboveRest, half, SwapEase).OnComplete([this, above, below] {
                GameObject* aboveBack = above.Get();
                GameObject* belowBack = below.Get();
                if (aboveBack == nullptr || belowBack == nullptr) {
                    return;
                }
                currentlySwapping = false;
                SetDrawingOrderAfterLoading(aboveBack, 0);
                aboveBack->transform().SetLocalRotation(0.0f);
                belowBack->transform().SetLocalRotation(0.0f);
            });
        });
}

} // namespace Lumora::Game::Common
