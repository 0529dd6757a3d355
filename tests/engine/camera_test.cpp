/*
 * Checks how an orthographic camera maps screen pixels to world points and back, how its width
 * follows the screen, and which camera counts as the main one. The fixture sets a 1000 x 2000
 * screen before each test, so the aspect starts at 0.5, and MakeCamera adds cameras to a chosen
 * scene, tagged as main unless told otherwise.
 */
#include "engine/camera.h"
#include "engine/screen.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace Lumora::Engine::Testing {
namespace {

class CameraTest : public EngineTest {
protected:
    CameraTest() { Screen::SetSize(1000, 2000); }

    Camera& MakeCamera(const char* name, Scene& in, bool main = true) {
        GameObject& object = in.CreateObject(name);
        if (main) {
            object.tag = std::string(Camera::MainCameraTag);
        }
        return object.AddComponent<Camera>();
    }
};

struct ScreenPointCase {
    // z is the distance in front of the camera, in world units: 10 from a camera at z -10 gives
    // world z 0.
    Vector3 screen;
    Vector3 world;
};

class ScreenToWorldTest : public CameraTest, public ::testing::WithParamInterface<ScreenPointCase> {};

// Camera at (10, 20, -10), orthographic size 4, screen 1000 x 2000: the view is 4 wide and 8 high.
TEST_P(ScreenToWorldTest, MapsBottomLeftOriginPixelsOntoTheViewAndBack) {
    Camera& camera = MakeCamera("cam", scene);
    camera.transform().SetLocalPosition({10, 20, -10});
    camera.orthographicSize = 4;
    const ScreenPointCase& c = GetParam();
    // For pixel (750, 500), x is 0.75 - 0.5 = 0.25 of the width 4, so 10 + 1 = 11, and y is 0.25 -
    // 0.5 = -0.25 of the height 8, so 20 - 2 = 18.
    const Vector3 world = camera.ScreenToWorldPoint(c.screen);
    EXPECT_FLOAT_EQ(world.x, c.world.x);
    EXPECT_FLOAT_EQ(world.y, c.world.y);
    EXPECT_FLOAT_EQ(world.z, c.world.z);
    const Vector3 back = camera.WorldToScreenPoint(world);
    // Pixel values reach 2000, where neighbouring floats are about 0.0001 apart, so the way back
    // needs a wider tolerance than z does.
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    EXPECT_NEAR(back.z, c.screen.z, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenToWorldTest,
                         ::testing::Values(ScreenPointCase{{500, 1000, 0}, {10, 20, -10}},
                                           ScreenPointCase{{0, 0, 0}, {8, 16, -10}},
                                           ScreenPointCase{{1000, 2000, 0}, {12, 24, -10}},
                                           ScreenPointCase{{0, 2000, 10}, {8, 24, 0}},
                                           ScreenPointCase{{750, 500, 0}, {11, 18, -10}}));

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& camera = MakeCamera("cam", scene);
    camera.orthographicSize = 5;
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
    EXPECT_FLOAT_EQ(camera.halfWidth(), 2.5f);
    // The size of 5 is half the view's height, so half the width goes from 5 * 0.5 to 5 * 2 with
    // no call on the camera.
    Screen::SetSize(2000, 1000);
    EXPECT_FLOAT_EQ(camera.halfWidth(), 10.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOfTheActiveScene) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("untagged", scene, false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first", scene);
    Camera& second = MakeCamera("second", scene);
    EXPECT_EQ(Camera::main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first) << "creation order, not enable order";

    // The components stay enabled here; an inactive object alone must rule its camera out.
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.gameObject().SetActive(true);
    second.gameObject().SetActive(true);

    Scene& other = runtime.sceneManager().CreateScene("Other");
    Camera& elsewhere = MakeCamera("elsewhere", other);
    // Creating a scene does not make it active, so the answer changes only after SetActiveScene.
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::main(other), &elsewhere);
    ASSERT_TRUE(runtime.sceneManager().SetActiveScene(other));
    EXPECT_EQ(Camera::main(), &elsewhere);
}

// Uses no fixture, so no Runtime exists and main() has to cope without a scene to search.
TEST(CameraWithoutRuntimeTest, MainIsNone) {
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace Lumora::Engine::Testing
