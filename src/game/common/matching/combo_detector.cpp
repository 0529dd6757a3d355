#include "game/common/matching/combo_detector.h"

#include "game/common/matching/color_bomb_combos.h"
#include "game/common/matching/striped_candy_combos.h"
#include "game/common/matching/two_wrapped_candy_combo.h"
#include "game/common/tiles/tile.h"

namespace Lumora::Game::Common {

namespace {

template <typename T> std::unique_ptr<Combo> Make(Tile* tileA, Tile* tileB) {
    auto combo = std::make_unique<T>();
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}

} // namespace

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    if (tileA == nullptr || tileB == nullptr) {
        return nullptr;
    }
    const auto either = [tileA, tileB](bool (Tile::*first)() const, bool (Tile::*second)() const) {
        return ((tileA->*first)() && (tileB->*second)()) || ((tileA->*second)() && (tileB->*first)());
    };
    if (either(&Tile::IsColorBomb, &Tile::IsColorBomb)) {
        return Make<TwoColorBombCombo>(tileA, tileB);
    }
    if (either(&Tile::IsColorBomb, &Tile::IsWrappedCandy)) {
        return Make<ColorBombWithWrappedCandyCombo>(tileA, tileB);
    }
    if (either(&Tile::IsColorBomb, &Tile::IsStripedCandy)) {
        return Make<ColorBombWithStripedCandyCombo>(tileA, tileB);
    }
    if (either(&Tile::IsColorBomb, &Tile::IsCandy)) {
        return Make<ColorBombWithCandyCombo>(tileA, tileB);
    }
    if (either(&Tile::IsWrappedCandy, &Tile::IsWrappedCandy)) {
        return Make<TwoWrappedCandyCombo>(tileA, tileB);
    }
    if (either(&Tile::IsWrappedCandy, &Tile::IsStripedCandy)) {
        return Make<WrappedWithStripedCandyCombo>(tileA, tileB);
    }
    if (either(&Tile::IsStripedCandy, &Tile::IsStripedCandy)) {
        return Make<TwoStripedCandyCombo>(tileA, tileB);
    }
    return nullptr;
}

} // namespace Lumora::Game::Common
