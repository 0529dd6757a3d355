/*
 * Plays one built-in level with the greedy bot and prints the game as text. RunDemo makes sure the
 * level exists, starts it in a BoardSession and prints the opening board, then hands control to
 * PlaySceneGame, which reports back through the afterMove callback. Each board goes through
 * PrintBoard, which builds its rows from CellText. Failures to start go to std::cerr and return 1;
 * a game that was played returns 0, whether won or lost.
 */
#include "app/demo_command.h"

#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/documents/document_error.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/bot/scene_game.h"
#include "game/scenes/post_game_scene.h"
#include "game/scenes/standalone_game.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <iostream>
#include <ostream>
#include <string>

namespace Lumora::App {

namespace Common = Game::Common;
namespace Scenes = Game::Scenes;

namespace {

char ColorLetter(Common::CandyColor color) {
    switch (color) {
    case Common::CandyColor::Blue:
        return 'B';
    case Common::CandyColor::Green:
        return 'G';
    case Common::CandyColor::Orange:
        return 'O';
    case Common::CandyColor::Purple:
        return 'P';
    case Common::CandyColor::Red:
        return 'R';
    case Common::CandyColor::Yellow:
        return 'Y';
    }
    // Reached for a value outside the cases above; it still fills one character, so the columns
    // stay aligned.
    return '?';
}

// The terminal's colour for a candy colour (orange from the 256-colour table).
const char* ColorCode(Common::CandyColor color) {
    switch (color) {
    case Common::CandyColor::Blue:
        return "\x1b[1;34m";
    case Common::CandyColor::Green:
        return "\x1b[1;32m";
    case Common::CandyColor::Orange:
        return "\x1b[1;38;5;208m";
    case Common::CandyColor::Purple:
        return "\x1b[1;35m";
    case Common::CandyColor::Red:
        return "\x1b[1;31m";
    case Common::CandyColor::Yellow:
        return "\x1b[1;33m";
    }
    return "";
}

// Two characters a cell: the colour's letter and a mark for the kind of candy ("R " plain, "R-" and
// "R|" striped, "R@" wrapped), "**" a colour bomb, blocks and collectables by their initials.
std::string CellText(const Common::GameBoard& board, int index, bool colour) {
    const Common::LevelTile* cell = board.level->tiles[static_cast<std::size_t>(index)].get();
    // Holes are tested before tiles, so that they print as blanks while an ordinary cell with no
    // tile prints as dots.
    if (cell != nullptr && cell->IsHole()) {
        return "  ";
    }
    const Common::Tile* tile = board.TileComponentAtIndex(index);
    if (tile == nullptr) {
        return "..";
    }
    if (const Common::Candy* candy = tile->AsCandy()) {
        char mark = ' ';
        if (tile->IsStripedCandy()) {
            // The cast is unchecked and relies on the IsStripedCandy test just above.
            mark = static_cast<const Common::StripedCandy&>(*tile).direction ==
                           Common::StripeDirection::Horizontal
                       ? '-'
                       : '|';
        } else if (tile->Kind() == Common::TileKind::WrappedCandy) {
            mark = '@';
        }
        const std::string letter(1, ColorLetter(candy->color));
        // Only the letter is coloured, and the reset after it keeps the colour from running into
        // the mark and the cells that follow. The escape codes take no room on the terminal, so
        // the cell is still two characters wide.
        return (colour ? ColorCode(candy->color) + letter + "\x1b[0m" : letter) + mark;
    }
    switch (tile->Kind()) {
    case Common::TileKind::ColorBomb:
        return "**";
    case Common::TileKind::WoodenCrate:
        // Held between 1 and 9 so that the number is a single digit: a layer of 0 prints as C1 and
        // one of 12 as C9.
        return "C" + std::to_string(std::min(9, std::max(1, tile->Layer())));
    case Common::TileKind::Sand:
        return "S ";
    case Common::TileKind::Unbreakable:
        return "U ";
    case Common::TileKind::PotSprout:
        return "T ";
    case Common::TileKind::PotFlower:
        return "PF";
    case Common::TileKind::Collectable:
        return tile->AsCollectable() != nullptr &&
                       tile->AsCollectable()->type == Common::CollectableType::FloatyUnicorn
                   ? "FU"
                   : "BB";
    default:
        return "??";
    }
}

void PrintBoard(const Common::GameBoard& board, std::ostream& out, bool colour) {
    for (int y = 0; y < board.Height(); ++y) {
        std::string row;
        for (int x = 0; x < board.Width(); ++x) {
            // A space separates the cells but does not lead the row: a plain red and a plain green
            // candy give "R  G ".
            row += (x == 0 ? "" : " ") + CellText(board, x + y * board.Width(), colour);
        }
        // Cuts the trailing blanks, so "R  G " loses its last character. For a row made up of
        // holes the search gives npos, and npos + 1 wraps to 0, which empties the row.
        row.erase(row.find_last_not_of(' ') + 1);
        out << "  " << row << '\n';
    }
}

} // namespace

CLI::App& AddDemoCommand(CLI::App& app, DemoOptions& options) {
    CLI::App& demo = *app.add_subcommand(
        "demo", "Play a built-in level headless with the greedy bot, printing the board after each move");
    // Only bounds the number; whether such a level exists is found out in RunDemo.
    demo.add_option("--level", options.level, "Built-in level number")->check(CLI::Range(1, 9999));
    demo.add_option("--seed", options.seed, "Seed of the game's random source");
    return demo;
}

int RunDemo(const DemoOptions& options, std::ostream& out, bool colour) {
    const std::string path = "Levels/" + std::to_string(options.level);
    // Asked before the session is built, so an unknown number gets its own message.
    if (!Engine::Resources::LoadText(path)) {
        std::cerr << "lumora demo: there is no built-in level " << options.level << '\n';
        return 1;
    }
    Scenes::BoardRunSetup setup;
    setup.seed = options.seed;
    const auto session = Scenes::BoardSession::WithGameScene(std::move(setup));
    try {
        Scenes::StartStandaloneGame(*session, options.level);
    } catch (const Common::DocumentError& error) {
        std::cerr << "lumora demo: level " << options.level << " cannot be played: " << error.what() << '\n';
        return 1;
    }
    if (!session->StartPlay()) {
        std::cerr << "lumora demo: play did not begin\n";
        return 1;
    }
    // A reference into the session, not a copy, so the callback below reads the score and the
    // remaining limit as they stand after each move.
    const Common::GameBoard& board = session->board();
    // The seed is taken from options because setup has been moved from by now.
    out << fmt::format("Level {} (seed {}), {} {}\n", board.level->id, options.seed, board.currentLimit,
                       board.level->limitType == Common::LimitType::Moves ? "moves" : "seconds");
    PrintBoard(board, out, colour);

    Scenes::Bot::GreedyPlayer player;
    Scenes::Bot::SceneGameOptions play;
    play.handBack = true;
    int moves = 0;
    // Captures locals by reference, among them the move counter, so it must not be called once
    // RunDemo has returned.
    play.afterMove = [&](const Scenes::Bot::BotMove& move) {
        ++moves;
        out << fmt::format("Move {}: [{}, {}] -> [{}, {}]  score {}  left {}\n", moves, move.fromX,
                           move.fromY, move.toX, move.toY, board.gameState.score, board.currentLimit);
        PrintBoard(board, out, colour);
    };
    const Scenes::Bot::SceneGame game = Scenes::Bot::PlaySceneGame(*session, player, play);
    // Any end other than Won is printed as lost.
    out << fmt::format("{}  score {}  stars {}\n",
                       game.end == Scenes::Bot::SceneGameEnd::Won ? "won" : "lost", game.score, game.stars);
    return 0;
}

} // namespace Lumora::App
