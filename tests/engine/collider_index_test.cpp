/*
 * Compares picks made through the scene's collider index with a plain walk over the colliders,
 * which serves as the reference answer. The fixture builds a 4 x 4 board, and
 * ExpectIndexAnswersAsTheWalk asks both at many probe points and reports where they differ. Tests
 * pick once to build the index, change the scene, and pick again, because a change made before the
 * first pick would not show whether the index keeps up. A table covers single kinds of change and
 * a seeded random run mixes them; further tests cover a second scene, points that are not finite
 * and heap use.
 */
#include "allocation_counter.h"
#include "box_edge_probes.h"
#include "engine/collider2d.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// A pick through the scene's index must name the very collider a test of every collider names, after
// whatever moved, turned, scaled, re-parented, switched off or was destroyed since the last pick.
class ColliderIndexTest : public EngineTest {
protected:
    // A board of cells, each a tile with the collider on a visual below it (as the game builds them).
    GameObject& board = scene.CreateObject("board");
    // Filled row by row, so entry i is the cell x = i % 4, y = -(i / 4), and boxes[i] starts out
    // on the visual of tiles[i]. Tile 5, for example, stands at (1, -1). The numbered cases below
    // rely on this order.
    std::vector<GameObject*> tiles;
    std::vector<BoxCollider2D*> boxes;

    void SetUp() override {
        // Highlighted is listed after Default so that a sprite moved to it is drawn above the
        // others.
        Sprite::SetSortingLayers({"Default", "Highlighted"});
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                GameObject& tile = board.CreateChild("tile");
                tile.transform().SetLocalPosition({static_cast<float>(x), -static_cast<float>(y), 0});
                GameObject& visual = tile.CreateChild("visual");
                visual.AddComponent<Sprite>();
                boxes.push_back(&visual.AddComponent<BoxCollider2D>());
                tiles.push_back(&tile);
            }
        }
    }

    // Points on, and one float either side of, every edge and the centre of every box as it now stands,
    // and a coarse grid over the area.
    std::vector<Vector2> Probes() const {
        std::vector<float> xs;
        std::vector<float> ys;
        AppendBoxEdgeProbes(boxes, xs, ys);
        std::vector<Vector2> points;
        // The lists hold triples of a value, the float below it and the float above it. Each x
        // triple meets each y triple, but only like with like, which keeps the number down: 16
        // boxes give 48 triples an axis and 48 * 48 * 3 = 6912 points.
        for (std::size_t i = 0; i < xs.size(); i += 3) {
            for (std::size_t j = 0; j < ys.size(); j += 3) {
                for (std::size_t a = 0; a < 3; ++a) {
                    points.push_back({xs[i + a], ys[j + a]});
                }
            }
        }
        // Adds 21 * 21 points from -3.44 to 5.16 across and from 2.96 down to -4.44, which reaches
        // past the board on each side and also falls inside boxes, away from their edges.
        for (int i = -8; i <= 12; ++i) {
            for (int j = -8; j <= 12; ++j) {
                points.push_back({0.43f * static_cast<float>(i), -0.37f * static_cast<float>(j)});
            }
        }
        return points;
    }

    // Returns how many probes hit something, so that a case can show it tested boxes and not empty space.
    int ExpectIndexAnswersAsTheWalk(const std::string& what) {
        // Counted from the walk's answers, so a broken index cannot make the count look better or
        // worse.
        int hits = 0;
        int mismatches = 0;
        for (const Vector2 point : Probes()) {
            Collider2D* walked = Physics2D::OverlapPointByWalk(scene, point);
            Collider2D* indexed = Physics2D::OverlapPoint(scene, point);
            hits += walked != nullptr ? 1 : 0;
            // The count goes up at each difference, but only the first three are described; the
            // check after the loop still fails on the total.
            if (walked != indexed && ++mismatches <= 3) {
                ADD_FAILURE() << what << ": at (" << point.x << ", " << point.y << ") the walk names "
                              << Name(walked) << ", the index " << Name(indexed);
            }
            // A ray with no direction has to name the same collider as a point pick.
            EXPECT_EQ(Physics2D::Raycast(scene, point, {}).collider, walked) << what;
        }
        EXPECT_EQ(mismatches, 0) << what;
        return hits;
    }

    // Turns a pointer into its place in boxes for failure messages. A collider that was never
    // listed there is told apart from none at all.
    std::string Name(const Collider2D* collider) const {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] == collider) {
                return "box " + std::to_string(i);
            }
        }
        return collider == nullptr ? "nothing" : "another collider";
    }
};

// What a change of the table below may touch.
struct Board {
    Scene& scene;
    GameObject& board;
    // References to the fixture's own lists, so a box added by a change is probed and named in the
    // next comparison.
    std::vector<GameObject*>& tiles;
    std::vector<BoxCollider2D*>& boxes;
};

struct ChangeCase {
    const char* what;
    std::function<void(Board&)> change;
};

// GoogleTest finds this overload through the type's namespace and prints the description when a
// case fails. The test names use the index instead, since descriptions contain spaces.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class ColliderIndexChangeTest : public ColliderIndexTest, public ::testing::WithParamInterface<ChangeCase> {};

// Each change is made after a pick has built the index, so that the index must notice it; a second
// pick after a second change shows a box is noticed again once brought up to date.
TEST_P(ColliderIndexChangeTest, IndexAnswersAsTheWalkAfterTheChange) {
    const ChangeCase& c = GetParam();
    Board view{scene, board, tiles, boxes};
    ASSERT_GT(ExpectIndexAnswersAsTheWalk(std::string(c.what) + ", before"), 0);
    c.change(view);
    EXPECT_GT(ExpectIndexAnswersAsTheWalk(c.what), 0);
    // Runs the same change again, so a change must be valid on its own result. Some then undo
    // themselves, as the mirroring does, and others add up, as the turn of 33.3 does.
    c.change(view);
    ExpectIndexAnswersAsTheWalk(std::string(c.what) + ", twice");
}

// The index is not checked, so it must lie within tiles.
Transform& TileOf(Board& t, int i) {
    return t.tiles[static_cast<std::size_t>(i)]->transform();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderIndexChangeTest,
    ::testing::Values(
        ChangeCase{"a tile falls by one cell",
                   [](Board& t) {
                       Transform& tile = TileOf(t, 1);
                       // Tile 1 drops from (1, 0) to (1, -1), where tile 5 already stands, so the
                       // index must also settle two boxes at one point as the walk does.
                       tile.SetLocalPosition(tile.localPosition() + Vector3{0, -1, 0});
                   }},
        ChangeCase{"a tile moves by a sliver",
                   [](Board& t) {
                       Transform& tile = TileOf(t, 5);
                       tile.SetLocalPosition(tile.localPosition() + Vector3{0.03f, 0.02f, 0});
                   }},
        ChangeCase{"a tile moves far off the board",
                   [](Board& t) {
                       // An absolute place, so the second run moves the tile to where it already
                       // is.
                       TileOf(t, 6).SetPosition({40, -35, 0});
                   }},
        ChangeCase{"the board moves",
                   [](Board& t) {
                       Transform& board = t.board.transform();
                       // Only the ancestor changes here and in the turning, scaling and mirroring
                       // cases below. No tile or box is touched, yet each box must be seen as
                       // moved.
                       board.SetLocalPosition(board.localPosition() + Vector3{1.5f, 0.25f, 0});
                   }},
        ChangeCase{"the board turns",
                   [](Board& t) {
                       t.board.transform().SetLocalRotation(t.board.transform().localRotation() + 33.3f);
                   }},
        ChangeCase{"the board turns a quarter",
                   [](Board& t) { t.board.transform().SetRotation(t.board.transform().rotation() + 90.0f); }},
        ChangeCase{"the board scales unevenly",
                   [](Board& t) {
                       const Vector3 s = t.board.transform().localScale();
                       t.board.transform().SetLocalScale({s.x * 1.7f, s.y * 0.6f, 1});
                   }},
        ChangeCase{"the board mirrors",
                   [](Board& t) {
                       const Vector3 s = t.board.transform().localScale();
                       t.board.transform().SetLocalScale({-s.x, s.y, 1});
                   }},
        ChangeCase{"a visual is pressed larger",
                   [](Board& t) {
                       // Changes one visual alone, below its tile, and grows it by 1.2 and then to
                       // 1.44.
                       Transform& visual = t.boxes[9]->transform();
                       visual.SetLocalScale(visual.localScale() * 1.2f);
                   }},
        ChangeCase{"a visual turns alone",
                   [](Board& t) {
                       Transform& visual = t.boxes[10]->transform();
                       visual.SetLocalRotation(visual.localRotation() + 45.0f);
                   }},
        ChangeCase{"a box's offset and size change",
                   [](Board& t) {
                       // Nothing in the transforms changes here, so the collider's own setters
                       // have to make the index take notice.
                       t.boxes[3]->SetOffset(t.boxes[3]->offset() + Vector2{0.4f, -0.3f});
                       t.boxes[4]->SetSize(t.boxes[4]->size() * 1.6f);
                   }},
        ChangeCase{"a box grows far wider than the grid's cells",
                   [](Board& t) { t.boxes[2]->SetSize(t.boxes[2]->size() * 12.0f); }},
        ChangeCase{"a tile is re-parented under a moved holder, keeping its place",
                   [](Board& t) {
                       GameObject& holder = t.scene.CreateObject("holder");
                       holder.transform().SetLocalPosition({3, 3, 0});
                       holder.transform().SetLocalRotation(20.0f);
                       // Passing true keeps the tile's world place, so it does not move yet. The
                       // holder's move on the next line then carries it along, which the index
                       // sees only if it follows the new parent.
                       TileOf(t, 7).SetParent(&holder.transform(), true);
                       holder.transform().SetLocalPosition({2, 1, 0});
                   }},
        ChangeCase{"a tile is re-parented without keeping its place",
                   [](Board& t) {
                       GameObject& holder = t.scene.CreateObject("holder");
                       holder.transform().SetLocalScale({2, 2, 1});
                       // Passing false keeps the local position instead: tile 8 at (0, -2) lands
                       // at (0, -4) under a scale of 2, at twice its size.
                       TileOf(t, 8).SetParent(&holder.transform(), false);
                   }},
        ChangeCase{"a visual moves to another tile",
                   [](Board& t) {
                       Transform& visual = t.boxes[11]->transform();
                       // The first run moves the visual to tile 15; the second finds it there and
                       // sends it to tile 0, so both runs are real moves.
                       visual.SetParent(visual.parent() == &TileOf(t, 15) ? &TileOf(t, 0) : &TileOf(t, 15),
                                        false);
                   }},
        ChangeCase{
            "a pooled tile is returned, moved while hidden and lent again",
            [](Board& t) {
                GameObject& tile = *t.tiles[12];
                tile.SetActive(false);
                (void)Physics2D::OverlapPoint(t.scene, {0, -3});
                tile.transform().SetLocalPosition(tile.transform().localPosition() + Vector3{0.5f, 0, 0});
                tile.SetActive(true);
            }},
        ChangeCase{"a box is switched off and another one moved onto its place",
                   [](Board& t) {
                       // The first run switches box 13 off and leaves box 14 alone in its place.
                       // The second switches it on again, so two live boxes share the spot.
                       t.boxes[13]->SetEnabled(!t.boxes[13]->enabled());
                       TileOf(t, 14).SetPosition(t.boxes[13]->transform().position());
                   }},
        ChangeCase{"a tile is destroyed", [](Board& t) { GameObject::Destroy(t.tiles[0]); }},
        ChangeCase{"a tile's visual is drawn on top after it moved over its neighbour",
                   [](Board& t) {
                       TileOf(t, 1).SetLocalPosition(TileOf(t, 0).localPosition() + Vector3{0.3f, 0, 0});
                       // Only the sprite changes after the move, not the collider or its
                       // transform. An index that kept the earlier drawing order would name the
                       // wrong box where the two overlap.
                       t.boxes[1]->gameObject().GetComponent<Sprite>()->sortingLayerName = "Highlighted";
                   }},
        ChangeCase{"a new collider is added on a moved tile",
                   [](Board& t) {
                       Transform& tile = TileOf(t, 2);
                       tile.SetLocalPosition(tile.localPosition() + Vector3{0.25f, 0.25f, 0});
                       // Added to boxes so that its edges are probed too. The tile list is left as
                       // it is, because the new box belongs to tile 2.
                       t.boxes.push_back(
                           &tile.gameObject().CreateChild("extra").AddComponent<BoxCollider2D>());
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ColliderIndexTest, CollidersMovedToAnotherSceneAreFoundThereAndNoLongerHere) {
    ASSERT_GT(ExpectIndexAnswersAsTheWalk("before"), 0);
    Scene& other = runtime.sceneManager().CreateScene("Other");
    GameObject& tile = *tiles[5];
    // Made a root first, so that the tile changes scene on its own and not as a child of the
    // board, which stays behind.
    tile.transform().SetParent(nullptr);
    runtime.sceneManager().MoveObjectToScene(tile, other);
    const Vector2 at = boxes[5]->transform().position().xy();
    EXPECT_EQ(Physics2D::OverlapPoint(other, at), boxes[5]);
    // Moving it once more shows that the new scene's index follows the box and that the old
    // scene's index does not.
    tile.transform().SetLocalPosition({20, 20, 0});
    EXPECT_EQ(Physics2D::OverlapPoint(other, {20, 20}), boxes[5]) << "moved in its new scene";
    EXPECT_EQ(Physics2D::OverlapPoint(other, at), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {20, 20}), nullptr);
    // Box 5 is still in boxes, so the probes include its new place, where this scene must answer
    // as its walk does.
    ExpectIndexAnswersAsTheWalk("after");
}

TEST_F(ColliderIndexTest, APointThatIsNotFiniteFindsWhatTheWalkFinds) {
    // With no finite edges this box cannot be tied to a limited area, so it must be found even at
    // (40, 40), far from the board.
    boxes[0]->SetSize({Infinity, Infinity});
    // Only agreement is asked for; what such a point should hit is left to the walk.
    for (const Vector2 point : {Vector2{Infinity, 0}, Vector2{0, -Infinity}, Vector2{NAN, 0}}) {
        EXPECT_EQ(Physics2D::OverlapPoint(scene, point), Physics2D::OverlapPointByWalk(scene, point));
    }
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {40, 40}), boxes[0]) << "an endless box, tested at every pick";
}

// Tiles falling in from far above the board through cells no box held before, and boxes switched off and
// on as pooled tiles are, find room kept in the index: once built, it takes nothing from the heap.
TEST_F(ColliderIndexTest, BoxesMovingThroughNewCellsTakeNothingFromTheHeapOnceBuilt) {
    // Builds the index before counting starts. The loop below must itself take nothing from the
    // heap, so it uses no strings or growing lists.
    ASSERT_GT(ExpectIndexAnswersAsTheWalk("before"), 0);
    int found = 0;
    int enabled = 0;
    const AllocationCounter allocations;
    for (int step = 0; step < 400; ++step) {
        const auto i = static_cast<std::size_t>(step) % tiles.size();
        // x steps through 11 columns from -6 to 7 while y falls from 60 to -59.7. A column comes
        // round again after 11 steps, 3.3 lower, which keeps the recently moved boxes apart.
        const Vector3 at{-6.0f + 1.3f * static_cast<float>(step % 11),
                         60.0f - 0.3f * static_cast<float>(step), 0};
        tiles[i]->transform().SetLocalPosition(at);
        // Five places on among 16 is never box i itself, so the switch does not touch the box
        // about to be picked.
        BoxCollider2D& other = *boxes[(i + 5) % boxes.size()];
        if (step % 3 == 0) {
            other.SetEnabled(!other.enabled());
        }
        // A box that is off cannot be found, so it is left out of both counts. The check for more
        // than 100 below stops the test from passing with hardly any picks.
        if (boxes[i]->enabled()) {
            ++enabled;
            found += Physics2D::OverlapPoint(scene, at.xy()) == boxes[i] ? 1 : 0;
        }
    }
    // Read before the other checks, whose own work could allocate.
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_GT(enabled, 100);
    EXPECT_EQ(found, enabled) << "each pick finds the box just moved under it";
    ExpectIndexAnswersAsTheWalk("after");
}

// Random moves, turns, scales, re-parentings, switches and new tiles, with picks in between, against the
// walk. A few hundred steps over a small board reach the combinations the table above does not.
TEST_F(ColliderIndexTest, RandomChangesBetweenPicksNeverPartTheIndexFromTheWalk) {
    // The fixed seed makes a failing step come up again in the next run.
    Random random(20261225);
    // Gives -1 to 1 in thousandths. Range has to leave out its upper bound, since pick below uses
    // Range(0, n) as an index.
    const auto unit = [&] { return static_cast<float>(random.Range(-1000, 1001)) / 1000.0f; };
    std::vector<Transform*> holders{&board.transform(), &scene.CreateObject("holder").transform()};
    int hits = 0;
    for (int step = 0; step < 300; ++step) {
        const auto pick = [&](std::size_t n) {
            return static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
        };
        Transform& tile = tiles[pick(tiles.size())]->transform();
        BoxCollider2D& box = *boxes[pick(boxes.size())];
        // Ten equally likely values: moving a tile has two of them, and the last, 9, falls to
        // default and adds a tile.
        switch (random.Range(0, 10)) {
        case 0:
        case 1:
            tile.SetLocalPosition(tile.localPosition() + Vector3{unit(), unit(), 0});
            break;
        case 2:
            box.transform().SetLocalScale({1.0f + 0.5f * unit(), 1.0f + 0.5f * unit(), 1});
            break;
        case 3:
            holders[pick(holders.size())]->SetLocalRotation(90.0f * unit());
            break;
        case 4:
            holders[pick(holders.size())]->SetLocalPosition({2 * unit(), 2 * unit(), 0});
            break;
        case 5:
            // Keeps the tile's world place in about half the cases and its local one in the rest.
            tile.SetParent(holders[pick(holders.size())], random.Range(0, 2) == 0);
            break;
        case 6:
            box.SetEnabled(!box.enabled());
            break;
        case 7:
            tile.gameObject().SetActive(!tile.gameObject().activeSelf());
            break;
        case 8:
            // The size runs from 0 to 2 on each axis, so a box with no width or height can come
            // up.
            box.SetSize({1.0f + unit(), 1.0f + unit()});
            box.SetOffset({0.3f * unit(), 0.3f * unit()});
            break;
        default: {
            GameObject& added = holders[pick(holders.size())]->gameObject().CreateChild("added");
            added.transform().SetLocalPosition({3 * unit(), 3 * unit(), 0});
            added.CreateChild("visual").AddComponent<Sprite>().sortingOrder = random.Range(-1, 2);
            // Both lists grow together, and pick is given their current sizes, so new tiles and
            // boxes can be changed in later steps.
            boxes.push_back(&added.transform().GetChild(0).gameObject().AddComponent<BoxCollider2D>());
            tiles.push_back(&added);
            break;
        }
        }
        // A pick every other step, so that some changes pile up before the index hears of them.
        if (step % 2 == 1) {
            // Covers x from -1 to 4 and y from -4 to 1, centred on the board's first middle at
            // (1.5, -1.5).
            const Vector2 point{2.5f * unit() + 1.5f, 2.5f * unit() - 1.5f};
            ASSERT_EQ(Physics2D::OverlapPoint(scene, point), Physics2D::OverlapPointByWalk(scene, point))
                << "step " << step << " at (" << point.x << ", " << point.y << ")";
        }
        // Full comparisons run at steps 49, 99 and so on up to 299, since probing each edge at
        // each step would be slow.
        if (step % 50 == 49) {
            hits += ExpectIndexAnswersAsTheWalk("step " + std::to_string(step));
            // The comparison only records its failures, so this stops the run at the first bad
            // one.
            ASSERT_FALSE(HasFailure());
        }
    }
    EXPECT_GT(hits, 0);
}

} // namespace
} // namespace Lumora::Engine::Testing
