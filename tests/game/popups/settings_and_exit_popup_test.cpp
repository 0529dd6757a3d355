// The pause menu's switches and links, and the exit popup's two texts and its one loss.

#include "engine/image.h"
#include "engine/localization.h"
#include "engine/rect_transform.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/popups/exit_game_popup.h"
#include "game/popups/how_to_play_popup.h"
#include "game/popups/in_game_settings_popup.h"
#include "game/popups/popup_fixture.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Popups::ExitGamePopup;
using Game::Popups::HowToPlayPopup;
using Game::Popups::InGameSettingsPopup;

class SettingsAndExitPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        UseStandalone();
        Engine::GameObject& hud = game->CreateObject("GameUISafeArea");
        settingsButton = &hud.CreateChild("SettingsButton");
        hud.CreateChild("Other");
        overPopups = &game->CreateObject("UISafeAreaCanvas");
        overPopups->CreateChild("Something");
        exits = Game::Common::ExitGamePopupBase::ExitEvent.Subscribe([this] { ++exitsRaised; });
    }

    Engine::Color SwitchColour(std::string_view name) {
        return Top()->gameObject().Find(name)->GetComponent<Engine::Image>()->color;
    }

    Engine::GameObject* settingsButton = nullptr;
    Engine::GameObject* overPopups = nullptr;
    Engine::Subscription exits;
    int exitsRaised = 0;
};

TEST_F(SettingsAndExitPopupTest, TheSwitchesToggleTheStoredSettingsAndShowThem) {
    Engine::Settings().SetInt(StoredKeys::MusicEnabled, 0);
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    EXPECT_EQ(SwitchColour("Sound"), Engine::Color::White());
    EXPECT_NE(SwitchColour("Music"), Engine::Color::White()) << "grey while off";
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(Stored(StoredKeys::SoundEnabled), 0);
    EXPECT_NE(SwitchColour("Sound"), Engine::Color::White());
    ASSERT_TRUE(Press("Music"));
    EXPECT_EQ(Stored(StoredKeys::MusicEnabled), 1);
    EXPECT_EQ(SwitchColour("Music"), Engine::Color::White());
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(Stored(StoredKeys::SoundEnabled), 1);
}

TEST_F(SettingsAndExitPopupTest, ThePauseButtonRisesAboveTheMenuAndGoesBackWhenLeavingForTheExitPopup) {
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    EXPECT_EQ(settingsButton->parent(), overPopups);
    EXPECT_EQ(settingsButton->transform().GetSiblingIndex(), 1u) << "last among its new siblings";
    ASSERT_TRUE(Press("Exit"));
    EXPECT_EQ(settingsButton->parent()->name, "GameUISafeArea");
    EXPECT_EQ(settingsButton->transform().GetSiblingIndex(), 1u);
    WaitForTop(ExitGamePopup::Path);
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{ExitGamePopup::Path})) << "the menu closed";
}

TEST_F(SettingsAndExitPopupTest, HelpReplacesTheMenuWithTheFullScreenRules) {
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    ASSERT_TRUE(Press("Help"));
    WaitForTop(HowToPlayPopup::Path);
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{HowToPlayPopup::Path}));
    RunSeconds(0.3);
    EXPECT_TRUE(scene->currentPanels.empty()) << "full-screen: no panel";
    EXPECT_EQ(Top()->gameObject().parent(), scene->fullscreenPopupContainer);
    ASSERT_TRUE(Press("Close"));
    EXPECT_EQ(scene->howToPlayClosed, 1);
    EXPECT_FALSE(scene->ArePopupsOpen());
}

TEST_F(SettingsAndExitPopupTest, TheExitTextAndPictureFollowWhetherThePlayerActed) {
    struct Case {
        bool acted;
        const char* text;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{true, "You will lose a life if you leave now.", "LifeLost", "NoLifeLost"},
                          Case{false, "Are you sure you want to leave?", "NoLifeLost", "LifeLost"}}) {
        SCOPED_TRACE(c.text);
        Game::Common::ExitGamePopupBase::PlayerActed = c.acted;
        Open<ExitGamePopup>(ExitGamePopup::Path);
        EXPECT_EQ(TextOf("ExitText"), c.text);
        EXPECT_TRUE(Top()->gameObject().Find(c.shown)->activeSelf());
        EXPECT_FALSE(Top()->gameObject().Find(c.hidden)->activeSelf());
        ASSERT_TRUE(Press("Resume"));
        EXPECT_FALSE(scene->ArePopupsOpen());
        RunSeconds(0.3);
    }
    EXPECT_EQ(exitsRaised, 0);
}

TEST_F(SettingsAndExitPopupTest, TextsComeFromTheSelectedLocaleAndFollowAChange) {
    Game::Common::ExitGamePopupBase::PlayerActed = false;
    Open<ExitGamePopup>(ExitGamePopup::Path);
    EXPECT_EQ(TextOf("Title"), "Leave the level?");
    Engine::Localization& localization = Engine::Localization::Current();
    localization.SetSelectedLocale(localization.FindLocale("de"));
    EXPECT_EQ(TextOf("Title"), "Level verlassen?");
    EXPECT_EQ(TextOf("ExitText"), "Willst du wirklich gehen?");
    EXPECT_EQ(TextOf("Resume/Label"), "Weiterspielen");
}

TEST_F(SettingsAndExitPopupTest, LeavingRaisesExitOnceAndChangesToThePostGameScene) {
    Open<ExitGamePopup>(ExitGamePopup::Path);
    ASSERT_TRUE(Press("Exit"));
    EXPECT_FALSE(Press("Exit"));
    Top<ExitGamePopup>()->OnExitButtonPressed();
    EXPECT_EQ(exitsRaised, 1) << "one loss however often it is pressed";
    EXPECT_EQ(Stored(StoredKeys::NumLives), 5)
        << "leaving takes no life of the standalone game: a lost game's life went at its first action";
    RunSeconds(0.3);
    EXPECT_FALSE(Press("Resume")) << "nothing is resumed while leaving";
    RunSeconds(0.7);
    EXPECT_EQ(runtime->sceneManager().ActiveScene(), postGame);
}

} // namespace
} // namespace Lumora::Testing
