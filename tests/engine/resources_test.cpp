/*
 * Checks how Resources turns a path without an extension into text. A path is first vetted as a
 * string, then looked up in the built-in table, then tried in the folder as .json and .txt, where
 * links are resolved and must stay inside. A refused path gives no text and a warning, while
 * registering a bad path or setting a bad folder throws. The folder and the table are
 * process-wide: the fixture resets the folder, but built-in entries stay, so those added here sit
 * under ResourcesTest/.
 */
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

namespace Lumora::Engine {
namespace {

using Testing::WriteFile;

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // The files come before SetFolder, which throws for a directory that does not exist yet.
        WriteFile(folder / "Levels/7.json", "{\"level\": 7}");
        WriteFile(folder / "notes.txt", "plain text");
        WriteFile(outside / "secret.json", "{\"secret\": true}");
        Resources::SetFolder(folder);
    }
    void TearDown() override { Resources::SetFolder({}); }

    Testing::TempDirectory directory;
    std::filesystem::path folder = directory / "res";
    std::filesystem::path outside = directory / "res-outside";
    LogCapture log{LogLevel::Info, StderrEcho::Silence};
};

TEST(ResourcePathTest, AcceptsSegmentsOfLettersDigitsUnderscoresAndDashes) {
    for (const std::string_view path :
         {"Levels/12", "game_configuration", "Popups/WinPopup", "a-b_c/D9/x", "locales/pt-BR"}) {
        EXPECT_FALSE(Resources::PathProblem(path)) << path;
    }
    // The limit is inclusive: 200 characters pass here, and 201 are refused in the next test.
    EXPECT_FALSE(Resources::PathProblem(std::string(Resources::MaxPathLength, 'a')));
}

TEST(ResourcePathTest, RefusesEverythingElseWithAReason) {
    // Dots are refused as characters, which covers ".." and extensions alike, and a leading slash
    // shows up as an empty first segment. The entry with a NUL passes its length of 10, since a
    // string built from the bare literal would end at the NUL and be the valid Levels/1.
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "empty"},
        {"/etc/passwd", "empty segment"},
        {"Levels/", "empty segment"},
        {"Levels//1", "empty segment"},
        {"../secret", "character other than"},
        {"Levels/../../secret", "character other than"},
        {"a/./b", "character other than"},
        {".", "character other than"},
        {"Levels/1.json", "character other than"},
        {"Levels\\1", "character other than"},
        {"Win Popup", "character other than"},
        {"C:secret", "character other than"},
        {"caf\xC3\xA9", "character other than"},
        {std::string("Levels/1\0x", 10), "character other than"},
        {std::string(Resources::MaxPathLength + 1, 'a'), "more than the 200 allowed"},
    };
    for (const auto& [path, reason] : cases) {
        const auto problem = Resources::PathProblem(path);
        ASSERT_TRUE(problem) << testing::PrintToString(path);
        EXPECT_THAT(*problem, testing::HasSubstr(reason)) << testing::PrintToString(path);
    }
}

TEST_F(ResourcesTest, InvalidPathsLoadNothingAndSayWhy) {
    // The first and third name files that SetUp did write, so an empty result shows refusal and
    // not a missing file.
    for (const std::string_view path : {"../res-outside/secret", "/etc/passwd", "Levels/7.json", ""}) {
        EXPECT_FALSE(Resources::LoadText(path)) << path;
    }
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warn);
    EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr("\"../res-outside/secret\""));
}

TEST_F(ResourcesTest, ReadsJsonThenTextFilesFromTheFolder) {
    EXPECT_EQ(Resources::LoadText("Levels/7"), "{\"level\": 7}");
    EXPECT_EQ(Resources::LoadText("notes"), "plain text");
    WriteFile(folder / "both.txt", "text");
    WriteFile(folder / "both.json", "json");
    EXPECT_EQ(Resources::LoadText("both"), "json");
    EXPECT_FALSE(Resources::LoadText("Levels/8"));
    // A valid path with no file is an ordinary miss and logs nothing, unlike a refused one.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, TheBuiltInTableComesBeforeTheFolder) {
    WriteFile(folder / "ResourcesTest/Shadowed.json", "from the folder");
    Resources::RegisterBuiltIn("ResourcesTest/Shadowed", "built in");
    Resources::RegisterBuiltIn("ResourcesTest/Replaced", "old");
    Resources::RegisterBuiltIn("ResourcesTest/Replaced", "new");
    EXPECT_EQ(Resources::LoadText("ResourcesTest/Shadowed"), "built in");
    EXPECT_EQ(Resources::LoadText("ResourcesTest/Replaced"), "new");
    const auto paths = Resources::BuiltInPaths();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    // Superset, not equality: the table may also hold entries from other tests in the same
    // process.
    EXPECT_THAT(paths, testing::IsSupersetOf({"ResourcesTest/Replaced", "ResourcesTest/Shadowed"}));
}

TEST_F(ResourcesTest, BuiltInEntriesNeedNoFolder) {
    Resources::RegisterBuiltIn("ResourcesTest/Alone", "");
    Resources::SetFolder({});
    EXPECT_FALSE(Resources::Folder());
    // An empty text is still a hit; a missing entry would give no value and compare unequal.
    EXPECT_EQ(Resources::LoadText("ResourcesTest/Alone"), "");
    EXPECT_FALSE(Resources::LoadText("Levels/7"));
}

TEST_F(ResourcesTest, RegisteringAnInvalidPathIsAnError) {
    for (const std::string path : {"", "../x", "Levels/1.json", "a//b"}) {
        EXPECT_THROW(Resources::RegisterBuiltIn(path, "x"), std::invalid_argument) << path;
    }
}

TEST_F(ResourcesTest, LinksThatLeadOutsideTheFolderAreRefused) {
    // The three paths tried below pass PathProblem, so the refusal has to come from where the
    // links lead.
    std::filesystem::create_symlink(outside / "secret.json", folder / "Levels/evil.json");
    std::filesystem::create_directory_symlink(outside, folder / "Escape");
    // A sibling whose name starts with the folder's is still outside it.
    std::filesystem::create_symlink(outside / "secret.json", folder / "prefix.json");
    for (const std::string_view path : {"Levels/evil", "Escape/secret", "prefix"}) {
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Warn, "leads outside the resources folder")) << path;
        // Empties the capture so that the next path needs a warning of its own.
        log.Take();
    }
}

TEST_F(ResourcesTest, LinksWithinTheFolderAreFollowed) {
    std::filesystem::create_symlink(folder / "Levels/7.json", folder / "Levels/alias.json");
    std::filesystem::create_directory_symlink(folder / "Levels", folder / "Copies");
    EXPECT_EQ(Resources::LoadText("Levels/alias"), "{\"level\": 7}");
    EXPECT_EQ(Resources::LoadText("Copies/7"), "{\"level\": 7}");
}

TEST_F(ResourcesTest, AFolderReachedThroughALinkServesItsFiles) {
    std::filesystem::create_directory_symlink(folder, directory / "link-to-res");
    Resources::SetFolder(directory / "link-to-res");
    // The file resolves to a place under res, not under link-to-res, so the folder needs resolving
    // too before the two are compared.
    EXPECT_EQ(Resources::LoadText("Levels/7"), "{\"level\": 7}");
}

TEST_F(ResourcesTest, SomethingThatIsNotAFileIsNotRead) {
    // Opening a pipe to read blocks until a writer opens it, so a loader that skipped the file
    // type check would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "dir.json");
    EXPECT_FALSE(Resources::LoadText("pipe"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "not a regular file"));
    EXPECT_FALSE(Resources::LoadText("dir"));
}

TEST_F(ResourcesTest, TheFolderMustBeAnExistingDirectory) {
    EXPECT_THROW(Resources::SetFolder(directory / "missing"), std::invalid_argument);
    EXPECT_THROW(Resources::SetFolder(folder / "notes.txt"), std::invalid_argument);
    // The previous folder stays in use.
    EXPECT_EQ(Resources::LoadText("notes"), "plain text");
}

// Every text file of the project's resources folder is in the program, byte for byte.
TEST(BuiltInResourcesTest, HoldEveryTextFileOfTheResourcesFolder) {
    RegisterBuiltInResources();
    const std::filesystem::path root = LUMORA_RESOURCES_DIR;
    const auto paths = Resources::BuiltInPaths();
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".json" && extension != ".txt")) {
            continue;
        }
        ++files;
        // For Levels/12.json under the root this gives Levels/12, the form that LoadText takes,
        // with forward slashes on any platform.
        const std::string name = entry.path().lexically_relative(root).replace_extension().generic_string();
        EXPECT_THAT(paths, testing::Contains(name));
        EXPECT_EQ(Resources::LoadText(name), Testing::ReadFile(entry.path())) << name;
    }
    // Leaves out what the tests above may have registered. Each file was looked up by name, so
    // equal counts also rule out entries whose file is gone.
    const auto embedded = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
        return !path.starts_with("ResourcesTest/");
    });
    EXPECT_EQ(static_cast<size_t>(embedded), files);
}

} // namespace
} // namespace Lumora::Engine
