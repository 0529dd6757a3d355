#include "engine/atomic_file.h"
#include "engine/file_key_value_store.h"
#include "engine/log_capture.h"
#include "engine/random.h"
#include "engine/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace Lumora::Engine {
namespace {

constexpr int Kills = 50;
constexpr int MaxDelayMicroseconds = 4000;
constexpr int32_t MaxWritesPerChild = 200000;

// Runs in the forked child: counts up from the stored value, telling the parent each value that
// SetInt has returned from. A few other keys change too, so the file's size varies.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int reportFd) {
    try {
        FileKeyValueStore store(file);
        int32_t value = store.GetInt("counter");
        for (int32_t i = 0; i < MaxWritesPerChild; ++i) {
            ++value;
            store.SetInt("padding_" + std::to_string(value % 37), value);
            store.SetInt("counter", value);
            if (::write(reportFd, &value, sizeof value) != sizeof value) {
                ::_exit(3);
            }
        }
        ::_exit(0);
    } catch (...) {
        ::_exit(2);
    }
}

// The last value the child confirmed, or `fallback` when it confirmed none.
int32_t LastReported(int fd, int32_t fallback) {
    int32_t value = 0;
    int32_t last = fallback;
    while (::read(fd, &value, sizeof value) == sizeof value) {
        last = value;
    }
    return last;
}

TEST(FileStoreCrashTest, AKillAtAnyMomentLeavesTheLastConfirmedOrTheNextValue) {
    Testing::TempDirectory directory;
    const auto file = directory / "settings.json";
    Random delays(20240601);
    int32_t stored = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(file, fds[1]);
        }
        ::close(fds[1]);
        // The first confirmation says the child has loaded the file and is writing.
        int32_t first = 0;
        const bool started = ::read(fds[0], &first, sizeof first) == sizeof first;
        ::usleep(static_cast<useconds_t>(delays.Range(0, MaxDelayMicroseconds)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int32_t confirmed = LastReported(fds[0], first);
        ::close(fds[0]);
        ASSERT_TRUE(started) << "the writer ended before its first write, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
        EXPECT_EQ(first, stored + 1);

        LogCapture log(LogLevel::Info, StderrEcho::Silence);
        FileKeyValueStore reader(file);
        ASSERT_FALSE(reader.SetAside()) << "kill " << kill << " left a broken file";
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        stored = reader.GetInt("counter");
        ASSERT_TRUE(stored == confirmed || stored == confirmed + 1)
            << "kill " << kill << ": file holds " << stored << ", last confirmed " << confirmed;
        for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
            EXPECT_FALSE(IsTempFileOf(file, entry.path())) << entry.path() << " survived the next start";
        }
    }
}

} // namespace
} // namespace Lumora::Engine
