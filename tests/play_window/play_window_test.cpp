// `lumora play` as a person plays it, under a real X server (Xvfb): the how-to-play popup of a first game
// closed by a click on its close button, a tile dragged with real pointer events (xdotool), the move
// read back from the trace, and the program ended by a signal, which it takes as the window's quit.
//
// Where to click comes from the layout the game uses at 720 x 1280: the same level and seed played
// headless through the same course code give the close button's rectangle and the cells' centres, and
// the first legal move of that board is the drag.

#include "app/play_course.h"
#include "core/popup.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/memory_key_value_store.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/ui_pick.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_buttons.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace Scenes = Lumora::Game::Scenes;
using Lumora::Engine::Vector2;

constexpr int WindowWidth = 720;
constexpr int WindowHeight = 1280;
constexpr std::uint64_t Seed = 11;

struct WindowPoint {
    int x = 0;
    int y = 0;
};

// The engine's screen has its origin at the bottom-left, the window's at the top-left; at 720 x 1280
// on X11 a window unit is one pixel.
WindowPoint ToWindow(Vector2 screen) {
    return {static_cast<int>(std::lround(screen.x)), WindowHeight - static_cast<int>(std::lround(screen.y))};
}

struct Plan {
    WindowPoint close;
    WindowPoint from;
    WindowPoint to;
};

// The first game of a fresh player, played headless at the window's size.
Plan PlanFromTheLayout() {
    Lumora::RegisterBuiltInResources();
    Lumora::App::PlayCourseSetup setup;
    setup.settings = std::make_shared<Lumora::Engine::MemoryKeyValueStore>();
    setup.seed = Seed;
    setup.screenWidth = WindowWidth;
    setup.screenHeight = WindowHeight;
    Lumora::App::PlayCourse course(std::move(setup));
    course.Start();
    const Lumora::Engine::GameObject* popup = nullptr;
    // The game scene comes some frames into the loading screen.
    for (int frame = 0; frame < 60 * 30 && popup == nullptr; ++frame) {
        course.RunFrame();
        if (course.game().gameScene() == nullptr) {
            continue;
        }
        Scenes::GameScene& scene = *course.game().gameScene();
        if (!scene.currentPopups.empty() && !scene.ArePopupsInTransition()) {
            const Lumora::Engine::GameObject* top = scene.currentPopups.back().Get();
            if (top->GetComponent<Lumora::Core::Popup>()->resourcePath ==
                Scenes::GameScene::HowToPlayPopupPath) {
                popup = top;
            }
        }
    }
    Plan plan;
    if (popup == nullptr) {
        ADD_FAILURE() << "no how-to-play popup in the first game";
        return plan;
    }
    Lumora::Engine::Button* close = Scenes::FindButton(*popup, "Close");
    if (close == nullptr) {
        ADD_FAILURE() << "the how-to-play popup has no close button";
        return plan;
    }
    const Vector2 centre =
        Lumora::Engine::ScreenRectOf(*close->gameObject().GetComponent<Lumora::Engine::RectTransform>())
            .center();
    EXPECT_EQ(Lumora::Engine::ButtonAt(course.game().runtime().sceneManager(), centre), close)
        << "a click at the button's centre reaches it";
    plan.close = ToWindow(centre);
    EXPECT_TRUE(close->Press());
    EXPECT_TRUE(course.game().StartPlay());
    const auto moves = Scenes::Bot::LegalMoves(course.game().board());
    if (moves.empty()) {
        ADD_FAILURE() << "the first board has no move";
        return plan;
    }
    const auto& move = moves.front();
    plan.from = ToWindow(course.game().CellOnScreen(move.fromX, move.fromY));
    plan.to = ToWindow(course.game().CellOnScreen(move.toX, move.toY));
    EXPECT_TRUE(course.game().Drag(move.fromX, move.fromY, move.toX, move.toY))
        << "the planned move is legal";
    return plan;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for the condition, looking every 50 ms, at most `limit`.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class PlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory =
            std::filesystem::temp_directory_path() / ("lumora-play-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    void TearDown() override {
        if (server > 0) {
            ::kill(-server, SIGKILL);
            ::waitpid(server, nullptr, 0);
        }
        if (!HasFailure()) {
            std::filesystem::remove_all(directory);
        }
    }

    // xvfb-run with the game; the shell in between tells the display, its key and the game's process,
    // then becomes the game.
    void StartGame() {
        const std::string script = fmt::format(
            "printf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$$\" > '{}.part' && mv '{}.part' '{}' "
            "&& exec \"$0\" \"$@\"",
            info().string(), info().string(), info().string());
        const std::string screen = fmt::format("-screen 0 {}x{}x24", WindowWidth, WindowHeight);
        std::vector<std::string> words{XVFB_RUN,
                                       "-a",
                                       "-s",
                                       screen,
                                       "sh",
                                       "-c",
                                       script,
                                       LUMORA_BINARY,
                                       "play",
                                       "--data-dir",
                                       (directory / "data").string(),
                                       "--trace",
                                       trace().string(),
                                       "--seed",
                                       std::to_string(Seed)};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const std::string log = (directory / "play.log").string();
        server = ::fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            ::setpgid(0, 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ASSERT_TRUE(WaitFor([this] { return std::filesystem::exists(info()); }, 15s))
            << ReadAll(directory / "play.log");
        std::istringstream lines(ReadAll(info()));
        std::getline(lines, display);
        std::getline(lines, authority);
        std::string pid;
        std::getline(lines, pid);
        game = static_cast<pid_t>(std::stol(pid));
    }

    // Runs xdotool on the game's display; answers its exit status and what it printed.
    int Xdotool(const std::string& arguments, std::string* output = nullptr) const {
        const std::string command =
            fmt::format("DISPLAY='{}' XAUTHORITY='{}' '{}' {} 2>>'{}'", display, authority, XDOTOOL,
                        arguments, (directory / "xdotool.log").string());
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            if (output != nullptr) {
                *output += buffer;
            }
        }
        return ::pclose(pipe);
    }

    // Whether a line of the trace has every field of `wanted` with its value.
    bool TraceHas(const nlohmann::json& wanted) const {
        std::istringstream lines(ReadAll(trace()));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            bool matches = event.is_object();
            for (auto field = wanted.begin(); matches && field != wanted.end(); ++field) {
                matches = event.contains(field.key()) && event[field.key()] == field.value();
            }
            if (matches) {
                return true;
            }
        }
        return false;
    }
    bool PopupEvent(bool open) const {
        return TraceHas({{"kind", "popup"}, {"path", Scenes::GameScene::HowToPlayPopupPath}, {"open", open}});
    }

    std::filesystem::path trace() const { return directory / "trace.jsonl"; }
    std::filesystem::path info() const { return directory / "display.txt"; }

    std::filesystem::path directory;
    pid_t server = -1;
    pid_t game = -1;
    std::string display;
    std::string authority;
};

TEST_F(PlayWindowTest, APlayerClosesHowToPlayAndDragsATileWithTheMouse) {
    const Plan plan = PlanFromTheLayout();
    ASSERT_FALSE(HasFailure());
    StartGame();
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(WaitFor([&] { return PopupEvent(true); }, 15s)) << "no how-to-play popup opened; trace:\n"
                                                                << ReadAll(trace());
    // The game's window, by its title; a search may trip over windows that come and go meanwhile.
    std::string window;
    ASSERT_TRUE(WaitFor(
        [&] {
            std::string found;
            if (Xdotool("search --name Lumora", &found) != 0) {
                return false;
            }
            std::istringstream(found) >> window;
            return !window.empty();
        },
        5s));

    // The popup may still be fading in, when its button takes no clicks: click until it closes.
    const auto closed = [&] { return PopupEvent(false); };
    ASSERT_TRUE(WaitFor(
        [&] {
            Xdotool(fmt::format("mousemove --window {} {} {} click 1", window, plan.close.x, plan.close.y));
            return WaitFor(closed, 500ms);
        },
        10s))
        << "the close button did not close the popup; trace:\n"
        << ReadAll(trace());

    // Pressed on one cell, moved over in steps a few frames apart, released on its neighbour.
    std::string drag =
        fmt::format("mousemove --window {} {} {} mousedown 1", window, plan.from.x, plan.from.y);
    for (int step = 1; step <= 5; ++step) {
        const int x = plan.from.x + (plan.to.x - plan.from.x) * step / 5;
        const int y = plan.from.y + (plan.to.y - plan.from.y) * step / 5;
        drag += fmt::format(" sleep 0.05 mousemove --window {} {} {}", window, x, y);
    }
    drag += " sleep 0.05 mouseup 1";
    ASSERT_TRUE(WaitFor(
        [&] {
            Xdotool(drag);
            return WaitFor([&] { return TraceHas({{"kind", "event"}, {"name", "MoveSpentEvent"}}); }, 1s);
        },
        8s))
        << "no MoveSpentEvent after the drag; trace:\n"
        << ReadAll(trace());

    ASSERT_EQ(::kill(game, SIGTERM), 0);
    int status = -1;
    ASSERT_EQ(::waitpid(server, &status, 0), server);
    server = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << ReadAll(directory / "play.log");
    EXPECT_TRUE(TraceHas({{"kind", "log"}, {"text", "The window was closed"}}))
        << "the game ended through its quit, not killed";
}

} // namespace
