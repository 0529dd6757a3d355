// Shards: which shard strings are accepted, and that the parts of a run play every game exactly once.

#include "app/simulation/shard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::App::Simulation {
namespace {

// Checks ParseShard, which turns the text I/N into a Shard or throws std::invalid_argument, and
// Shard::Plays, which tells whether a shard plays a given game. Shards count from 1 and games from
// 0, so of four shards the first plays game 0 and the second game 5.
TEST(ShardTest, ReadsIOfN) {
    EXPECT_EQ(ParseShard("1/1"), (Shard{1, 1}));
    EXPECT_EQ(ParseShard("2/4"), (Shard{2, 4}));
    EXPECT_EQ(ParseShard("4/4"), (Shard{4, 4}));
}

TEST(ShardTest, RefusesWhatNamesNoShardSayingWhy) {
    struct Case {
        std::string text;
        std::string says;
    };
    // Text of the wrong form "is not I/N", while readable numbers out of range are told the range.
    // 1/99999999999 belongs to the first group, being too large for a 32-bit int, and 1/2000000 to
    // the second.
    const std::vector<Case> cases = {
        {"3/2", "I must be 1 to 2"},
        {"0/0", "must be 1 to"},
        {"1/0", "must be 1 to"},
        {"0/3", "counted from 1"},
        {"junk", "is not I/N"},
        {"1/", "is not I/N"},
        {"/2", "is not I/N"},
        {"1/2/3", "is not I/N"},
        {"-1/2", "is not I/N"},
        {"+1/2", "is not I/N"},
        {" 1/2", "is not I/N"},
        {"1.5/2", "is not I/N"},
        {"1/99999999999", "is not I/N"},
        {"1/2000000", "must be 1 to"},
        {"", "is not I/N"},
    };
    for (const Case& c : cases) {
        try {
            (void)ParseShard(c.text);
            ADD_FAILURE() << "accepted \"" << c.text << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.says)) << c.text;
            EXPECT_THAT(error.what(), ::testing::HasSubstr("shard \"" + c.text + "\"")) << c.text;
        }
    }
}

TEST(ShardTest, ThePartsOfARunPlayEveryGameOnce) {
    for (const int count : {1, 3, 4, 7}) {
        for (int game = 0; game < 50; ++game) {
            int playedBy = 0;
            for (int index = 1; index <= count; ++index) {
                playedBy += Shard{index, count}.Plays(game) ? 1 : 0;
            }
            // A sum of 0 would be a game lost from the merged run, and 2 a game counted twice.
            EXPECT_EQ(playedBy, 1) << "game " << game << " of " << count << " shards";
        }
    }
    EXPECT_TRUE((Shard{1, 4}.Plays(0)));
    EXPECT_TRUE((Shard{2, 4}.Plays(5)));
}

} // namespace
} // namespace Lumora::App::Simulation
