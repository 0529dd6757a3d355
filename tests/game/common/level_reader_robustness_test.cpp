/*
 * Feeds the level reader thousands of damaged documents and checks that it either returns a valid
 * level or refuses with messages. Each round parses the same good document anew, changes one to
 * three values in it and hands the text to ReadLevel. The random numbers come from one generator
 * with a fixed seed, so the order of the draws decides which documents are made, and one more draw
 * changes all the later ones.
 */
#include "game/common/documents/document_error.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/level/level_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Lumora::Game::Common {
namespace {

// Must stay readable as it stands, with 2 x 2 = 4 tiles. It mixes tile and goal types, and gives
// enum values both by name and by number.
constexpr std::string_view Base = R"({
  "width": 2, "height": 2,
  "tiles": [
    { "$type": "Lumora.Game.Common.CandyTile", "type": "RandomCandy", "elementType": "Jelly", "Layer": 2 },
    { "$type": "Lumora.Game.Common.SpecialBlockTile", "type": "WoodenCrate", "Layer": 2, "IsLayered": true },
    { "$type": "Lumora.Game.Common.HoleTile" },
    { "$type": "Lumora.Game.Common.SpecialCandyTile", "type": "ColorBomb", "elementType": "Water", "Layer": 1 }
  ],
  "limitType": "Moves", "limit": 20,
  "goals": [
    { "$type": "Lumora.Game.Common.CollectElementGoal", "elementType": "Jelly", "amount": 1 },
    { "$type": "Lumora.Game.Common.DestroyAllGoal", "destroyAllType": "SpecialBlock", "specialBlockType": 0 }
  ],
  "availableColors": [ "Blue", "Green", "Red" ],
  "awardedSpecialCandyType": "Wrapped"
})";

// Deterministic, so that a failure names a case that can be replayed.
class Xorshift {
public:
    // The seed must not be 0: shifts and xors of 0 give 0 again, so each draw would be the same.
    explicit Xorshift(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return _state;
    }
    // The bound must be above 0, as it is the divisor.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

private:
    std::uint64_t _state;
};

Json Replacement(Xorshift& random) {
    const Json choices[] = {
        nullptr,
        true,
        1.5,
        -1,
        0,
        65,
        3000000000u,
        "Red",
        "",
        "Lumora.Game.Common.HoleTile",
        Json::array(),
        Json::object(),
        {{"$type", 7}},
        {{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 5}},
        {{"$type", "Lumora.Game.Common.CandyTile"}, {"type", 6}},
        Json::array({nullptr, 1, "x"}),
    };
    return choices[random.Below(std::size(choices))];
}

// Replaces one randomly chosen value somewhere in the tree.
void Mutate(Json& node, Xorshift& random) {
    // A filled object or array is entered three times in four and otherwise replaced whole, which
    // can hit the root too. Plain values and empty containers are always replaced, so the descent
    // ends. Keys stay, as only values change.
    if ((node.is_object() || node.is_array()) && !node.empty() && random.Below(4) != 0) {
        auto it = node.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(random.Below(node.size())));
        Mutate(*it, random);
        return;
    }
    node = Replacement(random);
}

TEST(LevelReaderRobustness, MutatedDocumentsReadCleanlyOrFailWithMessages) {
    Xorshift random(0x5eed);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Json document = Json::parse(Base);
        const int mutations = 1 + static_cast<int>(random.Below(3));
        for (int i = 0; i < mutations; ++i) {
            Mutate(document, random);
        }
        const std::string text = document.dump();
        SCOPED_TRACE(text);
        // Only DocumentError counts as a refusal; any other exception leaves the try block and
        // fails the test.
        try {
            const Level level = ReadLevel(text);
            ASSERT_TRUE(ValidateLevel(level).empty());
            // The cast makes the product unsigned and wide before it is compared with the tile
            // count.
            ASSERT_EQ(level.tiles.size(), static_cast<std::size_t>(level.width) * level.height);
        } catch (const DocumentError& error) {
            ASSERT_FALSE(error.messages().empty());
            for (const auto& message : error.messages()) {
                ASSERT_FALSE(message.empty());
            }
            ++refused;
        }
    }
    // Most mutations break something; a reader that refused nothing would be ignoring its input.
    EXPECT_GT(refused, 1000);
}

} // namespace
} // namespace Lumora::Game::Common
