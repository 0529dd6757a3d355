// The scene's popup stack: asynchronous template loads, panels and their fades, and the ways a popup
// closes, on a real runtime with templates registered in its asset catalog.

#include "core/base_scene.h"
#include "core/popup.h"
#include "engine/animator.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object_template.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Core::Testing {
namespace {

class PopupStackTest : public ::testing::Test {
protected:
    PopupStackTest() {
        stack.canvas = &scene.CreateObject("Canvas").AddComponent<Engine::Canvas>();
        // The variants differ from the plain popup in one property, so a test chooses the
        // behaviour it needs by path alone.
        Register("Popups/Plain", [](Popup&) {});
        Register("Popups/Full", [](Popup& popup) { popup.isFullscreen = true; });
        Register("Popups/Delayed", [](Popup& popup) { popup.closingDelay = 1.0f; });
        Register(
            "Popups/Animated", [](Popup&) {}, true);
    }

    // configure is a plain function pointer, so it takes lambdas without captures. The template's
    // lambda copies it together with the animated flag, because it runs later, when an object is
    // built.
    void Register(const std::string& path, void (*configure)(Popup&), bool animated = false) {
        runtime.assets().Register(
            path, Engine::ObjectTemplate{path, [configure, animated](Engine::GameObject& object) {
                                             if (animated) {
                                                 object.AddComponent<Engine::Animator>();
                                             }
                                             configure(object.AddComponent<Popup>());
                                         }});
    }

    // Null when the stack is empty, so a test can compare it without checking first.
    Popup* Top() const {
        return stack.currentPopups.empty() ? nullptr
                                           : stack.currentPopups.back().Get()->GetComponent<Popup>();
    }
    // The panels under the canvas, whether on the stack or fading out.
    int PanelObjects() const {
        int count = 0;
        for (std::size_t i = 0; i < stack.canvas->transform().childCount(); ++i) {
            count += stack.canvas->transform().GetChild(i).gameObject().name == "Panel" ? 1 : 0;
        }
        return count;
    }
    // Turns seconds into frames at 60 a second. The cast cuts off the fraction, so 0.5 is added to
    // round to the nearest frame: 1.0 - 1.0 / 60.0 gives about 59 and must not become 58 through a
    // tiny floating-point error.
    void RunSeconds(double seconds) { runtime.RunFrames(static_cast<std::uint64_t>(seconds * 60.0 + 0.5)); }

    // The order of these members matters: the scene is created in the runtime and the stack on an
    // object of that scene. All are ready before the constructor body gives the stack its canvas.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Game");
    BaseScene& stack = scene.CreateObject("Scene").AddComponent<BaseScene>();
};

TEST_F(PopupStackTest, APopupCountsAsOpenOnlyOnceItsTemplateHasLoaded) {
    std::vector<std::string> pushed;
    // The path comes as a view, so it is copied into a string that can still be compared after the
    // event.
    stack.popupPushed.Subscribe([&pushed](std::string_view path) { pushed.emplace_back(path); });
    Popup* given = nullptr;
    stack.OpenPopup<Popup>("Popups/Plain", [&given](Popup* popup) { given = popup; });
    EXPECT_FALSE(stack.ArePopupsOpen());
    EXPECT_TRUE(stack.ArePopupsInTransition()) << "loading";
    // Runs frame by frame instead of a fixed number, so the test does not depend on how long a
    // load takes.
    while (!stack.ArePopupsOpen()) {
        runtime.RunFrame();
    }
    EXPECT_EQ(given, Top()) << "handed over before it counts as open";
    EXPECT_EQ(Top()->parentScene, &stack);
    EXPECT_EQ(stack.OpenPopupPaths(), (std::vector<std::string>{"Popups/Plain"}));
    EXPECT_EQ(pushed, (std::vector<std::string>{"Popups/Plain"}));
    EXPECT_FALSE(stack.ArePopupsInTransition());
}

TEST_F(PopupStackTest, TwoPopupsOpenedInOneFrameBothOpenTheLaterLoadOnTop) {
    stack.OpenPopup<Popup>("Popups/Plain");
    stack.OpenPopup<Popup>("Popups/Full");
    RunSeconds(0.1);
    EXPECT_EQ(stack.OpenPopupPaths(), (std::vector<std::string>{"Popups/Plain", "Popups/Full"}));
    EXPECT_EQ(stack.currentPanels.size(), 1u) << "a full-screen popup has no panel";
}

TEST_F(PopupStackTest, APathWithoutATemplateOpensNothing) {
    stack.OpenPopup<Popup>("Popups/Missing");
    // The failed load must also end the transition, or the stack would look busy for good.
    RunSeconds(0.1);
    EXPECT_FALSE(stack.ArePopupsOpen());
    EXPECT_FALSE(stack.ArePopupsInTransition());
    // Both ways of closing have to cope with an empty stack.
    stack.CloseCurrentPopup();
    stack.ClosePopup();
    EXPECT_FALSE(stack.ArePopupsOpen());
}

TEST_F(PopupStackTest, ThePanelFadesInBehindThePopupAndOutAfterItThenGoes) {
    stack.OpenPopup<Popup>("Popups/Plain");
    while (!stack.ArePopupsOpen()) {
        runtime.RunFrame();
    }
    Engine::GameObject* panel = stack.currentPanels.back().Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->transform().GetSiblingIndex(), Top()->transform().GetSiblingIndex()) << "drawn under it";
    auto* image = panel->GetComponent<Engine::Image>();
    // The loop above stops in the very frame the popup opens, so the fade is still at its start
    // and the 0.2 s can be measured from here: 6 frames give half the alpha, 12 give all of it.
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    RunSeconds(0.1);
    EXPECT_NEAR(image->color.a, Popup::DefaultPanelAlpha / 2.0f, 1e-4) << "linear over 0.2 s";
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(image->color.a, Popup::DefaultPanelAlpha);

    std::vector<std::string> removed;
    stack.popupRemoved.Subscribe([&removed](std::string_view path) { removed.emplace_back(path); });
    stack.CloseCurrentPopup();
    // The popup leaves the stack at once and the removal is announced at once. What remains is the
    // panel, which keeps the stack in transition until its fade is over.
    EXPECT_FALSE(stack.ArePopupsOpen());
    EXPECT_EQ(removed, (std::vector<std::string>{"Popups/Plain"}));
    EXPECT_TRUE(stack.ArePopupsInTransition()) << "the panel fades out";
    RunSeconds(0.1);
    EXPECT_NEAR(image->color.a, Popup::DefaultPanelAlpha / 2.0f, 1e-4);
    RunSeconds(0.1);
    // The fade takes 12 frames; one more leaves room for the panel object to be removed before the
    // canvas is searched.
    runtime.RunFrame();
    EXPECT_EQ(PanelObjects(), 0);
    EXPECT_FALSE(stack.ArePopupsInTransition());
}

TEST_F(PopupStackTest, ClosingAFullScreenPopupTakesNoPanelAndANormalOneExactlyTheTopPanel) {
    stack.OpenPopup<Popup>("Popups/Plain");
    stack.OpenPopup<Popup>("Popups/Plain");
    stack.OpenPopup<Popup>("Popups/Full");
    RunSeconds(0.5);
    // Three popups but two panels, since the full-screen one brings none.
    ASSERT_EQ(stack.currentPanels.size(), 2u);
    // Remembers the lower panel itself, because a count of 1 at the end would not tell which of
    // the two was left.
    const Engine::ObjectRef lower = stack.currentPanels.front();
    stack.CloseCurrentPopup();
    // The panel on top belongs to the plain popup below, so closing the full-screen one must not
    // take it away.
    EXPECT_EQ(stack.currentPanels.size(), 2u);
    stack.CloseCurrentPopup();
    // Half a second outlasts the 0.2 s fade, so PanelObjects no longer finds a panel on its way
    // out.
    RunSeconds(0.5);
    EXPECT_EQ(stack.currentPanels.size(), 1u);
    EXPECT_EQ(PanelObjects(), 1);
    EXPECT_EQ(stack.currentPanels.front(), lower);
}

TEST_F(PopupStackTest, AClosingDelayRaisesOnCloseAtOnceAndLeavesTheStackASecondLater) {
    stack.OpenPopup<Popup>("Popups/Delayed");
    RunSeconds(0.1);
    int closes = 0;
    Top()->onClose.Subscribe([&closes] { ++closes; });
    stack.CloseCurrentPopup();
    // The event comes with the request to close, while the popup itself stays on the stack for its
    // delay of 1 s.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(stack.ArePopupsOpen());
    EXPECT_TRUE(stack.ArePopupsInTransition());
    // Runs 59 of the delay's 60 frames, so the popup must still be open; the next frame closes it.
    RunSeconds(1.0 - 1.0 / 60.0);
    EXPECT_TRUE(stack.ArePopupsOpen());
    runtime.RunFrame();
    EXPECT_FALSE(stack.ArePopupsOpen());
}

TEST_F(PopupStackTest, AnAnimatedPopupPlaysCloseAndGoesHalfASecondLater) {
    stack.OpenPopup<Popup>("Popups/Animated");
    RunSeconds(0.1);
    Popup* popup = Top();
    ASSERT_EQ(popup->animators.size(), 1u) << "its own animator, found at start-up";
    // A reference is kept because the object is destroyed during the test. Get then gives null,
    // where the raw popup pointer would dangle.
    const Engine::ObjectRef object = popup->gameObject().Ref();
    popup->Close();
    // Unlike a popup with a closing delay, this one leaves the stack at once, and its object lives
    // on just to play the animation.
    EXPECT_FALSE(stack.ArePopupsOpen());
    EXPECT_EQ(popup->animators[0]->playingState, "Close");
    // 29 frames are one short of half a second, so the object must still exist. Two frames later
    // the reference must be empty.
    RunSeconds(0.5 - 1.0 / 60.0);
    EXPECT_FALSE(object.Get()->IsDestroyed());
    EXPECT_TRUE(stack.ArePopupsInTransition());
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(PopupStackTest, OnOpenIsRaisedWhenThePopupStarts) {
    int opened = 0;
    // The callback receives the popup before it starts, so a subscriber added there is early
    // enough to hear onOpen.
    stack.OpenPopup<Popup>("Popups/Plain",
                           [&opened](Popup* popup) { popup->onOpen.Subscribe([&opened] { ++opened; }); });
    RunSeconds(0.1);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace Lumora::Core::Testing
