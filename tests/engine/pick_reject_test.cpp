#include "box_edge_probes.h"
#include "engine/collider2d.h"
#include "engine/physics2d.h"
#include "engine/transform.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

// A pick over many boxes may skip the full frame of a box it can rule out early; every box must still
// answer exactly as it does alone, most of all for points on an edge or one float beside it.
class PickRejectTest : public EngineTest {
protected:
    struct Counts {
        int inside = 0;
        int outside = 0;
    };

    // Points on and one float either side of every edge and corner of every box (as the box alone places
    // it), plus a grid over the whole area.
    std::vector<Vector2> Probes(const std::vector<BoxCollider2D*>& boxes) const {
        std::vector<float> xs;
        std::vector<float> ys;
        AppendBoxEdgeProbes(boxes, xs, ys);
        for (int i = -20; i <= 40; ++i) {
            xs.push_back(0.37f * static_cast<float>(i));
            ys.push_back(-0.41f * static_cast<float>(i));
        }
        std::vector<Vector2> points;
        for (const float x : xs) {
            for (const float y : ys) {
                points.push_back({x, y});
            }
        }
        return points;
    }

    // Each box answers in a shared pick as it does alone, and the pick names the same box as a plain walk
    // over the boxes with the drawing rule (equal keys here: the last created wins).
    Counts ExpectSameAnswers(const std::vector<BoxCollider2D*>& boxes, const char* what) {
        Counts counts;
        for (const Vector2 point : Probes(boxes)) {
            WorldPoseCache poses;
            BoxCollider2D* alone = nullptr;
            for (BoxCollider2D* box : boxes) {
                const bool exact = box->OverlapPoint(point);
                EXPECT_EQ(box->OverlapPoint(point, poses), exact)
                    << what << " at " << point.x << ", " << point.y;
                (exact ? counts.inside : counts.outside) += 1;
                if (exact) {
                    alone = box;
                }
            }
            EXPECT_EQ(Physics2D::OverlapPoint(scene, point), alone)
                << what << " at " << point.x << ", " << point.y;
        }
        return counts;
    }

    // A board of tiles, each a tile object holding a visual with the box, as the game builds them.
    std::vector<BoxCollider2D*> Board(GameObject& board, int side, float cell, Vector3 visualScale) {
        std::vector<BoxCollider2D*> boxes;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                GameObject& tile = board.CreateChild("tile");
                tile.transform().SetLocalPosition(
                    {cell * static_cast<float>(x), -cell * static_cast<float>(y), 0});
                GameObject& visual = tile.CreateChild("visual");
                visual.transform().SetLocalScale(visualScale);
                BoxCollider2D& box = visual.AddComponent<BoxCollider2D>();
                box.SetSize({cell, cell});
                boxes.push_back(&box);
            }
        }
        return boxes;
    }

    static constexpr float Infinity = std::numeric_limits<float>::infinity();
};

TEST_F(PickRejectTest, AnUnturnedBoardAnswersAsEachBoxAloneOnEveryEdge) {
    GameObject& root = scene.CreateObject("root");
    root.transform().SetLocalPosition({0.3f, 1.7f, 0});
    root.transform().SetLocalScale({1.3f, 0.7f, 1});
    GameObject& board = root.CreateChild("board");
    board.transform().SetLocalPosition({-1.1f, 2.9f, 0});
    board.transform().SetLocalScale({0.9f, 1.1f, 1});
    const Counts counts = ExpectSameAnswers(Board(board, 4, 1.1f, {1, 1, 1}), "unturned");
    EXPECT_GT(counts.inside, 0);
    EXPECT_GT(counts.outside, 0);
}

TEST_F(PickRejectTest, ScaledVisualsAndOffsetsAnswerAsEachBoxAlone) {
    GameObject& board = scene.CreateObject("board");
    board.transform().SetLocalScale({2.5f, 0.3f, 1});
    std::vector<BoxCollider2D*> boxes = Board(board, 3, 0.7f, {1.1f, 0.9f, 1});
    boxes[1]->SetOffset({0.2f, -0.15f});
    boxes[4]->SetSize({0.35f, 1.3f});
    boxes[7]->transform().SetLocalScale({1.1f, 1.1f, 1}); // one tile pressed among the others
    ExpectSameAnswers(boxes, "scaled");
}

TEST_F(PickRejectTest, TurnedOrMirroredChainsAnswerAsEachBoxAlone) {
    GameObject& turned = scene.CreateObject("turned");
    turned.transform().SetLocalRotation(30.0f);
    turned.transform().SetLocalPosition({5, 0, 0});
    std::vector<BoxCollider2D*> boxes = Board(turned, 3, 1.0f, {1, 1, 1});
    GameObject& mirrored = scene.CreateObject("mirrored");
    mirrored.transform().SetLocalScale({-1.0f, 1.0f, 1});
    mirrored.transform().SetLocalPosition({-3, 0, 0});
    for (BoxCollider2D* box : Board(mirrored, 3, 1.0f, {1, 1, 1})) {
        boxes.push_back(box);
    }
    GameObject& quarter = scene.CreateObject("quarter");
    quarter.transform().SetLocalPosition({0, -6, 0});
    std::vector<BoxCollider2D*> quarterBoxes = Board(quarter, 3, 1.0f, {1, 1, 1});
    quarterBoxes[2]->transform().parent()->SetLocalRotation(90.0f); // a turned tile on a straight board
    quarterBoxes[5]->transform().SetLocalRotation(45.0f);           // a turned visual
    boxes.insert(boxes.end(), quarterBoxes.begin(), quarterBoxes.end());
    ExpectSameAnswers(boxes, "turned");
}

TEST_F(PickRejectTest, NestedAndRootBoxesAnswerAsEachBoxAlone) {
    GameObject& top = scene.CreateObject("top");
    top.transform().SetLocalPosition({1.25f, -0.75f, 0});
    GameObject* at = &top;
    for (int level = 0; level < 20; ++level) { // deeper than any chain kept for a pick
        at = &at->CreateChild("level");
        at->transform().SetLocalPosition({0.1f, 0.05f, 0});
        at->transform().SetLocalScale({1.01f, 0.99f, 1});
    }
    std::vector<BoxCollider2D*> boxes = Board(*at, 2, 1.0f, {1, 1, 1});
    boxes.push_back(&top.AddComponent<BoxCollider2D>());
    GameObject& alone = scene.CreateObject("alone");
    alone.transform().SetLocalPosition({-2, 2, 0});
    boxes.push_back(&alone.AddComponent<BoxCollider2D>());
    GameObject& child = alone.CreateChild("child");
    child.transform().SetLocalPosition({0.5f, 0.5f, 0});
    boxes.push_back(&child.AddComponent<BoxCollider2D>());
    ExpectSameAnswers(boxes, "nested");
}

TEST_F(PickRejectTest, SeamsBetweenNeighbouringCellsFindTheSameCellAsTheBoxesAlone) {
    GameObject& board = scene.CreateObject("board");
    board.transform().SetLocalPosition({-3.5f, 4.5f, 0}); // whole cells meet on exactly representable seams
    const std::vector<BoxCollider2D*> boxes = Board(board, 5, 1.0f, {1, 1, 1});
    const Counts counts = ExpectSameAnswers(boxes, "seams");
    EXPECT_GT(counts.inside, 0);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {-3.0f, 4.5f}), boxes[1]) << "the later cell on a seam";
}

} // namespace
} // namespace Lumora::Engine::Testing
