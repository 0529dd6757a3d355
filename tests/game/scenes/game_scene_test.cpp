// The game scene's own parts on a real session: praise texts only while the game runs, the power-up
// overlay's fades, the countdown's end check, and the QA menu opened once however fast it is asked for.

#include "core/popup.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/board/game_board.h"
#include "game/common/board_fixture.h"
#include "game/invokers/host_bridge.h"
#include "game/popups/qa_popup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/scenes/scene_buttons.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/game_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::Game::Scenes {
namespace {

using Json = nlohmann::json;

// Each test plays a small hand-drawn level through the real game scene, with stored values in
// memory and time that moves only when a test runs frames. Play builds the session, starts the
// level and leaves the pointer the helpers read, so it must come before any of them. Tests then
// act on the scene or its HUD buttons, run frames by the second or until the session settles, and
// read back popups, texts and fades.
class GameSceneTest : public ::testing::Test {
protected:
    // The standalone bridge playing `level`; play has begun when this returns.
    void Play(const Json& level) {
        RegisterBuiltInResources();
        auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
        settings->SetInt("started_a_game", 1);
        BoardRunSetup setup;
        setup.settings = settings;
        session = BoardSession::WithGameScene(std::move(setup));
        StartPuzzleMatchManager(session->runtime().sceneManager());
        // The level goes in as text, so the scene plays the drawn board; a level without an id
        // gets 1. This call comes before StartGameScene, which takes no level itself.
        Invokers::PlayStandalone(level.value("id", 1), level.dump());
        session->StartGameScene();
        scene = session->gameScene();
        // A failed ASSERT here returns from Play only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(session->StartPlay());
    }

    // At 60 frames a second, 0.2 seconds gives 12.5, cut to 12 frames. The added half keeps a
    // product that lands just under a whole number from losing a frame.
    void RunSeconds(double seconds) { session->RunFrames(static_cast<std::uint64_t>(seconds * 60.0 + 0.5)); }
    float OverlayAlpha() const {
        return scene->ingamePowerUpPanel->gameObject().GetComponent<Engine::CanvasGroup>()->alpha;
    }
    std::vector<std::string> Popups() const { return scene->OpenPopupPaths(); }
    Engine::Button& HudButton(const std::string& name) const {
        Engine::Button* button = FindButton(*session->gameObjects().ui.root, name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    std::unique_ptr<BoardSession> session;
    // Borrowed from the session and set by Play; it is null until then and must not be used once
    // the session is gone.
    GameScene* scene = nullptr;
};

// No limit is passed, unlike in the countdown test. The board offers a known match: swapping the R
// at (1, 1) with the G at (1, 0) makes the top row start R R R.
Json TwentyMoves() {
    return Testing::LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"});
}

TEST_F(GameSceneTest, APraiseTextShowsUnderTheCanvasWhileTheGameRunsAndNotAfterItEnded) {
    Play(TwentyMoves());
    std::vector<UI::ComplimentType> shown;
    // Declared after the vector its callback writes to, so the subscription ends before the vector
    // does.
    const Engine::ScopedSubscription listening(scene->complimentShown,
                                               [&shown](UI::ComplimentType type) { shown.push_back(type); });
    scene->ShowComplimentText(UI::ComplimentType::Super);
    ASSERT_EQ(shown.size(), 1u);
    const auto praises = scene->canvas->gameObject().GetComponentsInChildren<UI::AsyncComplimentText>();
    EXPECT_EQ(praises.size(), 1u) << "taken from the compliment pool onto the canvas";

    scene->EndGame();
    scene->ShowComplimentText(UI::ComplimentType::Good);
    EXPECT_EQ(shown.size(), 1u);
    // No frame runs between the two requests, so the first praise is still on the canvas and a
    // refused second one leaves the count at 1.
    EXPECT_EQ(scene->canvas->gameObject().GetComponentsInChildren<UI::AsyncComplimentText>().size(), 1u);
}

// What an armed board does with a press is in the scenario tests of the power-ups.
TEST_F(GameSceneTest, ArmingAPowerUpFadesTheOverlayInWithItsDescriptionAndDisarmingFadesItOut) {
    Play(TwentyMoves());
    ASSERT_TRUE(HudButton("PowerUp0").Press()) << "the standalone bridge gives one shovel";
    EXPECT_TRUE(scene->powerUpMode);
    EXPECT_EQ(scene->ingamePowerUpText->text, "Clear a single tile without using a move");
    RunSeconds(0.2);
    // Twelve frames bring the overlay to about half and it is full by frame 27. The way out is
    // quicker: half after 6 frames, gone by 15.
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.05f);
    EXPECT_FALSE(scene->ingamePowerUpPanel->raycastTarget);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    EXPECT_TRUE(scene->ingamePowerUpPanel->raycastTarget) << "it catches the pointer once faded in";

    scene->DisablePowerUpMode();
    EXPECT_FALSE(scene->powerUpMode);
    RunSeconds(0.1);
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.1f);
    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    EXPECT_FALSE(scene->ingamePowerUpPanel->raycastTarget);
    // The known match is accepted as an ordinary swap, so disarming gives the board back to normal
    // play.
    EXPECT_TRUE(session->Drag(1, 1, 1, 0));
}

TEST_F(GameSceneTest, APowerUpButtonWithNoneLeftOffersToBuyOne) {
    Play(TwentyMoves());
    // Set after Play, so nothing stored during start-up can replace the zero before the button
    // reads it.
    Engine::Settings().SetInt("num_powerUps_1", 0);
    ASSERT_TRUE(HudButton("PowerUp1").Press());
    ASSERT_TRUE(session->Settle().settled);
    EXPECT_FALSE(scene->powerUpMode);
    EXPECT_EQ(Popups(), std::vector<std::string>{GameScene::BuyPowerUpPopupPath});
}

TEST_F(GameSceneTest, TheCountdownChecksTheEndWhenTimeIsUpAndTheOutOfTimePopupFollows) {
    Play(Testing::LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"},
                                   {{"limitType", "Time"}, {"limit", 3}}));
    // Play began shortly before StartPlay returned: the goals popup's panel was still fading out.
    RunSeconds(2.5);
    EXPECT_FALSE(scene->gameFinished);
    // 150 frames are 2.5 of the 3 seconds; these 36 make 3.1, just past the limit.
    RunSeconds(0.6);
    EXPECT_TRUE(scene->gameFinished) << "the check comes when the seconds are used up";
    // The end is flagged before its popup appears; the popup needs the frames that Settle runs.
    EXPECT_TRUE(Popups().empty());
    ASSERT_TRUE(session->Settle().settled);
    EXPECT_EQ(Popups(), std::vector<std::string>{GameScene::NoMovesOrTimePopupPath});
    EXPECT_EQ(scene->gameUi->View().limit, "00:00");
}

TEST_F(GameSceneTest, TheQAMenuOpensOnceWhenAskedForTwiceWhileItLoadsAndClosesOnTheNextAsk) {
    Play(TwentyMoves());
    EXPECT_EQ(static_cast<GameScene*>(Popups::QAPopup::gameScene), nullptr)
        << "the standalone bridge allows none";
    EXPECT_EQ(FindButton(*session->gameObjects().ui.root, "QA"), nullptr);

    // Set by hand because the standalone bridge leaves it null, and the menu needs a scene to open
    // on.
    Popups::QAPopup::gameScene = scene;
    Popups::QAPopup::Toggle();
    // No frame runs between the two asks, so the second arrives while the first is still loading.
    // A second popup would show as two paths, a cancelled one as none.
    Popups::QAPopup::Toggle();
    ASSERT_TRUE(session->Settle().settled);
    EXPECT_EQ(Popups(), std::vector<std::string>{Popups::QAPopup::Path});
    Popups::QAPopup::Toggle();
    ASSERT_TRUE(session->Settle().settled);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(static_cast<Popups::QAPopup*>(Popups::QAPopup::openedPopup), nullptr);
}

} // namespace
} // namespace Lumora::Game::Scenes
