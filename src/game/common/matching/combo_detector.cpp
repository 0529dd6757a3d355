/*
 * Decides which combo a swapped pair of tiles makes and supplies the object for it. Decide holds
 * the ordered rules and calls back with the chosen type, so GetCombo, which makes a new object,
 * and TakeCombo, which prefers a kept one, cannot differ in their choice. Recycle puts a finished
 * combo into the slot of its kind, where the next TakeCombo finds it. Slots are numbered by the
 * place in Kinds, so KindCount must equal the length of that list.
 */
#include "game/common/matching/combo_detector.h"

#include "game/common/matching/color_bomb_combos.h"
#include "game/common/matching/striped_candy_combos.h"
#include "game/common/matching/two_wrapped_candy_combo.h"
#include "game/common/tiles/tile.h"

#include <typeinfo>
#include <utility>

namespace Lumora::Game::Common {

namespace {

// The rules' table, first match first; a kind's number is its place in this list.
template <typename... Kinds> struct KindList {};
using Kinds = KindList<TwoColorBombCombo, ColorBombWithWrappedCandyCombo, ColorBombWithStripedCandyCombo,
                       ColorBombWithCandyCombo, TwoWrappedCandyCombo, WrappedWithStripedCandyCombo,
                       TwoStripedCandyCombo>;

// Drops the head of the list until it is T, adding one each time: TwoWrappedCandyCombo has four
// kinds before it and gets 4. A type missing from the list does not compile.
template <typename T, typename First, typename... Rest>
constexpr std::size_t IndexOf(KindList<First, Rest...>) {
    // The branch must be constexpr; otherwise the last kind would also instantiate the call with
    // an empty list, which no overload takes.
    if constexpr (std::is_same_v<T, First>) {
        return 0;
    } else {
        return 1 + IndexOf<T>(KindList<Rest...>{});
    }
}

template <typename T> constexpr std::size_t KindIndex = IndexOf<T>(Kinds{});

// What `make.template operator()<Kind>()` makes of the kind of combo the pair makes, or null.
template <typename Make> auto Decide(const Tile* tileA, const Tile* tileB, Make&& make) {
    // Tries both orders of the pair; neither tile may be null, which the callers check beforehand.
    const auto either = [tileA, tileB](bool (Tile::*first)() const, bool (Tile::*second)() const) {
        return ((tileA->*first)() && (tileB->*second)()) || ((tileA->*second)() && (tileB->*first)());
    };
    if (either(&Tile::IsColorBomb, &Tile::IsColorBomb)) {
        return make.template operator()<TwoColorBombCombo>();
    }
    if (either(&Tile::IsColorBomb, &Tile::IsWrappedCandy)) {
        return make.template operator()<ColorBombWithWrappedCandyCombo>();
    }
    if (either(&Tile::IsColorBomb, &Tile::IsStripedCandy)) {
        return make.template operator()<ColorBombWithStripedCandyCombo>();
    }
    // Asked after wrapped and striped, so that a bomb's partner of either sort has already been
    // given its own combo.
    if (either(&Tile::IsColorBomb, &Tile::IsCandy)) {
        return make.template operator()<ColorBombWithCandyCombo>();
    }
    if (either(&Tile::IsWrappedCandy, &Tile::IsWrappedCandy)) {
        return make.template operator()<TwoWrappedCandyCombo>();
    }
    if (either(&Tile::IsWrappedCandy, &Tile::IsStripedCandy)) {
        return make.template operator()<WrappedWithStripedCandyCombo>();
    }
    if (either(&Tile::IsStripedCandy, &Tile::IsStripedCandy)) {
        return make.template operator()<TwoStripedCandyCombo>();
    }
    // Every return must have the same type for `auto`, so this is a typed null and the callers'
    // lambdas spell out their return type.
    return std::unique_ptr<Combo>();
}

template <typename T> std::size_t KindOf(const Combo& combo, std::size_t& found) {
    if (typeid(combo) == typeid(T)) {
        found = KindIndex<T>;
    }
    return found;
}

std::size_t KindOf(const Combo& combo) {
    // KindCount stands for "not in the list"; the fold below overwrites it when the exact dynamic
    // type matches a kind.
    std::size_t found = ComboDetector::KindCount;
    [&]<typename... T>(KindList<T...>) { (KindOf<T>(combo, found), ...); }(Kinds{});
    return found;
}

} // namespace

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    if (tileA == nullptr || tileB == nullptr) {
        return nullptr;
    }
    return Decide(tileA, tileB, [tileA, tileB]<typename T>() -> std::unique_ptr<Combo> {
        auto combo = std::make_unique<T>();
        combo->tileA = tileA;
        combo->tileB = tileB;
        return combo;
    });
}

std::unique_ptr<Combo> ComboDetector::TakeCombo(Tile* tileA, Tile* tileB) {
    if (tileA == nullptr || tileB == nullptr) {
        return nullptr;
    }
    return Decide(tileA, tileB, [this, tileA, tileB]<typename T>() -> std::unique_ptr<Combo> {
        // The move empties the slot, so one object is never handed out twice.
        std::unique_ptr<Combo> combo = std::move(spare_[KindIndex<T>]);
        if (!combo) {
            combo = std::make_unique<T>();
        }
        combo->tileA = tileA;
        combo->tileB = tileB;
        return combo;
    });
}

void ComboDetector::Recycle(std::unique_ptr<Combo> combo) {
    if (!combo) {
        return;
    }
    const std::size_t kind = KindOf(*combo);
    // One spare is kept per kind; with the slot taken or the kind unknown, the combo is destroyed
    // on return.
    if (kind < KindCount && !spare_[kind]) {
        // A waiting spare must not hold on to tiles that may be gone by its next use.
        combo->tileA = nullptr;
        combo->tileB = nullptr;
        spare_[kind] = std::move(combo);
    }
}

} // namespace Lumora::Game::Common
