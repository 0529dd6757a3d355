// lumora play through the real binary, where no window is needed to tell: the refusals before a
// window opens. The window itself is tested under Xvfb (tests/play_window/).

#include "app/lumora_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Lumora::Testing::LumoraRunOptions;
using Lumora::Testing::RunLumora;
using ::testing::HasSubstr;

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("lumora-play-test-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Nothing to show a window on: no X server, no Wayland, no driver asked for.
    static LumoraRunOptions WithoutDisplay() {
        LumoraRunOptions options;
        std::vector<std::string> environment;
        if (const char* path = std::getenv("PATH")) {
            environment.push_back(std::string("PATH=") + path);
        }
        options.environment = environment;
        return options;
    }

    std::filesystem::path directory;
};

TEST_F(PlayCommandTest, WithoutADisplayItExitsOneAndNamesTheDemo) {
    const auto run = RunLumora({"play", "--data-dir", directory.string()}, WithoutDisplay());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("no display"));
    EXPECT_THAT(run.err, HasSubstr("lumora demo"));
}

TEST_F(PlayCommandTest, RefusesWhatItCannotPlayOrKeepBeforeAnyWindowOpens) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / "plain-file";
    { std::ofstream(file) << "x"; }
    const std::vector<Case> cases = {
        {{"--level", "999"}, "there is no built-in level 999"},
        {{"--data-dir", (file / "below").string()}, "cannot be used"},
        {{"--data-dir", directory.string(), "--trace", (file / "trace.jsonl").string()}, "cannot be written"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"play"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // A display is not even looked for: these fail the same way with one or without.
        const auto run = RunLumora(arguments, WithoutDisplay());
        EXPECT_EQ(run.status, 1) << c.message << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("no display"))) << c.message;
    }
}

} // namespace
