#include "game/scenes/board_scene_setup.h"

#include "core/base_scene.h"
#include "core/object_pool.h"
#include "engine/asset_catalog.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/common/board/game_board.h"
#include "game/common/frame/board_frame_templates.h"
#include "game/common/frame/m3_board_limits.h"
#include "game/common/pools/board_pools_builder.h"
#include "game/common/vocabulary/layer_sorting_names.h"
#include "game/popups/popup_templates.h"
#include "game/scenes/board_play_driver.h"

namespace Lumora::Game::Scenes {

const std::vector<std::string>& BoardSoundNames() {
    static const std::vector<std::string> names{"CandyMatch",   "LineVerticalHorizontal",
                                                "CandyWrap",    "ColorBomb",
                                                "CandyFalling", "Collectable",
                                                "Sand",         "WoodenCrate",
                                                "Honey",        "Ice",
                                                "Jelly",        "SandExpand",
                                                "WaterExpand",  "PowerUpAward",
                                                "Error"};
    return names;
}

BoardSceneObjects BuildBoardScene(Engine::Scene& scene, const Common::BoardServices& services,
                                  const BoardSceneOptions& options) {
    BoardSceneObjects objects;
    Engine::Sprite::SetSortingLayers({std::string(Common::LayerSortingNames::DEFAULT),
                                      std::string(Common::LayerSortingNames::HIGHLIGHTED)});

    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = std::string(Engine::Camera::MainCameraTag);
    cameraObject.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    objects.camera = &cameraObject.AddComponent<Engine::Camera>();
    // What a window shows around the board and behind the HUD: a deep evening violet.
    objects.camera->backgroundColor = {0.3f, 0.2f, 0.5f, 1.0f};

    // The layout fills the camera's view, so the board's area moves with the zoom; the board corrects
    // its cell positions once the layout has settled.
    Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = objects.camera;
    canvas.planeDistance = 10.0f;
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.0f;
    objects.canvas = &canvas;

    // Between the top bar and the power-up bar, short of the screen's sides by a margin: the camera is
    // zoomed so that the cells fill this area, and the frame drawn round the outer cells needs room.
    Engine::GameObject& limitsObject = canvasObject.CreateChild("BoardLimits");
    auto& limits = limitsObject.AddComponent<Engine::RectTransform>();
    // The margin is 5/128 of the width, a fraction floats hold exactly, so that the area stays centred on
    // the camera to the last bit and the cells' positions come out as they would without it.
    limits.SetAnchorMin({5.0f / 128.0f, 0.15f});
    limits.SetAnchorMax({123.0f / 128.0f, 0.85f});
    limits.SetSizeDelta({0.0f, 0.0f});
    objects.boardLimits = &limits;

    // Popups open over the same canvas the board's area is laid out in.
    Game::Popups::RegisterPopupTemplates(Engine::AssetCatalog::Current());
    Core::BaseScene& popups = options.controller != nullptr
                                  ? *options.controller
                                  : scene.CreateObject("SceneController").AddComponent<Core::BaseScene>();
    popups.canvas = &canvas;
    objects.popups = &popups;

    Engine::GameObject& boardObject = scene.CreateObject("GameBoard");
    Engine::GameObject& center = boardObject.CreateChild("BoardCenter");
    Common::BoardPoolsOptions poolOptions;
    // Nothing in advance: each level load tops the pools up to what that level can use.
    poolOptions.sizes = {};
    poolOptions.complimentTextBehaviour = options.complimentTextBehaviour;
    Common::BoardPools pools = Common::BuildBoardPools(boardObject, poolOptions);
    objects.tilePool = pools.tilePool;
    objects.fxPool = pools.fxPool;

    auto& frame = boardObject.AddComponent<Common::M3BoardLimits>();
    frame.outlinePool = &Common::MakeOutlinePool(boardObject);
    objects.frame = &frame;

    auto& board = boardObject.AddComponent<Common::GameBoard>();
    board.services = services;
    board.tilePool = objects.tilePool;
    board.fxPool = objects.fxPool;
    board.boardCenter = &center.transform();
    board.boardLimits = objects.boardLimits;
    board.camera = objects.camera;
    board.gameSounds = BoardSoundNames();
    objects.board = &board;

    if (options.controller != nullptr) {
        return objects;
    }
    auto& driver = boardObject.AddComponent<BoardPlayDriver>();
    driver.board = &board;
    driver.popups = &popups;
    objects.driver = &driver;

    // The outline pool came filled from MakeOutlinePool; only the board's pools are filled here.
    board.InitializeObjectPools();
    return objects;
}

} // namespace Lumora::Game::Scenes
