/*
 * Places box colliders in a scene and asks Physics2D which one lies under a point or along a ray.
 * The answers depend on the object's transform, on whether collider and object are enabled and
 * active, and on the sprite beside the collider, which ranks overlapping boxes. Each scene keeps
 * its own set of colliders, so the tests also watch colliderCount while objects are switched off,
 * moved to another scene or destroyed. One test requires that a query allocates no memory.
 */
#include "allocation_counter.h"
#include "engine/collider2d.h"
#include "engine/physics2d.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

class Physics2DTest : public EngineTest {
protected:
    // The scene owns the object, so the reference is good only until that object is freed. The
    // default box reaches 0.5 to each side of its position.
    BoxCollider2D& Box(const char* name, Vector3 position, Vector2 size = {1.0f, 1.0f}) {
        GameObject& object = scene.CreateObject(name);
        object.transform().SetLocalPosition(position);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
};

// One box and one point to test. Position, scale and rotation in degrees belong to the object,
// size and offset to the collider in the object's own space.
struct PointCase {
    const char* what;
    Vector3 position;
    Vector3 scale;
    float rotation;
    Vector2 size;
    Vector2 offset;
    Vector2 point;
    bool hit;
};

class BoxOverlapTest : public Physics2DTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(BoxOverlapTest, PointIsInsideExactlyWhenWithinTheScaledTurnedBox) {
    const PointCase& c = GetParam();
    BoxCollider2D& box = Box("box", c.position, c.size);
    // The transform and offset are set after the collider was added, so the query has to work with
    // the present values and not those at creation. The box alone and the scene query must then
    // agree.
    box.transform().SetLocalScale(c.scale);
    box.transform().SetLocalRotation(c.rotation);
    box.SetOffset(c.offset);
    EXPECT_EQ(box.OverlapPoint(c.point), c.hit) << c.what;
    EXPECT_EQ(Physics2D::OverlapPoint(scene, c.point) == &box, c.hit) << c.what;
}

// Edges count as inside: a unit box at x = 2 still holds 2.5 but not 2.51. The offset is scaled
// and turned with the object: at scale 2 an offset of 1 puts the centre at 2 and the right edge at
// 3, so 2.9 is a hit. Turned by 90 degrees, the 4 x 1 box reaches 2 along y but only 0.5 along x.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlapTest,
    ::testing::Values(
        PointCase{"centre", {2, 3, 0}, {1, 1, 1}, 0, {1, 1}, {}, {2, 3}, true},
        PointCase{"on the right edge", {2, 3, 0}, {1, 1, 1}, 0, {1, 1}, {}, {2.5f, 3}, true},
        PointCase{"just outside", {2, 3, 0}, {1, 1, 1}, 0, {1, 1}, {}, {2.51f, 3}, false},
        PointCase{"scaled up", {0, 0, 0}, {2, 3, 1}, 0, {1, 1}, {}, {0.9f, 1.4f}, true},
        PointCase{"scaled down", {0, 0, 0}, {0.5f, 0.5f, 1}, 0, {1, 1}, {}, {0.3f, 0}, false},
        PointCase{"negative scale mirrors", {0, 0, 0}, {-2, 1, 1}, 0, {1, 1}, {}, {-0.9f, 0}, true},
        PointCase{"offset moves the box", {0, 0, 0}, {1, 1, 1}, 0, {1, 1}, {1, 0}, {1.4f, 0}, true},
        PointCase{"offset leaves the origin", {0, 0, 0}, {1, 1, 1}, 0, {1, 1}, {1, 0}, {0, 0}, false},
        PointCase{"offset is scaled", {0, 0, 0}, {2, 2, 1}, 0, {1, 1}, {1, 0}, {2.9f, 0}, true},
        PointCase{"wide box turned 90", {0, 0, 0}, {1, 1, 1}, 90, {4, 1}, {}, {0, 1.9f}, true},
        PointCase{"wide box turned 90 misses", {0, 0, 0}, {1, 1, 1}, 90, {4, 1}, {}, {1.9f, 0}, false},
        PointCase{"offset turns with the object", {0, 0, 0}, {1, 1, 1}, 90, {1, 1}, {1, 0}, {0, 1}, true}));

TEST_F(Physics2DTest, ChildUsesItsWorldPositionAndLossyScale) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = parent.CreateChild("child");
    child.transform().SetLocalPosition({1, 0, 0}); // world x = 12
    // The parent's scale of 2 applies to both distance and size. The centre is 10 + 2 * 1 = 12 and
    // the box covers x from 11 to 13 and y from -1 to 1, so 12.9 hits and 10.9 misses.
    BoxCollider2D& box = child.AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {12.9f, 0.9f}), &box);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {10.9f, 0}), nullptr);
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOfActiveLiveObjectsInTheSceneArePicked) {
    BoxCollider2D& box = Box("box", {0, 0, 0});
    Scene& other = runtime.sceneManager().CreateScene("Other");
    EXPECT_EQ(Physics2D::OverlapPoint(other, {0, 0}), nullptr);

    box.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &box);

    box.gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr);
    box.gameObject().SetActive(true);

    // Destroy only marks the object, and the frame frees it. It must stop being picked at once,
    // and box must not be used after the frame.
    GameObject::Destroy(&box.gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr) << "marked for destruction";
    runtime.RunFrame();
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr);
}

TEST_F(Physics2DTest, ColliderUnderAnInactiveParentIsNotPicked) {
    GameObject& parent = scene.CreateObject("parent");
    BoxCollider2D& box = parent.CreateChild("child").AddComponent<BoxCollider2D>();
    // Only the parent is switched off. The child's own flag stays on, so the query has to respect
    // the state inherited from above.
    parent.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &box);
}

// The boxes cover x from -0.5 to 0.5, -0.3 to 0.7 and -0.7 to 0.3, so all three hold the origin
// and only the ranking decides between them.
TEST_F(Physics2DTest, OverlapPicksHighestLayerThenOrderThenLastCreated) {
    // The place in this list is the rank, so "Highlighted" lies above "Default".
    Sprite::SetSortingLayers({"Default", "Highlighted"});
    BoxCollider2D& first = Box("first", {0, 0, 0});
    BoxCollider2D& second = Box("second", {0.2f, 0, 0});
    BoxCollider2D& third = Box("third", {-0.2f, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &third) << "no sprites: the last created";

    Sprite& firstSprite = first.gameObject().AddComponent<Sprite>();
    firstSprite.sortingOrder = 1;
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &first) << "higher order";

    Sprite& secondSprite = second.gameObject().AddComponent<Sprite>();
    secondSprite.sortingLayerName = "Highlighted";
    // A low order on purpose: it would lose to the first sprite's 1 if the layer were not compared
    // before it.
    secondSprite.sortingOrder = -5;
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &second) << "higher layer beats order";

    Sprite& thirdSprite = third.gameObject().AddComponent<Sprite>();
    thirdSprite.sortingLayerName = "Highlighted";
    thirdSprite.sortingOrder = -5;
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), &third) << "equal keys: the last created";
    // At 0.65 the other two boxes have ended, so the later third box is no candidate despite its
    // equal keys.
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0.65f, 0}), &second) << "only the second reaches there";
}

TEST_F(Physics2DTest, ZeroDirectionRayPicksLikeAPointAndARayTakesTheNearestHit) {
    BoxCollider2D& near = Box("near", {3, 0, 0});
    BoxCollider2D& far = Box("far", {6, 0, 0});
    // A ray without a direction has no path to follow and is answered like a point query, here
    // with the box around x = 6.
    RaycastHit2D pick = Physics2D::Raycast(scene, {6, 0}, {0, 0});
    EXPECT_EQ(pick.collider, &far);
    EXPECT_EQ(Physics2D::Raycast(scene, {0, 2}, {0, 0}).collider, nullptr);

    // The direction has length 2, yet the distance is 2.5, the way to the near box's left edge.
    // Distances are thus in world units and not in multiples of the direction.
    RaycastHit2D hit = Physics2D::Raycast(scene, {0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &near);
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_FLOAT_EQ(hit.point.x, 2.5f);

    // The near box starts at 2.5, beyond the limit of 2. A negative limit or one that is not a
    // number throws instead of counting as a miss.
    EXPECT_FALSE(Physics2D::Raycast(scene, {0, 0}, {1, 0}, 2.0f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast(scene, {0, 0}, {-1, 0})) << "behind";
    EXPECT_EQ(Physics2D::Raycast(scene, {10, 0}, {-1, 0}).collider, &far);
    EXPECT_THROW((void)Physics2D::Raycast(scene, {0, 0}, {1, 0}, -1.0f), std::invalid_argument);
    EXPECT_THROW((void)Physics2D::Raycast(scene, {0, 0}, {1, 0}, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
}

TEST_F(Physics2DTest, PickOverAFullBoardAllocatesNothing) {
    // Filled row by row with y going down, so the cell in column x and row y has the index x + 9 *
    // y.
    std::vector<BoxCollider2D*> cells;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            BoxCollider2D& box = Box("cell", {static_cast<float>(x), static_cast<float>(-y), 0});
            box.gameObject().tag = "Tile";
            box.gameObject().AddComponent<Sprite>();
            cells.push_back(&box);
        }
    }
    (void)Physics2D::OverlapPoint(scene, {0, 0}); // warm up anything lazily made
    // Starts after the board is built and a first query has run, so only the hundred repeated
    // queries are counted.
    AllocationCounter counter;
    Collider2D* picked = nullptr;
    for (int i = 0; i < 100; ++i) {
        picked = Physics2D::OverlapPoint(scene, {4.2f, -7.1f});
    }
    EXPECT_EQ(counter.count(), 0u);
    // The point (4.2, -7.1) lies in column 4 and row 7, away from the edges shared with
    // neighbours, so one box alone can answer: index 4 + 63 = 67.
    EXPECT_EQ(picked, cells[4 + 7 * 9]);
}

TEST_F(Physics2DTest, EachSceneAnswersForItsOwnCollidersWhereverTheyMove) {
    BoxCollider2D& box = Box("box", {0, 0, 0});
    Scene& other = runtime.sceneManager().CreateScene("Other");
    EXPECT_EQ(Physics2D::OverlapPoint(other, {0, 0}), nullptr);
    // The collider has to leave one scene's set and enter the other's in the same step, without a
    // frame in between.
    runtime.sceneManager().MoveObjectToScene(box.gameObject(), other);
    EXPECT_EQ(scene.colliderCount(), 0u);
    EXPECT_EQ(other.colliderCount(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(other, {0, 0}), &box);
    // Switching the object off takes its collider out of the set, and switching it on again puts
    // it back.
    box.gameObject().SetActive(false);
    EXPECT_EQ(other.colliderCount(), 0u);
    box.gameObject().SetActive(true);
    EXPECT_EQ(other.colliderCount(), 1u);
}

TEST_F(Physics2DTest, DestroyedSceneLeavesNoColliderBehind) {
    {
        // This scene is a local variable outside the scene manager, and it ends with its colliders
        // still registered. They are torn down along with the set that lists them.
        Scene lone("Lone");
        lone.CreateObject("a").AddComponent<BoxCollider2D>();
        lone.CreateObject("b").AddComponent<BoxCollider2D>();
        EXPECT_EQ(lone.colliderCount(), 2u);
    } // under the sanitizers: no collider reaches the freed registry
    EXPECT_EQ(scene.colliderCount(), 0u);
}

} // namespace
} // namespace Lumora::Engine::Testing
