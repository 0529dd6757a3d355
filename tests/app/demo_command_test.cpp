// lumora demo: a built-in level played through the game scene by the greedy bot, the board after each
// move and the result, the same for the same seed.

#include "app/demo_command.h"
#include "app/lumora_process.h"
#include "engine/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lumora::Testing::RunLumora;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Cells of two characters, one space apart: "R " plain, "R-" and "R|" striped, "R@" wrapped, "**" a
// colour bomb, blocks and collectables by their initials, ".." empty, blanks for a hole.
bool IsBoardRow(const std::string& line) {
    static const std::regex cell("[BGOPRY][ |@-]|\\*\\*|C[1-9]|S |U |T |BB|FU|PF|\\.\\.|  ");
    // The row's trailing blanks are trimmed.
    std::string cells = line.substr(2);
    cells.resize((cells.size() + 1 + 2) / 3 * 3 - 1, ' ');
    for (std::size_t at = 0; at < cells.size(); at += 3) {
        if (!std::regex_match(cells.substr(at, 2), cell) || (at + 2 < cells.size() && cells[at + 2] != ' ')) {
            return false;
        }
    }
    return !cells.empty();
}

TEST(DemoCommandTest, PlaysTheLevelToItsEndPrintingTheBoardAfterEachMoveTheSameForTheSameSeed) {
    const auto run = RunLumora({"demo", "--level", "1", "--seed", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, Not(HasSubstr("\x1b["))) << "no colour codes into a pipe";
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines.front(), MatchesRegex("Level 1 \\(seed 4\\), [0-9]+ moves"));
    EXPECT_THAT(lines.back(), MatchesRegex("(won|lost)  score [0-9]+  stars [0-3]"));
    int moves = 0;
    int boardRows = 0;
    for (const std::string& line : lines) {
        if (line.starts_with("Move ")) {
            ++moves;
            EXPECT_THAT(line, MatchesRegex(
                                  "Move [0-9]+: \\[[0-9], [0-9]\\] -> \\[[0-9], [0-9]\\]  score [0-9]+  left "
                                  "[0-9]+"));
        } else if (line.starts_with("  ")) {
            ++boardRows;
            // A letter per colour and a mark per kind, so it reads without colour.
            EXPECT_TRUE(IsBoardRow(line)) << line;
        }
    }
    EXPECT_GE(moves, 1);
    EXPECT_EQ(boardRows % (moves + 1), 0) << "the board once before play and once after each move";

    const auto again = RunLumora({"demo", "--level", "1", "--seed", "4"});
    EXPECT_EQ(again.out, run.out);
}

TEST(DemoCommandTest, OnATerminalTheCandiesAreColouredAndKeepTheirLetters) {
    Lumora::RegisterBuiltInResources();
    std::ostringstream out;
    ASSERT_EQ(Lumora::App::RunDemo({.level = 2, .seed = 1}, out, true), 0);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("\x1b[1;31mR"));
    const std::string plain = std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
    std::ostringstream uncoloured;
    ASSERT_EQ(Lumora::App::RunDemo({.level = 2, .seed = 1}, uncoloured, false), 0);
    EXPECT_EQ(plain, uncoloured.str());
}

TEST(DemoCommandTest, ALevelThatIsNotBuiltInFails) {
    const auto run = RunLumora({"demo", "--level", "999"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("there is no built-in level 999"));
    EXPECT_EQ(run.out, "");
}

} // namespace
