/*
 * Runs the loading screen: it loads the target scene additively in the background, activates it,
 * waits for its assets and then performs the scene transition. Start prepares the texts and starts
 * HandleLoading, which awaits one routine per stage and calls MoveToNextStage after each.
 * Meanwhile Update moves the progress bar, using the stage's share that MoveToStage set and the
 * progressParameter it reset. HandleFinalLoading depends on the loadingTime that Update adds up.
 */
#include "game/scenes/loading_scene.h"

#include "assets/load_asset_slot.h"
#include "core/scene_transition.h"
#include "core/while_preloading_scene.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_load_operation.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/wait.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/localized_text.h"
#include "game/scenes/expose_event_name_and_level.h"

#include <algorithm>

namespace Lumora::Game::Scenes {

namespace {

// The advice is picked from a source of its own, derived from the game's seed: a game started behind
// the loading screen then fills the same board as one started without it.
constexpr std::uint64_t AdviceSeedSalt = 0xA5F1C3D2B4E69780ull;

float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

void SetShown(Popups::LocalizedText* text, bool shown) {
    if (text != nullptr) {
        text->gameObject().SetActive(shown);
    }
}

// The event name and level are refreshed before the string, so that the text is not put together
// from old values.
void RefreshTitle(Popups::LocalizedText* text) {
    if (text == nullptr) {
        return;
    }
    if (auto* expose = text->gameObject().GetComponent<ExposeEventNameAndLevel>()) {
        expose->RefreshValues();
    }
    text->RefreshString();
}

} // namespace

void LoadingScene::Start() {
    BaseScene::Start();
    InitializeUI();
    // The stage must be set before the routine starts, since MoveToNextStage counts on from
    // currentStage.
    MoveToStage(Stage::Started);
    if (playButton != nullptr) {
        playButton->SetActive(false);
    }
    StartRoutine(HandleLoading());
}

void LoadingScene::InitializeUI() {
    SetShown(levelName, false);
    SetShown(eventName, false);
    if (progressBar != nullptr) {
        progressBar->fillAmount = 0.0f;
    }
    UpdateTitles();
}

void LoadingScene::UpdateTitles() {
    // The first read of the bridge: under a host this builds the host bridge, which asks its questions.
    (void)Common::GameSceneInvoker::lastInstance();
    // The stored next level is only the fallback; a level selected in the manager takes precedence
    // when it is above 0.
    int level = Engine::Settings().GetInt(Common::StoredKeys::NextLevel, 0);
    if (const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance.Get();
        manager != nullptr && manager->lastSelectedLevel > 0) {
        level = manager->lastSelectedLevel;
    }
    SetShown(levelName, true);
    SetShown(eventName, true);
    RefreshTitle(levelName);
    RefreshTitle(eventName);

    if (explanation == nullptr || explanations.empty()) {
        return;
    }
    const auto count = static_cast<int>(explanations.size());
    // With 5 explanations, level 3 shows index 2 and level 6, which has none of its own, gets a
    // random one. A level of 0 or less is treated as level 1.
    if (count < std::max(level, 1)) {
        Engine::Random advice(Engine::Random::GameSeed() ^ AdviceSeedSalt);
        explanation->sprite = explanations[static_cast<std::size_t>(advice.Range(0, count))];
    } else {
        explanation->sprite = explanations[static_cast<std::size_t>(std::max(level - 1, 0))];
    }
}

void LoadingScene::MoveToStage(Stage stage) {
    currentStage = stage;
    progressParameter = 0.0f;
    const auto index = static_cast<std::size_t>(stage);
    barAccumulatedProgress = index == 0 ? 0.0f : targetProgressPerStage[index - 1];
    barStageMaxProgress = targetProgressPerStage[index] - barAccumulatedProgress;
    Engine::SceneManager& scenes = Engine::Runtime::Get().sceneManager();
    if (stage == Stage::Loaded) {
        scenes.assetUploadTimeSliceMs = LoadedAssetUploadTimeSliceMs;
        if (sceneTransition != nullptr) {
            sceneTransition->PerformTransition();
        }
    } else {
        if (playButton != nullptr) {
            playButton->SetActive(false);
        }
        scenes.assetUploadTimeSliceMs = LoadingAssetUploadTimeSliceMs;
    }
    // Raised last, so listeners see the new stage and its bar values already in place.
    stageEntered.Raise(stage);
}

void LoadingScene::MoveToNextStage() {
    // Loaded is the end: further calls do nothing, so the transition is not performed again from
    // here.
    if (currentStage != Stage::Loaded) {
        MoveToStage(static_cast<Stage>(static_cast<int>(currentStage) + 1));
    }
}

void LoadingScene::StartGame() {
    if (sceneTransition != nullptr) {
        sceneTransition->PerformTransition();
    }
}

// A fill of 0.255 becomes 25.5 with the locale's decimal separator, followed by a percent sign; at
// most two decimals are shown.
std::string LoadingScene::ProgressText(float fill) {
    const Engine::Locale* locale = Engine::Localization::Current().SelectedLocale();
    return Engine::FormatDecimal(static_cast<double>(fill) * 100.0, "0.##", locale) + "%";
}

void LoadingScene::Update() {
    if (progressBar == nullptr) {
        return;
    }
    const float frameTime = Engine::Runtime::Get().clock().DeltaTime();
    if (currentStage == Stage::Loaded) {
        const bool wasFull = progressBar->fillAmount == 1.0f;
        progressBar->fillAmount = 1.0f;
        if (wasFull) {
            return;
        }
    } else {
        // Time counts only until Loaded; HandleFinalLoading compares it with the minimum.
        loadingTime += frameTime;
    }
    progressParameter += frameTime;
    const float expected = expectedLoadingTimePerStage[static_cast<std::size_t>(currentStage)];
    // Approaches 1 without reaching it, so a stage that takes longer than expected never overruns
    // its share. After exactly the expected time the ratio is 0.5.
    float a = progressParameter / (progressParameter + expected);
    // Slows the first half and speeds up the second: 0.25 becomes 0.2, 0.5 becomes 0.4 and 0.75
    // becomes 0.7. Both branches meet at 0.4, so the bar does not jump.
    a = a < 0.5f ? a * 0.8f : Lerp(0.4f, 1.0f, (a - 0.5f) * 2.0f);
    // Closes a fifth of the remaining gap per frame: from 0.3 towards 0.5 the next value is 0.34.
    // This smooths the change between stages.
    progressBar->fillAmount =
        Lerp(progressBar->fillAmount, a * barStageMaxProgress + barAccumulatedProgress, 0.2f);
    if (progressText != nullptr) {
        progressText->text = ProgressText(progressBar->fillAmount);
    }
}

// Each routine is awaited to its end before the stage moves on, so the bar's stage matches the
// work under way. The order is fixed: activation needs the loader from preloading, and the asset
// count means something only once the scene is active.
Engine::Routine LoadingScene::HandleLoading() {
    co_await Engine::WaitSeconds(0.1f);
    co_await HandleScenePreloading();
    MoveToNextStage();
    co_await HandleSceneLoading();
    MoveToNextStage();
    co_await HandleAssetsLoading();
    MoveToNextStage();
    co_await HandleFinalLoading();
    MoveToNextStage();
}

Engine::Routine LoadingScene::HandleScenePreloading() {
    Engine::SceneManager& scenes = Engine::Runtime::Get().sceneManager();
    const std::string target = sceneTransition != nullptr ? sceneTransition->scene : std::string();
    if (!scenes.IsRegistered(target)) {
        // No stage has a time-out: the screen stays up.
        Engine::Log::Warn("No scene named {} to load behind the loading screen", target);
        while (true) {
            co_await Engine::NextFrame();
        }
    }
    // Additive loading keeps this scene, and with it this routine, alive while the target loads.
    sceneLoader = scenes.LoadAsync(target, Engine::LoadSceneMode::Additive);
    // Activation is held back until HandleSceneLoading has added its completion handler.
    sceneLoader->allowSceneActivation = false;
    // 0.9 is what the engine reports for a scene loaded with its activation held back.
    while (sceneLoader->progress() <= 0.8999f) {
        co_await Engine::NextFrame();
    }
}

Engine::Routine LoadingScene::HandleSceneLoading() {
    // The handler may run after this object is gone. The reference is tested before `this` is
    // used, as the captured pointer alone cannot show that.
    const Engine::ObjectRef self = gameObject().Ref();
    sceneLoader->OnCompleted([this, self](Engine::Scene& scene) {
        if (self.Get() != nullptr) {
            SceneLoaded(scene);
        }
    });
    // Allowed only after the handler is in place, so the completion cannot be missed.
    sceneLoader->allowSceneActivation = true;
    while (!sceneLoader->isDone()) {
        co_await Engine::NextFrame();
    }
}

void LoadingScene::SceneLoaded(Engine::Scene& scene) {
    if (!scene.isLoaded()) {
        return;
    }
    Core::NotifyScenePreloaded(scene);
    Engine::SceneManager& scenes = Engine::Runtime::Get().sceneManager();
    for (Engine::GameObject* object : objectsToMoveToNextScene) {
        // Entries may be null or already destroyed by the time the scene has loaded; those are
        // skipped.
        if (object != nullptr && !object->IsDestroyed()) {
            scenes.MoveObjectToScene(*object, scene);
        }
    }
}

Engine::Routine LoadingScene::HandleAssetsLoading() {
    co_await Engine::WaitEndOfFrame();
    // The loaded scene's objects start in the frame after its load completed, and only then do their
    // asset slots begin loading: the count is read once they have.
    co_await Engine::NextFrame();
    // A scene without assets to wait for passes straight through.
    while (Assets::LoadAssetSlot::GetAmountOfAssetsYetToLoad() != 0) {
        co_await Engine::NextFrame();
    }
}

Engine::Routine LoadingScene::HandleFinalLoading() {
    // Keeps the screen up for the minimum time even when loading was faster.
    while (loadingTime < minimumLoadingTime) {
        co_await Engine::NextFrame();
    }
    // Drives the bar to the end of its share quickly.
    for (int i = 0; i < 3; ++i) {
        // Starting from 0 the parameter goes 1, 4, 25, leaving aside the frame time Update adds.
        // With an expected time of 1 second the ratio climbs to 25/26, close to the end of the
        // stage's share.
        progressParameter = (progressParameter + 1.0f) * (progressParameter + 1.0f);
        co_await Engine::WaitEndOfFrame();
    }
}

} // namespace Lumora::Game::Scenes
