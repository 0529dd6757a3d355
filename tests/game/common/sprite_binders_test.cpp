/*
 * Checks how goals are turned into sprite names and how editor settings give layer counts. The
 * first test asks a small hand-made table about goals with and without an entry, so both the
 * lookup and its fallback are exercised. The second walks the number ranges of the built-in table
 * and requires more than the fallback picture for each value. The remaining tests cover the editor
 * binder, whose layer lookups take the first matching entry and otherwise answer one.
 */
#include "game/common/level/level_editor_binder.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/state/goals.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumora::Game::Common {
namespace {

// A goal class the binder cannot know, since it exists only in this test. The expected answer for
// it is an empty string, not the Default sprite, which is kept for known classes whose kind has no
// entry.
class FutureGoal : public Goal {
public:
    bool IsComplete(const GameState&) const override { return false; }
    std::string ToString() const override { return "future"; }
};

// Red is listed twice with different sprites so that the order of the lookup shows in the result.
// Each other list holds a single kind, which leaves Honey, WoodenCrate and BeachBall to fall back
// to "default".
Match3SpritesBinder SmallBinder() {
    Match3SpritesBinder binder;
    binder.Default = "default";
    binder.ReachScoreSprite = "score";
    binder.CandyBinders = {{CandyColor::Red, "red"}, {CandyColor::Red, "second red"}};
    binder.ElementBinders = {{ElementType::Jelly, "jelly"}};
    binder.SpecialBlockBinders = {{SpecialBlockType::Sand, "sand"}};
    binder.CollectableBinders = {{CollectableType::PotFlower, "flower"}};
    return binder;
}

TEST(Match3SpritesBinder, GoalPicturesByClassAndKind) {
    const Match3SpritesBinder binder = SmallBinder();

    CollectCandyGoal red;
    red.candyType = CandyColor::Red;
    CollectCandyGoal blue;
    blue.candyType = CandyColor::Blue;
    CollectElementGoal jelly;
    jelly.elementType = ElementType::Jelly;
    CollectElementGoal honey;
    honey.elementType = ElementType::Honey;
    CollectSpecialBlockGoal sand;
    sand.specialBlockType = SpecialBlockType::Sand;
    CollectSpecialBlockGoal crate;
    crate.specialBlockType = SpecialBlockType::WoodenCrate;
    CollectCollectableGoal flower;
    flower.collectableType = CollectableType::PotFlower;
    CollectCollectableGoal ball;
    ball.collectableType = CollectableType::BeachBall;
    DestroyAllGoal destroySand;
    destroySand.destroyAllType = DestroyAllType::SpecialBlock;
    destroySand.specialBlockType = SpecialBlockType::Sand;
    DestroyAllGoal destroyJelly;
    destroyJelly.destroyAllType = DestroyAllType::Element;
    destroyJelly.elementType = ElementType::Jelly;
    DestroyAllGoal destroyIce;
    destroyIce.destroyAllType = DestroyAllType::Element;
    destroyIce.elementType = ElementType::Ice;
    // The kind fields name a picture, but a goal of no kind must not pick it up.
    DestroyAllGoal destroyNothing;
    // destroyAllType keeps its initial value here. Both kinds set below do have entries in the
    // small table, so a lookup that ignored destroyAllType would answer "jelly" or "sand" instead
    // of "default".
    destroyNothing.elementType = ElementType::Jelly;
    destroyNothing.specialBlockType = SpecialBlockType::Sand;
    ReachScoreGoal score;
    FutureGoal future;

    struct Case {
        const char* name;
        // Points at the local goals above, which outlive the table; null stands for a missing
        // goal.
        const Goal* goal;
        std::string sprite;
    };
    const Case cases[] = {
        {"first candy entry wins", &red, "red"},
        {"candy without entry", &blue, "default"},
        {"element", &jelly, "jelly"},
        {"element without entry", &honey, "default"},
        {"block", &sand, "sand"},
        {"block without entry", &crate, "default"},
        {"collectable", &flower, "flower"},
        {"collectable without entry", &ball, "default"},
        {"destroy all blocks", &destroySand, "sand"},
        {"destroy all elements", &destroyJelly, "jelly"},
        {"destroy all without entry", &destroyIce, "default"},
        {"destroy all of no kind", &destroyNothing, "default"},
        {"score", &score, "score"},
        {"unknown goal class", &future, ""},
        {"no goal", nullptr, ""},
    };
    for (const auto& c : cases) {
        // All rows share one expectation, so the row's name is what tells a failing case apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(binder.GetGoalSprite(c.goal), c.sprite);
    }
    // Asks the destroy-all lookup directly, without going through the choice by goal class.
    EXPECT_EQ(binder.GetSpriteForDestroAllGoal(destroyNothing), "default");
}

TEST(Match3SpritesBinder, BuiltInBinderHasAPictureForEveryKind) {
    const auto& binder = Match3SpritesBinder::BuiltIn();
    EXPECT_EQ(binder.ReachScoreSprite, "UI/goal_score");
    // An empty Default could not be told apart from the empty answer given for an unknown goal
    // class.
    ASSERT_FALSE(binder.Default.empty());

    CollectCandyGoal red;
    red.candyType = CandyColor::Red;
    EXPECT_EQ(binder.GetGoalSprite(&red), "Tiles/candy_red");

    for (int color = 0; color < CandyColorCount; ++color) {
        CollectCandyGoal goal;
        goal.candyType = static_cast<CandyColor>(color);
        EXPECT_NE(binder.GetGoalSprite(&goal), binder.Default) << "colour " << color;
    }
    // Values 1 to 4 are cast straight to the enum and 0 is left out. Unlike the candy loop, which
    // follows CandyColorCount, this bound is written by hand and has to be raised when an element
    // is added.
    for (int element = 1; element < 5; ++element) {
        CollectElementGoal goal;
        goal.elementType = static_cast<ElementType>(element);
        EXPECT_NE(binder.GetGoalSprite(&goal), binder.Default) << "element " << element;
    }
    for (int block = 0; block < 4; ++block) {
        // Blocks are asked for through a destroy-all goal, so that path is covered for the
        // built-in table too. Without destroyAllType the answer would be Default whatever the
        // block.
        DestroyAllGoal goal;
        goal.destroyAllType = DestroyAllType::SpecialBlock;
        goal.specialBlockType = static_cast<SpecialBlockType>(block);
        EXPECT_NE(binder.GetGoalSprite(&goal), binder.Default) << "block " << block;
    }
    for (int collectable = 0; collectable < 3; ++collectable) {
        CollectCollectableGoal goal;
        goal.collectableType = static_cast<CollectableType>(collectable);
        EXPECT_NE(binder.GetGoalSprite(&goal), binder.Default) << "collectable " << collectable;
    }
}

TEST(LevelEditorBinder, LayersComeFromTheFirstEntryOfTheKindElseOne) {
    // The crate is listed with 3 and then 5, so an answer of 3 proves that the first entry counts
    // and that the two are neither added up nor overwritten.
    const LevelEditorBinder binder({{SpecialBlockType::WoodenCrate, 3}, {SpecialBlockType::WoodenCrate, 5}},
                                   {{ElementType::Ice, 2}});

    EXPECT_EQ(binder.GetSpecialBlockLayers(SpecialBlockType::WoodenCrate), 3);
    EXPECT_EQ(binder.GetSpecialBlockLayers(SpecialBlockType::Sand), 1);
    EXPECT_EQ(binder.GetElementLayers(ElementType::Ice), 2);
    EXPECT_EQ(binder.GetElementLayers(ElementType::Honey), 1);
    EXPECT_EQ(LevelEditorBinder().GetSpecialBlockLayers(SpecialBlockType::PotSprout), 1);
}

TEST(LevelEditorBinder, NameIsSetAndReset) {
    LevelEditorBinder binder;
    EXPECT_EQ(binder.CurrentEditorLevelName(), "");
    binder.SetName("Beach 4");
    EXPECT_EQ(binder.CurrentEditorLevelName(), "Beach 4");
    binder.Reset();
    EXPECT_EQ(binder.CurrentEditorLevelName(), "");
}

} // namespace
} // namespace Lumora::Game::Common
