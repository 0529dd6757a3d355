// The loading screen on real runs: games started behind it as the host starts them, its stages and
// minimum time, the bar and its text, the titles and the advice picture, what it hands over to the game
// scene, and the host's start-up questions asked while it shows.

#include "assets/load_asset_slot.h"
#include "core/scene_transition.h"
#include "core/while_preloading_scene.h"
#include "engine/asset_catalog.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/localization.h"
#include "engine/log_capture.h"
#include "engine/memory_key_value_store.h"
#include "engine/object_template.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "game/common/board/game_board.h"
#include "game/common/documents/document_error.h"
#include "game/invokers/host_bridge.h"
#include "game/invokers/host_construction_calls.h"
#include "game/invokers/scripted_host.h"
#include "game/popups/localized_text.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/manager_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Lumora::Game::Scenes {
namespace {

using Stage = LoadingScene::Stage;
using ::testing::ElementsAre;

// Asks the current runtime rather than a session, so code with no session at hand, such as the
// journal and the host channel below, can call it. The name is read at the moment of the call, and
// "none" stands for no active scene.
std::string ActiveSceneName() {
    const Engine::Scene* active = Engine::Runtime::Get().sceneManager().ActiveScene();
    return active != nullptr ? active->name() : "none";
}

// A root object of the game scene once moved there: it hears the activation as the game scene's roots do.
class ActivationJournal final : public Engine::Component, public Core::WhilePreloadingScene {
public:
    // Keeps only a reference, so the vector has to exist for as long as the component can be
    // called.
    explicit ActivationJournal(std::vector<std::string>& journal) : journal_(journal) {}
    // Each entry carries the scene active at that moment, which is how a test tells a call made
    // behind the loading screen from one made after the swap.
    void OnPreload() override { journal_.push_back("preload in " + ActiveSceneName()); }
    void OnActivation() override { journal_.push_back("activation in " + ActiveSceneName()); }

private:
    std::vector<std::string>& journal_;
};

// StartRun builds a run, RunUntil drives it frame by frame, and stageTimes keeps what happened on
// the way. 60 frames make one second of the run's clock, so the seconds in these tests are counted
// in frames.
class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInResources();
        settings = std::make_shared<Engine::MemoryKeyValueStore>();
        // Has to be in the store before a run is built on it. The same-board test puts the same
        // value into its second store, so that both runs begin with equal settings.
        settings->SetInt("started_a_game", 1);
    }

    // A fresh run behind the loading screen with its manager; no frame has run, no bridge is chosen.
    void StartRun(std::uint64_t seed = 1) {
        BoardRunSetup setup;
        setup.settings = settings;
        setup.seed = seed;
        // The setup is moved away here, but the fixture still shares the settings store and can
        // hand it to the next run.
        session = BoardSession::WithLoadingScene(std::move(setup));
        StartPuzzleMatchManager(session->runtime().sceneManager());
        loading = session->loadingScene();
        ASSERT_NE(loading, nullptr);
        // Subscribed before the first frame, or the Started stage would be missing from the list.
        // A second run in the same test appends to the same list.
        loading->stageEntered.Subscribe([this](Stage stage) { stageTimes.push_back({stage, Now()}); });
    }

    void StartStandalone(int level, std::uint64_t seed = 1) {
        // The run and its manager come first and the bridge is chosen after them, still before any
        // frame, so the loading screen's first frame already finds its level.
        StartRun(seed);
        Invokers::PlayStandalone(level);
    }

    // The same clock stamps the stages, so this value and EnteredAt can be compared directly.
    double Now() const { return session->runtime().clock().Time(); }
    Engine::SceneManager& Scenes() const { return session->runtime().sceneManager(); }

    // Frames until `done` holds (checked before each frame, and `each` after it), at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20.0,
                  const std::function<void()>& each = {}) {
        // The limit is turned into frames at 60 a second: the default 20 seconds allow 1200
        // frames. A condition that does not come true therefore ends the loop instead of hanging
        // the test.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            // Checked before the frame, so a condition that already holds costs no frame and the
            // clock stays at the moment it came true.
            if (done()) {
                return true;
            }
            session->RunFrame();
            // The default is an empty function, and calling one of those throws, so it is tested
            // first.
            if (each) {
                each();
            }
        }
        // The last frame of the loop has not been checked yet; it may be the one that fulfilled
        // the condition.
        return done();
    }
    bool GameSceneActive() const {
        const Engine::Scene* active = Scenes().ActiveScene();
        return active != nullptr && active->name() == GameScene::SceneName;
    }
    // Returns the first entry for the stage, or -1 for a stage not entered. As -1 would satisfy an
    // upper bound, the tests wait for Loaded or a later moment before they read times.
    double EnteredAt(Stage stage) const {
        for (const auto& [entered, time] : stageTimes) {
            if (entered == stage) {
                return time;
            }
        }
        return -1.0;
    }
    std::vector<Stage> StagesEntered() const {
        std::vector<Stage> stages;
        for (const auto& entry : stageTimes) {
            stages.push_back(entry.first);
        }
        return stages;
    }

    // Belongs to the fixture and not to one run, so it survives a reset of the session.
    std::shared_ptr<Engine::MemoryKeyValueStore> settings;
    // Before the session: the run's bridge keeps a channel to the host until the run ends.
    Testing::ScriptedHost host;
    // Stands before the session because members are destroyed in reverse order: the channel
    // writing into this list goes with the run, before the list does.
    std::vector<std::string> hostCalls;
    std::unique_ptr<BoardSession> session;
    // Not owned: it points into the loading scene and dangles once that scene is unloaded. After
    // the swap, ask session->loadingScene(), which gives null by then.
    LoadingScene* loading = nullptr;
    std::vector<std::pair<Stage, double>> stageTimes;
};

TEST_F(LoadingSceneTest, AQuickLoadStillKeepsTheScreenUpForTheMinimumTimeThenFillsTheBarAndFadesIntoTheGame) {
    StartStandalone(1);
    Scenes().backgroundLoadFrames = 60; // the game scene takes a second to load
    int sliceWhileLoading = 0;
    ASSERT_TRUE(RunUntil([this] { return loading->currentStage == Stage::Loaded; }, 10.0,
                         [&] {
                             // Runs after each frame, so the frame that reaches Loaded is left
                             // out. The variable keeps the last value from before that stage, when
                             // the upload slice was still the loading one.
                             if (loading->currentStage != Stage::Loaded) {
                                 sliceWhileLoading = Scenes().assetUploadTimeSliceMs;
                             }
                         }));

    // Each bound follows from the settings above: 0.1 s of waiting plus 60 frames give 1.1 s, and
    // the tolerance of 0.05 s is three frames.
    EXPECT_NEAR(EnteredAt(Stage::ScenePreloaded), 0.1 + 1.0, 0.05) << "the 0.1 s wait, then the 1 s load";
    EXPECT_LT(EnteredAt(Stage::AssetsLoaded), 1.3) << "the assets were ready at once";
    EXPECT_GE(EnteredAt(Stage::Loaded), 4.0) << "yet the screen stays up 4 seconds";
    EXPECT_LT(EnteredAt(Stage::Loaded), 4.2);
    EXPECT_EQ(ActiveSceneName(), LoadingScene::SceneName);
    EXPECT_TRUE(Core::SceneTransition::IsUnderWay()) << "the transition starts with the last stage";
    EXPECT_EQ(sliceWhileLoading, LoadingScene::LoadingAssetUploadTimeSliceMs);
    EXPECT_EQ(Scenes().assetUploadTimeSliceMs, LoadingScene::LoadedAssetUploadTimeSliceMs);

    // RunUntil stopped in the frame that entered Loaded; the bar and its text are looked at one
    // frame later.
    session->RunFrame();
    EXPECT_EQ(loading->progressBar->fillAmount, 1.0f);
    EXPECT_EQ(loading->progressText->text, "100%");

    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }, 1.0));
    EXPECT_NEAR(Now(), EnteredAt(Stage::Loaded) + 0.5, 0.05) << "swapped at the fade's full opacity";
    // The swap makes the game scene active first; the old scene is gone only after another frame.
    session->RunFrame();
    EXPECT_EQ(Scenes().GetScene(LoadingScene::SceneName), nullptr) << "the loading scene is unloaded";
    EXPECT_EQ(session->loadingScene(), nullptr);
}

TEST_F(LoadingSceneTest, AnAssetStillLoadingKeepsTheScreenUpPastTheMinimumTime) {
    StartStandalone(1);
    // A visual of the game scene that takes six seconds: a slot that starts loading as the scene loads.
    session->runtime().assets().SetLoadDelayFrames(6 * 60);
    session->runtime().assets().Register("Visuals/Slow",
                                         Engine::ObjectTemplate{"Slow", [](Engine::GameObject&) {}});
    // The slot is made inside the stage event, so its load begins at the very time EnteredAt
    // reports for SceneLoaded and the six seconds can be measured from there.
    loading->stageEntered.Subscribe([this](Stage stage) {
        if (stage == Stage::SceneLoaded) {
            auto& slot = session->scene().CreateObject("SlowVisual").AddComponent<Assets::LoadAssetSlot>();
            slot.objToLoad = "Visuals/Slow";
            slot.InstantiateAsset();
        }
    });
    ASSERT_TRUE(RunUntil([this] { return loading->currentStage == Stage::Loaded; }, 12.0));
    // Six seconds lie beyond the four-second minimum, so here the asset decides the end and not
    // the clock. The 0.05 allows for three frames of rounding.
    EXPECT_GT(EnteredAt(Stage::AssetsLoaded), EnteredAt(Stage::SceneLoaded) + 6.0 - 0.05);
    EXPECT_EQ(Assets::LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    // Had the minimum been counted from the end of loading, Loaded would come about four seconds
    // later instead of within six frames.
    EXPECT_LT(EnteredAt(Stage::Loaded), EnteredAt(Stage::AssetsLoaded) + 0.1)
        << "the minimum time was over long before";
}

TEST_F(LoadingSceneTest, TheStagesRunInOrderAndTheGameScenesRootsHearOfTheirActivationAfterTheirPreload) {
    StartStandalone(1);
    std::vector<std::string> journal;
    // Created in the loading scene and put on the move list below, so it enters the game scene
    // from outside and is not part of what that scene loads.
    Engine::GameObject& handedOver =
        session->loadingScene()->gameObject().scene()->CreateObject("HandedOver");
    handedOver.AddComponent<ActivationJournal>(journal);
    loading->objectsToMoveToNextScene.push_back(&handedOver);
    // Writes into the same journal as the component, so one list proves the order of both: the
    // stage event has to come before the activation.
    loading->stageEntered.Subscribe([this, &journal](Stage stage) {
        if (stage == Stage::SceneLoaded) {
            // The preload has switched the game scene's camera off (its DisableWhilePreloadingScene).
            const bool cameraOn = session->objects().camera->gameObject().activeSelf();
            journal.push_back(cameraOn ? "scene loaded, camera on" : "scene loaded, camera off");
        }
    });

    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }));
    // The activation is read one frame after the swap, to give the moved roots time to hear it.
    session->RunFrame();
    EXPECT_THAT(StagesEntered(), ElementsAre(Stage::Started, Stage::ScenePreloaded, Stage::SceneLoaded,
                                             Stage::AssetsLoaded, Stage::Loaded));
    // A "preload in" entry anywhere would fail this, since ElementsAre demands exactly these two
    // entries in this order.
    EXPECT_THAT(journal, ElementsAre("scene loaded, camera off", "activation in GameScene"))
        << "moved in after the preload, it hears only the activation";
    EXPECT_TRUE(session->objects().camera->gameObject().activeSelf());
}

TEST_F(LoadingSceneTest, AGameScenesDisableWhilePreloadingSceneObjectIsOffFromItsLoadUntilItsSceneIsActive) {
    StartStandalone(1);
    int framesOff = 0;
    bool onWhileBehind = false;
    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }, 20.0,
                         [&] {
                             // Counts only frames in which the game scene exists but is not yet
                             // active; before that there is no camera to ask.
                             if (session->gameScene() != nullptr && !GameSceneActive()) {
                                 if (session->objects().camera->gameObject().activeSelf()) {
                                     onWhileBehind = true;
                                 } else {
                                     ++framesOff;
                                 }
                             }
                         }));
    EXPECT_FALSE(onWhileBehind) << "not one frame on while the loading screen showed";
    // The screen stays up for at least four seconds and the scene loads early in that time, so
    // more than 180 frames must have been counted.
    EXPECT_GT(framesOff, 3 * 60) << "off for the whole wait";
    EXPECT_TRUE(session->objects().camera->gameObject().activeSelf()) << "on in the frame of the swap";
}

TEST_F(LoadingSceneTest, ObjectsListedToMoveSurviveTheUnloadingOfTheLoadingScene) {
    StartStandalone(1);
    Engine::Scene& loadingScene = *loading->gameObject().scene();
    Engine::GameObject& kept = loadingScene.CreateObject("Music");
    kept.CreateChild("Player");
    // References and not pointers, because Get() gives null for a destroyed object, while a plain
    // pointer could not be asked.
    const Engine::ObjectRef keptRef = kept.Ref();
    const Engine::ObjectRef leftRef = loadingScene.CreateObject("LeftBehind").Ref();
    loading->objectsToMoveToNextScene.push_back(&kept);

    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }));
    // Gives the unloading of the old scene time to finish before the references are read.
    session->RunFrames(2);
    ASSERT_EQ(Scenes().GetScene(LoadingScene::SceneName), nullptr);
    ASSERT_NE(keptRef.Get(), nullptr);
    EXPECT_EQ(keptRef.Get()->scene(), session->scene().manager()->GetScene(GameScene::SceneName));
    EXPECT_NE(keptRef.Get()->Find("Player"), nullptr) << "with its children";
    EXPECT_EQ(leftRef.Get(), nullptr) << "what was not listed goes with the loading scene";
}

TEST_F(LoadingSceneTest, TheGoalsPopupOpensOnlyOnceTheGameSceneIsActive) {
    StartStandalone(1);
    std::vector<std::string> pushes;
    bool listening = false;
    // Listening from the frame the game scene exists, long before it is active.
    ASSERT_TRUE(RunUntil([&] {
        // The condition is polled before every frame, so the flag keeps the subscription to a
        // single one; a second would record each popup twice.
        if (session->gameScene() != nullptr && !listening) {
            listening = true;
            EXPECT_EQ(ActiveSceneName(), LoadingScene::SceneName);
            session->gameScene()->popupPushed.Subscribe([&pushes](std::string_view path) {
                pushes.push_back(std::string(path) + " in " + ActiveSceneName());
            });
        }
        return session->gameScene() != nullptr && session->gameScene()->gameStarted;
    }));
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(pushes.front(), std::string(GameScene::LevelGoalsPopupPath) + " in " + GameScene::SceneName);
    // Half a second of fade and one second before the popup: play cannot have started earlier than
    // 1.5 s after Loaded.
    EXPECT_GE(Now(), EnteredAt(Stage::Loaded) + 0.5 + 1.0) << "after the swap and the popup's second";
}

TEST_F(LoadingSceneTest, TheProgressTextShowsAtMostTwoDecimalsAndNoPointForWholeValues) {
    StartStandalone(1);
    EXPECT_EQ(LoadingScene::ProgressText(0.375f), "37.5%");
    EXPECT_EQ(LoadingScene::ProgressText(1.0f), "100%");
    EXPECT_EQ(LoadingScene::ProgressText(0.0f), "0%");
    // The whole part has no leading zero, and a fraction must end in a digit other than zero:
    // "37.5%" and "0.05%" match, "37.50%" and "37.%" do not.
    const std::regex shape(R"((0|[1-9][0-9]*)(\.[0-9]?[1-9])?%)");
    std::vector<std::string> misshapen;
    std::set<std::string> shown;
    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }, 20.0,
                         [&] {
                             // The pointer may be read only while the loading scene exists, and
                             // the callback also runs after the frame of the swap.
                             if (session->loadingScene() != nullptr) {
                                 const std::string& text = loading->progressText->text;
                                 shown.insert(text);
                                 if (!std::regex_match(text, shape)) {
                                     misshapen.push_back(text);
                                 }
                             }
                         }));
    EXPECT_THAT(misshapen, ::testing::IsEmpty());
    EXPECT_GT(shown.size(), 50u) << "the bar moves every frame";
    EXPECT_EQ(shown.count("100%"), 1u);

    Engine::Localization& localization = Engine::Localization::Current();
    // Comes last, because the pattern above expects a point and would reject texts written with a
    // comma.
    localization.SetSelectedLocale(localization.FindLocale("de"));
    EXPECT_EQ(LoadingScene::ProgressText(0.375f), "37,5%") << "with the language's decimal separator";
}

TEST_F(LoadingSceneTest, AnEarlyLevelShowsItsOwnAdvicePictureALaterOneARandomPicture) {
    const std::vector<std::string> five{"Advice/a", "Advice/b", "Advice/c", "Advice/d", "Advice/e"};
    StartStandalone(3);
    // Replaced before the first frame, in which the screen chooses its picture; later it would
    // have no effect on the choice.
    loading->explanations = five;
    session->RunFrame();
    EXPECT_EQ(loading->explanation->sprite, "Advice/c") << "level 3 of 5 pictures: picture 3";
    EXPECT_EQ(loading->levelName->gameObject().GetComponent<Engine::Text>()->text, "Level 3");
    EXPECT_TRUE(loading->levelName->gameObject().activeSelf());

    std::set<std::string> picked;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        // Ends the old run before the next is built. Plain assignment would construct the new one
        // first, with both alive for a moment.
        session.reset();
        StartStandalone(12, seed);
        loading->explanations = five;
        session->RunFrame();
        EXPECT_THAT(five, ::testing::Contains(loading->explanation->sprite));
        picked.insert(loading->explanation->sprite);
    }
    // A picture derived from the level number would leave a single entry here. The seeds are
    // fixed, so the 24 draws are the same in every test run.
    EXPECT_GE(picked.size(), 3u) << "level 12 of 5 pictures: any of them";
}

TEST_F(LoadingSceneTest, BothScenesCanvasesFitTheScreenAndTheLoadingStarTurns) {
    // Sets up its run by hand because StartRun has no way to pass a screen size; stage times are
    // therefore not recorded here.
    BoardRunSetup setup;
    setup.settings = settings;
    setup.screenWidth = 1536; // the built-in configuration's tablet override: match the height
    setup.screenHeight = 2048;
    session = BoardSession::WithLoadingScene(std::move(setup));
    StartPuzzleMatchManager(session->runtime().sceneManager());
    Invokers::PlayStandalone(1);
    loading = session->loadingScene();
    // A reference into the loading scene, used only during the first second, well inside the
    // minimum time the screen stays up.
    const Engine::Transform& star = loading->canvas->gameObject().Find("Spinner")->transform();
    const float turnedBefore = star.localRotation();
    session->RunFrames(60);
    EXPECT_EQ(loading->canvas->matchWidthOrHeight, 1.0f);
    EXPECT_NEAR(star.localRotation() - turnedBefore, 90.0f, 0.01f) << "a quarter turn a second";
    // Carries the run through the swap into play, after which neither the star nor the loading
    // pointer may be touched.
    ASSERT_TRUE(session->StartPlay());
    EXPECT_EQ(session->objects().canvas->matchWidthOrHeight, 1.0f);
}

TEST_F(LoadingSceneTest, AGameStartedBehindTheLoadingScreenPlaysTheSameBoardAsOneStartedWithout) {
    StartStandalone(4, 7);
    ASSERT_TRUE(session->StartPlay());
    EXPECT_EQ(ActiveSceneName(), GameScene::SceneName);
    // Hash and corner are copied out before the second run is built, so nothing done for that run
    // can influence them.
    const std::uint64_t behindLoading = session->StateHash();
    const Engine::Vector2 corner = session->CellOnScreen(0, 0);

    BoardRunSetup setup;
    // A store of its own, so that nothing the first run has written reaches the second.
    setup.settings = std::make_shared<Engine::MemoryKeyValueStore>();
    setup.settings->SetInt("started_a_game", 1);
    setup.seed = 7;
    auto direct = BoardSession::WithGameScene(std::move(setup));
    StartPuzzleMatchManager(direct->runtime().sceneManager());
    Invokers::PlayStandalone(4);
    // Without a loading screen nothing else starts the game scene, so the test has to do it.
    direct->StartGameScene();
    ASSERT_TRUE(direct->StartPlay());
    EXPECT_EQ(direct->StateHash(), behindLoading);
    EXPECT_NEAR(direct->CellOnScreen(0, 0).x, corner.x, 1e-3f);
    EXPECT_NEAR(direct->CellOnScreen(0, 0).y, corner.y, 1e-3f);
}

// Notes the active scene at every call the bridge makes to the host.
class SceneNotingChannel final : public Invokers::HostChannel {
public:
    // Owns the wrapped channel but only borrows the list, which belongs to the fixture and
    // outlives the session.
    SceneNotingChannel(std::unique_ptr<Invokers::HostChannel> inner, std::vector<std::string>& scenes)
        : inner_(std::move(inner)), scenes_(scenes) {}
    Invokers::HostAnswer Call(std::string_view method, std::span<const Invokers::HostArgument> arguments,
                              Invokers::HostResultType result) override {
        // Noted before the call is passed on, so the list shows the order of asking even if the
        // inner channel throws.
        scenes_.push_back(std::string(method) + " in " + ActiveSceneName());
        return inner_->Call(method, arguments, result);
    }

private:
    std::unique_ptr<Invokers::HostChannel> inner_;
    std::vector<std::string>& scenes_;
};

TEST_F(LoadingSceneTest, UnderAHostTheStartUpQuestionsAreAllAskedWhileTheLoadingScreenShows) {
    host.answers["getLevel"] = Testing::IntAnswer(7);
    host.answers["getSoftCurrency"] = Testing::IntAnswer(1500);
    host.answers["getHardCurrency"] = Testing::IntAnswer(30);
    host.answers["getOutOfMovesPrice"] = Testing::IntAnswer(12);
    host.answers["getOutOfMovesCurrency"] = Testing::StringAnswer("premium");
    host.answers["getLanguage"] = Testing::StringAnswer("en");
    host.answers["getLocalizedEventName"] = Testing::StringAnswer("Harvest Fair");
    // The text of the built-in level 7, matching the number answered to getLevel, so the level
    // read later really has id 7.
    host.answers["getLevelFileContents"] = Testing::StringAnswer(*Engine::Resources::LoadText("Levels/7"));
    host.answers["canUseQAMenu"] = Testing::BoolAnswer(false);
    for (const char* count : {"getShovelPowerUpCount", "getRakePowerUpCount", "getGlovesPowerUpCount"}) {
        host.answers[count] = Testing::IntAnswer(1);
    }
    for (const char* booster :
         {"isFireworkBoosterSelected", "isBombBoosterSelected", "isCrystalBallBoosterSelected"}) {
        host.answers[booster] = Testing::BoolAnswer(false);
    }
    StartRun();
    // The factory wraps the scripted host, so every question passes through the noting channel
    // without a change to the answer. It is given after StartRun, which leaves the bridge open.
    Invokers::UseHostChannel(
        [this] { return std::make_unique<SceneNotingChannel>(host.Channel(), hostCalls); });

    // One frame is enough: the screen's start builds the bridge, and the titles come from its
    // answers.
    session->RunFrame();
    EXPECT_EQ(loading->levelName->gameObject().GetComponent<Engine::Text>()->text, "Level 7");
    EXPECT_EQ(loading->eventName->gameObject().GetComponent<Engine::Text>()->text, "Harvest Fair");

    ASSERT_TRUE(RunUntil([this] { return GameSceneActive(); }));
    std::vector<std::string> expected;
    for (const std::string& method : Testing::HostConstructionCalls) {
        expected.push_back(method + " in " + LoadingScene::SceneName);
    }
    expected.push_back(std::string("canUseQAMenu in ") + LoadingScene::SceneName);
    expected.push_back(std::string("getLevelFileContents in ") + LoadingScene::SceneName);
    // Compares whole lists, so a question that is extra, missing, out of order or asked after the
    // swap fails the test.
    EXPECT_EQ(hostCalls, expected)
        << "the bridge's construction at the screen's start, then the game scene's "
           "start behind it";

    ASSERT_TRUE(session->StartPlay()) << "and the game goes on to play";
    EXPECT_EQ(session->board().level->id, 7);
}

TEST_F(LoadingSceneTest, AHostLevelThatCannotBeReadStopsTheStartWithTheReadersMessage) {
    host.answers["getLevel"] = Testing::IntAnswer(3);
    // Cut off before the closing brace, so the text is not a complete JSON document.
    host.answers["getLevelFileContents"] = Testing::StringAnswer("{\"width\": 3");
    StartRun();
    // Swallows the warnings this failing start is expected to log, until the test ends.
    const Engine::LogCapture quiet(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    // No noting wrapper here; only the answers matter.
    Invokers::UseHostChannel([this] { return host.Channel(); });
    try {
        (void)session->StartPlay();
        // Reached only if StartPlay returns, since a DocumentError jumps to the handler below; any
        // other exception type fails the test by itself.
        ADD_FAILURE() << "the start went on with a level that cannot be read";
    } catch (const Common::DocumentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("JSON")) << error.what();
    }
    EXPECT_NE(session->loadingScene(), nullptr) << "it stops behind the loading screen";
    EXPECT_FALSE(GameSceneActive());
}

} // namespace
} // namespace Lumora::Game::Scenes
