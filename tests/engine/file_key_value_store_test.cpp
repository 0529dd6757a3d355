/*
 * Checks a store of 32-bit settings kept in one JSON file by writing through one store and reading
 * the result back through another, straight from disk, or from the captured log. Each test works
 * in its own temporary directory. A store locks its file for as long as it lives, so one has to be
 * destroyed before the next is opened on the same path. Damaged files run through one
 * parameterised test that expects them to be moved aside, and disk failures are injected by a hook
 * that may return an error number for a write step.
 */
#include "engine/atomic_file.h"
#include "engine/file_key_value_store.h"
#include "engine/log_capture.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>

namespace Lumora::Engine {
namespace {

using Testing::ReadFile;
using Testing::WriteFile;

class FileKeyValueStoreTest : public testing::Test {
protected:
    // The hook outlives the fixture, and some tests end with it still set; left in place it would
    // fail or count the writes of the next test.
    void TearDown() override { SetAtomicFaultHookForTests(nullptr); }

    std::vector<std::string> NamesInDirectory() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
            names.push_back(entry.path().filename().native());
        }
        // Directory iteration has no defined order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // What the file holds for the key, read past the store: a second store may not open it meanwhile.
    int32_t OnDisk(const std::string& key) const {
        // A broken file or an absent key throws here, so neither can pass for a stored value.
        return nlohmann::json::parse(ReadFile(file)).at(key).get<int32_t>();
    }

    // Must stay ahead of file, whose initialiser uses it: members are initialised in the order
    // they are declared.
    Testing::TempDirectory directory;
    std::filesystem::path file = directory / "settings.json";
    LogCapture log{LogLevel::Info, StderrEcho::Silence};
};

TEST_F(FileKeyValueStoreTest, ValuesOutliveTheStore) {
    {
        FileKeyValueStore store(file);
        store.SetInt("num_coins", 500);
        // INT32_MIN as an expression, since 2147483648 alone does not fit an int and the minus
        // sign applies only afterwards.
        store.SetInt("level_score_3", -2147483647 - 1);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    FileKeyValueStore reopened(file);
    // All() lists by key, not in the order set: num_coins was written first but comes second. The
    // deleted key must be missing from the file as well.
    const std::vector<std::pair<std::string, int32_t>> expected{{"level_score_3", INT32_MIN},
                                                                {"num_coins", 500}};
    EXPECT_EQ(reopened.All(), expected);
    EXPECT_FALSE(reopened.SetAside());
    EXPECT_TRUE(log.Lines().empty());
}

// flock locks belong to an open file description, so two stores conflict within one process too.
TEST_F(FileKeyValueStoreTest, ASecondStoreOnTheFileIsRefusedWhileTheFirstIsOpenAndTouchesNothing) {
    auto first = std::make_unique<FileKeyValueStore>(file);
    first->SetInt("num_coins", 1);
    // What a write of the first store in flight looks like, and what a start would clean up.
    WriteFile(directory / ".settings.json.tmp-Ab12Cd", "{\"num_coins\": 2");
    const std::string before = ReadFile(file);
    try {
        FileKeyValueStore second(file);
        ADD_FAILURE() << "a second store opened the file of a store in use";
    } catch (const FileStoreInUseError& error) {
        EXPECT_EQ(error.directory(), directory.Path());
        EXPECT_EQ(std::string(error.what()), "the settings directory \"" + directory.Path().native() +
                                                 "\" is in use by another process (it holds the lock \"" +
                                                 (directory / "settings.json.lock").native() + "\")");
    }
    EXPECT_EQ(ReadFile(file), before);
    // The refused store must not have run its start-up cleaning, or it would have deleted the temp
    // file of a write the first store may still finish.
    EXPECT_TRUE(std::filesystem::exists(directory / ".settings.json.tmp-Ab12Cd"));
    first->SetInt("num_coins", 3);
    first.reset();
    EXPECT_EQ(FileKeyValueStore(file).GetInt("num_coins"), 3) << "the lock goes with the store";
}

TEST_F(FileKeyValueStoreTest, WritesThroughOnEverySet) {
    FileKeyValueStore store(file);
    store.SetInt("num_lives", 5);
    // Read while the store is still open, so the value cannot have come from a save in its
    // destructor.
    EXPECT_EQ(OnDisk("num_lives"), 5);
    store.SetInt("num_lives", 4);
    EXPECT_EQ(OnDisk("num_lives"), 4);
}

TEST_F(FileKeyValueStoreTest, ReadsAHandWrittenFile) {
    WriteFile(file, R"({ "num_coins": 2147483647, "sound_enabled": 1, "x y": -2147483648 })");
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("num_coins"), INT32_MAX);
    EXPECT_EQ(store.GetInt("x y"), INT32_MIN);
    EXPECT_EQ(store.All().size(), 3u);
    EXPECT_FALSE(store.SetAside());
}

TEST_F(FileKeyValueStoreTest, CreatesTheDirectoryItIsToLiveIn) {
    const auto nested = directory / "a/b/settings.json";
    FileKeyValueStore(nested).SetInt("num_coins", 3);
    EXPECT_EQ(FileKeyValueStore(nested).GetInt("num_coins"), 3);
}

// The name also becomes the test's suffix, so it must be unique in the suite and made of letters,
// digits or underscores.
struct BrokenFileCase {
    std::string name;
    std::string contents;
    std::string reason; // part of the warning
};

class FileKeyValueStoreBrokenFileTest : public FileKeyValueStoreTest,
                                        public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(FileKeyValueStoreBrokenFileTest, IsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    const auto& broken = GetParam();
    WriteFile(file, broken.contents);
    {
        FileKeyValueStore store(file);
        EXPECT_TRUE(store.All().empty());
        ASSERT_TRUE(store.SetAside());
        EXPECT_EQ(store.SetAside()->filename(), "settings.json.corrupt-1");
        EXPECT_EQ(ReadFile(*store.SetAside()), broken.contents);
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
        EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr("cannot be read"));
        EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr(broken.reason));
        EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr("settings.json.corrupt-1"));
        // The store works from its defaults and saves a sound file again.
        store.SetInt("num_coins", 10);
    }
    EXPECT_EQ(FileKeyValueStore(file).GetInt("num_coins"), 10);
}

// Builds compact JSON with distinct keys; a count of 2 gives {"k0":1,"k1":1}, the comma going
// before each key but the first.
std::string ManyKeys(size_t count) {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) {
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    }
    return text + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileKeyValueStoreBrokenFileTest,
    testing::Values(
        BrokenFileCase{"Empty", "", "invalid JSON"},
        BrokenFileCase{"Garbage", "\x89PNG\r\n\x1a\n", "invalid JSON"},
        BrokenFileCase{"Truncated", "{\n  \"num_coins\": 500,\n  \"num_li", "line 3"},
        BrokenFileCase{"Array", "[1, 2]", "not a JSON object"},
        BrokenFileCase{"Fraction", R"({"num_coins": 1.5})", "\"num_coins\" is not a 32-bit integer"},
        BrokenFileCase{"TooBig", R"({"num_coins": 2147483648})", "not a 32-bit integer"},
        BrokenFileCase{"TooSmall", R"({"num_coins": -2147483649})", "not a 32-bit integer"},
        BrokenFileCase{"Wraps", R"({"num_coins": 3000000000})", "not a 32-bit integer"},
        BrokenFileCase{"HugeNumber", R"({"num_coins": 1e400})", "out of range"},
        BrokenFileCase{"Text", R"({"num_coins": "500"})", "not a 32-bit integer"},
        BrokenFileCase{"Boolean", R"({"sound_enabled": true})", "not a 32-bit integer"},
        BrokenFileCase{"Nested", R"({"num_coins": {"a": 1}})", "deeper"},
        BrokenFileCase{"ControlInKey", "{\"bad\\nkey\": 1}", "not printable"},
        BrokenFileCase{"LongKey", "{\"" + std::string(200, 'k') + "\": 1}", "more than the 128"},
        BrokenFileCase{"TooManyKeys", ManyKeys(KeyValueStore::MaxKeys + 1), "more than the 10000"},
        BrokenFileCase{"Deep", std::string(100000, '[') + std::string(100000, ']'), "deeper"},
        BrokenFileCase{"InvalidUtf8", "{\"a\xFF\": 1}", "invalid JSON"}),
    [](const testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

TEST_F(FileKeyValueStoreTest, TheWholeKeyLimitStillLoads) {
    WriteFile(file, ManyKeys(KeyValueStore::MaxKeys));
    FileKeyValueStore store(file);
    EXPECT_EQ(store.All().size(), KeyValueStore::MaxKeys);
    EXPECT_FALSE(store.SetAside());
}

TEST_F(FileKeyValueStoreTest, AFileOverTheSizeBoundIsSetAsideUnread) {
    // Valid JSON padded with blanks, so that nothing but its size can rule it out: 7 bytes, the
    // bound, and the closing brace make 8 too many.
    WriteFile(file, "{\"a\": 1" + std::string(FileKeyValueStore::MaxFileBytes, ' ') + "}");
    FileKeyValueStore store(file);
    ASSERT_TRUE(store.SetAside());
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "more than the 4194304 allowed"));
}

TEST_F(FileKeyValueStoreTest, ADirectoryWhereTheFileShouldBeIsSetAside) {
    std::filesystem::create_directory(file);
    FileKeyValueStore store(file);
    ASSERT_TRUE(store.SetAside());
    EXPECT_TRUE(std::filesystem::is_directory(*store.SetAside()));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "not a regular file"));
    store.SetInt("num_coins", 1);
    EXPECT_EQ(OnDisk("num_coins"), 1);
}

TEST_F(FileKeyValueStoreTest, EachBrokenFileGetsItsOwnCopy) {
    // Each pass destroys its store, which frees the lock, and the move leaves the path free for
    // the next broken file. Copies 1 and 2 still exist in the third pass, which therefore makes
    // corrupt-3.
    for (int n = 1; n <= 3; ++n) {
        WriteFile(file, "broken " + std::to_string(n));
        FileKeyValueStore store(file);
        ASSERT_TRUE(store.SetAside());
        EXPECT_EQ(store.SetAside()->filename(), "settings.json.corrupt-" + std::to_string(n));
    }
    EXPECT_EQ(ReadFile(directory / "settings.json.corrupt-2"), "broken 2");
}

TEST_F(FileKeyValueStoreTest, AnInterruptedWriteLeavesNoTraceAtTheNextStart) {
    FileKeyValueStore(file).SetInt("num_coins", 5);
    WriteFile(directory / ".settings.json.tmp-Ab12Cd", "{\"num_coins\": 6");
    WriteFile(directory / ".other.json.tmp-Ab12Cd", "not ours");
    // Eight characters follow tmp- where the leftover above has six, so a match on the prefix
    // alone would delete too much.
    WriteFile(directory / ".settings.json.tmp-toolong1", "not a temp file of ours either");
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("num_coins"), 5);
    const std::vector<std::string> expected{".other.json.tmp-Ab12Cd", ".settings.json.tmp-toolong1",
                                            "settings.json", "settings.json.lock"};
    EXPECT_EQ(NamesInDirectory(), expected);
}

TEST_F(FileKeyValueStoreTest, AFailedWriteKeepsTheValueInMemoryAndTheOldFileOnDisk) {
    FileKeyValueStore store(file);
    store.SetInt("num_coins", 100);
    const std::string before = ReadFile(file);
    for (const AtomicStep failing : {AtomicStep::CreateTemp, AtomicStep::Write, AtomicStep::SyncFile,
                                     AtomicStep::Close, AtomicStep::Rename}) {
        // Fails the chosen step on every try, so the store runs out of tries; 0 lets a step
        // proceed.
        SetAtomicFaultHookForTests([failing](AtomicStep step) { return step == failing ? EIO : 0; });
        // From the second pass on, memory already holds 200. The store must try the write all the
        // same because the last one failed, or no new error would be logged below.
        store.SetInt("num_coins", 200);
        EXPECT_FALSE(store.LastWriteSucceeded()) << AtomicStepName(failing);
        // Told through the interface the game and the scenario runner hold.
        const KeyValueStore& settings = store;
        EXPECT_THAT(settings.LastWriteError().value_or(""),
                    testing::HasSubstr(std::string(AtomicStepName(failing)) + " failed 3 times"));
        EXPECT_EQ(store.GetInt("num_coins"), 200);
        EXPECT_EQ(ReadFile(file), before) << AtomicStepName(failing);
        EXPECT_EQ(NamesInDirectory(), (std::vector<std::string>{"settings.json", "settings.json.lock"}))
            << AtomicStepName(failing);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // Take() empties the log, so that the next pass again finds exactly one line.
        EXPECT_THAT(log.Take()[0].text,
                    testing::HasSubstr(std::string(AtomicStepName(failing)) + " failed 3 times"));
    }
    // Once writing works again, setting the same value saves it.
    SetAtomicFaultHookForTests(nullptr);
    store.SetInt("num_coins", 200);
    EXPECT_TRUE(store.LastWriteSucceeded());
    EXPECT_FALSE(store.LastWriteError());
    EXPECT_EQ(OnDisk("num_coins"), 200);
}

TEST_F(FileKeyValueStoreTest, AFailedSyncStartsAgainFromAFreshTempFile) {
    FileKeyValueStore store(file);
    int creates = 0;
    int syncFailures = 0;
    // The first two syncs fail: create, failed sync, create, failed sync, create, good sync makes
    // 3 creates, the last of the three tries allowed.
    SetAtomicFaultHookForTests([&](AtomicStep step) {
        creates += step == AtomicStep::CreateTemp ? 1 : 0;
        if (step == AtomicStep::SyncFile && syncFailures < 2) {
            ++syncFailures;
            return EIO;
        }
        return 0;
    });
    store.SetInt("num_coins", 42);
    EXPECT_TRUE(store.LastWriteSucceeded());
    EXPECT_EQ(creates, 3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(NamesInDirectory(), (std::vector<std::string>{"settings.json", "settings.json.lock"}));
    SetAtomicFaultHookForTests(nullptr);
    EXPECT_EQ(OnDisk("num_coins"), 42);
}

TEST_F(FileKeyValueStoreTest, AFailedDirectorySyncCountsAsAFailedWrite) {
    FileKeyValueStore store(file);
    // A rename is sure to survive a power loss only once the directory is synced too, so the store
    // may not report success without it.
    SetAtomicFaultHookForTests([](AtomicStep step) { return step == AtomicStep::SyncDirectory ? EIO : 0; });
    store.SetInt("num_coins", 1);
    EXPECT_FALSE(store.LastWriteSucceeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "syncing the directory failed 3 times"));
}

TEST_F(FileKeyValueStoreTest, SettingTheStoredValueAgainWritesNothing) {
    FileKeyValueStore store(file);
    store.SetInt("num_coins", 7);
    int creates = 0;
    SetAtomicFaultHookForTests([&](AtomicStep step) {
        creates += step == AtomicStep::CreateTemp ? 1 : 0;
        return 0;
    });
    store.SetInt("num_coins", 7);
    store.DeleteKey("absent");
    EXPECT_EQ(creates, 0);
    // A real change does reach the hook, which shows that the zero above is not down to a hook
    // that never runs.
    store.SetInt("num_coins", 8);
    EXPECT_EQ(creates, 1);
}

} // namespace
} // namespace Lumora::Engine
