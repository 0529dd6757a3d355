/*
 * Checks how position, rotation and scale pass down a chain of parents, how re-parenting and
 * sibling order change the tree, and how searches walk it. Most tests build a small tree in the
 * fixture's scene and read the result back through a child, so that one assertion covers the
 * levels above it. Numbers that stay whole are compared exactly, and those that pass through sines
 * and cosines with a tolerance. A frame is run only where a destroyed object has to be gone. The
 * clock and component creation tests at the end need no scene and use no fixture.
 */
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Compares axis by axis, so a failure shows which one is off. The tolerance absorbs float
// rounding.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using HierarchyTest = EngineTest;

TEST_F(HierarchyTest, WorldPositionComposesScaleRotationAndTranslationOfTheChain) {
    GameObject& board = scene.CreateObject("board");
    board.transform().SetLocalPosition({10.0f, 20.0f});
    board.transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    board.transform().SetLocalRotation(90.0f);
    GameObject& tile = board.CreateChild("tile");
    tile.transform().SetLocalPosition({1.0f, 1.0f});

    // Scaled to (2, 3), turned a quarter counter-clockwise to (-3, 2), moved by (10, 20); exact.
    EXPECT_EQ(tile.transform().position(), Vector3(7.0f, 22.0f));
    // The tile has no turn or scale of its own, so its world values are those of the board.
    EXPECT_EQ(tile.transform().rotation(), 90.0f);
    EXPECT_EQ(tile.transform().lossyScale(), Vector3(2.0f, 3.0f, 1.0f));

    // The inverse undoes the steps in reverse order: (7, 22) less (10, 20) is (-3, 2), turned back
    // a quarter is (2, 3), divided by the scale is (1, 1).
    ExpectNear(board.transform().InverseTransformPoint({7.0f, 22.0f}), {1.0f, 1.0f});
    // A world position is turned into the local one that yields it: (10, 26) less (10, 20) is (0,
    // 6), turned back is (6, 0), divided by (2, 3) is (3, 0).
    tile.transform().SetPosition({10.0f, 26.0f});
    EXPECT_EQ(tile.transform().localPosition(), Vector3(3.0f, 0.0f));
}

TEST_F(HierarchyTest, ArbitraryRotationRoundTripsThroughInverse) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalRotation(33.0f);
    parent.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    GameObject& child = parent.CreateChild("child");
    // Writing goes through the parent's inverse and reading goes forward again, so the two must
    // cancel out.
    child.transform().SetPosition({3.0f, -4.0f});
    ExpectNear(child.transform().position(), {3.0f, -4.0f});
}

// Undoing a level that neither turns nor scales is only a subtraction; a level whose scale came from
// a re-parenting that kept its world scale must still be divided out, and one set back to plain not.
TEST_F(HierarchyTest, InverseTransformPointUndoesEveryScaledLevelHoweverItsScaleWasSet) {
    GameObject& scaled = scene.CreateObject("scaled");
    scaled.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject& plain = scene.CreateObject("plain");
    GameObject& child = scaled.CreateChild("child");
    child.transform().SetLocalPosition({1.0f, 1.0f});

    // The child's world scale of 2 becomes its local scale, since plain scales by 1, and its world
    // position stays at (2, 2).
    child.transform().SetParent(&plain.transform(), true);
    ASSERT_EQ(child.transform().localScale(), Vector3(2.0f, 2.0f, 1.0f));
    // (4, 6) less the position (2, 2) is (2, 4), halved by the scale to (1, 2).
    EXPECT_EQ(child.transform().InverseTransformPoint({4.0f, 6.0f}), Vector3(1.0f, 2.0f));

    // Now only the subtraction is left, so the same point gives (2, 4).
    child.transform().SetLocalScale(Vector3::One());
    EXPECT_EQ(child.transform().InverseTransformPoint({4.0f, 6.0f}), Vector3(2.0f, 4.0f));
}

TEST_F(HierarchyTest, InverseTransformPointWalksChainsOfAnyDepth) {
    GameObject& root = scene.CreateObject("root");
    root.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject* deepest = &root;
    // Each level sits one unit from its parent under a root scale of 2, which puts the deepest at
    // 40 * 2 = 80.
    for (int level = 0; level < 40; ++level) {
        deepest = &deepest->CreateChild("level");
        deepest->transform().SetLocalPosition({1.0f, 0.0f});
    }
    EXPECT_EQ(deepest->transform().position(), Vector3(80.0f, 0.0f));
    EXPECT_EQ(deepest->transform().InverseTransformPoint({82.0f, 4.0f}), Vector3(1.0f, 2.0f));
    // The parent of the deepest level is at 78, so world 84 is 6 away from it, or 3 in local
    // units.
    deepest->transform().SetPosition({84.0f, 0.0f});
    EXPECT_EQ(deepest->transform().localPosition(), Vector3(3.0f, 0.0f));
}

TEST_F(HierarchyTest, SetParentKeepsWorldValuesUnlessAskedNotTo) {
    GameObject& a = scene.CreateObject("a");
    a.transform().SetLocalPosition({5.0f, 5.0f});
    a.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    a.transform().SetLocalRotation(30.0f);
    GameObject& b = scene.CreateObject("b");
    b.transform().SetLocalPosition({1.0f, 2.0f});

    // World values are kept by default, so b's local ones have to change to cancel a's turn of 30
    // degrees and its scale of 2.
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {1.0f, 2.0f});
    EXPECT_NEAR(b.transform().rotation(), 0.0f, 1e-5f);
    ExpectNear(b.transform().lossyScale(), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(scene.rootCount(), 1u);

    // Passing false keeps the local values instead, so b may move in the world. Without a parent
    // the local and world positions are the same.
    b.transform().SetParent(nullptr, false);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(scene.rootCount(), 2u);
    ExpectNear(b.transform().position(), b.transform().localPosition());
}

TEST_F(HierarchyTest, CyclesAreRefused) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = a.CreateChild("b");
    GameObject& c = b.CreateChild("c");
    // c is a grandchild of a, so the check has to reach past direct children. An object under
    // itself is the shortest cycle.
    EXPECT_THROW(a.transform().SetParent(&c.transform()), std::invalid_argument);
    EXPECT_THROW(a.transform().SetParent(&a.transform()), std::invalid_argument);
    // A refused call leaves the tree as it was.
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(&c.transform().root(), &a.transform());
}

TEST_F(HierarchyTest, FindFollowsPathsOfNames) {
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& panel = canvas.CreateChild("Panel");
    GameObject& button = panel.CreateChild("Button");
    EXPECT_EQ(canvas.Find("Panel"), &panel);
    EXPECT_EQ(canvas.Find("Panel/Button"), &button);
    EXPECT_EQ(canvas.Find("Button"), nullptr) << "direct children only";
    EXPECT_EQ(canvas.Find("Panel/Missing"), nullptr);
    EXPECT_EQ(canvas.Find(""), nullptr);
    // A path searched from the scene starts with the name of a root, one searched from an object
    // starts below that object.
    EXPECT_EQ(scene.Find("Canvas/Panel/Button"), &button);
    EXPECT_EQ(canvas.transform().Find("Panel/Button"), &button.transform());
}

TEST_F(HierarchyTest, SiblingIndexReordersChildren) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& a = parent.CreateChild("a");
    parent.CreateChild("b");
    GameObject& c = parent.CreateChild("c");
    // The order goes from a, b, c to c, a, b and then to c, b, a.
    c.transform().SetAsFirstSibling();
    a.transform().SetAsLastSibling();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < parent.transform().childCount(); ++i) {
        names.push_back(parent.transform().GetChild(i).gameObject().name);
    }
    EXPECT_THAT(names, ElementsAre("c", "b", "a"));
    EXPECT_EQ(a.transform().GetSiblingIndex(), 2u);
    EXPECT_THROW(parent.transform().GetChild(3), std::out_of_range);
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST_F(HierarchyTest, GetComponentFindsExactOrDerivedTypesInOrder) {
    GameObject& object = scene.CreateObject("o");
    auto& other = object.AddComponent<Other>();
    auto& derived = object.AddComponent<Derived>();
    object.AddComponent<Base>();
    // Derived was added before Base and counts as one, so it wins over the exact match that comes
    // later.
    EXPECT_EQ(object.GetComponent<Base>(), &derived);
    EXPECT_EQ(object.GetComponent<Derived>(), &derived);
    EXPECT_EQ(object.GetComponent<Other>(), &other);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

TEST_F(HierarchyTest, ChildrenSearchesGoSelfFirstDepthFirstAndSkipInactiveUnlessAsked) {
    GameObject& root = scene.CreateObject("root");
    GameObject& first = root.CreateChild("first");
    GameObject& hidden = first.CreateChild("hidden");
    GameObject& second = root.CreateChild("second");
    auto& inHidden = hidden.AddComponent<Base>();
    auto& inSecond = second.AddComponent<Base>();
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Base>(), &inSecond);
    // Depth first reaches hidden, below first, before second. A walk level by level would return
    // inSecond here.
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &inHidden);
    EXPECT_THAT(root.GetComponentsInChildren<Base>(), ElementsAre(&inSecond));
    EXPECT_THAT(root.GetComponentsInChildren<Base>(true), ElementsAre(&inHidden, &inSecond));

    // The start of the search is visited before its children, so its own component now wins.
    auto& own = root.AddComponent<Derived>();
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &own);
    // The upward search still works from an inactive object.
    EXPECT_EQ(hidden.GetComponentInParent<Derived>(), &own);
    EXPECT_EQ(hidden.GetComponentInChildren<Base>(), nullptr) << "an inactive start finds nothing";

    std::vector<Base*> reused;
    // The component type comes from the vector passed in. The search finds own and inSecond and
    // skips the inactive object.
    root.GetComponentsInChildren(reused);
    EXPECT_EQ(reused.size(), 2u);
}

TEST_F(HierarchyTest, ObjectRefForgetsFreedObjectsAndSurvivesSlotReuse) {
    GameObject& first = scene.CreateObject("first");
    const ObjectRef ref = first.Ref();
    EXPECT_EQ(ref.Get(), &first);
    GameObject::Destroy(&first);
    runtime.RunFrame();
    EXPECT_EQ(ref.Get(), nullptr);
    GameObject& second = scene.CreateObject("second"); // likely in the recycled slot
    // The old reference must stay empty even if the new object has the same address, so an address
    // alone cannot be what it compares.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(second.Ref().Get(), &second);
    EXPECT_FALSE(ObjectRef());
}

TEST(ClockTest, TimeIsDerivedFromWholeFrames) {
    Clock clock;
    EXPECT_EQ(clock.Time(), 0.0);
    for (int i = 0; i < 120; ++i) {
        clock.Advance();
    }
    EXPECT_EQ(clock.Frame(), 120u);
    // At 60 frames a second, 120 frames are 2 seconds. Adding a rounded 1/60 each frame could
    // drift, while a time taken from the frame count does not.
    EXPECT_DOUBLE_EQ(clock.Time(), 2.0);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Clock::FramesFor(0.2), 12u);
    EXPECT_EQ(Clock::FramesFor(0.0), 0u);
    EXPECT_EQ(Clock::FramesFor(1.0 / 120.0), 1u) << "rounds half up";
    // These durations have no usable frame count. Converting a double as large as 1e300 to an
    // integer unchecked would be undefined behaviour.
    EXPECT_THROW(Clock::FramesFor(-1.0), std::invalid_argument);
    EXPECT_THROW(Clock::FramesFor(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Clock::FramesFor(1e300), std::invalid_argument);
}

TEST(ComponentCreationTest, ComponentsOutsideAddComponentAreRefused) {
    struct Loose : Component {};
    // Loose adds nothing of its own, so the exception comes from constructing its Component base.
    EXPECT_THROW(Loose{}, std::logic_error);
}

} // namespace
} // namespace Lumora::Engine::Testing
