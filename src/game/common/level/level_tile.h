#pragma once

#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <string_view>

namespace Lumora::Game::Common {

// Which class a cell of the level is, so that callers need no casts to tell a hole or a block.
enum class LevelTileKind : std::int32_t {
    Plain = 0,
    Candy = 1,
    SpecialCandy = 2,
    SpecialBlock = 3,
    Collectable = 4,
    Hole = 5,
};

// One cell of the level. A plain entry (no type tag in the document) is a cell without a tile that
// keeps its background and element.
class LevelTile {
public:
    LevelTile() = default;
    LevelTile(const LevelTile&) = default;
    LevelTile& operator=(const LevelTile&) = default;
    virtual ~LevelTile() = default;

    ElementType elementType = ElementType::None;
    // Layers of the cell's element, and of its tile where the tile is layered; the board lowers it as
    // the element is hit, so a Level is live game state.
    std::int32_t Layer = 0;
    bool IsLayered = false;

    // Water is the only element drawn behind the tile.
    bool ElementInFront() const { return elementType != ElementType::Water; }

    virtual bool IsRandomCandy() const { return false; }

    virtual LevelTileKind Kind() const { return LevelTileKind::Plain; }
    bool IsHole() const { return Kind() == LevelTileKind::Hole; }
};

class CandyTile : public LevelTile {
public:
    CandyType type = CandyType::BlueCandy;

    bool IsRandomCandy() const override { return type == CandyType::RandomCandy; }
    LevelTileKind Kind() const override { return LevelTileKind::Candy; }
};

class SpecialCandyTile : public LevelTile {
public:
    SpecialCandyType type = SpecialCandyType::BlueCandyHorizontalStriped;

    LevelTileKind Kind() const override { return LevelTileKind::SpecialCandy; }
};

class SpecialBlockTile : public LevelTile {
public:
    SpecialBlockType type = SpecialBlockType::WoodenCrate;

    LevelTileKind Kind() const override { return LevelTileKind::SpecialBlock; }
    // A block always shows at least one layer, also when the document says 0.
    std::int32_t BlockLayer() const { return Layer < 1 ? 1 : Layer; }
};

class CollectableTile : public LevelTile {
public:
    CollectableType type = CollectableType::BeachBall;

    LevelTileKind Kind() const override { return LevelTileKind::Collectable; }
};

// A cell that is not part of the board: no background, a gap for gravity, outside for the frame.
class HoleTile : public LevelTile {
public:
    LevelTileKind Kind() const override { return LevelTileKind::Hole; }
};

} // namespace Lumora::Game::Common
