// Every picture the game can ask for is a file under resources/art that SDL_image decodes to a picture
// with something in it. The names are read from the real objects: the game scene after a level's
// start, every entry its asset catalog can make (the popups, the praise words, the candy visuals),
// every pool's templates, the pictures components keep for later (stars, icons, frame pieces), the goal
// pictures' binder, and the tile templates' name builders over every colour, direction, kind and layer.

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/sprite.h"
#include "game/common/frame/m3_board_limit_sprite.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/tiles/tile_templates.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/invokers/host_bridge.h"
#include "game/popups/buy_power_ups_popup.h"
#include "game/popups/play_on_button.h"
#include "game/popups/qa_popup.h"
#include "game/popups/win_popup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/manager_setup.h"
#include "game/ui/game_ui.h"
#include "game/ui/progress_star.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumora::Platform::Sdl {
namespace {

namespace fs = std::filesystem;
namespace T = Game::Common::TileTemplates;
using Engine::GameObject;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Key;

// Picture names are paths below this folder with forward slashes and no extension, so
// "Tiles/sand_5" stands for Tiles/sand_5.svg in here.
const fs::path ArtDirectory = fs::path(LUMORA_RESOURCES_DIR) / "art";

// What is wrong with the picture `name` under `directory`, or nothing when it decodes to a picture
// with at least one pixel that is not fully transparent.
std::optional<std::string> PictureProblem(const fs::path& directory, const std::string& name) {
    // The extension is appended to the name as it stands, so a name that already ended in .svg
    // would be looked for with the ending twice.
    const fs::path file = directory / (name + ".svg");
    if (!fs::is_regular_file(file)) {
        // The path is given relative to the folder, so the message reads the same wherever the
        // resources lie. The last test relies on this wording.
        return "no file " + file.lexically_relative(directory).string();
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return std::string("SDL_image cannot decode it: ") + IMG_GetError();
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, so the alpha
    // test below can use a fixed offset whatever format the decoder chose. The conversion makes a
    // new surface, which is why the loaded one is freed before the result is even checked.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return std::string("cannot read its pixels: ") + SDL_GetError();
    }
    bool visible = false;
    for (int y = 0; y < pixels->h && !visible; ++y) {
        // Rows can be padded, so a row starts at y times the pitch and not at y times w * 4.
        const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w && !visible; ++x) {
            // Byte 3 of each four is the alpha. One pixel with an alpha of 1 is enough, and both
            // loops stop there.
            visible = row[x * 4 + 3] != 0;
        }
    }
    // The size has to be read before the surface is freed. A picture without width or height never
    // enters the inner loop, so it ends up in the same message as a fully transparent one.
    const bool empty = pixels->w == 0 || pixels->h == 0;
    SDL_FreeSurface(pixels);
    if (empty || !visible) {
        return std::string("it decodes to nothing visible");
    }
    return std::nullopt;
}

// Picture names with the first place that asked for each.
class PictureNames {
public:
    // The key is the picture and the value is the place that goes into the failure message. As a
    // map it also has each picture decoded once, however many objects show it.
    std::map<std::string, std::string> names;

    void Add(const std::string& name, const std::string& where) {
        // An empty name means that no picture is set, as on a sprite that gets one later, and is
        // no error.
        if (!name.empty()) {
            // emplace leaves an existing entry alone, so a later place does not replace the first
            // one.
            names.emplace(name, where);
        }
    }

    // Everything under `root`, inactive objects too.
    void Walk(const GameObject& root, const std::string& where, GameObject& scratch) {
        for (const auto* sprite : root.GetComponentsInChildren<Engine::Sprite>(true)) {
            Add(sprite->sprite, where + " sprite " + sprite->gameObject().name);
        }
        for (const auto* image : root.GetComponentsInChildren<Engine::Image>(true)) {
            Add(image->sprite, where + " image " + image->gameObject().name);
        }
        for (const auto* star : root.GetComponentsInChildren<Game::UI::ProgressStar>(true)) {
            Add(star->onSprite, where + " progress star");
            Add(star->offSprite, where + " progress star");
        }
        for (const auto* popup : root.GetComponentsInChildren<Game::Popups::WinPopup>(true)) {
            Add(popup->disabledStarSprite, where + " win popup");
        }
        for (const auto* popup : root.GetComponentsInChildren<Game::Popups::BuyPowerUpsPopup>(true)) {
            Add(popup->oneTileSprite, where + " power-up shop");
            Add(popup->crossSprite, where + " power-up shop");
            Add(popup->switchSprite, where + " power-up shop");
        }
        for (const auto* button : root.GetComponentsInChildren<Game::Popups::PlayOnButton>(true)) {
            Add(button->coinsIcon, where + " play-on button");
            Add(button->diamondsIcon, where + " play-on button");
        }
        for (const auto* piece : root.GetComponentsInChildren<Game::Common::M3BoardLimitSprite>(true)) {
            for (const auto& limit : piece->sprites) {
                Add(limit.sprite, where + " frame piece");
            }
        }
        for (const auto* ui : root.GetComponentsInChildren<Game::UI::GameUi>(true)) {
            // The binder is a pointer that can be null, in which case this UI adds no goal
            // pictures.
            if (ui->spritesBinder != nullptr) {
                AddBinder(*ui->spritesBinder, where + " goal binder");
            }
        }
        // Templates kept for later say what will be made: a pool may hold fewer copies than kinds, and
        // the QA button and menu entries are made only when the bridge allows them.
        for (const auto* pool : root.GetComponentsInChildren<Core::ObjectPool>(true)) {
            const std::string owner = where + " pool " + pool->gameObject().name;
            Build(pool->objectTemplate, owner, scratch);
            // For a plain pool the cast gives null and objectTemplate is all there is. A layered
            // pool also has one template for each layer, and those are built and walked too.
            if (const auto* layered = dynamic_cast<const Core::LayeredObjectPool*>(pool)) {
                for (const auto& layer : layered->layerTemplates) {
                    Build(layer, owner, scratch);
                }
            }
        }
        for (const auto* scene : root.GetComponentsInChildren<Game::Scenes::GameScene>(true)) {
            Build(scene->QAMenuTemplate, where + " QA button", scratch);
        }
        for (const auto* menu : root.GetComponentsInChildren<Game::Popups::QAPopup>(true)) {
            Build(menu->button, where + " QA menu entry", scratch);
        }
    }

    // Build and Walk call each other: Walk finds a template, Build makes a copy under the scratch
    // holder, and Walk then searches that copy, which may hold templates of its own. This ends
    // only because templates do not nest for ever; one whose copy contained itself would recurse
    // without end. An unset template is skipped. The copies stay under the holder until the
    // session goes.
    void Build(const Engine::ObjectTemplate& made, const std::string& where, GameObject& scratch) {
        if (made) {
            GameObject& copy = scratch.CreateChild(made.name);
            made.build(copy);
            Walk(copy, where, scratch);
        }
    }

    // A binder is plain data, so its names can be read without making any object. Entries left
    // empty are dropped by Add.
    void AddBinder(const Game::Common::Match3SpritesBinder& binder, const std::string& where) {
        Add(binder.Default, where);
        Add(binder.ReachScoreSprite, where);
        for (const auto& entry : binder.CandyBinders) {
            Add(entry.CandySprite, where);
        }
        for (const auto& entry : binder.ElementBinders) {
            Add(entry.ElementSprite, where);
        }
        for (const auto& entry : binder.SpecialBlockBinders) {
            Add(entry.SpecialBlockSprite, where);
        }
        for (const auto& entry : binder.CollectableBinders) {
            Add(entry.CollectableSprite, where);
        }
    }

    // The tile templates' names for every member of every enumeration they take.
    void AddNameBuilders() {
        using namespace Game::Common;
        // The members come from the enumeration's description, so a colour added there is checked
        // without a change here. Stripes depend on two enumerations, hence the inner loop: each
        // colour is asked for in each direction.
        for (const auto& colour : DescribeEnum(CandyColor{}).members) {
            const auto c = static_cast<CandyColor>(colour.value);
            Add(T::CandyPictureName(c), "candy name");
            Add(T::WrappedCandyPictureName(c), "wrapped candy name");
            for (const auto& direction : DescribeEnum(StripeDirection{}).members) {
                Add(T::StripedCandyPictureName(static_cast<StripeDirection>(direction.value), c),
                    "striped name");
            }
        }
        // Layers count from 1 up to and including LayerTemplateCount. Every block and element is
        // asked for at every layer, so a name builder must give an existing picture, or an empty
        // name, for each pair.
        for (int layer = 1; layer <= T::LayerTemplateCount; ++layer) {
            for (const auto& block : DescribeEnum(SpecialBlockType{}).members) {
                Add(T::SpecialBlockPictureName(static_cast<SpecialBlockType>(block.value), layer),
                    "block name");
            }
            for (const auto& element : DescribeEnum(ElementType{}).members) {
                // None is the one member left out of these loops, as it stands for no element and
                // has no picture.
                if (static_cast<ElementType>(element.value) != ElementType::None) {
                    Add(T::ElementPictureName(static_cast<ElementType>(element.value), layer),
                        "element name");
                }
            }
        }
        for (const auto& collectable : DescribeEnum(CollectableType{}).members) {
            Add(T::CollectablePictureName(static_cast<CollectableType>(collectable.value)),
                "collectable name");
        }
    }
};

// SDL is started once for all tests of this suite and shut down after the last, so no surface may
// outlive a test.
class ArtPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The dummy driver lets the tests run without a display. It has to be set before SDL_Init,
        // which picks the driver, and the last argument makes it replace a value already in the
        // environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Every name a game of `level` asks for, from its scene as it stands once the level has started.
    PictureNames NamesOfAGame(int level) {
        RegisterBuiltInResources();
        // A fresh store in memory keeps saved progress from earlier runs out of the names found.
        auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
        Game::Scenes::BoardRunSetup setup;
        setup.settings = settings;
        auto session = Game::Scenes::BoardSession::WithGameScene(std::move(setup));
        Game::Scenes::StartPuzzleMatchManager(session->runtime().sceneManager());
        // The level is chosen before the scene starts, because StartGameScene takes no level
        // itself.
        Game::Invokers::PlayStandalone(level);
        session->StartGameScene();
        // Some objects appear only while frames run, so the scene gets 120 of them before its tree
        // is read.
        session->RunFrames(120);

        PictureNames found;
        GameObject& scratch = session->scene().CreateObject("PictureWalk");
        // What is built under an inactive holder is inactive in the hierarchy as well, so the
        // copies do not join the running game. Walk still finds their components because it asks
        // for inactive ones.
        scratch.SetActive(false);
        Engine::SceneManager& scenes = session->runtime().sceneManager();
        // The scene for objects that outlive a scene change is put in by hand; the loop adds the
        // scenes the manager counts.
        std::vector<Engine::Scene*> open{&scenes.dontDestroyOnLoadScene()};
        for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
            open.push_back(&scenes.GetSceneAt(i));
        }
        for (Engine::Scene* scene : open) {
            // The walk adds objects under the scratch holder: take the roots first.
            std::vector<GameObject*> roots;
            for (std::size_t i = 0; i < scene->rootCount(); ++i) {
                // The holder is left out since Build walks each copy itself; walking it as a root
                // would go over the copies again.
                if (&scene->GetRoot(i) != &scratch) {
                    roots.push_back(&scene->GetRoot(i));
                }
            }
            for (GameObject* root : roots) {
                found.Walk(*root, scene->name(), scratch);
            }
        }
        Engine::AssetCatalog& catalog = session->runtime().assets();
        // Without a load delay, Result can be read straight after InstantiateAsync below, with no
        // frame run in between.
        catalog.SetLoadDelayFrames(0);
        for (const std::string& entry : catalog.EntryIds()) {
            GameObject* made = catalog.InstantiateAsync(entry, scratch).Result();
            // This is EXPECT and not ASSERT because ASSERT can only be used in a function that
            // returns void. It also lets the remaining entries be tried after one fails.
            EXPECT_NE(made, nullptr) << entry;
            if (made != nullptr) {
                found.Walk(*made, "catalog entry " + entry, scratch);
            }
        }
        found.AddBinder(Game::Common::Match3SpritesBinder::BuiltIn(), "built-in goal binder");
        found.AddNameBuilders();
        return found;
    }
};

TEST_F(ArtPicturesTest, EveryPictureTheGameAsksForDecodesToSomethingVisible) {
    PictureNames found = NamesOfAGame(12);
    // Not yet named by code: the loading scene's pictures, which it will ask for by these names.
    for (int level = 1; level <= 6; ++level) {
        // Gives Advice/level_1 to Advice/level_6.
        found.Add("Advice/level_" + std::to_string(level), "loading scene advice");
    }
    found.Add("Loading/background", "loading scene");
    found.Add("Loading/logo", "loading scene");
    // The level map builds its path when it starts, from the stored progress.
    for (const char* name : {"Map/background", "Map/path_dot", "Map/level_open", "Map/level_next",
                             "Map/level_locked", "Map/level_highlight", "Map/lock", "Map/star_on",
                             "Map/star_off", "Map/top_bar", "Map/heart", "Map/plus", "coins_icon",
                             "booster_bomb", "booster_firework", "booster_crystal_ball", "goal_tick"}) {
        // These names are typed by hand, so a picture renamed in the map scene has to be renamed
        // in this list too.
        found.Add(name, "level map scene");
    }

    // Each way of finding names reaches what only it can see.
    EXPECT_THAT(found.names, Contains(Key("pause_button"))) << "the HUD in the game scene";
    // These expectations guard the search itself. If Walk stopped reaching some kind of component,
    // its names would just be absent and the check of the files below would still pass.
    EXPECT_THAT(found.names, Contains(Key("Frame/int_top_left"))) << "a frame piece's pictures";
    EXPECT_THAT(found.names, Contains(Key("star_disabled"))) << "the win popup from the catalog";
    EXPECT_THAT(found.names, Contains(Key("compliment_yummy"))) << "a praise word from the catalog";
    EXPECT_THAT(found.names, Contains(Key("Fx/line_v"))) << "an effect pool's template";
    EXPECT_THAT(found.names, Contains(Key("Tiles/sand_5"))) << "a layered pool's last layer";
    EXPECT_THAT(found.names, Contains(Key("Tiles/wooden_crate"))) << "the goal binder";
    EXPECT_THAT(found.names, Contains(Key("qa_menu_entry"))) << "the QA menu's entry template";

    // Problems are gathered and compared once at the end, so one run lists every bad picture
    // together with the place that wants it.
    std::vector<std::string> problems;
    for (const auto& [name, where] : found.names) {
        if (auto problem = PictureProblem(ArtDirectory, name)) {
            problems.push_back(name + " (asked for by " + where + "): " + *problem);
        }
    }
    EXPECT_THAT(problems, ::testing::IsEmpty()) << found.names.size() << " pictures checked";
}

// This goes the other way, from the files to the check, and so also covers pictures that no code
// names.
TEST_F(ArtPicturesTest, EveryFileInTheArtFolderDecodesToSomethingVisible) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ArtDirectory)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        EXPECT_EQ(entry.path().extension(), ".svg") << entry.path();
        // Turns a path such as art/Tiles/sand_5.svg back into "Tiles/sand_5". generic_string keeps
        // the slash forward on every platform.
        const std::string name =
            entry.path().lexically_relative(ArtDirectory).replace_extension().generic_string();
        EXPECT_EQ(PictureProblem(ArtDirectory, name), std::nullopt) << name;
        ++checked;
    }
    // With an empty folder the loop would have nothing to fail on, so at least one file must have
    // been checked.
    EXPECT_GT(checked, 0);
}

// The check itself: a missing, an undecodable and an empty picture are each told apart by name.
TEST_F(ArtPicturesTest, AMissingBrokenOrEmptyPictureIsReportedWithWhatIsWrong) {
    const fs::path directory = fs::path(::testing::TempDir()) / "art_pictures_test";
    fs::create_directories(directory / "Tiles");
    const auto write = [&directory](const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the picture is loaded.
        std::ofstream(directory / (name + ".svg")) << text;
    };
    // The red square covers pixels 2 to 5 both ways, so the scan passes two clear rows and stops
    // at x 2, y 2.
    write("Tiles/drawn", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
                         R"(<rect x="2" y="2" width="4" height="4" fill="#ff0000"/></svg>)");
    // The same square without a fill is valid SVG that decodes, but every alpha is 0, so only the
    // last check can catch it.
    write("Tiles/empty", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
                         R"(<rect x="2" y="2" width="4" height="4" fill="none"/></svg>)");
    write("Tiles/broken", "this is no picture");

    EXPECT_EQ(PictureProblem(directory, "Tiles/drawn"), std::nullopt);
    // value_or turns "no problem" into an empty text, which then fails the match like any wrong
    // message.
    EXPECT_THAT(PictureProblem(directory, "Tiles/missing").value_or(""),
                HasSubstr("no file Tiles/missing.svg"));
    EXPECT_THAT(PictureProblem(directory, "Tiles/broken").value_or(""), HasSubstr("cannot decode"));
    EXPECT_THAT(PictureProblem(directory, "Tiles/empty").value_or(""), HasSubstr("nothing visible"));
    fs::remove_all(directory);
}

} // namespace
} // namespace Lumora::Platform::Sdl
