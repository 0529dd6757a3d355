/*
 * Checks a file reader that takes a size bound: a file of up to that many bytes comes back whole,
 * and anything else ends in an error whose kind tells why.
 */
#include "engine/file_read.h"
#include "engine/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Lumora::Engine {
namespace {

using Kind = FileReadError::Kind;

std::optional<Kind> FailureOf(const std::filesystem::path& file, size_t maxBytes) {
    try {
        ReadFileBounded(file, maxBytes);
    } catch (const FileReadError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(ReadFileBoundedTest, ReadsWholeFilesUpToTheBound) {
    Testing::TempDirectory directory;
    // The length is given because the literal contains a zero byte, at which the string would
    // otherwise end.
    const std::string bytes("a\0b\xFF\n", 5);
    Testing::WriteFile(directory / "exact", bytes);
    Testing::WriteFile(directory / "empty", "");
    EXPECT_EQ(ReadFileBounded(directory / "exact", 5), bytes);
    EXPECT_EQ(ReadFileBounded(directory / "empty", 0), "");
    EXPECT_EQ(FailureOf(directory / "exact", 4), Kind::TooLarge);
}

TEST(ReadFileBoundedTest, NamesWhatKeptItFromReading) {
    Testing::TempDirectory directory;
    // Opening a fifo to read normally blocks until a writer comes, so a reader that failed to
    // guard against it would hang here.
    ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(directory / "dir");
    EXPECT_EQ(FailureOf(directory / "missing", 10), Kind::NotFound);
    EXPECT_EQ(FailureOf(directory / "dir", 10), Kind::NotARegularFile);
    EXPECT_EQ(FailureOf(directory / "fifo", 10), Kind::NotARegularFile);
    try {
        ReadFileBounded(directory / "line\nbreak", 10);
        ADD_FAILURE() << "read a missing file";
    } catch (const FileReadError& error) {
        EXPECT_NE(std::string_view(error.what()).find("line\\nbreak"), std::string_view::npos)
            << error.what();
    }
}

} // namespace
} // namespace Lumora::Engine
