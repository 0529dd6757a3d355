/*
 * Checks that presses, moves and releases wait in a queue until the next frame applies them, and
 * that down and up then last for that frame while held lasts until the release. The tests feed
 * events through static functions, run frames and read the state back the same way. Those
 * functions act on the current runtime, and a newly made runtime takes that place, so one must
 * exist before they are called.
 */
#include "engine/input.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Lumora::Engine::Testing {
namespace {

class InputTest : public EngineTest {
protected:
    InputTest() {
        // The callback only counts, which lets a test check how often the runtime calls it.
        Input::AttachTo(runtime, [this] { ++polls; });
    }

    int polls = 0;
};

TEST_F(InputTest, DownAndUpLastOneFrameWhileHeldSpansThem) {
    Input::Press({100, 200});
    EXPECT_FALSE(Input::GetMouseButton(0)) << "fed input waits for the next frame";
    runtime.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));

    Input::Move({150, 250});
    runtime.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(150, 250, 0));

    Input::Release({160, 260});
    runtime.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    runtime.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // One poll for each of the four frames, including the last, which had no new events.
    EXPECT_EQ(polls, 4);
}

// What the update of a component sees is what the frame's input step applied.
class PressWatcher : public Component {
public:
    int downsSeen = 0;

protected:
    // Adds up instead of setting a flag, so a press seen in two frames would show as 2.
    void Update() override { downsSeen += Input::GetMouseButtonDown(0) ? 1 : 0; }
};

TEST_F(InputTest, UpdatesSeeThePressOfTheirFrameExactlyOnce) {
    PressWatcher& watcher = scene.CreateObject("w").AddComponent<PressWatcher>();
    runtime.RunFrame();
    Input::Press({1, 1});
    // The first of the three frames applies the press, and the other two must not count it again.
    runtime.RunFrames(3);
    EXPECT_EQ(watcher.downsSeen, 1);
}

TEST_F(InputTest, PressAndReleaseInOneFrameGiveBothAndEndReleased) {
    Input::Press({5, 5});
    Input::Release({5, 5});
    EXPECT_EQ(Input::pendingCount(), 2u);
    runtime.RunFrame();
    EXPECT_EQ(Input::pendingCount(), 0u);
    // Both edges show in the same frame, so a click shorter than a frame is not lost.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ReleaseWithoutPressIsIgnoredAndButtonsAreSeparate) {
    // Button 0 is not held, so its release gives no up, and the press of button 1 must not show on
    // it.
    Input::Release({5, 5});
    Input::Press({5, 5}, 1);
    runtime.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ButtonsOutsideTheRangeAreRefused) {
    EXPECT_THROW((void)Input::GetMouseButtonDown(3), std::invalid_argument);
    EXPECT_THROW((void)Input::GetMouseButton(-1), std::invalid_argument);
    EXPECT_THROW(Input::Press({0, 0}, 7), std::invalid_argument);
    // A refused press leaves nothing in the queue.
    EXPECT_EQ(Input::pendingCount(), 0u);
}

TEST_F(InputTest, EachRunHasAPointerOfItsOwn) {
    Input::Press({5, 5});
    runtime.RunFrame();
    Input::Release({5, 5});
    // From here on the static functions act on this runtime, which starts with nothing held or
    // queued. The first one is read through its own object and still has its release waiting.
    Runtime next;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::pendingCount(), 0u);
    EXPECT_EQ(Input::mousePosition(), Vector3());
    EXPECT_TRUE(runtime.input().GetMouseButton(0)) << "the first run's pointer is still held";
    EXPECT_EQ(runtime.input().pendingCount(), 1u);
}

TEST(InputWithoutRuntimeTest, IsAClearError) {
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked as well.
    try {
        (void)Input::GetMouseButton(0);
        FAIL() << "no runtime, yet a pointer";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Input"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace Lumora::Engine::Testing
