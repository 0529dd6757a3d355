#pragma once

#include "game/common/vocabulary/enums.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Game::Scenes {

// Everything of a game at rest that its future depends on, as plain values: what TakeSnapshot reads
// off a running game and RestoreSnapshot puts back into a fresh one. The JSON form is versioned and
// read like every outside input.
struct SnapshotData {
    static constexpr int Version = 1;
    static constexpr const char* Format = "lumora-snapshot";

    // ---- how the run was built ----
    // The game scene's run, or the plain board the embedding plays.
    bool gameScene = true;
    // The level document the board read, or nothing when it read the built-in level `builtInLevel`.
    std::optional<std::string> levelDocument;
    int builtInLevel = 0;
    std::optional<std::string> configDocument;
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::uint64_t frame = 0;

    // ---- random sources, as Engine::Random::SaveState gives them ----
    std::string gameRandom;
    std::string shuffleRandom;

    // ---- stored settings, every pair ----
    std::vector<std::pair<std::string, std::int32_t>> settings;

    // ---- the bridge ----
    enum class Bridge { None, Standalone, Host };
    Bridge bridge = Bridge::None;
    // The standalone bridge's level number.
    int standaloneLevel = 0;
    // The host bridge's counters.
    std::int32_t maxConsecutiveCascades = 0;
    std::int32_t movesMade = 0;
    std::int32_t powerupsConsumed = 0;
    // The front end's own record of the host (the scenario runner's host object), passed through.
    std::optional<nlohmann::json> host;

    // ---- the long-lived manager and the flags of the run ----
    std::int32_t lastSelectedLevel = 0;
    bool unlockedNextLevel = false;
    bool playerActed = false;
    // The lives account's refill, when it runs: the frame it next gives a life back, and that moment's
    // clock time as the account tells it.
    struct LivesRefill {
        std::uint64_t dueFrame = 0;
        double lifeTime = 0.0;
    };
    std::optional<LivesRefill> livesRefill;

    // ---- the game scene ----
    double startTime = 0.0;
    bool assumeGoalsAreComplete = false;

    // ---- the pointer and the board's hold on it ----
    // Where the pointer rests, in screen pixels (no button is held at rest).
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    // The board still holds the tile the last press picked until the next press: its cell, and whether
    // that tile is still on the board there (a tile that exploded since keeps only its cell).
    bool drag = false;
    struct Selected {
        int cell = 0;
        bool onBoard = true;
    };
    std::optional<Selected> selected;

    // ---- the board ----
    struct LevelCell {
        Common::ElementType elementType = Common::ElementType::None;
        std::int32_t layer = 0;
        bool layered = false;
        // A candy cell's colour once the fill chose it (or as the document gave it).
        std::optional<Common::CandyType> candyType;
    };
    struct TileState {
        // Common::TileKind, as its number.
        int kind = 0;
        Common::CandyColor color = Common::CandyColor::Blue;
        Common::StripeDirection direction = Common::StripeDirection::Horizontal;
        Common::SpecialBlockType blockType = Common::SpecialBlockType::WoodenCrate;
        Common::CollectableType collectableType = Common::CollectableType::BeachBall;
        std::int32_t layer = 0;
        bool layered = false;
    };
    struct Cell {
        LevelCell level;
        std::optional<TileState> tile;
        // The layer of the element's shown object, when the cell has an element.
        std::optional<std::int32_t> elementLayer;
    };
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;

    std::int32_t currentLimit = 0;
    std::int32_t consecutiveCascades = 0;
    bool explodedSand = false;
    bool consumedLife = false;
    bool consumedBoosters = false;
    std::int32_t startedSwaps = 0;
    std::int32_t specialCandiesOnBoardOnGameFinish = 0;
    // Cells of the tiles showing the hint, in the hint's order.
    std::vector<int> hint;
    std::vector<int> potFlowers;
    std::vector<Common::CollectableType> collectablesOwed;

    // ---- game state; absent entries of the on-board counts are absent keys ----
    std::int32_t score = 0;
    std::array<std::int32_t, Common::CandyColorCount> collectedCandies{};
    std::array<std::int32_t, 5> collectedElements{};
    std::array<std::int32_t, 4> collectedSpecialBlocks{};
    std::array<std::int32_t, 3> collectedCollectables{};
    std::array<std::optional<std::int32_t>, 5> elementsInBoard{};
    std::array<std::optional<std::int32_t>, 4> specialBlocksInBoard{};

    // ---- the timers waiting for the player: the frame each is next due, and their resume order ----
    struct Timer {
        std::uint64_t dueFrame = 0;
        std::size_t rank = 0;
    };
    std::optional<Timer> countdown;
    std::optional<Timer> hintTimer;
    std::optional<Timer> noMovesTimer;
};

nlohmann::json WriteSnapshotDocument(const SnapshotData& data);
// Throws InvalidSnapshot naming the field for anything a snapshot cannot hold: missing or extra
// fields, wrong types, numbers out of range, sizes beyond the level limits, a version this build does
// not read.
SnapshotData ReadSnapshotDocument(const nlohmann::json& document);

} // namespace Lumora::Game::Scenes
