// `lumora script` as a user runs it: the real binary, its exit status and what it prints.

#include "app/lumora_process.h"
#include "engine/file_key_value_store.h"
#include "engine/log_capture.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Engine::Testing::TempDirectory;
using Lumora::Testing::LumoraRun;
using Lumora::Testing::RunLumora;
using testing::HasSubstr;

// Cuts the output at each newline and parses each piece as one JSON value. With "{}\n{}\n" start
// moves from 0 to 3 to 6, which is the size, so two answers come back. Text after the last newline
// is not parsed and leaves start short of the size. Empty output gives an empty list and no
// failure, so callers check the count themselves. A line that is not JSON makes the parse throw,
// which fails the test.
std::vector<Json> Answers(const std::string& out) {
    std::vector<Json> answers;
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
        answers.push_back(Json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    EXPECT_EQ(start, out.size()) << "every answer ends its line";
    return answers;
}

TEST(ScriptCommandTest, ASetThatCannotBeWrittenAnswersTheErrorAndTheRunGoesOn) {
    TempDirectory data;
    // No regular file may grow: every save of the settings fails as on a full disk.
    const LumoraRun run = RunLumora({"script", "--data-dir", data.Path().native()},
                                    {.input = R"({"cmd":"set","key":"num_coins","value":321})"
                                              "\n"
                                              R"({"cmd":"settings"})"
                                              "\n",
                                     .fileSizeLimit = 0,
                                     .addressSpaceLimit = {}});
    // A command that fails is reported in its answer only; the exit status stays 0.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Json> answers = Answers(run.out);
    // Must be an ASSERT: the lines below index both answers, and a shorter vector would be read
    // out of bounds.
    ASSERT_EQ(answers.size(), 2u) << run.out;
    EXPECT_FALSE(answers[0]["ok"].get<bool>()) << answers[0];
    // Reading through value() with a default turns a missing "error" into a failed match;
    // operator[] on a const Json requires the key to exist.
    EXPECT_THAT(answers[0].value("error", ""), HasSubstr("\"num_coins\" is not saved"));
    // This is the system's text for EFBIG, the error of a write past the file-size limit, so the
    // answer has to pass on the cause as well as the key.
    EXPECT_THAT(answers[0].value("error", ""), HasSubstr("File too large"));
    EXPECT_TRUE(answers[1]["ok"].get<bool>());
}

TEST(ScriptCommandTest, LogLinesBeforeTheFirstLoadGoToStandardErrorAndAfterItIntoEvents) {
    TempDirectory data;
    // With no command at all, the line about the set-aside file is still printed.
    for (const std::string input : {"", R"({"cmd":"settings"})"
                                        "\n"}) {
        // Written anew in each round, because both rounds share the directory and each run must
        // meet an unreadable file.
        Lumora::Engine::Testing::WriteFile(data / "settings.json", "{ not json");
        const LumoraRun run = RunLumora({"script", "--data-dir", data.Path().native()},
                                        {.input = input, .fileSizeLimit = {}, .addressSpaceLimit = {}});
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.err, HasSubstr("[warning] stored settings"));
        EXPECT_THAT(run.err, HasSubstr("cannot be read"));
    }

    // A fresh directory under a file-size limit: the settings a first start seeds (asked for before any
    // load) fail to save, and so does a set after the load.
    TempDirectory fresh;
    const LumoraRun run = RunLumora({"script", "--data-dir", fresh.Path().native()},
                                    {.input = R"({"cmd":"settings"})"
                                              "\n"
                                              R"({"cmd":"load","level":"Levels/1"})"
                                              "\n"
                                              R"({"cmd":"set","key":"num_coins","value":9})"
                                              "\n",
                                     .fileSizeLimit = 0,
                                     .addressSpaceLimit = {}});
    // Only the first command runs before the load, so this line on standard error belongs to its
    // failed save.
    EXPECT_THAT(run.err, HasSubstr("[error] stored settings not saved")) << run.out.substr(0, 300);
    const std::vector<Json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 3u) << run.out;
    bool logged = false;
    // The third answer is the set after the load; its failed save must show up among the events of
    // its own state.
    for (const Json& event : answers[2]["state"]["events"]) {
        // The kind is tested first so that "level" and "text" are read from log events only; other
        // kinds need not have these keys. Once one event matches, logged stays true.
        logged = logged ||
                 (event["kind"] == "log" && event["level"] == "error" &&
                  event["text"].get<std::string>().find("stored settings not saved") != std::string::npos);
    }
    EXPECT_TRUE(logged) << answers[2]["state"]["events"];
}

TEST(ScriptCommandTest, ADataDirectoryInUseByAnotherProcessIsRefusedAtTheStart) {
    TempDirectory data;
    // This test process holds the directory as a running lumora would.
    Lumora::Engine::LogCapture quiet(Lumora::Engine::LogLevel::Info, Lumora::Engine::StderrEcho::Silence);
    // Held by pointer so that the test can let go of the directory midway, before the second run.
    auto holder = std::make_unique<Lumora::Engine::FileKeyValueStore>(data / "settings.json");
    holder->SetInt("num_coins", 10);
    const LumoraRun refused = RunLumora({"script", "--data-dir", data.Path().native()},
                                        {.input = R"({"cmd":"set","key":"num_coins","value":20})"
                                                  "\n",
                                         .fileSizeLimit = {},
                                         .addressSpaceLimit = {}});
    // Status 1 with empty output means the refusal came before any command was answered, unlike a
    // failed command, which gets an answer.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "lumora script: the data directory \"" + data.Path().native() +
                               "\" is in use by another process; end it or give another --data-dir\n");
    EXPECT_EQ(holder->GetInt("num_coins"), 10);
    // Without this the next run would be refused like the one above. That run then reads the coins
    // from another process, which shows that 10 reached the file and 20 did not.
    holder.reset();
    const LumoraRun run =
        RunLumora({"script", "--data-dir", data.Path().native()}, {.input = R"({"cmd":"settings"})"
                                                                            "\n",
                                                                   .fileSizeLimit = {},
                                                                   .addressSpaceLimit = {}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\"num_coins\":10"));
}

// Equals 8388608, the number spelled out in the error texts expected below; they have to change
// together.
constexpr std::size_t LineLimit = 8 * 1024 * 1024;

// Reading all of /dev/zero as one line grew the process until memory ran out.
TEST(ScriptCommandTest, AnOverLongLineFromADeviceGetsOneErrorAndEndsTheRunInBoundedMemory) {
    // The device yields neither a newline nor an end of file, so only the length limit can stop
    // the read. The 2 GiB address-space cap makes unbounded growth fail in the child process
    // instead of using up the machine's memory. The ull suffix is needed because 2 << 30 does not
    // fit a 32-bit int.
    const LumoraRun run = RunLumora({"script", "/dev/zero"},
                                    {.input = "", .fileSizeLimit = {}, .addressSpaceLimit = 2ull << 30});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 1u) << run.out.substr(0, 300);
    EXPECT_FALSE(answers[0]["ok"].get<bool>());
    EXPECT_EQ(answers[0].value("error", ""),
              "a line is longer than the 8388608 bytes allowed; no further line is read");
}

TEST(ScriptCommandTest, AnOverLongLineThroughAPipeStopsTheRunAfterTheLinesBeforeIt) {
    std::string input = R"({"cmd":"settings"})"
                        "\n";
    // One byte over the limit, not counting the newline: 8388609 spaces.
    input += std::string(LineLimit + 1, ' ') + "\n";
    // This command must stay unanswered: a third answer would mean that reading went on after the
    // long line.
    input += R"({"cmd":"set","key":"num_coins","value":1})"
             "\n";
    const LumoraRun run =
        RunLumora({"script"}, {.input = input, .fileSizeLimit = {}, .addressSpaceLimit = {}});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<Json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 2u) << run.out.substr(0, 300);
    EXPECT_TRUE(answers[0]["ok"].get<bool>());
    EXPECT_FALSE(answers[1]["ok"].get<bool>());
    EXPECT_THAT(answers[1].value("error", ""), HasSubstr("longer than the 8388608 bytes allowed"));
}

// The path is passed where a scenario file is expected, and the refusal has to come before
// anything is written to standard output.
TEST(ScriptCommandTest, ADirectoryAsTheScenarioFileIsRefused) {
    TempDirectory directory;
    const LumoraRun run = RunLumora({"script", directory.Path().native()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "lumora script: \"" + directory.Path().native() + "\" is a directory, not a scenario file\n");
}

} // namespace

namespace {

// The whole path a user takes: a load under a host, whose coins and diamonds become the stored ones.
TEST(ScriptCommandTest, ALoadWithAHostStoresTheHostsCurrenciesInTheDataDirectory) {
    TempDirectory data;
    // The adjacent literals join into a single line, as each command must be; its newline is added
    // when the input is passed. The three power-up counts differ from each other, so a mix-up
    // between them would show in the stored values.
    const std::string load =
        R"({"cmd":"load","level":"Levels/1","host":{"getLevel":1,"getSoftCurrency":777,"getHardCurrency":12,)"
        R"("getOutOfMovesPrice":5,"getOutOfMovesCurrency":"soft","getLanguage":"en","getLocalizedEventName":"",)"
        R"("getShovelPowerUpCount":1,"getRakePowerUpCount":2,"getGlovesPowerUpCount":3,"canUseQAMenu":false}})";
    const LumoraRun run = RunLumora({"script", "--data-dir", data.Path().native()},
                                    {.input = load + "\n", .fileSizeLimit = {}, .addressSpaceLimit = {}});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<Json> answers = Answers(run.out);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]["ok"].get<bool>()) << run.out.substr(0, 500);
    std::vector<std::string> methods;
    for (const Json& event : answers[0]["state"]["events"]) {
        if (event["kind"] == "host") {
            methods.push_back(event["method"].get<std::string>());
        }
    }
    // The host object above has 11 keys but 15 calls are expected, the last to a method it does
    // not list. The ASSERT also protects front() and back(), which are undefined on an empty
    // vector.
    ASSERT_EQ(methods.size(), 15u);
    EXPECT_EQ(methods.front(), "getLevel");
    EXPECT_EQ(methods.back(), "getLevelFileContents");

    Lumora::Engine::LogCapture quiet{Lumora::Engine::LogLevel::Info, Lumora::Engine::StderrEcho::Silence};
    // Opened only after the run has ended, since two processes cannot hold the directory at once.
    // The default of -1 tells a key that was never stored from a stored count.
    Lumora::Engine::FileKeyValueStore stored(data / "settings.json");
    EXPECT_EQ(stored.GetInt("num_coins", -1), 777);
    EXPECT_EQ(stored.GetInt("num_diamonds", -1), 12);
    // The index counts from 0, so 2 is the third power-up, the gloves, with the host's count of 3.
    EXPECT_EQ(stored.GetInt("num_powerUps_2", -1), 3);
}

} // namespace
