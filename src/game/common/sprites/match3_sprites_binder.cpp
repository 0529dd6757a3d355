/*
 * Finds the picture name for a goal by testing the goal's concrete class, then searching the
 * binder's list for that class by the goal's kind. A kind with no entry falls back to `Default`,
 * while a null goal or a class not tested here gives the empty name. The lookups return references
 * rather than copies, so a result taken from a binder stays valid only while that binder and its
 * lists are left unchanged.
 */
#include "game/common/sprites/match3_sprites_binder.h"

#include "game/common/state/goals.h"

namespace Lumora::Game::Common {

namespace {

// The static string lives until the program exits, so a reference to it can be handed out; a local
// or temporary string would leave the caller with a dangling reference.
const std::string& NoSprite() {
    static const std::string none;
    return none;
}

// The two member pointers name the kind field and the sprite field, which lets one search serve
// all four binder structs. The first match wins, so a later duplicate of a kind has no effect. The
// result points into `binders`, and null means that no entry has the kind.
template <class Binder, class Kind, class Field>
const std::string* FirstSpriteOf(const std::vector<Binder>& binders, Kind Binder::*kindField, Kind kind,
                                 Field Binder::*spriteField) {
    for (const auto& binder : binders) {
        if (binder.*kindField == kind) {
            return &(binder.*spriteField);
        }
    }
    return nullptr;
}

// A kind left out of these lists resolves to `Default`: an element goal of `ElementType::None`,
// for example, gets "UI/goal_default".
Match3SpritesBinder MakeBuiltInBinder() {
    Match3SpritesBinder binder;
    binder.Default = "UI/goal_default";
    binder.ReachScoreSprite = "UI/goal_score";
    binder.CandyBinders = {
        {CandyColor::Blue, "Tiles/candy_blue"},     {CandyColor::Green, "Tiles/candy_green"},
        {CandyColor::Orange, "Tiles/candy_orange"}, {CandyColor::Purple, "Tiles/candy_purple"},
        {CandyColor::Red, "Tiles/candy_red"},       {CandyColor::Yellow, "Tiles/candy_yellow"},
    };
    binder.ElementBinders = {
        {ElementType::Honey, "Tiles/honey"},
        {ElementType::Ice, "Tiles/ice"},
        {ElementType::Jelly, "Tiles/jelly"},
        {ElementType::Water, "Tiles/water"},
    };
    binder.SpecialBlockBinders = {
        {SpecialBlockType::WoodenCrate, "Tiles/wooden_crate"},
        {SpecialBlockType::Sand, "Tiles/sand"},
        {SpecialBlockType::Unbreakable, "Tiles/unbreakable"},
        {SpecialBlockType::PotSprout, "Tiles/pot_sprout"},
    };
    binder.CollectableBinders = {
        {CollectableType::BeachBall, "Tiles/beach_ball"},
        {CollectableType::FloatyUnicorn, "Tiles/floaty_unicorn"},
        {CollectableType::PotFlower, "Tiles/pot_flower"},
    };
    return binder;
}

} // namespace

const Match3SpritesBinder& Match3SpritesBinder::BuiltIn() {
    // Built once, on the first call, and then shared by every caller, which is why it is handed
    // out as const.
    static const Match3SpritesBinder builtIn = MakeBuiltInBinder();
    return builtIn;
}

const std::string& Match3SpritesBinder::GetGoalSprite(const Goal* goal) const {
    if (goal == nullptr) {
        return NoSprite();
    }
    const std::string* found = nullptr;
    // The goal classes tested here derive separately from `Goal`, so the order of the casts
    // doesn't affect the result.
    if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(goal)) {
        found = FirstSpriteOf(CandyBinders, &CandyBinder::CandyColor, candy->candyType,
                              &CandyBinder::CandySprite);
    } else if (const auto* element = dynamic_cast<const CollectElementGoal*>(goal)) {
        found = FirstSpriteOf(ElementBinders, &ElementBinder::ElementType, element->elementType,
                              &ElementBinder::ElementSprite);
    } else if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
        found = FirstSpriteOf(SpecialBlockBinders, &SpecialBlockBinder::SpecialBlockType,
                              block->specialBlockType, &SpecialBlockBinder::SpecialBlockSprite);
    } else if (const auto* collectable = dynamic_cast<const CollectCollectableGoal*>(goal)) {
        found = FirstSpriteOf(CollectableBinders, &CollectableBinder::CollectableType,
                              collectable->collectableType, &CollectableBinder::CollectableSprite);
    } else if (const auto* destroyAll = dynamic_cast<const DestroyAllGoal*>(goal)) {
        // Returned directly because the helper applies its own fallback to `Default`.
        return GetSpriteForDestroAllGoal(*destroyAll);
    } else if (dynamic_cast<const ReachScoreGoal*>(goal) != nullptr) {
        return ReachScoreSprite;
    } else {
        return NoSprite();
    }
    // Only a missing entry gives `Default`; an entry whose sprite name is empty is returned as it
    // is.
    return found != nullptr ? *found : Default;
}

const std::string& Match3SpritesBinder::GetSpriteForDestroAllGoal(const DestroyAllGoal& goal) const {
    const auto typeToDestroy = goal.GetTypeToDestroy();
    if (!typeToDestroy) {
        return Default;
    }
    // `value` is a bare number whose enumeration depends on `type`, so it must be cast back only
    // after `type` has been checked.
    const auto [type, value] = *typeToDestroy;
    const std::string* found = nullptr;
    if (type == DestroyAllType::SpecialBlock) {
        found = FirstSpriteOf(SpecialBlockBinders, &SpecialBlockBinder::SpecialBlockType,
                              static_cast<SpecialBlockType>(value), &SpecialBlockBinder::SpecialBlockSprite);
    } else if (type == DestroyAllType::Element) {
        found = FirstSpriteOf(ElementBinders, &ElementBinder::ElementType, static_cast<ElementType>(value),
                              &ElementBinder::ElementSprite);
    }
    return found != nullptr ? *found : Default;
}

} // namespace Lumora::Game::Common
