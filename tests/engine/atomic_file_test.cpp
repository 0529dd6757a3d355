/*
 * Checks that replacing a file leaves either the complete new contents or the old ones, with no
 * temporary file beside them. The tests work on a real temporary directory and count its entries,
 * and one installs a fault hook that makes a chosen step fail.
 */
#include "engine/atomic_file.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace Lumora::Engine {
namespace {

class AtomicFileTest : public testing::Test {
protected:
    // A hook may capture a test's locals by reference, so it has to be removed before the next
    // test can call it.
    void TearDown() override { SetAtomicFaultHookForTests(nullptr); }

    size_t EntriesInDirectory() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory.Path()),
                                                 std::filesystem::directory_iterator()));
    }

    Testing::TempDirectory directory;
    // Built from directory, which must therefore stay declared above it.
    std::filesystem::path file = directory / "data.json";
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeContents) {
    ReplaceFileAtomically(file, "first, longer contents");
    EXPECT_EQ(Testing::ReadFile(file), "first, longer contents");
    // The explicit length keeps the zero byte; a plain literal would end after "s". Being shorter
    // than the first contents, it also shows that no old tail remains.
    ReplaceFileAtomically(file, std::string_view("s\0n", 3));
    EXPECT_EQ(Testing::ReadFile(file), std::string("s\0n", 3));
    ReplaceFileAtomically(file, "");
    EXPECT_EQ(Testing::ReadFile(file), "");
    EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(AtomicFileTest, FailsWithTheStepAndTheSystemsReason) {
    try {
        ReplaceFileAtomically(directory / "missing/data.json", "x");
        ADD_FAILURE() << "wrote into a missing directory";
    } catch (const AtomicFileError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("creating the temporary file failed 3 times"));
        EXPECT_THAT(error.what(), testing::HasSubstr("No such file or directory"));
    }
}

TEST_F(AtomicFileTest, GivesUpAfterTheLastAttemptAndLeavesNoTempFile) {
    ReplaceFileAtomically(file, "old");
    int syncs = 0;
    // The hook's result is the error number to fail the step with, and 0 lets it go on. Failing
    // each sync makes the count equal the number of attempts.
    SetAtomicFaultHookForTests([&](AtomicStep step) {
        syncs += step == AtomicStep::SyncFile ? 1 : 0;
        return step == AtomicStep::SyncFile ? ENOSPC : 0;
    });
    EXPECT_THROW(ReplaceFileAtomically(file, "new"), AtomicFileError);
    EXPECT_EQ(syncs, AtomicReplaceAttempts);
    EXPECT_EQ(Testing::ReadFile(file), "old");
    EXPECT_EQ(EntriesInDirectory(), 1u);
}

TEST_F(AtomicFileTest, RecognisesOnlyItsOwnTempFiles) {
    // The suffix must be exactly six characters long: the next two names have five and seven.
    EXPECT_TRUE(IsTempFileOf(file, directory / ".data.json.tmp-a1B2c3"));
    EXPECT_FALSE(IsTempFileOf(file, directory / ".data.json.tmp-a1B2c"));
    EXPECT_FALSE(IsTempFileOf(file, directory / ".data.json.tmp-a1B2c3d"));
    EXPECT_FALSE(IsTempFileOf(file, directory / ".other.json.tmp-a1B2c3"));
    EXPECT_FALSE(IsTempFileOf(file, directory / "data.json"));
}

} // namespace
} // namespace Lumora::Engine
