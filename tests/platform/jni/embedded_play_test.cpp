#include "engine/log_capture.h"
#include "engine/resources.h"
#include "game/scenes/snapshot/snapshot_error.h"
#include "platform/jni/embedded_play.h"
#include "platform/jni/jni_host_channel.h"
#include "platform/jni/test_vm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Platform::Jni {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// What the bridge's construction asks the host, in its order, as the recording host writes the calls.
const std::vector<std::string> ConstructionCalls = {"getLevel()",
                                                    "getSoftCurrency()",
                                                    "getHardCurrency()",
                                                    "getOutOfMovesPrice()",
                                                    "getOutOfMovesCurrency()",
                                                    "getLanguage()",
                                                    "getLocalizedEventName()",
                                                    "getLevel()",
                                                    "getSoftCurrency()",
                                                    "getHardCurrency()",
                                                    "getShovelPowerUpCount()",
                                                    "getRakePowerUpCount()",
                                                    "getGlovesPowerUpCount()"};

Game::Invokers::HostChannelFactory ChannelsTo(const char* hostClass) {
    return [hostClass] { return std::make_unique<JniHostChannel>(Testing::TestVm(), hostClass); };
}

class EmbeddedPlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterBuiltInResources(); }
    void SetUp() override {
        Testing::ReplaceRecordingHost(7);
        Testing::TakeRecordedCalls();
    }
};

// Without a move the host hears the bridge's construction and the question for the level, nothing else.
TEST_F(EmbeddedPlayTest, TheBridgeIsBuiltOverTheHostThenAsksForTheLevel) {
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    (void)PlayLevelHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, {});
    std::vector<std::string> expected = ConstructionCalls;
    expected.push_back("getLevelFileContents()");
    for (const char* booster :
         {"isFireworkBoosterSelected()", "isBombBoosterSelected()", "isCrystalBallBoosterSelected()"}) {
        expected.emplace_back(booster);
    }
    EXPECT_THAT(Testing::TakeRecordedCalls(), ElementsAreArray(expected));
}

// The recording host has no level to give (a null answer): the built-in level of "getLevel" is played,
// with a warning. The chosen boosters land first. The first accepted swap consumes the boosters then a life;
// the second consumes nothing more; the same seed plays the same game and makes the same calls.
TEST_F(EmbeddedPlayTest, TheFirstAcceptedSwapConsumesTheBoostersThenALifeOnce) {
    // The host chose a firework and a crystal ball: the second move is made on the board they landed on.
    const std::vector<ScriptedMove> moves = {{1, 2, 1, 1}, {5, 3, 6, 3}, {0, 0, 0, 1}};
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const auto report =
        nlohmann::json::parse(PlayLevelHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, moves));
    EXPECT_EQ(report.at("accepted"), nlohmann::json::parse("[true, true, false]"));
    EXPECT_TRUE(report.at("settled").get<bool>());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warn,
                             "The host gave no level contents; the built-in level 7 is loaded"));

    const std::vector<std::string> calls = Testing::TakeRecordedCalls();
    ASSERT_EQ(calls.size(), ConstructionCalls.size() + 6);
    EXPECT_TRUE(std::equal(ConstructionCalls.begin(), ConstructionCalls.end(), calls.begin()));
    EXPECT_THAT(
        std::vector<std::string>(calls.begin() + static_cast<long>(ConstructionCalls.size()), calls.end()),
        ElementsAre("getLevelFileContents()", "isFireworkBoosterSelected()", "isBombBoosterSelected()",
                    "isCrystalBallBoosterSelected()", "consumeSelectedBoosters()",
                    MatchesRegex(R"(consumeLife\(float [0-9.]+\))")));

    EXPECT_EQ(PlayLevelHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, moves), report.dump());
    EXPECT_EQ(Testing::TakeRecordedCalls(), calls);
}

TEST_F(EmbeddedPlayTest, AHostThatThrowsIsLoggedAndTheBuiltInLevelPlayed) {
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const auto report =
        nlohmann::json::parse(PlayLevelHeadless(ChannelsTo("lumora.test.ThrowingHost"), 5, {}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Exception with calling getLevel on Android: "
                             "java.lang.IllegalStateException: host refuses getLevel"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Exception with calling getLevelFileContents on Android: "
                             "java.lang.IllegalStateException: host refuses getLevelFileContents"));
    EXPECT_THAT(report.at("accepted"), IsEmpty());
    EXPECT_THAT(Testing::TakeRecordedCalls(), IsEmpty());
}

// A host keeps the snapshot of the settled board when the phone suspends the app; after the app was
// killed, the game resumed from it in a fresh run over the real JVM host plays the later moves as the
// uninterrupted game does. The resumed bridge asks its construction questions again and nothing else:
// not the level (the snapshot's), not the boosters (placed already), no second life.
TEST_F(EmbeddedPlayTest, AGameResumedFromASnapshotPlaysOnAsTheUninterruptedOne) {
    const std::vector<ScriptedMove> before = {{1, 2, 1, 1}, {5, 3, 6, 3}};
    const std::vector<ScriptedMove> after = {{0, 0, 0, 1}, {3, 4, 4, 4}, {6, 1, 6, 2}, {2, 5, 3, 5}};
    std::vector<ScriptedMove> whole = before;
    whole.insert(whole.end(), after.begin(), after.end());
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const std::string uninterrupted = PlayLevelHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, whole);
    (void)Testing::TakeRecordedCalls();

    const std::string snapshot = SnapshotHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, before);
    (void)Testing::TakeRecordedCalls();
    const std::string resumed = ResumeHeadless(ChannelsTo("lumora.test.RecordingHost"), snapshot, after);
    EXPECT_EQ(Testing::TakeRecordedCalls(), ConstructionCalls);
    const auto expected = nlohmann::json::parse(uninterrupted);
    const auto got = nlohmann::json::parse(resumed);
    EXPECT_EQ(got.at("hash"), expected.at("hash"));
    EXPECT_EQ(got.at("score"), expected.at("score"));
    EXPECT_EQ(got.at("accepted"), nlohmann::json(std::vector<nlohmann::json>(
                                      expected.at("accepted").begin() + static_cast<long>(before.size()),
                                      expected.at("accepted").end())));

    EXPECT_THROW(ResumeHeadless(ChannelsTo("lumora.test.RecordingHost"), "{\"format\":", after),
                 std::invalid_argument);
    EXPECT_THROW(
        ResumeHeadless(ChannelsTo("lumora.test.RecordingHost"), R"({"format":"lumora-snapshot"})", after),
        Game::Scenes::InvalidSnapshot);
}

TEST_F(EmbeddedPlayTest, AMoveOffTheBoardIsRefused) {
    const std::vector<ScriptedMove> moves = {{40, 0, 41, 0}};
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    EXPECT_THROW(PlayLevelHeadless(ChannelsTo("lumora.test.RecordingHost"), 5, moves), std::out_of_range);
}

} // namespace
} // namespace Lumora::Platform::Jni
