#include "engine/log_capture.h"
#include "engine/resources.h"
#include "platform/jni/embedded_play.h"
#include "platform/jni/jni_host_channel.h"
#include "platform/jni/test_vm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace Lumora::Platform::Jni {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EmbeddedPlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterBuiltInResources(); }
    void SetUp() override {
        Testing::ReplaceRecordingHost(7);
        Testing::TakeRecordedCalls();
    }
};

// The recording host has no level to give (a null answer): the built-in level is played, with a
// warning, and played the same way again from the same seed.
TEST_F(EmbeddedPlayTest, ALevelIsAskedOfTheHostAndPlayedTheSameForTheSameSeed) {
    JniHostChannel channel(Testing::TestVm(), "lumora.test.RecordingHost");
    const std::vector<ScriptedMove> moves = {{0, 0, 1, 0}, {2, 2, 2, 3}, {4, 1, 4, 2}};
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const auto report = nlohmann::json::parse(PlayLevelHeadless(channel, 5, moves));
    EXPECT_THAT(Testing::TakeRecordedCalls(), ElementsAre("getLevelFileContents()"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warn,
                             "The host gave no level contents; the built-in level is played"));
    ASSERT_EQ(report.at("accepted").size(), moves.size());
    EXPECT_TRUE(report.at("settled").get<bool>());
    EXPECT_EQ(PlayLevelHeadless(channel, 5, moves), report.dump());
}

TEST_F(EmbeddedPlayTest, AHostThatThrowsIsLoggedAndTheBuiltInLevelPlayed) {
    JniHostChannel channel(Testing::TestVm(), "lumora.test.ThrowingHost");
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const auto report = nlohmann::json::parse(PlayLevelHeadless(channel, 5, {}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Exception with calling getLevelFileContents on Android: "
                             "java.lang.IllegalStateException: host refuses getLevelFileContents"));
    EXPECT_THAT(report.at("accepted"), IsEmpty());
    EXPECT_THAT(Testing::TakeRecordedCalls(), IsEmpty());
}

TEST_F(EmbeddedPlayTest, AMoveOffTheBoardIsRefused) {
    JniHostChannel channel(Testing::TestVm(), "lumora.test.RecordingHost");
    const std::vector<ScriptedMove> moves = {{40, 0, 41, 0}};
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    EXPECT_THROW(PlayLevelHeadless(channel, 5, moves), std::out_of_range);
}

} // namespace
} // namespace Lumora::Platform::Jni
