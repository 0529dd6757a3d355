/*
 * Checks that world poses worked out in one walk or through a shared cache match the separate
 * transform getters, and that physics picks follow the transforms above a collider. The fixture
 * builds chains of objects with uneven local values, so that a different order of float operations
 * is likely to show. Two tests compare poses on such chains, and two pick points in a scene, after
 * moves and against colliders asked one by one.
 */
#include "engine/collider2d.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

// Stricter than comparing floats: 0.0f and -0.0f are equal as values but differ here.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Bit for bit: a pick must not flip on a seam because a faster path rounded differently.
void ExpectSamePose(const WorldPose& pose, const Transform& t, const char* what) {
    const Vector3 position = t.position();
    const Vector3 scale = t.lossyScale();
    EXPECT_EQ(Bits(pose.position.x), Bits(position.x)) << what;
    EXPECT_EQ(Bits(pose.position.y), Bits(position.y)) << what;
    EXPECT_EQ(Bits(pose.position.z), Bits(position.z)) << what;
    EXPECT_EQ(Bits(pose.rotation), Bits(t.rotation())) << what;
    EXPECT_EQ(Bits(pose.lossyScale.x), Bits(scale.x)) << what;
    EXPECT_EQ(Bits(pose.lossyScale.y), Bits(scale.y)) << what;
    EXPECT_EQ(Bits(pose.lossyScale.z), Bits(scale.z)) << what;
}

class WorldPoseTest : public EngineTest {
protected:
    // Awkward values on purpose: uneven scales, turns that are and are not quarter turns, offsets whose
    // sums round.
    static void Shape(GameObject& object, int seed) {
        // Seeds must not be negative: with -1 the y division is by zero and the index falls before
        // the table. Seed 5, for example, gives x 3.8, a scale of 1.3 by 0.7 by -1.5 and a turn of
        // 17 degrees.
        Transform& t = object.transform();
        t.SetLocalPosition({0.1f * static_cast<float>(seed) + 3.3f, -1.7f / static_cast<float>(seed + 1),
                            0.25f * static_cast<float>(seed % 3)});
        t.SetLocalScale({1.0f + 0.3f * static_cast<float>(seed % 4),
                         0.7f + 0.11f * static_cast<float>(seed % 5), seed % 2 == 0 ? 1.0f : -1.5f});
        constexpr float Turns[] = {0.0f, 90.0f, 33.3f, -180.0f, 0.0f, 17.0f, 270.0f};
        t.SetLocalRotation(Turns[seed % 7]);
    }

    // Hangs new objects under one another and returns the deepest. With a null parent the first is
    // created in the scene itself, and levels must then be at least 1, or the return would
    // dereference null.
    GameObject& Chain(GameObject* under, int levels, int seed) {
        GameObject* at = under;
        for (int i = 0; i < levels; ++i) {
            at = at == nullptr ? &scene.CreateObject("level") : &at->CreateChild("level");
            Shape(*at, seed + i);
        }
        return *at;
    }
};

TEST_F(WorldPoseTest, OneWalkGivesTheSameBitsAsTheSeparateGetters) {
    for (int levels = 1; levels <= 40; levels += 3) {
        const GameObject& leaf = Chain(nullptr, levels, levels);
        ExpectSamePose(leaf.transform().worldPose(), leaf.transform(), "chain");
    }
}

TEST_F(WorldPoseTest, SharedCacheAnswersCousinsAndStrangersInAnyOrderWithTheSameBits) {
    GameObject& board = Chain(nullptr, 3, 5);
    GameObject& otherBoard = Chain(nullptr, 2, 9);
    std::vector<const Transform*> asked;
    for (int i = 0; i < 6; ++i) {
        GameObject& tile = board.CreateChild("tile");
        Shape(tile, i + 1);
        GameObject& visual = tile.CreateChild("visual");
        Shape(visual, i + 2);
        // The visual is asked before its own tile, and a stray from another chain comes next, so
        // the cache has to switch between ancestors it shares and ones it does not.
        asked.push_back(&visual.transform());
        asked.push_back(&tile.transform());
        GameObject& stray = otherBoard.CreateChild("stray");
        Shape(stray, i);
        asked.push_back(&stray.transform());
    }
    asked.push_back(&Chain(&board, 12, 3).transform());  // more levels below the shared one than it keeps
    asked.push_back(&Chain(nullptr, 20, 4).transform()); // deeper than the shared chain it keeps
    asked.push_back(&board.transform().root());
    asked.push_back(&Chain(&board, 1, 6).transform());

    WorldPoseCache poses;
    for (int round = 0; round < 2; ++round) {
        for (const Transform* t : asked) {
            ExpectSamePose(poses.Of(*t), *t, "cached");
        }
    }
}

TEST_F(WorldPoseTest, MovingABoardMovesThePickOfATileVisualBelowIt) {
    GameObject& board = scene.CreateObject("board");
    std::vector<BoxCollider2D*> visuals;
    for (int x = 0; x < 3; ++x) {
        GameObject& tile = board.CreateChild("tile");
        tile.transform().SetLocalPosition({static_cast<float>(x), 0, 0});
        visuals.push_back(&tile.CreateChild("visual").AddComponent<BoxCollider2D>());
    }
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {2.1f, 0.2f}), visuals[2]);

    board.transform().SetLocalPosition({10, 5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {2.1f, 0.2f}), nullptr) << "the board moved away";
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {11.2f, 5.3f}), visuals[1]);

    board.transform().SetLocalRotation(90); // tile x runs along world y now
    board.transform().SetLocalScale({2, 2, 1});
    // Tile 2 has local x 2, doubled to 4 and turned onto y, which puts it at (10, 5 + 4) = (10,
    // 9).
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {10.5f, 9.2f}), visuals[2]);
    EXPECT_EQ(Physics2D::Raycast(scene, {10, 20}, {0, -1}).collider, visuals[2]);

    visuals[1]->transform().parent()->SetLocalPosition({0, 3, 0}); // tile moved alone: now left of the board
    // Local (0, 3) doubles to (0, 6) and turns to (-6, 0), so tile 1 stands at (4, 5). Its former
    // place (10, 7), asked next, must be empty.
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {4.2f, 5.1f}), visuals[1]);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {10, 7}), nullptr);
}

TEST_F(WorldPoseTest, SceneWidePickAgreesWithEachColliderAskedAlone) {
    GameObject& board = scene.CreateObject("board");
    board.transform().SetLocalRotation(33.3f);
    board.transform().SetLocalScale({1.3f, 0.7f, 1});
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject& tile = board.CreateChild("tile");
        Shape(tile, i);
        // Replaces the position from Shape but keeps its scale and turn. The tiles form a 4 by 3
        // grid with a step of 0.5: tile 5 goes to (0.5, 0.5).
        tile.transform().SetLocalPosition(
            {0.5f * static_cast<float>(i % 4), 0.5f * static_cast<float>(i / 4), 0});
        BoxCollider2D& box = tile.CreateChild("visual").AddComponent<BoxCollider2D>();
        box.SetOffset({0.1f, -0.05f});
        boxes.push_back(&box);
    }
    int hits = 0;
    for (int gx = -10; gx <= 40; ++gx) {
        for (int gy = -10; gy <= 40; ++gy) {
            const Vector2 point{0.1f * static_cast<float>(gx), 0.1f * static_cast<float>(gy)};
            Collider2D* alone = nullptr;
            // There is no break after a hit: going on in creation order leaves the last match in
            // alone.
            for (BoxCollider2D* box : boxes) {
                if (box->OverlapPoint(point)) {
                    alone = box; // the last created wins among equal sorting keys
                }
            }
            EXPECT_EQ(Physics2D::OverlapPoint(scene, point), alone) << point.x << ", " << point.y;
            hits += alone != nullptr ? 1 : 0;
        }
    }
    // Guards against a pass in which both sides answer null at nearly all of the 2601 points.
    EXPECT_GT(hits, 50);
}

} // namespace
} // namespace Lumora::Engine::Testing
