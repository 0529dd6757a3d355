// A game saved by one `lumora script` process, killed with SIGKILL right after, goes on in another
// process from the snapshot and answers every later command as the uninterrupted game does.

#include "app/lumora_process.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Engine::Testing::TempDirectory;
using Lumora::Testing::LumoraProcess;
using Lumora::Testing::RunLumora;
using testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Drag(int fromX, int fromY, int toX, int toY) {
    return Json{{"cmd", "drag"}, {"from", {fromX, fromY}}, {"to", {toX, toY}}}.dump();
}

// Before the snapshot: the level, play, three drags with waits between.
const std::vector<std::string> Before = {
    R"({"cmd":"load","level":"Levels/2","seed":7})",
    R"({"cmd":"start"})",
    Drag(4, 1, 4, 2),
    R"({"cmd":"settle"})",
    R"({"cmd":"advance","seconds":0.7})",
    Drag(0, 0, 1, 0),
    R"({"cmd":"settle"})",
    Drag(2, 3, 2, 4),
    R"({"cmd":"settle"})",
    R"({"cmd":"advance","seconds":2.35})",
};

// After it: drags over the board (five that this seeded game accepts, then one it refuses), each let settle,
// with waits long enough for the hint to show, and a snapshot after each.
std::vector<std::string> After() {
    std::vector<std::string> commands;
    const int drags[][4] = {{6, 0, 6, 1}, {7, 4, 7, 5}, {4, 2, 5, 2},
                            {5, 0, 6, 0}, {0, 4, 1, 4}, {5, 4, 5, 5}};
    for (const auto& drag : drags) {
        commands.push_back(Drag(drag[0], drag[1], drag[2], drag[3]));
        commands.push_back(R"({"cmd":"settle"})");
        commands.push_back(R"({"cmd":"advance","seconds":5.5})");
        commands.push_back(R"({"cmd":"snapshot"})");
    }
    return commands;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(SnapshotProcessTest, AGameKilledAfterASnapshotGoesOnInAnotherProcessAsIfUninterrupted) {
    const std::vector<std::string> after = After();

    // The uninterrupted game, in one process.
    TempDirectory uninterruptedData;
    std::vector<std::string> whole = Before;
    whole.push_back(R"({"cmd":"snapshot"})");
    whole.insert(whole.end(), after.begin(), after.end());
    Lumora::Testing::LumoraRunOptions options;
    options.input = Joined(whole);
    const auto uninterrupted =
        RunLumora({"script", "--data-dir", uninterruptedData.Path().string()}, options);
    ASSERT_EQ(uninterrupted.status, 0) << uninterrupted.err;
    const std::vector<std::string> expected = Lines(uninterrupted.out);
    ASSERT_EQ(expected.size(), whole.size());

    // The same game, killed right after its snapshot.
    TempDirectory data;
    std::string snapshotAnswer;
    {
        LumoraProcess first({"script", "--data-dir", data.Path().string()});
        for (std::size_t i = 0; i < Before.size(); ++i) {
            EXPECT_EQ(first.Ask(Before[i]), expected[i]) << Before[i];
        }
        snapshotAnswer = first.Ask(R"({"cmd":"snapshot"})");
        EXPECT_EQ(snapshotAnswer, expected[Before.size()]);
        EXPECT_EQ(first.KillWith(SIGKILL), 128 + SIGKILL);
    }
    const Json answer = Json::parse(snapshotAnswer);
    ASSERT_TRUE(answer.at("ok").get<bool>()) << snapshotAnswer;

    // A new process resumes from the snapshot with the settings directory the killed one left.
    std::vector<std::string> resumed = {Json{{"cmd", "restore"}, {"snapshot", answer.at("snapshot")}}.dump()};
    resumed.insert(resumed.end(), after.begin(), after.end());
    options.input = Joined(resumed);
    const auto second = RunLumora({"script", "--data-dir", data.Path().string()}, options);
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<std::string> answers = Lines(second.out);
    ASSERT_EQ(answers.size(), resumed.size());
    const Json restored = Json::parse(answers[0]);
    ASSERT_TRUE(restored.at("ok").get<bool>()) << answers[0];
    const Json before = answer.at("state");
    EXPECT_EQ(restored.at("state").at("cells"), before.at("cells"));
    EXPECT_EQ(restored.at("state").at("score"), before.at("score"));
    EXPECT_EQ(restored.at("state").at("time"), before.at("time"));
    int accepted = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(answers[i + 1], expected[Before.size() + 1 + i]) << "command " << after[i];
        accepted += answers[i + 1].find("\"accepted\":true") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(accepted, 5) << "the resumed game is played, not only waited on";
}

TEST(SnapshotProcessTest, ASnapshotRefusedOrARestoreOfJunkSaysWhyAndKeepsTheGame) {
    Lumora::Testing::LumoraRunOptions options;
    options.input = Joined({R"({"cmd":"snapshot"})", R"({"cmd":"load","level":"Levels/1","seed":3})",
                            R"({"cmd":"snapshot"})", R"({"cmd":"start"})",
                            R"({"cmd":"restore","snapshot":{"format":"lumora-snapshot","version":9}})",
                            R"({"cmd":"restore"})", R"({"cmd":"snapshot"})"});
    const auto run = RunLumora({"script"}, options);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_THAT(lines[0], HasSubstr(R"("error":"no level is loaded")"));
    EXPECT_THAT(lines[2], HasSubstr(R"("refused":"notStarted")"));
    EXPECT_THAT(lines[4], HasSubstr("snapshot field version: 9 is not read by this build"));
    EXPECT_THAT(lines[5], HasSubstr(R"(restore needs \"snapshot\")"));
    // The refused restores left the game that was playing.
    EXPECT_THAT(lines[6], HasSubstr(R"("ok":true)"));
    EXPECT_THAT(lines[6], HasSubstr(R"("snapshot":{)"));
}

} // namespace
