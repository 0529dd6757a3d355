// Each built-in level keeps the greedy player's pass rate inside the band its designer set for it in
// resources/Levels/bands.json. A level whose 95% interval lies wholly outside its band has become
// easier or harder than it was made to be: by an edit of the level, or by a change of the rules.

#include "app/simulation/simulated_game.h"
#include "app/simulation/simulated_level.h"
#include "app/simulation/statistics.h"
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace Lumora::App::Simulation {
namespace {

using Json = nlohmann::json;

constexpr int BuiltInLevels = 30;
constexpr int MaxBandWidth = 35;
// Enough games that an interval is about 25 points wide, few enough that all levels take about a minute
// of CPU in a release build.
constexpr int GamesPerLevel = 60;
// The games of the band check are not the games the bands were measured on (seed 1001 onwards).
constexpr std::uint64_t FirstSeed = 1;

struct Band {
    int low = 0;
    int high = 100;
};

// The bands by level number; throws std::runtime_error naming what is wrong with the document.
std::map<int, Band> ReadBands(const std::string& text) {
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("bands") || !document["bands"].is_array()) {
        throw std::runtime_error("the bands document needs a \"bands\" list");
    }
    std::map<int, Band> bands;
    for (const Json& entry : document["bands"]) {
        const auto number = [&entry](const char* key) {
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_number_integer()) {
                throw std::runtime_error(std::string("each band needs a whole number \"") + key + "\"");
            }
            return entry[key].get<int>();
        };
        const int level = number("level");
        const Band band{number("low"), number("high")};
        if (band.low < 0 || band.high > 100 || band.low >= band.high) {
            throw std::runtime_error("level " + std::to_string(level) + ": the band " +
                                     std::to_string(band.low) + ".." + std::to_string(band.high) +
                                     " is not a rising range of percents");
        }
        if (band.high - band.low > MaxBandWidth) {
            throw std::runtime_error("level " + std::to_string(level) + ": the band is " +
                                     std::to_string(band.high - band.low) + " points wide, more than " +
                                     std::to_string(MaxBandWidth));
        }
        if (!bands.emplace(level, band).second) {
            throw std::runtime_error("level " + std::to_string(level) + " has two bands");
        }
    }
    return bands;
}

std::map<int, Band> BuiltInBands() {
    RegisterBuiltInResources();
    const auto text = Engine::Resources::LoadText("Levels/bands");
    if (!text) {
        throw std::runtime_error("there is no built-in Levels/bands");
    }
    return ReadBands(*text);
}

// Inside or overlapping the band counts as keeping to it: with a few dozen games, only a rate that is
// clearly elsewhere should fail.
bool WhollyOutside(const Interval& interval, const Band& band) {
    return interval.high * 100.0 < band.low || interval.low * 100.0 > band.high;
}

TEST(LevelBandsTest, EveryBuiltInLevelHasOneBandAndNothingElseHasOne) {
    const std::map<int, Band> bands = BuiltInBands();
    ASSERT_EQ(bands.size(), static_cast<std::size_t>(BuiltInLevels));
    for (const auto& [level, band] : bands) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, BuiltInLevels);
        EXPECT_TRUE(Engine::Resources::LoadText("Levels/" + std::to_string(level))) << "level " << level;
    }
}

TEST(LevelBandsTest, AMalformedBandIsRefusedWithItsReason) {
    const struct {
        const char* document;
        const char* reason;
    } cases[] = {
        {R"({"band": []})", "needs a \"bands\" list"},
        {R"({"bands": [{"level": 1, "low": 10}]})", "whole number \"high\""},
        {R"({"bands": [{"level": 1, "low": 10.5, "high": 20}]})", "whole number \"low\""},
        {R"({"bands": [{"level": 2, "low": 60, "high": 40}]})", "level 2: the band 60..40 is not a rising"},
        {R"({"bands": [{"level": 3, "low": 90, "high": 101}]})", "level 3: the band 90..101"},
        {R"({"bands": [{"level": 4, "low": 20, "high": 56}]})", "36 points wide, more than 35"},
        {R"({"bands": [{"level": 5, "low": 0, "high": 9}, {"level": 5, "low": 1, "high": 9}]})",
         "level 5 has two bands"},
        {"not json", "needs a \"bands\" list"},
    };
    for (const auto& c : cases) {
        try {
            ReadBands(c.document);
            ADD_FAILURE() << c.document << " was read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
                << c.document << ": " << error.what();
        }
    }
}

TEST(LevelBandsTest, OnlyAnIntervalWhollyOutsideTheBandFails) {
    const struct {
        std::size_t wins;
        std::size_t games;
        Band band;
        bool outside;
        const char* why;
    } cases[] = {
        {30, 60, {40, 70}, false, "the rate itself lies in the band"},
        {18, 60, {40, 70}, false, "the rate is below, but its interval reaches into the band"},
        {10, 60, {40, 70}, true, "the whole interval lies below"},
        {60, 60, {60, 95}, false, "every game won: the interval reaches down into the band"},
        {60, 60, {40, 70}, true, "every game won and the band ends well below"},
        {0, 60, {0, 20}, false, "no game won in a band that starts at nothing"},
        {0, 60, {10, 40}, true, "no game won, and the interval ends below 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WhollyOutside(WilsonInterval(c.wins, c.games), c.band), c.outside) << c.why;
    }
}

class GreedyPassRate : public ::testing::TestWithParam<int> {};

TEST_P(GreedyPassRate, StaysInTheLevelsBand) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "too slow under the sanitizers; the release run checks the bands";
#endif
    const int levelNumber = GetParam();
    const std::map<int, Band> bands = BuiltInBands();
    const auto found = bands.find(levelNumber);
    ASSERT_NE(found, bands.end()) << "level " << levelNumber << " has no band";
    const auto read = ReadSimulatedLevel("Levels/" + std::to_string(levelNumber));
    ASSERT_TRUE(std::holds_alternative<SimulatedLevel>(read));
    const SimulatedLevel& level = std::get<SimulatedLevel>(read);

    GamePlan plan;
    plan.player = "greedy";
    plan.seed = FirstSeed;
    std::size_t wins = 0;
    for (int index = 0; index < GamesPerLevel; ++index) {
        wins += PlaySimulatedGame(level, plan, index).won ? 1 : 0;
    }
    const Interval interval = WilsonInterval(wins, GamesPerLevel);
    EXPECT_FALSE(WhollyOutside(interval, found->second))
        << "level " << levelNumber << " was won " << wins << " times in " << GamesPerLevel
        << " games, a pass rate of " << std::lround(interval.low * 100.0) << " to "
        << std::lround(interval.high * 100.0) << "%, wholly outside its band of " << found->second.low
        << " to " << found->second.high << "%";
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, GreedyPassRate, ::testing::Range(1, BuiltInLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace Lumora::App::Simulation
