/*
 * Checks the tile classes one by one, without a board: how layers and blasts work, which kinds
 * hold water or bloom, how kinds are told apart, and what a tile restores when it is taken or
 * given back. Explode returns the objects a blast takes off and GetTilesInMatch those a match
 * takes, and the two may differ for one tile. Most tests walk a table of cases, with a text in
 * each check that names the failing row. Tiles come from MakeTile, or are put together by hand
 * where the order or place of the components matters.
 */
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/sprite.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/state/game_state.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/pot_flower.h"
#include "game/common/tiles/pot_sprout.h"
#include "game/common/tiles/sand.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/unbreakable.h"
#include "game/common/tiles/wooden_crate.h"
#include "game/common/tiles/wrapped_candy.h"
#include "game/common/vocabulary/layer_sorting_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

using Engine::GameObject;
using List = std::vector<GameObject*>;

TEST_F(TileFamilyTest, UpdateLayerTakesOneLayerFromLayeredTilesAndAllFromTheOthers) {
    struct Case {
        bool layered;
        int before;
        int after;
    };
    // A layered tile loses one layer and stops at zero, so 3 becomes 2 and 0 stays 0. A plain tile
    // drops straight to zero, so 3 becomes 0.
    for (const Case c : {Case{true, 0, 0}, Case{true, 1, 0}, Case{true, 3, 2}, Case{true, 5, 4},
                         Case{false, 3, 0}, Case{false, 1, 0}, Case{false, 0, 0}}) {
        // Each row makes its own crate, so no layer count carries over from the row before.
        auto& crate = MakeTile<WoodenCrate>();
        crate.IsLayered = c.layered;
        crate.SetLayer(c.before);

        crate.UpdateLayer();

        EXPECT_EQ(crate.Layer(), c.after) << (c.layered ? "layered " : "plain ") << c.before;
        // What remains after the update decides whether another layer is to be spawned: a layered
        // 3 leaves 2 and says yes, a layered 1 leaves 0 and says no.
        EXPECT_EQ(crate.HasLayersToSpawn(), c.after > 0);
    }
}

TEST_F(TileFamilyTest, AWoodenCrateGoesOnlyWhenItsLastLayerIsHit) {
    struct Case {
        bool layered;
        int layer;
        bool destroyed;
    };
    // The layer counts only for layered crates: at 2 or more the crate survives the hit, at 1 or 0
    // it goes. A plain crate goes at once, even at layer 3.
    for (const Case c :
         {Case{false, 0, true}, Case{false, 1, true}, Case{false, 3, true}, Case{true, 0, true},
          Case{true, 1, true}, Case{true, 2, false}, Case{true, 5, false}}) {
        auto& crate = MakeTile<WoodenCrate>();
        crate.IsLayered = c.layered;
        crate.SetLayer(c.layer);

        // A crate that survives returns an empty list, so the caller has nothing to take off the
        // board.
        const List expected = c.destroyed ? List{&crate.gameObject()} : List{};
        EXPECT_EQ(crate.Explode(), expected) << (c.layered ? "layered " : "plain ") << c.layer;
        // Whatever its layer, a crate does not count itself as part of a match.
        EXPECT_TRUE(crate.GetTilesInMatch().empty());
    }
}

TEST_F(TileFamilyTest, OtherBlocksAndCollectablesTakeNothingOffWithTheirOwnBlast) {
    auto& sand = MakeTile<Sand>();
    auto& unbreakable = MakeTile<Unbreakable>();
    auto& ball = MakeTile<Collectable>();
    auto& flower = MakeTile<PotFlower>();

    EXPECT_TRUE(sand.Explode().empty());
    EXPECT_TRUE(sand.GetTilesInMatch().empty());
    EXPECT_TRUE(unbreakable.Explode().empty());
    EXPECT_TRUE(ball.Explode().empty());
    // Collectables differ from sand here: their blast takes nothing off, yet their match list
    // holds the tile itself.
    EXPECT_EQ(ball.GetTilesInMatch(), List{&ball.gameObject()});
    EXPECT_TRUE(flower.Explode().empty());
    EXPECT_EQ(flower.GetTilesInMatch(), List{&flower.gameObject()});
}

TEST_F(TileFamilyTest, ACandyFiresItsKillAnimationOnlyWhileActive) {
    for (const bool active : {true, false}) {
        GameObject& object = scene.CreateObject("Candy");
        // The animator may sit on a child, as on a loaded picture.
        auto& animator = object.CreateChild("Visual").AddComponent<Engine::Animator>();
        // Added after the child with the animator, so that a candy which looks for its parts when
        // it is created can find it.
        auto& candy = object.AddComponent<Candy>();
        object.SetActive(active);

        // The result is the same for an inactive candy. Only the animation depends on the object
        // being active.
        EXPECT_EQ(candy.Explode(), List{&object});
        EXPECT_EQ(candy.GetTilesInMatch(), List{&object});
        EXPECT_EQ(animator.IsTriggerSet("Kill"), active) << (active ? "active" : "inactive");
    }
}

// The animation is optional: a missing animator must neither stop the blast nor change the list it
// returns.
TEST_F(TileFamilyTest, ACandyWithoutAnimatorStillExplodes) {
    auto& candy = MakeTile<Candy>();
    EXPECT_EQ(candy.Explode(), List{&candy.gameObject()});
}

TEST_F(TileFamilyTest, ExplodesTellsWhetherTheBlastReachesATile) {
    auto& candy = MakeTile<Candy>();
    auto& other = MakeTile<Candy>();
    // Added once the candy exists, and still the trigger checked at the end has to reach it.
    auto& animator = candy.gameObject().AddComponent<Engine::Animator>();

    EXPECT_TRUE(candy.Explodes(&candy.gameObject()));
    EXPECT_FALSE(candy.Explodes(&other.gameObject()));
    // A null object is a valid question with the answer no.
    EXPECT_FALSE(candy.Explodes(nullptr));
    // Asking explodes the candy, so it fires the animation as Explode does.
    EXPECT_TRUE(animator.IsTriggerSet("Kill"));
}

TEST_F(TileFamilyTest, PotSproutOperationsThatNeverApplyThrowNamingThemselves) {
    auto& sprout = MakeTile<PotSprout>();
    auto& fxPool = scene.CreateObject("FxPool").AddComponent<FxPool>();
    auto& tilePool = scene.CreateObject("TilePool").AddComponent<TilePool>();
    GameState state;
    // Each name is the method's own, as it is joined to the class name to form the text sought in
    // the error, such as PotSprout::UpdateGameState.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"ShowExplosionFx", [&] { sprout.ShowExplosionFx(fxPool); }},
        {"UpdateGameState", [&] { sprout.UpdateGameState(state); }},
        {"GetLayerObjectFromPool", [&] { sprout.GetLayerObjectFromPool(tilePool); }},
    };
    for (const auto& [operation, call] : calls) {
        try {
            call();
            // Without this a call that returned quietly would pass, since the check of the message
            // sits in the handler.
            ADD_FAILURE() << operation << " did not throw";
        } catch (const std::logic_error& error) {
            // Searches for the name instead of comparing the whole message, so the rest of the
            // wording may change.
            EXPECT_NE(std::string(error.what()).find("PotSprout::" + operation), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(TileFamilyTest, APotSproutHoldsWaterAndBloomsButIsNeverBlownUp) {
    auto& sprout = MakeTile<PotSprout>();

    EXPECT_TRUE(sprout.Explode().empty());
    // The sprout counts itself in a match although its blast is empty, which sets it apart from
    // sand and crates.
    EXPECT_EQ(sprout.GetTilesInMatch(), List{&sprout.gameObject()});
    EXPECT_TRUE(sprout.CanContainWater());
    EXPECT_TRUE(sprout.CanCreatePotFlower());
    EXPECT_FALSE(sprout.destructable);
}

TEST_F(TileFamilyTest, OnlyPotSproutsBloomAndSpecialBlocksKeepWaterOut) {
    struct Case {
        const char* name;
        Tile* tile;
        bool water;
        bool bloom;
    };
    // The sprout is the exception in both columns: it is a special block that holds water, and it
    // alone blooms.
    const std::vector<Case> cases = {
        {"candy", &MakeTile<Candy>(), true, false},
        {"striped", &MakeTile<StripedCandy>(), true, false},
        {"colour bomb", &MakeTile<ColorBomb>(), true, false},
        {"crate", &MakeTile<WoodenCrate>(), false, false},
        {"sand", &MakeTile<Sand>(), false, false},
        {"unbreakable", &MakeTile<Unbreakable>(), false, false},
        {"sprout", &MakeTile<PotSprout>(), true, true},
        {"beach ball", &MakeTile<Collectable>(), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tile->CanContainWater(), c.water) << c.name;
        EXPECT_EQ(c.tile->CanCreatePotFlower(), c.bloom) << c.name;
    }
}

TEST_F(TileFamilyTest, KindFlagsAnswerWithoutCasting) {
    struct Case {
        Tile* tile;
        TileKind kind;
        bool candy;
        bool special;
        bool block;
        bool collectable;
    };
    // The flags overlap: striped and wrapped candies are both candy and special, while the colour
    // bomb is special without being a candy. Sprout and flower fall into different families, block
    // and collectable.
    const std::vector<Case> cases = {
        {&MakeTile<Candy>(), TileKind::Candy, true, false, false, false},
        {&MakeTile<StripedCandy>(), TileKind::StripedCandy, true, true, false, false},
        {&MakeTile<WrappedCandy>(), TileKind::WrappedCandy, true, true, false, false},
        {&MakeTile<ColorBomb>(), TileKind::ColorBomb, false, true, false, false},
        {&MakeTile<WoodenCrate>(), TileKind::WoodenCrate, false, false, true, false},
        {&MakeTile<Sand>(), TileKind::Sand, false, false, true, false},
        {&MakeTile<Unbreakable>(), TileKind::Unbreakable, false, false, true, false},
        {&MakeTile<PotSprout>(), TileKind::PotSprout, false, false, true, false},
        {&MakeTile<Collectable>(), TileKind::Collectable, false, false, false, true},
        {&MakeTile<PotFlower>(), TileKind::PotFlower, false, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string name(TileKindName(c.kind));
        EXPECT_EQ(c.tile->Kind(), c.kind) << name;
        EXPECT_EQ(c.tile->IsCandy(), c.candy) << name;
        EXPECT_EQ(c.tile->IsSpecialCandy(), c.special) << name;
        EXPECT_EQ(c.tile->IsSpecialBlock(), c.block) << name;
        EXPECT_EQ(c.tile->IsCollectable(), c.collectable) << name;
        // Needs no column of its own, as the expected answer follows from the kind.
        EXPECT_EQ(c.tile->IsColorBomb(), c.kind == TileKind::ColorBomb) << name;
        // Each As method must give a pointer exactly when its flag is set, so callers may test
        // either one.
        EXPECT_EQ(c.tile->AsCandy() != nullptr, c.candy) << name;
        EXPECT_EQ(c.tile->AsSpecialBlock() != nullptr, c.block) << name;
        EXPECT_EQ(c.tile->AsCollectable() != nullptr, c.collectable) << name;
        if (c.candy) {
            // Asking for the base class must find striped and wrapped candies too, and give the
            // same pointer as AsCandy.
            EXPECT_EQ(c.tile->gameObject().GetComponent<Candy>(), c.tile->AsCandy()) << name;
        }
    }
}

TEST_F(TileFamilyTest, SpecialBlocksAndCollectablesKnowTheirType) {
    EXPECT_EQ(MakeTile<WoodenCrate>().type, SpecialBlockType::WoodenCrate);
    EXPECT_EQ(MakeTile<Sand>().type, SpecialBlockType::Sand);
    EXPECT_EQ(MakeTile<Unbreakable>().type, SpecialBlockType::Unbreakable);
    EXPECT_EQ(MakeTile<PotSprout>().type, SpecialBlockType::PotSprout);
    // The flower carries a CollectableType, whereas the sprout above carries a SpecialBlockType.
    EXPECT_EQ(MakeTile<PotFlower>().type, CollectableType::PotFlower);
}

TEST_F(TileFamilyTest, TakingAndGivingBackRestoresAlphaScaleAndRotation) {
    GameObject& object = scene.CreateObject("Candy");
    auto& sprite = object.AddComponent<Engine::Sprite>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
    object.AddComponent<Candy>();
    // Changes the alpha and leaves red, green and blue alone, so the check of the whole colour
    // also shows that restoring does not touch them.
    auto spoil = [&] {
        sprite.color = sprite.color.WithAlpha(0.3f);
        object.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
        object.transform().SetLocalRotation(45.0f);
    };
    auto expectRestored = [&](const char* when) {
        // The parentheses keep the macro from splitting its argument at the commas inside the
        // braces.
        EXPECT_EQ(sprite.color, (Engine::Color{0.2f, 0.4f, 0.6f, 1.0f})) << when;
        EXPECT_EQ(object.transform().localScale(), Engine::Vector3::One()) << when;
        EXPECT_EQ(object.transform().localRotation(), 0.0f) << when;
    };

    spoil();
    // Switching the object off stands for giving it back to the pool, and switching it on for
    // taking it out.
    object.SetActive(false);
    expectRestored("given back");
    // Spoiled again while inactive, so the reset on giving back cannot account for the values:
    // taking has to restore them by itself.
    spoil();
    object.SetActive(true);
    expectRestored("taken");
}

TEST_F(TileFamilyTest, HighlightMovesTheFirstSpriteBetweenSortingLayers) {
    GameObject& object = scene.CreateObject("Candy");
    // The sprite sits on a child, so highlighting has to search below the tile's own object.
    auto& sprite = object.CreateChild("Picture").AddComponent<Engine::Sprite>();
    auto& candy = object.AddComponent<Candy>();

    candy.Highlight();
    EXPECT_EQ(sprite.sortingLayerName, LayerSortingNames::HIGHLIGHTED);
    candy.Unhighlight();
    EXPECT_EQ(sprite.sortingLayerName, LayerSortingNames::DEFAULT);
}

TEST_F(TileFamilyTest, WithoutAssetSlotEverythingHappensOnTheTilesOwnObject) {
    GameObject& object = scene.CreateObject("Candy");
    auto& animator = object.AddComponent<Engine::Animator>();
    auto& candy = object.AddComponent<Candy>();
    GameObject* ranOn = nullptr;

    // With no slot to wait for, the callback must run before this call returns, as the next check
    // reads its result without running a frame.
    candy.RunAfterLoading([&](GameObject& target) { ranOn = &target; });

    EXPECT_EQ(ranOn, &object);
    EXPECT_FALSE(candy.IsAsyncAndLoaded());
    EXPECT_EQ(candy.loadAssetSlotComponent, nullptr);
    // The lookup for children and the one for the tile both end at the tile's own object when
    // nothing is loaded into a slot.
    EXPECT_EQ(candy.GetChildComponent<Engine::Animator>(), &animator);
    EXPECT_EQ(candy.GetTileComponent<Engine::Animator>(), &animator);
    EXPECT_FALSE(candy.UsesCollider(nullptr));
}

TEST_F(TileFamilyTest, APickedColliderBelongsToTheTileWhoseObjectCarriesIt) {
    GameObject& object = scene.CreateObject("Candy");
    auto& own = object.AddComponent<Engine::BoxCollider2D>();
    auto& candy = object.AddComponent<Candy>();
    // A collider of the same type on another object, so the answer has to rest on which collider
    // it is and not on its type.
    auto& elsewhere = scene.CreateObject("Other").AddComponent<Engine::BoxCollider2D>();

    EXPECT_TRUE(candy.UsesCollider(&own));
    EXPECT_FALSE(candy.UsesCollider(&elsewhere));
}

} // namespace
} // namespace Lumora::Game::Common::Testing
