/*
 * Builds rectangles under a canvas, runs frames, changes one input at a time and compares the
 * positions found in the transforms with numbers worked out by hand or with the rectangles' own
 * LocalPivotPosition. A change is made between two frames and read back after the next RunFrame,
 * because the frame is what writes the layout into the transforms. The later tests first run extra
 * frames so that the skipping path is the one under test. The last one mixes seeded random changes
 * and checks the whole tree after each step.
 */
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

// The root canvas skips its layout pass while nothing it reads has changed; every change must still show
// in the frame after it.
class LayoutCacheTest : public EngineTest {
protected:
    // The canvas member is already made when this body runs, since member initialisers come first.
    // With the reference size equal to the screen the scale is 1 and the root measures 1080 x
    // 1920, so expected positions can be read straight from those numbers. The frame at the end
    // gives each test a finished layout to change.
    LayoutCacheTest() {
        Screen::SetSize(1080, 1920);
        canvas.referenceResolution = {1080, 1920};
        runtime.RunFrame();
    }

    // Makes a child rectangle whose pivot stays at its default, the centre, as the expected values
    // show. With both anchors at one point, sizeDelta is the size itself; with anchors apart, it
    // is added to the distance between them.
    static RectTransform& Child(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 sizeDelta, Vector2 anchoredPosition = {}) {
        RectTransform& rt = parent.CreateChild(name).AddComponent<RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    // The layout decides only x and y, measured from the parent's pivot, so z is dropped before
    // comparing.
    static Vector2 Local(const RectTransform& rt) { return rt.transform().localPosition().xy(); }

    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
};

// Only the parent or only the child changes in each step. The panel first fills the root, so its
// top right corner lies at (540, 960) from its centre.
TEST_F(LayoutCacheTest, ChangedFieldsOfAParentMoveItsChildrenTheNextFrame) {
    RectTransform& panel = Child(canvas.gameObject(), "panel", {0, 0}, {1, 1}, {0, 0});
    RectTransform& corner = Child(panel.gameObject(), "corner", {1, 1}, {1, 1}, {10, 10});
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{540, 960}));

    // The panel shrinks to 980 x 1720, and half of that puts the corner at (490, 860) although no
    // field of the corner was touched.
    panel.SetSizeDelta({-100, -200});
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{490, 860}));
    // Positions count from the parent's pivot. With the pivot at the lower left the corner is a
    // full 980 x 1720 away, and the panel's own pivot now sits on the root's lower left, (-540,
    // -960).
    panel.SetPivot({0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{980, 1720}));
    EXPECT_EQ(Local(panel), (Vector2{-540, -960}));
    corner.SetAnchorMin({0, 0});
    corner.SetAnchorMax({0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{0, 0}));
}

// The rectangle hangs from the middle of the root's top edge, so its y is half the root's height
// in canvas units. That makes it a direct reading of the size the canvas settings produce.
TEST_F(LayoutCacheTest, ScreenSizeAndCanvasSettingsReachTheLayoutTheNextFrame) {
    RectTransform& top = Child(canvas.gameObject(), "top", {0.5f, 1}, {0.5f, 1}, {10, 10});
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 960}));

    Screen::SetSize(1080, 2400); // width fit keeps scale 1, the root grows taller
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 1200}));

    // The height ratio 2400 / 1920 gives the scale 1.25, and 1080 / 1.25 gives the width 864. Half
    // of the height 1920 is 960, compared with a small tolerance because the scale is calculated.
    canvas.matchWidthOrHeight = 1.0f; // height fit: scale 1.25, root 864 x 1920
    runtime.RunFrame();
    EXPECT_NEAR(Local(top).y, 960, 1e-3);

    // A constant factor of 2 divides the screen into a root of 540 x 1200, so the top edge is 600
    // above the centre.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2.0f;
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 600}));
    // With the root's pivot at its lower left, the middle of the top edge is half the width and
    // the full height away: (270, 1200).
    canvas.rectTransform().SetPivot({0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{270, 1200}));
}

// The anchor is the root's lower left, so the fields ask for (-540 + 5, -960 + 6) = (-535, -954).
// Both a local and a world write are undone, while the z of 7 survives because the layout leaves
// depth alone.
TEST_F(LayoutCacheTest, APositionWrittenFromOutsideIsPutBackTheNextFrame) {
    RectTransform& box = Child(canvas.gameObject(), "box", {0, 0}, {0, 0}, {10, 10}, {5, 6});
    runtime.RunFrame();
    box.transform().SetLocalPosition({1, 2, 7});
    runtime.RunFrame();
    EXPECT_EQ(box.transform().localPosition(), (Vector3{-535, -954, 7}));
    box.transform().SetPosition({0, 0, 7});
    runtime.RunFrame();
    EXPECT_EQ(Local(box), (Vector2{-535, -954}));
}

// Follows one rectangle, late, through changes of the tree itself rather than of its fields. Its
// anchor is the middle of its parent's right edge, so its x is half the parent's width: 270 under
// left, which is 540 wide.
TEST_F(LayoutCacheTest, RectanglesMadeMovedOrFreedAfterAFrameAreLaidOutTheNextFrame) {
    RectTransform& left = Child(canvas.gameObject(), "left", {0, 0}, {0.5f, 1}, {0, 0});
    RectTransform& right = Child(canvas.gameObject(), "right", {0.5f, 0}, {1, 1}, {0, 0});
    runtime.RunFrame();

    RectTransform& late = Child(left.gameObject(), "late", {1, 0.5f}, {1, 0.5f}, {4, 4});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{270, 0})) << "made after a frame";

    // Moving and resizing happen before the same frame, so both must be seen together. The new
    // parent is 540 - 40 = 500 wide, which puts late at 250.
    late.transform().SetParent(&right.transform(), false);
    right.SetSizeDelta({-40, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{250, 0})) << "moved under another rectangle";

    // A plain object in between ends the chain: the rectangle below it is a root and keeps its position.
    GameObject& plain = right.gameObject().CreateChild("plain");
    // The plain object has no RectTransform, so late has no parent rectangle to be placed in and
    // the position written here must survive the frame.
    late.transform().SetParent(&plain.transform(), false);
    late.transform().SetLocalPosition({3, 4, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{3, 4}));
    // As a root, late is 4 x 4 from its sizeDelta alone. Its lower left corner is therefore (-2,
    // -2) from its centre.
    RectTransform& below = Child(late.gameObject(), "below", {0, 0}, {0, 0}, {2, 2});
    runtime.RunFrame();
    EXPECT_EQ(Local(below), (Vector2{-2, -2})) << "placed in the root's own size";

    // Giving the plain object a rectangle joins the chain again.
    RectTransform& joined = plain.AddComponent<RectTransform>();
    // Stretched over the 500 wide parent without a margin, joined has the same size, so late
    // returns to x = 250 and loses the (3, 4) written earlier.
    joined.SetAnchorMin({0, 0});
    joined.SetAnchorMax({1, 1});
    joined.SetSizeDelta({0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{250, 0}));
    EXPECT_EQ(Local(joined), (Vector2{0, 0}));

    // Everything below right goes with it, late, below and joined included, so those references
    // must not be used after the next frame. Only left is still read.
    GameObject::Destroy(&right.gameObject());
    runtime.RunFrame(); // freed at the end of this frame
    // The left half of the root is centred at -270, and the offset of 20 brings it to -250. A
    // field changed after the freeing shows that the layout still runs.
    left.SetAnchoredPosition({20, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(left), (Vector2{-250, 0})) << "the pass still runs over what is left";
}

// The plain object makes nestedRoot a root with its own size of 100 x 100, so its top right corner
// starts at (50, 50). Adding a Canvas changes no field of the edge, yet the size above it now
// comes from the screen, 1080 x 1920, and the corner moves to (540, 960).
TEST_F(LayoutCacheTest, ACanvasAddedToANestedRootResizesItsChildrenTheNextFrame) {
    GameObject& plain = canvas.gameObject().CreateChild("plain");
    RectTransform& nestedRoot = plain.CreateChild("nestedRoot").AddComponent<RectTransform>();
    nestedRoot.SetSizeDelta({100, 100});
    RectTransform& edge = Child(nestedRoot.gameObject(), "edge", {1, 1}, {1, 1}, {0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(edge), (Vector2{50, 50}));

    Canvas& nested = nestedRoot.gameObject().AddComponent<Canvas>();
    nested.referenceResolution = {1080, 1920};
    runtime.RunFrame();
    EXPECT_EQ(Local(edge), (Vector2{540, 960}));
}

// The two rectangles hang from opposite corners, so mixing them up would change the sign of the
// result. The order and both offsets change before one frame: a lands at -540 + 2 and -960 + 2, b
// at 540 - 2 and 960 - 2.
TEST_F(LayoutCacheTest, SiblingOrderChangesKeepEveryRectanglePlaced) {
    RectTransform& a = Child(canvas.gameObject(), "a", {0, 0}, {0, 0}, {10, 10}, {1, 1});
    RectTransform& b = Child(canvas.gameObject(), "b", {1, 1}, {1, 1}, {10, 10}, {-1, -1});
    runtime.RunFrame();
    b.transform().SetAsFirstSibling();
    a.SetAnchoredPosition({2, 2});
    b.SetAnchoredPosition({-2, -2});
    runtime.RunFrame();
    EXPECT_EQ(Local(a), (Vector2{-538, -958}));
    EXPECT_EQ(Local(b), (Vector2{538, 958}));
}

// Only the camera moves between the two frames, and no rectangle field changes. The root must
// follow it all the same, which shows in the world position of its child.
TEST_F(LayoutCacheTest, CameraCanvasFollowsItsCameraWhileTheLayoutIsUnchanged) {
    GameObject& eye = scene.CreateObject("eye");
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 8;
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    RectTransform& top = Child(canvas.gameObject(), "top", {0, 1}, {1, 1}, {0, 240}, {0, -120});
    runtime.RunFrame();
    eye.transform().SetLocalPosition({3, 4, -10});
    runtime.RunFrame();
    // A size of 8 shows 16 world units over 1920 canvas units, or 120 per unit. The offset of -120
    // is thus one unit below the top edge: 4 + 8 - 1 = 11, level with the camera's x of 3.
    EXPECT_NEAR(top.transform().position().x, 3, 1e-4);
    EXPECT_NEAR(top.transform().position().y, 4 + 8 - 1, 1e-4);
}

// While nothing changes the whole pass is skipped, placing the root included: each thing the placement
// reads, and each value of the root's Transform it writes, must bring the placement back the next frame.
TEST_F(LayoutCacheTest, EachInputOfTheRootPlacementReachesItTheNextFrame) {
    // The parts of the root's Transform that are compared. Equality is exact, since both sides
    // should come from the same calculation on the same inputs.
    struct Pose {
        Vector3 position;
        Vector3 scale;
        float rotation;
        bool operator==(const Pose&) const = default;
    };
    // One input of the placement and the code that changes it. The runtime is passed along for a
    // change that needs a frame of its own before the part under test.
    struct Case {
        const char* change;
        std::function<void(Canvas&, Camera& camera, Camera& other, Runtime&)> apply;
    };
    const std::vector<Case> cases = {
        {"the root's scale written from outside",
         [](Canvas& c, Camera&, Camera&, Runtime&) {
             c.transform().SetLocalScale({2, 2, 1});
         }},
        {"the root's rotation written from outside",
         [](Canvas& c, Camera&, Camera&, Runtime&) { c.transform().SetLocalRotation(30); }},
        {"the root's z written from outside",
         [](Canvas& c, Camera&, Camera&, Runtime&) {
             const Vector3 at = c.transform().localPosition();
             c.transform().SetLocalPosition({at.x, at.y, at.z + 5});
         }},
        {"the camera's size",
         [](Canvas&, Camera& camera, Camera&, Runtime&) { camera.orthographicSize = 5; }},
        {"the plane distance", [](Canvas& c, Camera&, Camera&, Runtime&) { c.planeDistance = 20; }},
        {"another camera", [](Canvas& c, Camera&, Camera& other, Runtime&) { c.worldCamera = &other; }},
        {"back to overlay",
         [](Canvas& c, Camera&, Camera&, Runtime&) { c.renderMode = CanvasRenderMode::ScreenSpaceOverlay; }},
        {"a parent of the canvas moved",
         [](Canvas& c, Camera&, Camera&, Runtime& run) {
             // Moving the canvas under the holder is itself a change, so a frame is run to absorb
             // it. Only the holder's own move is then left for the frame being checked.
             GameObject& holder = c.gameObject().scene()->CreateObject("holder");
             c.transform().SetParent(&holder.transform());
             run.RunFrame();
             holder.transform().SetLocalPosition({7, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh runtime and scene for each case keep one change from hiding or helping the next.
        Runtime run;
        Screen::SetSize(1080, 1920);
        Scene& own = run.sceneManager().CreateScene("Own");
        Camera& camera = own.CreateObject("eye").AddComponent<Camera>();
        camera.orthographicSize = 8;
        camera.transform().SetLocalPosition({3, 4, -10});
        Camera& other = own.CreateObject("other").AddComponent<Camera>();
        // The second camera stands elsewhere, so switching to it must move the root.
        other.transform().SetLocalPosition({-6, 1, -10});
        Canvas& root = own.CreateObject("Canvas").AddComponent<Canvas>();
        root.renderMode = CanvasRenderMode::ScreenSpaceCamera;
        root.worldCamera = &camera;
        Child(root.gameObject(), "box", {0, 0}, {1, 1}, {0, 0});
        const auto pose = [&root] {
            const Transform& t = root.transform();
            return Pose{t.localPosition(), t.localScale(), t.localRotation()};
        };
        run.RunFrames(3); // the second and third frames take the cached path
        c.apply(root, camera, other, run);
        // Taken after the change but before the frame, so a value written from outside is still in
        // it.
        const Pose before = pose();
        run.RunFrame();
        const Pose framed = pose();
        // Placing the root directly gives the pose to expect. If the frame had kept an old
        // placement, this call would alter it and framed would differ. The pose before the frame
        // must differ as well, or a change without effect would pass unnoticed.
        root.PlaceRoot();
        EXPECT_NE(before, pose()) << "the change leaves the placement as it was";
        EXPECT_EQ(framed, pose());
    }
}

// Every rectangle below the canvas, active or not, sits where a full pass puts it from its fields, after
// each frame of a long run of seeded lends, returns, moves, switches and size changes.
void ExpectPlacedAsAFullPass(const GameObject& object, int step) {
    // The walk looks at neither the active nor the enabled state, so hidden rectangles are held to
    // the same rule. A failed ASSERT leaves only the current call; the callers go on with the
    // remaining branches.
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        const GameObject& child = object.transform().GetChild(i).gameObject();
        if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
            const Vector2 full = rt->LocalPivotPosition();
            ASSERT_EQ(child.transform().localPosition().xy(), full) << child.name << " at step " << step;
        }
        // The descent also passes through children without a rectangle, such as the pool, to reach
        // the rectangles below them.
        ExpectPlacedAsAFullPass(child, step);
    }
}

// Each setter alone, and a local position written from outside, between two frames: the cached check
// only looks at the rectangles again when one of them moved the layout version.
TEST_F(LayoutCacheTest, EachSetterAloneReachesTheLayoutTheNextFrame) {
    // A plain function pointer is enough because the lambdas capture nothing.
    struct Case {
        const char* change;
        void (*apply)(RectTransform& panel, RectTransform& corner);
    };
    const Case cases[] = {
        {"panel sizeDelta",
         [](RectTransform& panel, RectTransform&) {
             // The panel itself stays put; only its corner moves, from half of 20 x 10, (10, 5),
             // to half of 40 x 30, (20, 15).
             panel.SetSizeDelta({40, 30});
         }},
        {"panel sizeDelta x only",
         [](RectTransform& panel, RectTransform&) {
             panel.SetSizeDelta({50, panel.sizeDelta().y});
         }},
        {"panel size along y",
         [](RectTransform& panel, RectTransform&) { panel.SetSizeWithCurrentAnchors(1, 64); }},
        {"panel pivot",
         [](RectTransform& panel, RectTransform&) {
             // The pivot goes to the panel's top left, so the top right corner is now (20, 0)
             // away.
             panel.SetPivot({0, 1});
         }},
        {"panel anchorMin",
         [](RectTransform& panel, RectTransform&) {
             panel.SetAnchorMin({0.25f, 0});
         }},
        {"panel anchorMax",
         [](RectTransform& panel, RectTransform&) {
             // Half of the 200 x 100 holder is added to the panel's 20 x 10, which makes it 120 x
             // 60 and sends the corner to (60, 30).
             panel.SetAnchorMax({0.5f, 0.5f});
         }},
        {"corner anchoredPosition",
         [](RectTransform&, RectTransform& corner) {
             corner.SetAnchoredPosition({3, -4});
         }},
        {"corner anchorMin and anchorMax",
         [](RectTransform&, RectTransform& corner) {
             corner.SetAnchorMin({0, 0});
             corner.SetAnchorMax({0, 0});
         }},
        {"corner local x from outside",
         [](RectTransform&, RectTransform& corner) {
             // No field changes here, so the wanted position is the old one and the frame has to
             // take the 9 back.
             const Vector3 at = corner.transform().localPosition();
             corner.transform().SetLocalPosition({at.x + 9, at.y, at.z});
         }},
    };
    for (const Case& c : cases) {
        GameObject& holder = canvas.gameObject().CreateChild(c.change);
        holder.AddComponent<RectTransform>().SetSizeDelta({200, 100});
        RectTransform& panel = Child(holder, "panel", {0, 0}, {0, 0}, {20, 10});
        RectTransform& corner = Child(panel.gameObject(), "corner", {1, 1}, {1, 1}, {2, 2});
        runtime.RunFrame();
        runtime.RunFrame(); // the second frame takes the cached path
        c.apply(panel, corner);
        // Both positions are worked out from the fields right after the change, before a frame can
        // write them. The check below then proves that the transforms are still out of date,
        // without which the case would test nothing.
        const Vector2 panelWanted = panel.LocalPivotPosition();
        const Vector2 cornerWanted = corner.LocalPivotPosition();
        ASSERT_TRUE(Local(panel) != panelWanted || Local(corner) != cornerWanted)
            << c.change << " moves nothing";
        runtime.RunFrame();
        EXPECT_EQ(Local(panel), panelWanted) << c.change;
        EXPECT_EQ(Local(corner), cornerWanted) << c.change;
        // The holder is freed in the following frame, so the next case starts from a tree without
        // these rectangles.
        GameObject::Destroy(&holder);
        runtime.RunFrame();
    }
}

TEST_F(LayoutCacheTest, SeededChangesLeaveEveryRectangleWhereAFullPassPutsIt) {
    // The fixed seed repeats the same changes on each run of a build, so the step number in a
    // failure message leads back to the change that caused it.
    Random random(11);
    // The pool is inactive and has no rectangle, but it hangs under the canvas, so the check also
    // walks through what has been returned to it.
    GameObject& pool = canvas.gameObject().CreateChild("pool");
    pool.SetActive(false);
    std::vector<RectTransform*> rects;
    const auto some = [&](float low, float high) { return random.Range(low, high); };
    // The first four rectangles go directly under the canvas and the others under one made
    // earlier, which gives branches of different depths.
    for (int i = 0; i < 24; ++i) {
        GameObject& parent =
            i < 4 || rects.empty()
                ? canvas.gameObject()
                : rects[static_cast<std::size_t>(random.Range(0, static_cast<int>(rects.size())))]
                      ->gameObject();
        rects.push_back(&Child(parent, "r", {some(0, 1), some(0, 1)}, {some(0, 1), some(0, 1)},
                               {some(-50, 50), some(-50, 50)}));
    }
    for (int step = 0; step < 300; ++step) {
        RectTransform& rt = *rects[static_cast<std::size_t>(random.Range(0, static_cast<int>(rects.size())))];
        RectTransform& other =
            *rects[static_cast<std::size_t>(random.Range(0, static_cast<int>(rects.size())))];
        // The upper bound is left out, as it must be for the indexes above, so the values run from
        // 0 to 11 and the default branch is the 11, a new screen size.
        switch (random.Range(0, 12)) {
        case 0: // returned to the pool
            rt.transform().SetParent(&pool.transform(), false);
            break;
        case 1: // lent under another rectangle
            // Putting a rectangle under its own descendant would close a loop in the tree, so that
            // draw changes nothing.
            if (!other.transform().IsChildOf(rt.transform())) {
                rt.transform().SetParent(&other.transform(), false);
            }
            break;
        case 2:
            rt.gameObject().SetActive(!rt.gameObject().activeSelf());
            break;
        case 3:
            rt.SetEnabled(!rt.enabled());
            break;
        case 4:
            rt.SetSizeDelta({some(-80, 80), some(-80, 80)});
            break;
        case 5:
            // Three setters before one frame must add up to a single correct result.
            rt.SetAnchorMin({some(0, 1), some(0, 1)});
            rt.SetPivot({some(0, 1), some(0, 1)});
            rt.SetAnchoredPosition({some(-30, 30), some(-30, 30)});
            break;
        case 6:
            rt.transform().SetLocalPosition({some(-500, 500), some(-500, 500), 0.0f}); // written from outside
            break;
        case 7:
            rt.SetAnchorMax({some(0, 1), rt.anchorMax().y});
            break;
        case 8:
            rt.SetSizeWithCurrentAnchors(random.Range(0, 2), some(0, 120));
            break;
        case 9: // the same values again
            // Writing equal values may well be ignored by the cache, but the layout must still be
            // right afterwards.
            rt.SetSizeDelta(rt.sizeDelta());
            rt.transform().SetLocalPosition(rt.transform().localPosition());
            break;
        case 10:
            rt.transform().SetPosition(rt.transform().position() + Vector3{some(-5, 5), 0.0f, 0.0f});
            break;
        default:
            Screen::SetSize(random.Range(320, 2000), random.Range(320, 2000));
            break;
        }
        runtime.RunFrame();
        ExpectPlacedAsAFullPass(canvas.gameObject(), step);
    }
}

} // namespace
} // namespace Lumora::Engine::Testing
