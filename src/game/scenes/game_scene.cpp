/*
 * Takes one level from loading to its end popup. StartScene loads the level and shows the goals;
 * closing that popup leads to StartGame, directly or through the how-to-play popup, and from then
 * on Update passes input to the board. CheckEndGame ends the game and picks the win path or the
 * out-of-limit path, while Continue and RestartGame reopen a finished one. Most of this hangs on
 * gameStarted and gameFinished, so code that changes either must also call RefreshPauseButton.
 */
#include "game/scenes/game_scene.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/tween_manager.h"
#include "engine/wait.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/level/level.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/state/goals.h"
#include "game/common/vocabulary/gameplay_constants.h"
#include "game/popups/buy_power_ups_popup.h"
#include "game/popups/level_goals_popup.h"
#include "game/popups/lose_popup.h"
#include "game/popups/no_moves_or_time_popup.h"
#include "game/popups/qa_popup.h"
#include "game/popups/win_popup.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/base_goal_ui_element.h"
#include "game/ui/buy_power_up_button.h"
#include "game/ui/game_ui.h"

namespace Lumora::Game::Scenes {

namespace Keys = Common::StoredKeys;

namespace {

// With no active scene the answer is false, so a caller that polls this keeps waiting.
bool IsActiveScene(const std::string& name) {
    const Engine::Scene* active = Engine::Runtime::Get().sceneManager().ActiveScene();
    return active != nullptr && active->name() == name;
}

} // namespace

void GameScene::Start() {
    BaseScene::Start();
    if (!sceneStarted_) {
        StartScene();
    }
}

// Registering and removing both use this one list, so the same clips that were taken are given
// back.
const std::vector<std::string>& GameScene::SoundNames() {
    static const std::vector<std::string> names{"CoinsPopButton"};
    return names;
}

void GameScene::StartScene() {
    if (sceneStarted_) {
        return;
    }
    // Set before the load, so if reading the level throws, another call does not try again.
    sceneStarted_ = true;
    Core::SoundManager::Instance().RegisterClips(SoundNames());
    soundsRegistered_ = true;
    Common::GameSceneInvoker::standaloneLevel = standaloneLevel;
    invoker = Common::GameSceneInvoker::lastInstance();
    if (invoker != nullptr && invoker->CanUseQAMenu()) {
        if (QAMenu != nullptr && QAMenuTemplate) {
            Engine::GameObject& menu = QAMenu->CreateChild(QAMenuTemplate.name);
            QAMenuTemplate.build(menu);
        }
        Popups::QAPopup::gameScene = this;
    } else {
        // The pointer is static and could still name an earlier scene, so it is cleared when the
        // menu is not allowed.
        Popups::QAPopup::gameScene = nullptr;
    }
    assumeGoalsAreComplete = false;
    gameBoard->InitializeObjectPools();
    gameBoard->configurationDocument = configurationDocument;
    if (levelDocument) {
        gameBoard->LoadLevel(*levelDocument);
    } else {
        gameBoard->LoadLevel(invoker != nullptr ? invoker->GetLevelContentsToLoad() : std::string());
    }
    // The board owns the level; this is a borrowed pointer that must be fetched again whenever the
    // board may have replaced it.
    level = gameBoard->level.get();
    levelLoadedEvent.Raise();
    RefreshPauseButton();
    if (!resuming) {
        ShowLevelGoals();
    }
}

// Unlike StartGame, this calls neither the board's StartGame nor the bridge's GameStarted. The
// time given must be on the runtime clock's scale, since GetTimeSpent subtracts it from that
// clock.
void GameScene::ResumePlay(float goalsShownAt) {
    startTime = goalsShownAt;
    gameStarted = true;
    RefreshPauseButton();
}

void GameScene::OnDestroy() {
    // The routines use this scene after each wait, so they must stop before it goes.
    StopAllRoutines();
    if (soundsRegistered_) {
        Core::SoundManager::Instance().RemoveClips(SoundNames());
        soundsRegistered_ = false;
    }
    invoker = nullptr;
    // Cleared only if it still points here; another scene may have put itself there since.
    if (Popups::QAPopup::gameScene == this) {
        Popups::QAPopup::gameScene = nullptr;
    }
}

void GameScene::ShowLevelGoals() {
    StartRoutine(ShowLevelGoalsWhenSceneIsActive(SceneName));
}

// The name is taken by value so that the coroutine keeps its own copy across frames; a reference
// could outlive its string.
Engine::Routine GameScene::ShowLevelGoalsWhenSceneIsActive(std::string sceneName) {
    // A frame at a time rather than a condition that copies the name: g++ 12 destroys such a
    // temporary of a co_await twice.
    while (!IsActiveScene(sceneName)) {
        co_await Engine::NextFrame();
    }
    OpenPopup<Popups::LevelGoalsPopup>(LevelGoalsPopupPath, [this](Popups::LevelGoalsPopup* popup) {
        popup->SetGoalsAndLevel(level->goals, gameBoard->gameState);
    });
    // Counting starts when the goals are shown, so GetTimeSpent includes the time spent reading
    // them.
    startTime = static_cast<float>(Engine::Runtime::Get().clock().Time());
}

// On a first play the game does not start here but when the how-to-play popup closes.
void GameScene::OnLevelGoalsPopupClosed() {
    if (invoker != nullptr && invoker->IsFirstTimePlaying()) {
        StartRoutine(OpenHowToPlayPopup());
    } else {
        StartGame();
    }
}

Engine::Routine GameScene::OpenHowToPlayPopup() {
    // The goals popup may still be closing.
    co_await Engine::WaitWhile([this] { return ArePopupsOpen(); });
    OpenPopup<Core::Popup>(HowToPlayPopupPath);
}

void GameScene::OnHowToPlayPopupClosed() {
    // The same popup opens from the settings during play.
    if (!gameStarted) {
        // Without the check, closing it during play would start the board and notify the bridge a
        // second time.
        StartGame();
    }
}

void GameScene::StartGame() {
    gameStarted = true;
    gameBoard->StartGame();
    if (invoker != nullptr) {
        invoker->GameStarted();
    }
    RefreshPauseButton();
}

// The first test matches Update's guard, so no frame is requested that Update would drop; keep the
// two in step. Otherwise an armed power-up or a held tile asks for the very next frame, so 120
// gives 121.
std::uint64_t GameScene::NextFrameDue(std::uint64_t lastFrame) const {
    if (!gameStarted || gameFinished || ArePopupsOpen()) {
        return Engine::Clock::Never;
    }
    return powerUpMode || (gameBoard->drag && gameBoard->selectedTile != nullptr) ? lastFrame + 1
                                                                                  : Engine::Clock::Never;
}

void GameScene::Update() {
    if (!gameStarted || gameFinished || ArePopupsOpen()) {
        return;
    }
    if (!powerUpMode) {
        // While a power-up is armed, ordinary input is not handled, so a press cannot also start a
        // normal move.
        gameBoard->HandleInput();
    } else if (currentPowerUpButton != nullptr) {
        if (currentPowerUpButton->GetPowerUpType() == Common::PowerUpType::Switch) {
            gameBoard->HandleSwitchPowerUpInput(*currentPowerUpButton);
        } else {
            gameBoard->HandlePowerUpInput(*currentPowerUpButton);
        }
    }
}

// Null goals are skipped, and a level without goals counts as met.
bool GameScene::AllGoalsMet() const {
    if (assumeGoalsAreComplete) {
        return true;
    }
    for (const auto& goal : level->goals) {
        if (goal != nullptr && !goal->IsComplete(gameBoard->gameState)) {
            return false;
        }
    }
    return true;
}

// Does nothing once the game is finished, so repeated calls cannot unlock a level or open a popup
// twice. The goals are evaluated before the limit is looked at, and a win takes precedence:
// reaching the last goal on the last move, with the limit at 0, is a win.
void GameScene::CheckEndGame() {
    if (gameFinished || level == nullptr) {
        return;
    }
    const bool goalsMet = AllGoalsMet();
    if (gameBoard->currentLimit == 0) {
        // Over whatever the goals say.
        EndGame();
    }
    if (goalsMet) {
        EndGame();
        // A missing entry reads as 0 and becomes 1, the first level. Only winning the newest level
        // moves it on: with 5 stored, winning level 5 stores 6, while replaying level 3 changes
        // nothing.
        const int nextLevel = std::max(1, Engine::Settings().GetInt(Keys::NextLevel, 0));
        const bool unlocked = level->id == nextLevel;
        if (unlocked) {
            Engine::Settings().SetInt(Keys::NextLevel, nextLevel + 1);
        }
        if (Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance) {
            manager->unlockedNextLevel = unlocked;
        }
        // Raised after the unlock is stored and before the award, so listeners see the new
        // progress and the unspent limit.
        WinEvent.Raise();
        // The award opens the win popup itself once its explosions are over.
        if (level->limitType == Common::LimitType::Moves && level->awardSpecialCandies &&
            gameBoard->currentLimit >= 1) {
            gameBoard->AwardSpecialCandies();
            return;
        }
        StartRoutine(OpenWinPopupAsync());
        return;
    }
    // The game was unfinished on entry and the goals are not met, so this is true only if the
    // limit reached 0 above.
    if (gameFinished) {
        StartRoutine(OpenNoMovesOrTimePopupAsync());
    }
}

void GameScene::EndGame() {
    gameFinished = true;
    gameBoard->EndGame();
    RefreshPauseButton();
}

// Clearing the flag lets Update pass input again and lets CheckEndGame decide the end a second
// time.
void GameScene::Continue() {
    gameFinished = false;
    gameBoard->Continue();
    RefreshPauseButton();
}

void GameScene::RestartGame() {
    // Keeps input away from the board until the goals popup, shown again below, has been closed
    // and StartGame runs.
    gameStarted = false;
    gameFinished = false;
    gameBoard->ResetLevelData();
    // The reset may have replaced the level object, so the old pointer must not be kept.
    level = gameBoard->level.get();
    RefreshPauseButton();
    ShowLevelGoals();
}

Engine::Routine GameScene::OpenWinPopupAsync() {
    // The hold lives in the coroutine, so the popup counts as pending through the delay and until
    // it has been requested, or until the routine is destroyed.
    const Common::BusyCounter::Scope pending = pendingEndGamePopups_.Hold();
    co_await Engine::WaitSeconds(Common::GameplayConstants::EndGamePopupDelay);
    OpenWinPopup();
}

Engine::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    const Common::BusyCounter::Scope pending = pendingEndGamePopups_.Hold();
    co_await Engine::WaitSeconds(Common::GameplayConstants::EndGamePopupDelay);
    OpenNoMovesOrTimePopup();
}

int GameScene::StarsReached() const {
    if (level == nullptr) {
        return 0;
    }
    const int score = gameBoard->gameState.score;
    // Tests the highest threshold first: with thresholds of 100, 200 and 300, a score of 250 gives
    // 2 stars and exactly 300 gives 3.
    return score >= level->score3 ? 3 : score >= level->score2 ? 2 : score >= level->score1 ? 1 : 0;
}

// Called while the win popup is being set up, after any award, so the points from the award count
// towards both the stars and the best score.
int GameScene::StoreWinResults() {
    Engine::KeyValueStore& settings = Engine::Settings();
    const std::string starsKey = Keys::LevelStarsKey(level->id);
    const int previousStars = settings.GetInt(starsKey, 0);
    const int stars = StarsReached();
    // Stored stars never go down; no star stores nothing.
    if (stars > 0 && previousStars <= stars) {
        settings.SetInt(starsKey, stars);
    }
    const std::string scoreKey = Keys::LevelScoreKey(level->id);
    const int score = gameBoard->gameState.score;
    // A missing entry reads as 0, so a score of 0 is never written.
    if (settings.GetInt(scoreKey, 0) < score) {
        settings.SetInt(scoreKey, score);
    }
    return stars;
}

void GameScene::OpenWinPopup() {
    OpenPopup<Popups::WinPopup>(WinPopupPath, [this](Popups::WinPopup* popup) {
        // Raised before the results are stored, so a listener that reads the settings still finds
        // the earlier stars and score.
        Popups::WinPopup::Open.Raise();
        // The template lights three stars; fewer are put out.
        if (const int stars = StoreWinResults(); stars < 3) {
            popup->SetStars(stars);
        }
        popup->SetLevel(level->id);
        popup->SetScore(gameBoard->gameState.score);
        popup->SetGoals(gameUi != nullptr ? gameUi->goalGroup : nullptr);
    });
}

void GameScene::OpenLosePopup() {
    // Each call costs a life when there is a lives system, so open this popup once per lost game.
    if (Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance) {
        if (manager->livesSystem != nullptr) {
            manager->livesSystem->RemoveLife();
        }
    }
    OpenPopup<Popups::LosePopup>(LosePopupPath, [this](Popups::LosePopup* popup) {
        popup->SetLevel(level->id);
        popup->SetScore(gameBoard->gameState.score);
        popup->SetGoals(gameUi != nullptr ? gameUi->goalGroup : nullptr);
    });
}

void GameScene::OpenNoMovesOrTimePopup() {
    OpenPopup<Popups::NoMovesOrTimePopup>(
        NoMovesOrTimePopupPath, [this](Popups::NoMovesOrTimePopup* popup) { popup->SetGameScene(this); });
}

// The button holds a copy of PauseButtonActs, which goes stale unless this runs after each change
// of the two flags behind it.
void GameScene::RefreshPauseButton() {
    if (pauseButton != nullptr) {
        pauseButton->interactable = PauseButtonActs();
    }
}

void GameScene::OnPauseButtonPressed() {
    // Asked again here because the handler can be called without going through the button's
    // interactable flag.
    if (!PauseButtonActs()) {
        return;
    }
    if (ArePopupsOpen()) {
        CloseCurrentPopup();
    } else {
        OpenPopup<Core::Popup>(InGameSettingsPopupPath);
    }
}

void GameScene::ShowComplimentText(UI::ComplimentType type) {
    // Finished games show no praise, which also keeps it out of the end-of-level award.
    if (gameFinished) {
        return;
    }
    if (fxPool != nullptr && fxPool->complimentTextPool != nullptr && canvas != nullptr) {
        if (Engine::GameObject* compliment = fxPool->complimentTextPool->GetObject()) {
            compliment->transform().SetParent(&canvas->transform(), false);
            if (auto* text = compliment->GetComponent<UI::AsyncComplimentText>()) {
                text->SetComplimentType(type);
            }
        }
    }
    // Raised even when no pool or canvas was there to show the text, so listeners do not depend on
    // the visuals.
    complimentShown.Raise(type);
}

void GameScene::SetOverlayAlpha(float alpha) {
    // Both pointers are cast to the common base to share one loop; a null pointer stays null
    // through the cast and is skipped.
    for (Engine::Component* part : {static_cast<Engine::Component*>(ingamePowerUpPanel),
                                    static_cast<Engine::Component*>(ingamePowerUpText)}) {
        if (part == nullptr) {
            continue;
        }
        if (auto* group = part->gameObject().GetComponent<Engine::CanvasGroup>()) {
            group->alpha = alpha;
        }
    }
}

bool GameScene::CurrentlyAwarding() const {
    return gameBoard != nullptr && gameBoard->CurrentlyAwarding();
}

void GameScene::OpenBuyPowerUpPopup(UI::BuyPowerUpButton& button) {
    OpenPopup<Popups::BuyPowerUpsPopup>(
        BuyPowerUpPopupPath,
        [target = &button](Popups::BuyPowerUpsPopup* popup) { popup->SetPowerUp(target); });
}

const Common::GameState& GameScene::PlayedGameState() const {
    return gameBoard->gameState;
}

// Returns null without a HUD, or when the factory makes no element for the goal, so callers must
// check. The element is filled from the state passed in, which need not be the board's current
// one.
Engine::GameObject* GameScene::CreateGoalElement(const Common::Goal& goal, Engine::GameObject& parent,
                                                 const Common::GameState& state) {
    if (gameUi == nullptr) {
        return nullptr;
    }
    UI::BaseGoalUIElement* element = gameUi->goalUIElementFactory.CreateElement(&goal, parent);
    if (element == nullptr) {
        return nullptr;
    }
    element->Fill(&goal,
                  gameUi->spritesBinder != nullptr ? *gameUi->spritesBinder
                                                   : Common::Match3SpritesBinder::BuiltIn(),
                  state);
    return &element->gameObject();
}

// The mode applies at once, but the panel becomes a raycast target only when the 0.4 second
// fade-in completes.
void GameScene::EnablePowerUpMode(UI::BuyPowerUpButton& button) {
    powerUpMode = true;
    currentPowerUpButton = &button;
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    Engine::Tween& fadeIn = tweens.Value(0.0f, 1.0f, PowerUpOverlayFadeInTime, Engine::Ease::Linear,
                                         [this](float alpha) { SetOverlayAlpha(alpha); });
    fadeIn.SetTarget(gameObject()).OnComplete([this] {
        if (ingamePowerUpPanel != nullptr) {
            ingamePowerUpPanel->raycastTarget = true;
        }
    });
    // Kept so that FadeOverlayOut can cancel a fade-in that is still running.
    ingamePowerUpBgTweenId = fadeIn.id();
    gameBoard->OnPowerUpModeEnabled();
    if (ingamePowerUpText == nullptr) {
        return;
    }
    if (Common::GameSceneInvoker* bridge = Common::GameSceneInvoker::lastInstance()) {
        ingamePowerUpText->text = bridge->GetPowerUpDescription(button.powerUpType);
    }
    if (gameBoard->boardCenter != nullptr) {
        Engine::Transform& text = ingamePowerUpText->transform();
        Engine::Vector3 position = text.position();
        // Only x follows the board's centre; the text keeps its own height and depth.
        position.x = gameBoard->boardCenter->position().x;
        text.SetPosition(position);
    }
}

void GameScene::DisablePowerUpMode() {
    // currentPowerUpButton keeps its last value, so powerUpMode alone tells whether a power-up is
    // armed.
    powerUpMode = false;
    FadeOverlayOut();
    gameBoard->OnPowerUpModeDisabled();
}

void GameScene::FadeOverlayOut() {
    Engine::TweenManager& tweens = Engine::Runtime::Get().tweens();
    // A fade-in left running would turn the raycast target back on. Disarmed after 0.1 seconds,
    // the fade-out ends at 0.3 and the fade-in would complete at 0.4, leaving an invisible panel
    // as a target.
    tweens.Cancel(ingamePowerUpBgTweenId);
    tweens
        .Value(1.0f, 0.0f, PowerUpOverlayFadeOutTime, Engine::Ease::Linear,
               [this](float alpha) { SetOverlayAlpha(alpha); })
        .SetTarget(gameObject())
        .OnComplete([this] {
            if (ingamePowerUpPanel != nullptr) {
                ingamePowerUpPanel->raycastTarget = false;
            }
        });
}

void GameScene::OpenPopup(std::string_view path) {
    // Naming the template argument selects the base scene's OpenPopup; a plain call with a path
    // could come back to this overload.
    OpenPopup<Core::Popup>(std::string(path));
}

// Until the goals have been shown or play resumed, startTime is 0 and this returns the whole clock
// time.
float GameScene::GetTimeSpent() const {
    return static_cast<float>(Engine::Runtime::Get().clock().Time()) - startTime;
}

// Goes through the ordinary check, so the unlock, the win event, the award and the popup follow as
// after a played win.
void GameScene::QAWinLevel() {
    assumeGoalsAreComplete = true;
    CheckEndGame();
}

void GameScene::QASetMoves(int moves) {
    gameBoard->QASetMoves(moves);
    // Checks at once instead of waiting for the next move, so bringing the limit to 0 ends the
    // game immediately.
    CheckEndGame();
}

void GameScene::QADecreaseMoves() {
    QASetMoves(gameBoard->currentLimit - 1);
    CheckEndGame();
}

} // namespace Lumora::Game::Scenes
