/*
 * Checks which key-value store Settings() hands out during a run, and how the data directory is
 * derived from environment variables. The store belongs to the current runtime: it can be swapped,
 * or passed in to carry values from one run to the next.
 */
#include "engine/memory_key_value_store.h"
#include "engine/runtime.h"
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Lumora::Engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // A null value unsets the variable, which differs from setting it to an empty string. The name
    // is kept as a pointer, so it must outlive this object.
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the text getenv points to may change once the variable is set again.
            _old = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* _name;
    // Empty when the variable did not exist, so that the destructor unsets it instead of leaving
    // it blank.
    std::optional<std::string> _old;
};

TEST(SettingsTest, StartsAsAnEmptyMemoryStoreAndCanBeReplaced) {
    Runtime runtime;
    EXPECT_TRUE(Settings().All().empty());
    Settings().SetInt("num_coins", 5);
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("num_coins", 9);
    UseSettings(store);
    EXPECT_EQ(Settings().GetInt("num_coins"), 9);
    Settings().SetInt("num_lives", 3);
    // The value arrives in the caller's own object, so the store is shared and not copied.
    EXPECT_EQ(store->GetInt("num_lives"), 3);
    // Null selects an empty store again instead of leaving the run without one.
    UseSettings(nullptr);
    EXPECT_TRUE(Settings().All().empty());
}

TEST(SettingsTest, EachRunKeepsTheStoreItWasGiven) {
    auto kept = std::make_shared<MemoryKeyValueStore>();
    {
        Runtime first(kept);
        Settings().SetInt("num_coins", 7);
    }
    {
        // A runtime given no store starts with an empty one and does not see what the previous run
        // saved.
        Runtime fresh;
        EXPECT_FALSE(Settings().HasKey("num_coins"));
    }
    Runtime second(kept);
    EXPECT_EQ(Settings().GetInt("num_coins"), 7);
    EXPECT_EQ(&Settings(), kept.get());
}

TEST(SettingsTest, WithoutARuntimeIsAClearError) {
    try {
        (void)Settings();
        FAIL() << "no runtime, yet settings";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Settings"), std::string::npos) << error.what();
    }
}

struct DataDirectoryCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataDirectoryTest, UsesAnAbsoluteXdgDataHomeElseTheHomeDirectory) {
    const DataDirectoryCase cases[] = {
        {"/data", "/home/ann", "/data/lumora"},
        {"/data/", "/home/ann", "/data/lumora"},
        {"/data/./x/..", "/home/ann", "/data/lumora"},
        {nullptr, "/home/ann", "/home/ann/.local/share/lumora"},
        {"", "/home/ann", "/home/ann/.local/share/lumora"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/lumora"},
        {"./data", "/home/ann/", "/home/ann/.local/share/lumora"},
    };
    for (const auto& [xdgDataHome, home, expected] : cases) {
        ScopedEnvironment xdg("XDG_DATA_HOME", xdgDataHome);
        ScopedEnvironment homeVariable("HOME", home);
        // Path comparison does not resolve dots, so "/data/./x/.." matches "/data/lumora" only if
        // the function normalises it. Unset, empty and relative values all fall back to the home
        // directory.
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(expected))
            << (xdgDataHome ? xdgDataHome : "(unset)") << ", " << home;
    }
}

TEST(DataDirectoryTest, ARelativeHomeFallsBackToTheAccountsHomeDirectory) {
    ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", "not/absolute");
    const auto directory = DefaultDataDirectory();
    // The account's home directory depends on the machine, so the test checks the shape of the
    // result and not a fixed path.
    EXPECT_TRUE(directory.is_absolute()) << directory;
    EXPECT_EQ(directory.filename(), "lumora");
    EXPECT_EQ(directory.native().find("not/absolute"), std::string::npos);
}

TEST(DataDirectoryTest, SettingsLiveInOneFileOfTheDataDirectory) {
    EXPECT_EQ(SettingsFileIn("/data/lumora"), std::filesystem::path("/data/lumora/settings.json"));
}

} // namespace
} // namespace Lumora::Engine
