#include "game/common/matching/two_wrapped_candy_combo.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/tile.h"
#include "game/common/tiles/tile_handle.h"

namespace Lumora::Game::Common {

void TwoWrappedCandyCombo::Resolve(GameBoard& board, std::vector<Engine::GameObject*>&, FxPool& fxPool,
                                   bool expandWater) {
    const int x = tileB->x;
    const int y = tileB->y;
    const Engine::Vector3 center = tileB->transform().position();
    // Read row by row before anything goes. Held as handles: a block hit in the square goes back to its
    // pool and may come out again as another cell's block, which its old entry must not reach.
    std::vector<TileHandle>& area = board.ComboHandles();
    area.clear();
    for (int j = y - 2; j <= y + 2; ++j) {
        for (int i = x - 2; i <= x + 2; ++i) {
            area.emplace_back(board.GetTile(i, j));
        }
    }
    for (const TileHandle& entry : area) {
        if (expandWater) {
            board.SetTilesToExpandWaterInCombo(entry.Get());
        }
        board.SolveSingleTileExplosion(entry.Get(), false);
    }
    if (fxPool.wrappedCandyExplosion != nullptr) {
        if (Engine::GameObject* effect = fxPool.wrappedCandyExplosion->GetObject(0)) {
            effect->transform().SetPosition(center);
        }
    }
    Core::SoundManager::Instance().Play("CandyWrap");
    board.ApplyGravity(true);
}

} // namespace Lumora::Game::Common
