#include "core/object_pool.h"
#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

constexpr std::int8_t NoCandy = -1;

std::optional<CandyColor> CandyColorOf(const Tile* tile) {
    if (tile == nullptr || !tile->IsCandy()) {
        return std::nullopt;
    }
    return tile->AsCandy()->color;
}

// The board's candy colours, one byte per cell, framed by two rows and columns of "no candy" so that
// every neighbour up to two cells away can be read without a bounds test. Built once per search from
// the component mirror; a swap is then judged from the bytes around its two cells alone.
class ColorGrid {
public:
    static constexpr int Rim = 2;

    explicit ColorGrid(const GameBoard& board)
        : width_(board.Width()), height_(board.Height()), stride_(width_ + 2 * Rim) {
        const auto size = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * Rim);
        if (size <= inline_.size()) {
            cells_ = inline_.data();
        } else {
            // Only a board beyond the loadable size gets here; it costs one allocation, not a failure.
            overflow_.resize(size);
            cells_ = overflow_.data();
        }
        std::fill(cells_, cells_ + size, NoCandy);
        // Row by row from the board's colour mirror, which PutTile keeps for every cell it writes.
        const std::vector<std::int8_t>& colors = board.CandyColorMirror();
        for (int y = 0; y < height_; ++y) {
            const auto rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            if (rowStart >= colors.size()) {
                break;
            }
            const std::size_t count = std::min(static_cast<std::size_t>(width_), colors.size() - rowStart);
            std::copy_n(colors.begin() + static_cast<std::ptrdiff_t>(rowStart), count, cells_ + At(0, y));
        }
    }
    ColorGrid(const ColorGrid&) = delete;
    ColorGrid& operator=(const ColorGrid&) = delete;

    int At(int x, int y) const { return (y + Rim) * stride_ + x + Rim; }
    int Stride() const { return stride_; }

    // Whether exchanging the contents of `cell` and its neighbour `cell + step` (step 1: the right one,
    // the stride: the one below) puts either cell on a line of three.
    [[gnu::always_inline]] bool SwapMakesLine(int cell, int step) const {
        const int other = cell + step;
        const std::int8_t moved = cells_[cell];
        const std::int8_t arriving = cells_[other];
        if (moved == arriving) {
            // Nothing changes: only a line that already stands counts.
            return LineThrough(cell) || LineThrough(other);
        }
        // Each cell now holds the other's colour, which differs from the one beside it on the swap's
        // axis: along that axis its line can only extend away from the partner; across it, the cells
        // are untouched by the swap.
        const int across = step == 1 ? stride_ : 1;
        return LineAfterSwap(cell, -step, across, arriving) || LineAfterSwap(other, step, across, moved);
    }

private:
    bool LineAfterSwap(int cell, int away, int across, std::int8_t color) const {
        if (color == NoCandy) {
            return false;
        }
        return (cells_[cell + away] == color && cells_[cell + 2 * away] == color) ||
               ThreeAlong(cell, across, color);
    }

    bool LineThrough(int cell) const {
        const std::int8_t color = cells_[cell];
        return color != NoCandy && (ThreeAlong(cell, 1, color) || ThreeAlong(cell, stride_, color));
    }

    // One of the three windows of three cells along the axis that hold `cell`, all of `color`. The rim
    // holds NoCandy, which never equals a colour.
    bool ThreeAlong(int cell, int step, std::int8_t color) const {
        if (cells_[cell - step] == color) {
            return cells_[cell - 2 * step] == color || cells_[cell + step] == color;
        }
        return cells_[cell + step] == color && cells_[cell + 2 * step] == color;
    }

    int width_;
    int height_;
    int stride_;
    std::int8_t* cells_ = nullptr;
    std::array<std::int8_t, (MaxLevelSide + 2 * Rim) * (MaxLevelSide + 2 * Rim)> inline_;
    std::vector<std::int8_t> overflow_;
};

// The board as one swap would leave it, read cell by cell. The two swapped objects are looked up once
// when the view is made; every read after that goes through the board's component mirror.
class SwapView {
public:
    SwapView(const GameBoard& board, const Swap* swap) : board_(board), swap_(swap) {
        if (swap == nullptr) {
            return;
        }
        objectA_ = swap->tileA.Get();
        objectB_ = swap->tileB.Get();
        tileA_ = objectA_ != nullptr ? objectA_->GetComponent<Tile>() : nullptr;
        tileB_ = objectB_ != nullptr ? objectB_->GetComponent<Tile>() : nullptr;
        indexA_ = CellHolding(objectA_, tileA_);
        indexB_ = CellHolding(objectB_, tileB_);
        colorA_ = CandyColorOf(tileA_);
        colorB_ = CandyColorOf(tileB_);
    }

    const Tile* TileA() const { return tileA_; }
    const Tile* TileB() const { return tileB_; }

    GameObject* TileAt(int x, int y) const { return board_.GetTileWhenSimulatingSwap(x, y, swap_); }

    std::optional<CandyColor> ColorAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= board_.Width() || y >= board_.Height()) {
            return std::nullopt;
        }
        if (swap_ != nullptr) {
            const int index = x + y * board_.Width();
            if (index == indexA_) {
                return colorB_;
            }
            if (index == indexB_) {
                return colorA_;
            }
        }
        return board_.CandyColorAt(x, y);
    }

    std::optional<CandyColor> ColorOf(GameObject* tile) const {
        if (tile == nullptr) {
            return std::nullopt;
        }
        if (swap_ != nullptr && tile == objectA_) {
            return colorA_;
        }
        if (swap_ != nullptr && tile == objectB_) {
            return colorB_;
        }
        return CandyColorOf(tile->GetComponent<Tile>());
    }

    // 1 plus the cells on both sides along (dx, dy) holding candies of the centre's colour.
    int CountLine(int x, int y, int dx, int dy) const {
        const std::optional<CandyColor> color = ColorAt(x, y);
        if (!color) {
            return 0;
        }
        int count = 1;
        for (int i = x - dx, j = y - dy; ColorAt(i, j) == color; i -= dx, j -= dy) {
            ++count;
        }
        for (int i = x + dx, j = y + dy; ColorAt(i, j) == color; i += dx, j += dy) {
            ++count;
        }
        return count;
    }

    int LineLength(int x, int y, int dx, int dy) const {
        const int count = CountLine(x, y, dx, dy);
        return count >= 3 ? count : 0;
    }

    bool HasMatch(int x, int y) const { return LineLength(x, y, 1, 0) > 0 || LineLength(x, y, 0, 1) > 0; }

    // The simulated tiles from (x, y) + (dx, dy) onwards while they hold candies of `color`.
    void AddWhileCandyOf(std::vector<GameObject*>& list, int x, int y, int dx, int dy,
                         CandyColor color) const {
        for (int i = x + dx, j = y + dy; ColorAt(i, j) == color; i += dx, j += dy) {
            list.push_back(TileAt(i, j));
        }
    }

    std::vector<GameObject*> TilesThatAreMatching(GameObject* tileToConsider, int x, int y) const {
        std::vector<GameObject*> list;
        AppendTilesThatAreMatching(list, tileToConsider, x, y);
        return list;
    }

    void AppendTilesThatAreMatching(std::vector<GameObject*>& list, GameObject* tileToConsider, int x,
                                    int y) const {
        const std::optional<CandyColor> color = ColorOf(tileToConsider);
        if (!color) {
            return;
        }
        list.push_back(tileToConsider);
        const int h = LineLength(x, y, 1, 0);
        const int v = LineLength(x, y, 0, 1);
        // A line of five is a colour bomb on its own; the crossing line is left to explode by itself.
        if (h > 4) {
            AddHorizontal(list, x, y, *color);
        } else if (v > 4) {
            AddVertical(list, x, y, *color);
        } else {
            if (h > 2) {
                AddHorizontal(list, x, y, *color);
            }
            if (v > 2) {
                AddVertical(list, x, y, *color);
            }
        }
    }

    void AddHorizontal(std::vector<GameObject*>& list, int x, int y, CandyColor color) const {
        AddWhileCandyOf(list, x, y, -1, 0, color);
        AddWhileCandyOf(list, x, y, 1, 0, color);
    }

    void AddVertical(std::vector<GameObject*>& list, int x, int y, CandyColor color) const {
        AddWhileCandyOf(list, x, y, 0, -1, color);
        AddWhileCandyOf(list, x, y, 0, 1, color);
    }

private:
    // The cell whose entry is `object`: normally the one its tile names, else found by a scan.
    int CellHolding(const GameObject* object, const Tile* tile) const {
        if (object == nullptr) {
            return -1;
        }
        const auto& tiles = board_.tiles;
        if (tile != nullptr && tile->x >= 0 && tile->y >= 0 && tile->x < board_.Width() &&
            tile->y < board_.Height()) {
            const auto index = static_cast<std::size_t>(tile->x + tile->y * board_.Width());
            if (index < tiles.size() && tiles[index] == object) {
                return static_cast<int>(index);
            }
        }
        const auto it = std::find(tiles.begin(), tiles.end(), object);
        return it != tiles.end() ? static_cast<int>(it - tiles.begin()) : -1;
    }

    const GameBoard& board_;
    const Swap* swap_;
    // The swap's tiles while they are still on the loans the swap was listed with.
    GameObject* objectA_ = nullptr;
    GameObject* objectB_ = nullptr;
    const Tile* tileA_ = nullptr;
    const Tile* tileB_ = nullptr;
    int indexA_ = -1;
    int indexB_ = -1;
    std::optional<CandyColor> colorA_;
    std::optional<CandyColor> colorB_;
};

bool IsUsableForHint(const GameBoard& board, GameObject* tile) {
    if (tile == nullptr || board.IsElementInTileOfType(tile, ElementType::Ice)) {
        return false;
    }
    const Tile* component = tile->GetComponent<Tile>();
    return component != nullptr && !component->IsSpecialBlock();
}

} // namespace

GameObject* GameBoard::GetTileWhenSimulatingSwap(int x, int y, const Swap* swap) const {
    GameObject* tile = GetTile(x, y);
    if (swap == nullptr || tile == nullptr) {
        return tile;
    }
    GameObject* a = swap->tileA.Get();
    GameObject* b = swap->tileB.Get();
    if (tile == a) {
        return b;
    }
    if (tile == b) {
        return a;
    }
    return tile;
}

bool GameBoard::HasMatch(int x, int y, const Swap* swap) const {
    return SwapView(*this, swap).HasMatch(x, y);
}

bool GameBoard::HasHorizontalMatch(int x, int y, const Swap* swap) const {
    return SwapView(*this, swap).LineLength(x, y, 1, 0) > 0;
}

bool GameBoard::HasVerticalMatch(int x, int y, const Swap* swap) const {
    return SwapView(*this, swap).LineLength(x, y, 0, 1) > 0;
}

int GameBoard::CalculateHorizontalMatchLength(int x, int y, const Swap* swap) const {
    return SwapView(*this, swap).LineLength(x, y, 1, 0);
}

int GameBoard::CalculateVerticalMatchLength(int x, int y, const Swap* swap) const {
    return SwapView(*this, swap).LineLength(x, y, 0, 1);
}

std::vector<Swap> GameBoard::GetCurrentPossibleSwaps() const {
    std::vector<Swap> swaps;
    GetCurrentPossibleSwaps(swaps);
    return swaps;
}

void GameBoard::GetCurrentPossibleSwaps(std::vector<Swap>& out) const {
    out.clear();
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t known = tiles.size();
    const auto tileAt = [this, known](int index) {
        return static_cast<std::size_t>(index) < known ? tiles[static_cast<std::size_t>(index)] : nullptr;
    };
    const ColorGrid grid(*this);
    const int below = grid.Stride();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = x + y * width;
            GameObject* tile = tileAt(index);
            if (tile == nullptr) {
                continue;
            }
            const int cell = grid.At(x, y);
            if (x < width - 1) {
                GameObject* right = tileAt(index + 1);
                if (right != nullptr && grid.SwapMakesLine(cell, 1)) {
                    out.push_back(Swap{TileHandle(tile), TileHandle(right)});
                }
            }
            if (y < height - 1) {
                GameObject* down = tileAt(index + width);
                if (down != nullptr && grid.SwapMakesLine(cell, below)) {
                    out.push_back(Swap{TileHandle(tile), TileHandle(down)});
                }
            }
        }
    }
}

void GameBoard::RecalculatePossibleSwaps() {
    possibleSwaps = SearchPossibleSwaps();
    PreloadParticleEffectsForCurrentBoard();
}

const std::vector<Swap>& GameBoard::SearchPossibleSwaps() {
    if (searchedVersion_ != boardVersion_) {
        GetCurrentPossibleSwaps(searchedSwaps_);
        searchedVersion_ = boardVersion_;
    }
    return searchedSwaps_;
}

std::vector<GameObject*> GameBoard::GetTilesThatWouldMatch(const Swap& swap,
                                                           ConsiderMatchMode toConsider) const {
    std::vector<GameObject*> result;
    AppendTilesThatWouldMatch(swap, toConsider, result);
    return result;
}

void GameBoard::AppendTilesThatWouldMatch(const Swap& swap, ConsiderMatchMode toConsider,
                                          std::vector<GameObject*>& result) const {
    const SwapView view(*this, &swap);
    if (view.TileA() == nullptr || view.TileB() == nullptr) {
        return;
    }
    const int a = view.TileA()->x;
    const int b = view.TileA()->y;
    const int c = view.TileB()->x;
    const int d = view.TileB()->y;
    // The cell tileA moves to comes first, so the hint shows the line the dragged tile makes.
    if (view.HasMatch(c, d)) {
        view.AppendTilesThatAreMatching(result, swap.tileA.Get(), c, d);
        if (toConsider == ConsiderMatchMode::FirstMatchOnly) {
            return;
        }
    }
    if (view.HasMatch(a, b)) {
        view.AppendTilesThatAreMatching(result, swap.tileB.Get(), a, b);
    }
}

std::vector<GameObject*> GameBoard::GetTilesThatAreMatching(GameObject* tileToConsider, const Swap& swap,
                                                            int x, int y) const {
    return SwapView(*this, &swap).TilesThatAreMatching(tileToConsider, x, y);
}

void GameBoard::AddHorizontalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                           CandyColor color) const {
    SwapView(*this, &swap).AddHorizontal(list, x, y, color);
}

void GameBoard::AddVerticalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                         CandyColor color) const {
    SwapView(*this, &swap).AddVertical(list, x, y, color);
}

int GameBoard::CalculateMatchScore(const Swap& swap) const {
    const SwapView view(*this, &swap);
    if (view.TileA() == nullptr || view.TileB() == nullptr) {
        return 0;
    }
    const auto scoreAt = [&view](const Tile& cell) {
        const int lines = view.LineLength(cell.x, cell.y, 1, 0) + view.LineLength(cell.x, cell.y, 0, 1);
        return lines > 4 ? lines + 1 : lines;
    };
    return std::max(scoreAt(*view.TileA()), scoreAt(*view.TileB()));
}

std::vector<Swap> GameBoard::GetPossibleSwapsWithoutBoosters() const {
    std::vector<Swap> result;
    for (const Swap& swap : possibleSwaps) {
        if (IsUsableForHint(*this, swap.tileA.Get()) && IsUsableForHint(*this, swap.tileB.Get())) {
            result.push_back(swap);
        }
    }
    return result;
}

bool GameBoard::IsColorBombSwapPossible() const {
    GameObject* playableColorBomb = nullptr;
    GameObject* playableNeighbour = nullptr;
    return IsColorBombSwapPossible(playableColorBomb, playableNeighbour);
}

bool GameBoard::IsColorBombSwapPossible(GameObject*& playableColorBomb,
                                        GameObject*& playableNeighbour) const {
    playableColorBomb = nullptr;
    playableNeighbour = nullptr;
    const int width = Width();
    const int height = Height();
    const auto levelCellAt = [this](int x, int y) -> const LevelTile* {
        const auto index = static_cast<std::size_t>(x + y * level->width);
        return index < level->tiles.size() ? level->tiles[index].get() : nullptr;
    };
    // Input refuses a drag onto an iced cell, so an iced candy beside the bomb is no move: the search
    // looks on to the next neighbour instead.
    const auto isPlayableNeighbour = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        const Tile* tile = TileComponentAt(x, y);
        const LevelTile* cell = levelCellAt(x, y);
        return tile != nullptr && tile->IsCandy() &&
               (cell == nullptr || cell->elementType != ElementType::Ice);
    };
    // Left, right, below, above: the order of GetNeighbourTiles.
    static constexpr std::array<std::pair<int, int>, 4> neighbourSteps{{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}};
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Tile* tile = TileComponentAt(x, y);
            if (tile == nullptr || !tile->IsColorBomb()) {
                continue;
            }
            const LevelTile* cell = levelCellAt(x, y);
            if (cell == nullptr || cell->elementType != ElementType::None) {
                continue;
            }
            for (const auto& [dx, dy] : neighbourSteps) {
                if (isPlayableNeighbour(x + dx, y + dy)) {
                    playableColorBomb = GetTile(x, y);
                    playableNeighbour = GetTile(x + dx, y + dy);
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace Lumora::Game::Common
