// Keyboard play on a real game scene: the keys are turned into the pointer's press, drag and release, so
// the board makes exactly the move a mouse drag would; Tab and Enter reach a popup's buttons.

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/ui_pick.h"
#include "game/common/board/game_board.h"
#include "game/popups/in_game_settings_popup.h"
#include "game/popups/level_start_popup.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/level_map_scene.h"
#include "game/scenes/scene_buttons.h"
#include "game/ui/comfort_settings.h"
#include "game_pictures.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace Lumora::Platform::Sdl::Testing {
namespace {

// Fixture that feeds made-up SDL key events straight into an SdlInput and reads the result from a
// running game scene. A key may need several frames to take effect, so tests send keys with Key or
// Tap, run Frames, then look at the board, the cursor or the popups. The game is declared before
// the input, so the input, whose callbacks read it, is destroyed first.
class KeyboardPlayTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        game = StartGameScene({});
        ASSERT_TRUE(game->StartPlay());
    }

    // The defaults describe a fresh press without modifiers; repeat = 1 marks the auto-repeat of a
    // held key. The event bypasses SDL's queue, so whatever Handle does at once has happened when
    // this returns.
    void Key(SDL_Keycode code, bool down = true, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        input.Handle(event, game->runtime(), scale);
    }
    void Tap(SDL_Keycode code) {
        Key(code);
        Key(code, false);
    }
    // Frames as the window runs them: each followed by the keyboard's next pointer step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            game->RunFrame();
            input.AfterFrame(game->runtime());
        }
    }
    // Goes along the row first, then along the column, one tap per cell; y grows downwards on the
    // board. From (4, 4) to (2, 5) that is Left, Left, Down.
    void WalkTo(int x, int y) {
        while (input.cursor().x() != x || input.cursor().y() != y) {
            // Packs the cell into one number, (3, 4) becoming 3004, so that one comparison notices
            // a tap that moved nothing. The assertion then leaves the loop, which would otherwise
            // spin forever.
            const int before = input.cursor().x() * 1000 + input.cursor().y();
            Tap(input.cursor().x() < x   ? SDLK_RIGHT
                : input.cursor().x() > x ? SDLK_LEFT
                : input.cursor().y() < y ? SDLK_DOWN
                                         : SDLK_UP);
            ASSERT_NE(input.cursor().x() * 1000 + input.cursor().y(), before) << "the cursor is stuck";
        }
    }
    // A move the board accepts on its first board.
    Game::Scenes::Bot::BotMove FirstMove() {
        const auto moves = Game::Scenes::Bot::LegalMoves(game->board());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. The empty case therefore goes on to a default move instead
        // of calling front() on an empty list.
        EXPECT_FALSE(moves.empty());
        return moves.empty() ? Game::Scenes::Bot::BotMove{} : moves.front();
    }
    void OpenPauseMenu() {
        Key(SDLK_ESCAPE);
        // Stops at the first frame with a popup open, and gives up after 120 so that a menu that
        // does not open fails the check below instead of hanging the test.
        for (int i = 0; i < 120 && game->gameScene()->OpenPopupPaths().empty(); ++i) {
            Frames(1);
        }
        Frames(20); // faded in
        ASSERT_EQ(game->gameScene()->OpenPopupPaths(),
                  (std::vector<std::string>{Game::Popups::InGameSettingsPopup::Path}));
    }
    std::string FocusedName() {
        Engine::Button* button = input.cursor().FocusedButton(game.get());
        return button != nullptr ? button->gameObject().name : std::string("(none)");
    }
    SDL_Color PixelAt(SDL_Surface& picture, int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<Game::Scenes::BoardSession> game;
    WindowScale scale{1.0f, 1.0f, TargetWidth, TargetHeight};
    // Both callbacks read game when they are called, not when they are made: the input is built
    // with the fixture, while game is still null until SetUp.
    SdlInput input{[this] { (void)Game::Scenes::PressNamedButton(game->gameObjects(), "Pause"); },
                   [this] { return game.get(); }};
};

// Plays one move twice, by keys here and by a drag in a second game started with the same options,
// and compares the boards once both have settled. That needs both games to start from the same
// board.
TEST_F(KeyboardPlayTest, SpaceAndAnArrowMakeTheMoveThatAMouseDragMakes) {
    const Game::Scenes::Bot::BotMove move = FirstMove();
    // The same game dragged with the pointer, for comparison.
    auto dragged = StartGameScene({});
    ASSERT_TRUE(dragged->StartPlay());
    ASSERT_TRUE(dragged->Drag(move.fromX, move.fromY, move.toX, move.toY));
    ASSERT_TRUE(dragged->Settle().settled);
    // The window's keys reach the run it has just run a frame of.
    game->runtime().MakeCurrent();

    WalkTo(move.fromX, move.fromY);
    const int started = game->board().StartedSwapCount();
    Key(SDLK_SPACE);
    Frames(1);
    ASSERT_EQ(game->board().selectedTile, game->board().GetTile(move.fromX, move.fromY))
        << "Space presses the tile under the cursor";
    // The move goes to a neighbouring cell, so one coordinate differs: (2, 3) to (2, 4) falls
    // through both x tests and gives Down.
    Key(move.toX > move.fromX   ? SDLK_RIGHT
        : move.toX < move.fromX ? SDLK_LEFT
        : move.toY > move.fromY ? SDLK_DOWN
                                : SDLK_UP);
    Key(SDLK_SPACE, false);
    Frames(3);
    EXPECT_EQ(game->board().StartedSwapCount(), started + 1) << "the drag into the neighbour swaps";
    EXPECT_EQ(input.cursor().x(), move.toX);
    EXPECT_EQ(input.cursor().y(), move.toY);
    EXPECT_FALSE(input.cursor().held());
    ASSERT_TRUE(game->Settle().settled);
    EXPECT_EQ(game->StateHash(), dragged->StateHash()) << "the board the mouse's drag left";
    EXPECT_EQ(game->board().currentLimit, dragged->board().currentLimit);
}

// No frame runs between the three keys, so the input has to keep the later steps back and hand
// them out over the following frames; applied at once, the drag and release would be over before
// the rules saw the press.
TEST_F(KeyboardPlayTest, TheStepsOfAQuickPressDragAndReleaseReachTheRulesInFramesOfTheirOwn) {
    const Game::Scenes::Bot::BotMove move = FirstMove();
    WalkTo(move.fromX, move.fromY);
    const int started = game->board().StartedSwapCount();
    // All three keys before the next frame: the press must still land on the tile the cursor was on.
    Key(SDLK_SPACE);
    Key(move.toX > move.fromX   ? SDLK_RIGHT
        : move.toX < move.fromX ? SDLK_LEFT
        : move.toY > move.fromY ? SDLK_DOWN
                                : SDLK_UP);
    Key(SDLK_SPACE, false);
    Frames(4);
    EXPECT_EQ(game->board().StartedSwapCount(), started + 1);
}

TEST_F(KeyboardPlayTest, AnArrowHeldDownDragsOnceAndSpaceAloneOnATileSwapsNothing) {
    const Game::Scenes::Bot::BotMove move = FirstMove();
    WalkTo(move.fromX, move.fromY);
    const int started = game->board().StartedSwapCount();
    Tap(SDLK_SPACE);
    Frames(3);
    EXPECT_EQ(game->board().StartedSwapCount(), started) << "a press and release on one tile";
    Key(SDLK_SPACE);
    const SDL_Keycode toward = move.toX > move.fromX   ? SDLK_RIGHT
                               : move.toX < move.fromX ? SDLK_LEFT
                               : move.toY > move.fromY ? SDLK_DOWN
                                                       : SDLK_UP;
    Key(toward);
    Key(toward, true, 1);
    Key(toward, true, 1);
    EXPECT_EQ(input.cursor().x(), move.toX) << "repeats of a held arrow do not drag on";
    EXPECT_EQ(input.cursor().y(), move.toY);
    Key(SDLK_SPACE, false);
    Frames(4);
    EXPECT_EQ(game->board().StartedSwapCount(), started + 1);
}

TEST_F(KeyboardPlayTest, TabWalksTheTopPopupsButtonsAndEnterPressesTheFocusedOne) {
    OpenPauseMenu();
    EXPECT_EQ(FocusedName(), "(none)");
    Tap(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "Sound");
    // Sound is first and Exit last, so going back from Sound wraps to Exit. The three Tabs below
    // then go from Exit to Sound, to the button after it, and to HighContrast.
    Key(SDLK_TAB, true, 0, KMOD_LSHIFT);
    EXPECT_EQ(FocusedName(), "Exit") << "Shift+Tab walks back, round the end";
    Tap(SDLK_TAB);
    Tap(SDLK_TAB);
    Tap(SDLK_TAB);
    EXPECT_EQ(FocusedName(), "HighContrast");
    Engine::KeyValueStore& store = game->runtime().settings();
    ASSERT_EQ(store.GetInt(Game::UI::ComfortSettings::HighContrastKey), 0);
    Tap(SDLK_RETURN);
    Frames(3);
    EXPECT_EQ(store.GetInt(Game::UI::ComfortSettings::HighContrastKey), 1)
        << "Enter clicks the focused button through the pointer";

    // The focus is framed on the picture.
    Frames(1);
    SceneRenderer sceneRenderer(renderer, GameArt());
    sceneRenderer.Draw(game->runtime());
    input.DrawMarks(renderer, TargetHeight);
    SurfacePtr picture = ReadBack();
    ASSERT_NE(picture, nullptr);
    Engine::Button* focused = input.cursor().FocusedButton(game.get());
    ASSERT_NE(focused, nullptr);
    const Engine::Rect rect =
        Engine::ScreenRectOf(*focused->gameObject().GetComponent<Engine::RectTransform>());
    // The engine's y grows upwards and the picture's downwards, so the button's top edge is at row
    // TargetHeight - yMax; three rows less lands just above it, on the focus frame. With a height
    // of 1000 and a yMax of 200 that is row 797.
    const SDL_Color edge = PixelAt(*picture, static_cast<int>(rect.center().x),
                                   TargetHeight - static_cast<int>(rect.yMax()) - 3);
    EXPECT_EQ(edge.r, 255);
    EXPECT_EQ(edge.g, 214);
    EXPECT_EQ(edge.b, 64);

    // Escape closes the menu and the focus with it.
    Key(SDLK_ESCAPE);
    Frames(60);
    ASSERT_TRUE(game->gameScene()->OpenPopupPaths().empty());
    EXPECT_EQ(FocusedName(), "(none)");
}

TEST_F(KeyboardPlayTest, WithNoPopupTabWalksTheHudAndAnArrowHandsBackToTheCursor) {
    const std::string pause = game->gameScene()->pauseButton->gameObject().name;
    std::vector<std::string> walked;
    // Twelve Tabs may go round more than once, so names can repeat in the list; the checks ask
    // whether a button was reached, not when.
    for (int i = 0; i < 12; ++i) {
        Tap(SDLK_TAB);
        walked.push_back(FocusedName());
    }
    const auto reached = [&](std::string_view name) {
        return std::find(walked.begin(), walked.end(), name) != walked.end();
    };
    EXPECT_TRUE(reached(pause)) << ::testing::PrintToString(walked);
    const auto powerUps = std::count_if(walked.begin(), walked.end(), [](const std::string& name) {
        return name.find("PowerUp") != std::string::npos;
    });
    EXPECT_GT(powerUps, 0) << "the power-up buttons: " << ::testing::PrintToString(walked);

    // Enter presses the focused HUD button as a click would: the pause button opens the menu.
    for (int i = 0; i < 12 && FocusedName() != pause; ++i) {
        Tap(SDLK_TAB);
    }
    ASSERT_EQ(FocusedName(), pause);
    Tap(SDLK_RETURN);
    Frames(30);
    EXPECT_EQ(game->gameScene()->OpenPopupPaths(),
              (std::vector<std::string>{Game::Popups::InGameSettingsPopup::Path}));
    Key(SDLK_ESCAPE);
    Frames(60);
    ASSERT_TRUE(game->gameScene()->OpenPopupPaths().empty());

    Tap(SDLK_TAB);
    ASSERT_NE(FocusedName(), "(none)");
    Tap(SDLK_LEFT);
    EXPECT_EQ(FocusedName(), "(none)") << "a board key hands back to the cursor";
    // The same key press also moves the cursor, from the middle column to the one on its left:
    // with a width of 9, from 4 to 3.
    EXPECT_EQ(input.cursor().x(), game->board().Width() / 2 - 1);
}

// Had they counted, the two Left keys would have moved the cursor two columns. Space is not
// released, so a press that got through would still show as held after the frames.
TEST_F(KeyboardPlayTest, BoardKeysRestWhileAPopupIsOpen) {
    OpenPauseMenu();
    Tap(SDLK_LEFT);
    Tap(SDLK_LEFT);
    Key(SDLK_SPACE);
    Frames(2);
    EXPECT_EQ(input.cursor().x(), game->board().Width() / 2) << "still in the middle, where it starts";
    EXPECT_FALSE(input.cursor().held());
    EXPECT_FALSE(game->runtime().input().GetMouseButton(0)) << "no press reaches the popup's buttons";
}

TEST_F(KeyboardPlayTest, TheCursorIsDrawnOverItsCellOnceAKeyIsUsed) {
    SceneRenderer sceneRenderer(renderer, GameArt());
    // Draws the marks after the scene so that they lie on top. No game frame runs here, so the two
    // pictures differ by what the key changed.
    const auto draw = [&] {
        sceneRenderer.Draw(game->runtime());
        input.DrawMarks(renderer, TargetHeight);
        return ReadBack();
    };
    SurfacePtr before = draw();
    Tap(SDLK_LEFT);
    SurfacePtr after = draw();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    const Engine::Vector2 centre = game->CellOnScreen(input.cursor().x(), input.cursor().y());
    const Engine::Vector2 right = game->CellOnScreen(input.cursor().x() + 1, input.cursor().y());
    // The distance to the next centre is one cell: centres at 100 and 140 give a half of 20, and
    // px = 100 - 20 + 1 = 81.
    const float half = (right.x - centre.x) * 0.5f;
    // Just inside the cell's left edge, on the cursor's white frame.
    const int px = static_cast<int>(centre.x - half) + 1;
    const int py = TargetHeight - static_cast<int>(centre.y);
    const SDL_Color on = PixelAt(*after, px, py);
    EXPECT_EQ(on.r, 255);
    EXPECT_EQ(on.g, 255);
    EXPECT_EQ(on.b, 255);
    // The same pixel without the cursor must not be white already, or the check above would prove
    // nothing.
    const SDL_Color off = PixelAt(*before, px, py);
    EXPECT_FALSE(off.r == 255 && off.g == 255 && off.b == 255) << "no cursor before a key";
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing

namespace Lumora::Platform::Sdl::Testing {
namespace {

// The map is played with the keyboard alone too: Tab walks its buttons, Enter opens a level's start
// popup, whose Play is reached the same way.
TEST_F(SdlTest, OnTheLevelMapTabAndEnterOpenALevelAndPlayIt) {
    std::unique_ptr<Game::Scenes::BoardSession> map = StartLevelMap({.level = 1});
    SdlInput input{[] {}, [&map] { return map.get(); }};
    const WindowScale scale{1.0f, 1.0f, TargetWidth, TargetHeight};
    const auto tap = [&](SDL_Keycode code) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = code;
            input.Handle(event, map->runtime(), scale);
        }
    };
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            map->RunFrame();
            input.AfterFrame(map->runtime());
        }
    };
    const auto focused = [&] {
        Engine::Button* button = input.cursor().FocusedButton(map.get());
        return button != nullptr ? button->gameObject().name : std::string("(none)");
    };
    frames(30);
    ASSERT_NE(map->levelMap(), nullptr);
    // Stays 0 until Play is pressed. The handler set below takes the place of starting the level
    // and records its number instead.
    int chosen = 0;
    Game::Popups::LevelStartPopup::playLevel = [&chosen](int level) { chosen = level; };

    // The bound turns a button that Tab does not reach into a failed check instead of an endless
    // loop.
    for (int step = 0; step < 40 && focused() != "Level1"; ++step) {
        tap(SDLK_TAB);
    }
    ASSERT_EQ(focused(), "Level1") << "Tab reaches the first level's button";
    tap(SDLK_RETURN);
    frames(40);
    ASSERT_FALSE(map->levelMap()->currentPopups.empty()) << "Enter opened the level's start popup";

    for (int step = 0; step < 20 && focused() != "Play"; ++step) {
        tap(SDLK_TAB);
    }
    ASSERT_EQ(focused(), "Play") << "Tab walks the start popup now, not the map behind it";
    tap(SDLK_RETURN);
    // The click goes through the pointer, so it takes frames to arrive; chosen is read after them.
    frames(3);
    EXPECT_EQ(chosen, 1);
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing
