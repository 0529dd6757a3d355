#pragma once

#include "core/base_scene.h"
#include "engine/event.h"
#include "engine/routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Engine {
class GameObject;
class Image;
class Scene;
class SceneLoadOperation;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Core {
class SceneTransition;
}

namespace Lumora::Game::Popups {
class LocalizedText;
}

namespace Lumora::Game::Scenes {

// The first screen of a game: it reads the bridge (a host bridge asks the host its start-up questions
// now), shows the level, the host's event name and a picture of advice, loads the scene its transition
// names in the background in stages behind a progress bar, waits until every asset slot has its asset
// and at least minimumLoadingTime has passed, then fades into that scene. Its objects go with it when
// the transition unloads it, except objectsToMoveToNextScene, which move into the loaded scene.
class LoadingScene : public Core::BaseScene {
public:
    static constexpr const char* SceneName = "LoadingScene";

    // What has been finished when a stage is entered.
    enum class Stage : int { Started = 0, ScenePreloaded = 1, SceneLoaded = 2, AssetsLoaded = 3, Loaded = 4 };
    static constexpr std::size_t StageCount = 5;
    // The engine's per-frame budget for uploading loaded pictures: generous while loading, small once
    // loaded so that the fade into the game keeps its frame rate.
    static constexpr int LoadingAssetUploadTimeSliceMs = 20;
    static constexpr int LoadedAssetUploadTimeSliceMs = 2;

    Core::SceneTransition* sceneTransition = nullptr;
    Engine::Image* progressBar = nullptr;
    Engine::Text* progressText = nullptr;
    Engine::GameObject* playButton = nullptr;
    Popups::LocalizedText* eventName = nullptr;
    Popups::LocalizedText* levelName = nullptr;
    Engine::Image* explanation = nullptr;
    // Picture names of the advice, one per early level.
    std::vector<std::string> explanations;
    float minimumLoadingTime = 4.0f;
    std::vector<Engine::GameObject*> objectsToMoveToNextScene;
    std::shared_ptr<Engine::SceneLoadOperation> sceneLoader;
    std::array<float, StageCount> targetProgressPerStage{0.3f, 0.7f, 0.9f, 1.0f, 1.0f};
    std::array<float, StageCount> expectedLoadingTimePerStage{5.0f, 3.0f, 2.0f, 0.5f, 0.0f};
    Stage currentStage = Stage::Started;
    float loadingTime = 0.0f;
    float progressParameter = 0.0f;
    float barAccumulatedProgress = 0.0f;
    float barStageMaxProgress = 0.0f;

    // Raised as each stage is entered, after its bookkeeping (and for Loaded after the transition began).
    Engine::Event<Stage> stageEntered;

    void InitializeUI();
    void UpdateTitles();
    void MoveToStage(Stage stage);
    void MoveToNextStage();
    // Performs the transition now. Nothing calls it: the play button stays hidden.
    void StartGame();

    // The bar's fill as the percentage text, "{0:0.##}%" in the selected language: at most two decimals,
    // no separator for whole values ("37.5%", "100%").
    static std::string ProgressText(float fill);

protected:
    void Start() override;

private:
    void Update() override;

    Engine::Routine HandleLoading();
    Engine::Routine HandleScenePreloading();
    Engine::Routine HandleSceneLoading();
    Engine::Routine HandleAssetsLoading();
    Engine::Routine HandleFinalLoading();
    // The completion of the background load.
    void SceneLoaded(Engine::Scene& scene);
};

} // namespace Lumora::Game::Scenes
