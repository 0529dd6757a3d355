// The pause menu's switches and links, and the exit popup's two texts and its one loss.

#include "engine/image.h"
#include "engine/localization.h"
#include "engine/rect_transform.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/popups/exit_game_popup.h"
#include "game/popups/how_to_play_popup.h"
#include "game/popups/in_game_settings_popup.h"
#include "game/popups/localized_text.h"
#include "game/popups/popup_fixture.h"
#include "game/ui/comfort_settings.h"

#include <gmock/gmock.h>

namespace Lumora::Testing {
namespace {

using Game::Popups::ExitGamePopup;
using Game::Popups::HowToPlayPopup;
using Game::Popups::InGameSettingsPopup;

// Runs on the standalone bridge and adds the two parents between which the pause button moves. The
// button starts as the first child of "GameUISafeArea", with "Other" behind it, while
// "UISafeAreaCanvas" already has one child, so a sibling index tells whether the button was put
// first or last. Exit events are counted, so a test can show that a press led to one loss or to
// none.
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

    // White stands for a switch that is on, any other colour for off. The popup must be open and
    // the named object must carry an image, since nothing is checked on the way.
    Engine::Color SwitchColour(std::string_view name) {
        return Top()->gameObject().Find(name)->GetComponent<Engine::Image>()->color;
    }

    Engine::GameObject* settingsButton = nullptr;
    Engine::GameObject* overPopups = nullptr;
    Engine::Subscription exits;
    int exitsRaised = 0;
};

TEST_F(SettingsAndExitPopupTest, TheSwitchesToggleTheStoredSettingsAndShowThem) {
    // Written before opening so that the two switches start differently: sound is on from the
    // fixture and music is off. Sound then goes 1, 0, 1 and music 0, 1.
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

// Each comfort switch: its button, its stored key, and whether the switch shows on while the key is 0.
struct ComfortSwitch {
    const char* button;
    std::string_view key;
    // True for a key that stores "off": its 0 means the feature is on, so the switch is white at 0
    // and grey at 1.
    bool onAtZero;
};

// Goes through every switch twice, from 0 to 1 and, in a reopened menu, back to 0. The hint runs
// against the other two: its button starts white, and the press that stores 1 turns it grey.
TEST_F(SettingsAndExitPopupTest, TheComfortSwitchesStoreWhatTheButtonsShowAndRoundTrip) {
    using Game::UI::ComfortSettings;
    const ComfortSwitch switches[] = {{"HighContrast", ComfortSettings::HighContrastKey, false},
                                      {"ReduceMotion", ComfortSettings::ReduceMotionKey, false},
                                      {"Hint", ComfortSettings::IdleHintOffKey, true}};
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    for (const ComfortSwitch& entry : switches) {
        SCOPED_TRACE(entry.button);
        // No comfort key has been written yet, and a key that is absent reads as 0.
        EXPECT_EQ(SwitchColour(entry.button) == Engine::Color::White(), entry.onAtZero);
        ASSERT_TRUE(Press(entry.button));
        EXPECT_EQ(Stored(entry.key), 1);
        EXPECT_EQ(SwitchColour(entry.button) == Engine::Color::White(), !entry.onAtZero);
    }
    // Reads the three stored ones back as the game's own settings; the hint's "off" key is turned
    // round here, so 1 becomes idleHint false.
    const ComfortSettings all = ComfortSettings::Read(Engine::Settings());
    EXPECT_TRUE(all.highContrast);
    EXPECT_TRUE(all.reduceMotion);
    EXPECT_FALSE(all.idleHint);
    EXPECT_EQ(Stored(StoredKeys::SoundEnabled), 1) << "the other switches are left alone";

    // Closed and opened again, the menu shows what is stored; a second press switches back.
    Top()->Close();
    // WaitForTop knows a popup only by its path and cannot tell the old menu from a new one with
    // the same path, so the closed one gets time to go first.
    RunSeconds(1.0);
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    for (const ComfortSwitch& entry : switches) {
        SCOPED_TRACE(entry.button);
        // Each key is 1 from the first round, so the colours are the opposite of those at the
        // first opening.
        EXPECT_EQ(SwitchColour(entry.button) == Engine::Color::White(), !entry.onAtZero);
        ASSERT_TRUE(Press(entry.button));
        EXPECT_EQ(Stored(entry.key), 0);
    }
}

TEST_F(SettingsAndExitPopupTest, TheUiScaleButtonGoesRoundTheThreeSizesAndNamesTheOneInUse) {
    using Game::UI::ComfortSettings;
    Engine::Settings().SetInt(ComfortSettings::UiScaleKey, 7); // not a size: read as normal
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    // Looks the label up anew on each call and returns its localization key, not its text, so the
    // check does not depend on the selected language.
    const auto label = [this] {
        return Top()
            ->gameObject()
            .Find("UiScale")
            ->GetComponentInChildren<Game::Popups::LocalizedText>()
            ->key;
    };
    EXPECT_EQ(label(), InGameSettingsPopup::UiScaleNormalKey);
    // The order is normal, large, small and normal again. The first press stores 1 and not 8: the
    // unknown 7 counts as 0 when the next size is chosen.
    const std::pair<int, const char*> expected[] = {{1, InGameSettingsPopup::UiScaleLargeKey},
                                                    {-1, InGameSettingsPopup::UiScaleSmallKey},
                                                    {0, InGameSettingsPopup::UiScaleNormalKey}};
    for (const auto& [stored, key] : expected) {
        ASSERT_TRUE(Press("UiScale"));
        EXPECT_EQ(Stored(ComfortSettings::UiScaleKey), stored);
        EXPECT_EQ(label(), key);
    }
}

TEST_F(SettingsAndExitPopupTest, ThePauseButtonRisesAboveTheMenuAndGoesBackWhenLeavingForTheExitPopup) {
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    EXPECT_EQ(settingsButton->parent(), overPopups);
    EXPECT_EQ(settingsButton->transform().GetSiblingIndex(), 1u) << "last among its new siblings";
    ASSERT_TRUE(Press("Exit"));
    EXPECT_EQ(settingsButton->parent()->name, "GameUISafeArea");
    // The button returns as the last child, behind "Other", and not to the index 0 it had at
    // first.
    EXPECT_EQ(settingsButton->transform().GetSiblingIndex(), 1u);
    WaitForTop(ExitGamePopup::Path);
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{ExitGamePopup::Path})) << "the menu closed";
}

TEST_F(SettingsAndExitPopupTest, HelpReplacesTheMenuWithTheFullScreenRules) {
    Open<InGameSettingsPopup>(InGameSettingsPopup::Path);
    ASSERT_TRUE(Press("Help"));
    WaitForTop(HowToPlayPopup::Path);
    EXPECT_EQ(scene->OpenPopupPaths(), (std::vector<std::string>{HowToPlayPopup::Path}));
    // Eighteen frames, in which a dimming panel would have appeared if the popup had asked for
    // one; checked at once, the empty list would prove little.
    RunSeconds(0.3);
    EXPECT_TRUE(scene->currentPanels.empty()) << "full-screen: no panel";
    EXPECT_EQ(Top()->gameObject().parent(), scene->fullscreenPopupContainer);
    ASSERT_TRUE(Press("Close"));
    // The scene is told of the closing once, through the service the popup calls.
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
        // Static, so it outlives the popup and has to be set for each case, before the popup opens
        // and picks its text and picture.
        Game::Common::ExitGamePopupBase::PlayerActed = c.acted;
        Open<ExitGamePopup>(ExitGamePopup::Path);
        EXPECT_EQ(TextOf("ExitText"), c.text);
        EXPECT_TRUE(Top()->gameObject().Find(c.shown)->activeSelf());
        EXPECT_FALSE(Top()->gameObject().Find(c.hidden)->activeSelf());
        ASSERT_TRUE(Press("Resume"));
        EXPECT_FALSE(scene->ArePopupsOpen());
        RunSeconds(0.3);
    }
    // Resuming twice, once with a life at stake and once without, counts as no exit.
    EXPECT_EQ(exitsRaised, 0);
}

TEST_F(SettingsAndExitPopupTest, TextsComeFromTheSelectedLocaleAndFollowAChange) {
    Game::Common::ExitGamePopupBase::PlayerActed = false;
    Open<ExitGamePopup>(ExitGamePopup::Path);
    EXPECT_EQ(TextOf("Title"), "Leave the level?");
    Engine::Localization& localization = Engine::Localization::Current();
    // The popup stays open and no frame runs before the checks, so the change of locale itself
    // must update the texts, both the fixed ones and the one the popup chose.
    localization.SetSelectedLocale(localization.FindLocale("de"));
    EXPECT_EQ(TextOf("Title"), "Level verlassen?");
    EXPECT_EQ(TextOf("ExitText"), "Willst du wirklich gehen?");
    EXPECT_EQ(TextOf("Resume/Label"), "Weiterspielen");
}

TEST_F(SettingsAndExitPopupTest, LeavingRaisesExitOnceAndChangesToThePostGameScene) {
    Open<ExitGamePopup>(ExitGamePopup::Path);
    ASSERT_TRUE(Press("Exit"));
    EXPECT_FALSE(Press("Exit"));
    // The second press is refused by the button; this call goes past it and shows that the handler
    // also ignores repeats. The popup is still on the stack while the scene change is under way,
    // or Top would return null here.
    Top<ExitGamePopup>()->OnExitButtonPressed();
    EXPECT_EQ(exitsRaised, 1) << "one loss however often it is pressed";
    EXPECT_EQ(Stored(StoredKeys::NumLives), 5)
        << "leaving takes no life of the standalone game: a lost game's life went at its first action";
    RunSeconds(0.3);
    EXPECT_FALSE(Press("Resume")) << "nothing is resumed while leaving";
    // With the 0.3 seconds before, 18 and 42 frames make up the full second given to the scene
    // change.
    RunSeconds(0.7);
    EXPECT_EQ(runtime->sceneManager().ActiveScene(), postGame);
}

} // namespace
} // namespace Lumora::Testing
