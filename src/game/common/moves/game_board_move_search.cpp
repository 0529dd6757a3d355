#include "core/object_pool.h"
#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/moves/internal/possible_swap_search.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

std::optional<CandyColor> CandyColorOf(const Tile* tile) {
    if (tile == nullptr || !tile->IsCandy()) {
        return std::nullopt;
    }
    return tile->AsCandy()->color;
}

// The swaps of a board that put a cell on a line of three, worked out eight cells at a time. Each cell
// holds its candy's colour as a single bit of a byte (0 for no candy), in a grid framed by rows and
// columns of 0, so every neighbour a test reads is there without a bounds test. Two cells hold the
// same colour exactly when the AND of their bytes is not 0, and the bytes of neighbouring cells lie
// side by side, so one 64-bit AND compares eight cells with eight others.
class SwapLines {
public:
    static constexpr int Rim = 2;

    // `colorBits` holds a byte per cell, row by row: its candy's colour bit, 0 for no candy.
    SwapLines(const std::uint8_t* colorBits, std::size_t colorCount, int width, int height)
        : width_(std::max(0, width)), height_(std::max(0, height)), stride_(width_ + 2 * Rim) {
        // Room below the board for the words that start on its last cells and read two rows further.
        const auto size =
            static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * Rim + 4) + Slack;
        if (size <= Inline) {
            colors_ = inline_[0].data();
            along_ = inline_[1].data();
            across_ = inline_[2].data();
            right_ = inline_[3].data();
            down_ = inline_[4].data();
        } else {
            // Only a board beyond the loadable size gets here; it costs one allocation, not a failure.
            overflow_.resize(size * 5);
            colors_ = overflow_.data();
            along_ = colors_ + size;
            across_ = along_ + size;
            right_ = across_ + size;
            down_ = right_ + size;
        }
        std::fill(colors_, colors_ + size, std::uint8_t{0});
        for (int y = 0; y < height_; ++y) {
            const auto rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            if (rowStart >= colorCount) {
                break;
            }
            const std::size_t count = std::min(static_cast<std::size_t>(width_), colorCount - rowStart);
            std::copy_n(colorBits + rowStart, count, colors_ + At(0, y));
        }
        if (width_ > 0 && height_ > 0) {
            FindWindows();
            FindSwaps();
        }
    }
    SwapLines(const SwapLines&) = delete;
    SwapLines& operator=(const SwapLines&) = delete;

    int At(int x, int y) const { return (y + Rim) * stride_ + x + Rim; }

    // Calls fn(x, y, right, down) for each cell whose swap with the cell to its right (`right`) or below
    // (`down`) puts either cell on a line of three, row by row from the top, left to right. Cells whose
    // swaps make no line are passed over eight at a time; the frame and the board's last column and row
    // always read 0, as no swap leaves the board.
    template <typename Fn> void ForEachLineMakingCell(Fn&& fn) const {
        if (width_ <= 0 || height_ <= 0) {
            return;
        }
        for (int p = At(0, 0), last = At(width_ - 1, height_ - 1); p <= last; p += 8) {
            std::uint64_t any = Load(right_ + p) | Load(down_ + p);
            while (any != 0) {
                const int cell = p + std::countr_zero(any) / 8;
                any &= ~(std::uint64_t{0xFF} << (std::countr_zero(any) / 8 * 8));
                if (cell > last) {
                    return;
                }
                fn(cell % stride_ - Rim, cell / stride_ - Rim, right_[cell] != 0, down_[cell] != 0);
            }
        }
    }

private:
    static constexpr std::size_t Slack = 16;
    static constexpr std::size_t Inline =
        static_cast<std::size_t>(MaxLevelSide + 2 * Rim) * (MaxLevelSide + 2 * Rim + 4) + Slack;

    static std::uint64_t Load(const std::uint8_t* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static void Store(std::uint8_t* bytes, std::uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

    // Per cell, the colours that would put it on a line of three with its neighbours as they stand:
    // along its row (`along_`) and along its column (`across_`). Also for the row below the board and
    // the column to its right, which the swap test reads for the partners of the last cells.
    void FindWindows() {
        const std::uint8_t* m = colors_;
        const int s = stride_;
        for (int p = At(0, 0), last = At(width_ - 1, height_) + 8; p <= last; p += 8) {
            const std::uint64_t l1 = Load(m + p - 1);
            const std::uint64_t r1 = Load(m + p + 1);
            Store(along_ + p, (l1 & (Load(m + p - 2) | r1)) | (r1 & Load(m + p + 2)));
            const std::uint64_t u1 = Load(m + p - s);
            const std::uint64_t d1 = Load(m + p + s);
            Store(across_ + p, (u1 & (Load(m + p - 2 * s) | d1)) | (d1 & Load(m + p + 2 * s)));
        }
    }

    // Per cell, whether the swap with its right (`right_`) or lower (`down_`) neighbour makes a line.
    // The cell takes the partner's colour b and the partner the cell's colour a. When they differ,
    // each cell's line along the swap's axis can only extend away from the other (whose colour is no
    // longer its own); across the axis the neighbours are untouched. When they are the same, nothing
    // changes and only a line that already stands counts: the two terms then miss just the windows
    // holding both cells, which the last term adds (a & b is 0 for different colours).
    void FindSwaps() {
        const std::uint8_t* m = colors_;
        const int s = stride_;
        for (int p = At(0, 0), last = At(width_ - 1, height_ - 1); p <= last; p += 8) {
            const std::uint64_t a = Load(m + p);
            const std::uint64_t l1 = Load(m + p - 1);
            const std::uint64_t b = Load(m + p + 1);
            const std::uint64_t r2 = Load(m + p + 2);
            Store(right_ + p, (b & ((l1 & Load(m + p - 2)) | Load(across_ + p))) |
                                  (a & ((r2 & Load(m + p + 3)) | Load(across_ + p + 1))) |
                                  (a & b & (l1 | r2)));
            const std::uint64_t u1 = Load(m + p - s);
            const std::uint64_t c = Load(m + p + s);
            const std::uint64_t d2 = Load(m + p + 2 * s);
            Store(down_ + p, (c & ((u1 & Load(m + p - 2 * s)) | Load(along_ + p))) |
                                 (a & ((d2 & Load(m + p + 3 * s)) | Load(along_ + p + s))) |
                                 (a & c & (u1 | d2)));
        }
    }

    int width_;
    int height_;
    int stride_;
    std::uint8_t* colors_ = nullptr;
    std::uint8_t* along_ = nullptr;
    std::uint8_t* across_ = nullptr;
    std::uint8_t* right_ = nullptr;
    std::uint8_t* down_ = nullptr;
    std::array<std::array<std::uint8_t, Inline>, 5> inline_;
    std::vector<std::uint8_t> overflow_;
};
static_assert(CandyColorCount <= 8, "a colour is one bit of a cell's byte");

// The board as one swap would leave it, read cell by cell. The two swapped objects are looked up once
// when the view is made; every read after that goes through the board's component mirror.
class SwapView {
public:
    SwapView(const GameBoard& board, const Swap* swap)
        : board_(board), swap_(swap), width_(board.Width()), height_(board.Height()),
          colors_(board.CandyColorMirror().data()), colorCount_(board.CandyColorMirror().size()),
          tiles_(board.tiles.data()), tileCount_(board.tiles.size()) {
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
        rawA_ = colorA_ ? static_cast<std::int8_t>(*colorA_) : NoColor;
        rawB_ = colorB_ ? static_cast<std::int8_t>(*colorB_) : NoColor;
    }

    const Tile* TileA() const { return tileA_; }
    const Tile* TileB() const { return tileB_; }

    // The tile component of what TileAt answers, read from the board's component mirror.
    Tile* ComponentAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return nullptr;
        }
        const int index = x + y * width_;
        if (index == indexA_) {
            return tileB_;
        }
        if (index == indexB_) {
            return tileA_;
        }
        return board_.TileComponentAtIndex(index);
    }

    Tile* ComponentOf(GameObject* object) const {
        if (object == nullptr) {
            return nullptr;
        }
        if (object == objectA_) {
            return tileA_;
        }
        if (object == objectB_) {
            return tileB_;
        }
        return object->GetComponent<Tile>();
    }

    // GetTileWhenSimulatingSwap: each swapped object stands in one cell, the one found for it.
    GameObject* TileAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return nullptr;
        }
        const int index = x + y * width_;
        if (index == indexA_) {
            return objectB_;
        }
        if (index == indexB_) {
            return objectA_;
        }
        return static_cast<std::size_t>(index) < tileCount_ ? tiles_[index] : nullptr;
    }

    // The colour of the candy the cell would hold, or NoColor; read from the board's colour mirror.
    std::int8_t RawColorAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return NoColor;
        }
        const int index = x + y * width_;
        if (index == indexA_) {
            return rawB_;
        }
        if (index == indexB_) {
            return rawA_;
        }
        return static_cast<std::size_t>(index) < colorCount_ ? colors_[index] : NoColor;
    }

    std::optional<CandyColor> ColorAt(int x, int y) const {
        const std::int8_t color = RawColorAt(x, y);
        return color == NoColor ? std::nullopt : std::optional<CandyColor>(static_cast<CandyColor>(color));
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
        const std::int8_t color = RawColorAt(x, y);
        if (color == NoColor) {
            return 0;
        }
        int count = 1;
        for (int i = x - dx, j = y - dy; RawColorAt(i, j) == color; i -= dx, j -= dy) {
            ++count;
        }
        for (int i = x + dx, j = y + dy; RawColorAt(i, j) == color; i += dx, j += dy) {
            ++count;
        }
        return count;
    }

    int LineLength(int x, int y, int dx, int dy) const {
        const int count = CountLine(x, y, dx, dy);
        return count >= 3 ? count : 0;
    }

    bool HasMatch(int x, int y) const { return LineLength(x, y, 1, 0) > 0 || LineLength(x, y, 0, 1) > 0; }

    // Where the walks below put what they find: the tile objects alone, or their tile components.
    struct ObjectList {
        std::vector<GameObject*>& list;
        void operator()(GameObject* object, Tile* /*component*/) const { list.push_back(object); }
    };
    struct ComponentList {
        std::vector<Tile*>& list;
        void operator()(GameObject* /*object*/, Tile* component) const { list.push_back(component); }
    };

    // The simulated tiles from (x, y) + (dx, dy) onwards while they hold candies of `color`.
    template <typename Out>
    void AddWhileCandyOf(Out out, int x, int y, int dx, int dy, CandyColor color) const {
        const auto raw = static_cast<std::int8_t>(color);
        for (int i = x + dx, j = y + dy; RawColorAt(i, j) == raw; i += dx, j += dy) {
            out(TileAt(i, j), ComponentAt(i, j));
        }
    }

    std::vector<GameObject*> TilesThatAreMatching(GameObject* tileToConsider, int x, int y) const {
        std::vector<GameObject*> list;
        AppendTilesThatAreMatching(ObjectList{list}, tileToConsider, x, y);
        return list;
    }

    template <typename Out>
    void AppendTilesThatAreMatching(Out out, GameObject* tileToConsider, int x, int y) const {
        const std::optional<CandyColor> color = ColorOf(tileToConsider);
        if (!color) {
            return;
        }
        out(tileToConsider, ComponentOf(tileToConsider));
        const int h = LineLength(x, y, 1, 0);
        const int v = LineLength(x, y, 0, 1);
        // A line of five is a colour bomb on its own; the crossing line is left to explode by itself.
        if (h > 4) {
            AddHorizontal(out, x, y, *color);
        } else if (v > 4) {
            AddVertical(out, x, y, *color);
        } else {
            if (h > 2) {
                AddHorizontal(out, x, y, *color);
            }
            if (v > 2) {
                AddVertical(out, x, y, *color);
            }
        }
    }

    template <typename Out> void AddHorizontal(Out out, int x, int y, CandyColor color) const {
        AddWhileCandyOf(out, x, y, -1, 0, color);
        AddWhileCandyOf(out, x, y, 1, 0, color);
    }

    template <typename Out> void AddVertical(Out out, int x, int y, CandyColor color) const {
        AddWhileCandyOf(out, x, y, 0, -1, color);
        AddWhileCandyOf(out, x, y, 0, 1, color);
    }

    // GetTilesThatWouldMatch's walk, into `out`.
    template <typename Out> void AppendTilesThatWouldMatch(Out out, ConsiderMatchMode toConsider) const {
        if (tileA_ == nullptr || tileB_ == nullptr) {
            return;
        }
        const int a = tileA_->x;
        const int b = tileA_->y;
        const int c = tileB_->x;
        const int d = tileB_->y;
        // The cell tileA moves to comes first, so the hint shows the line the dragged tile makes.
        if (HasMatch(c, d)) {
            AppendTilesThatAreMatching(out, objectA_, c, d);
            if (toConsider == ConsiderMatchMode::FirstMatchOnly) {
                return;
            }
        }
        if (HasMatch(a, b)) {
            AppendTilesThatAreMatching(out, objectB_, a, b);
        }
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
    Tile* tileA_ = nullptr;
    Tile* tileB_ = nullptr;
    int indexA_ = -1;
    int indexB_ = -1;
    std::optional<CandyColor> colorA_;
    std::optional<CandyColor> colorB_;
    static constexpr std::int8_t NoColor = -1;
    int width_;
    int height_;
    const std::int8_t* colors_;
    std::size_t colorCount_;
    GameObject* const* tiles_;
    std::size_t tileCount_;
    std::int8_t rawA_ = NoColor;
    std::int8_t rawB_ = NoColor;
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

void FindPossibleSwaps(const SwapSearchGrid& grid, std::vector<Swap>& out) {
    out.clear();
    const int width = grid.width;
    const int height = grid.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t known = grid.tileCount;
    const auto tileAt = [&grid, known](int index) {
        return static_cast<std::size_t>(index) < known ? grid.tiles[static_cast<std::size_t>(index)]
                                                       : nullptr;
    };
    const auto handleOf = [&grid](GameObject* tile, int index) {
        return grid.loans != nullptr ? TileHandle::OfLoan(tile, grid.loans[static_cast<std::size_t>(index)])
                                     : TileHandle(tile);
    };
    const SwapLines lines(grid.colorBits, grid.colorCount, width, height);
    lines.ForEachLineMakingCell([&](int x, int y, bool right, bool down) {
        const int index = x + y * width;
        GameObject* tile = tileAt(index);
        if (tile == nullptr) {
            return;
        }
        if (right && x < width - 1) {
            if (GameObject* neighbour = tileAt(index + 1)) {
                out.push_back(Swap{handleOf(tile, index), handleOf(neighbour, index + 1)});
            }
        }
        if (down && y < height - 1) {
            if (GameObject* neighbour = tileAt(index + width)) {
                out.push_back(Swap{handleOf(tile, index), handleOf(neighbour, index + width)});
            }
        }
    });
}

void GameBoard::GetCurrentPossibleSwaps(std::vector<Swap>& out) const {
    const std::vector<std::uint8_t>& colors = CandyColorBitMirror();
    FindPossibleSwaps(
        SwapSearchGrid{Width(), Height(), colors.data(), colors.size(), tiles.data(), tiles.size(), nullptr},
        out);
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
    SwapView(*this, &swap).AppendTilesThatWouldMatch(SwapView::ObjectList{result}, toConsider);
}

void GameBoard::AppendTileComponentsThatWouldMatch(const Swap& swap, ConsiderMatchMode toConsider,
                                                   std::vector<Tile*>& result) const {
    SwapView(*this, &swap).AppendTilesThatWouldMatch(SwapView::ComponentList{result}, toConsider);
}

std::vector<GameObject*> GameBoard::GetTilesThatAreMatching(GameObject* tileToConsider, const Swap& swap,
                                                            int x, int y) const {
    return SwapView(*this, &swap).TilesThatAreMatching(tileToConsider, x, y);
}

void GameBoard::AddHorizontalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                           CandyColor color) const {
    SwapView(*this, &swap).AddHorizontal(SwapView::ObjectList{list}, x, y, color);
}

void GameBoard::AddVerticalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                         CandyColor color) const {
    SwapView(*this, &swap).AddVertical(SwapView::ObjectList{list}, x, y, color);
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

bool GameBoard::IsSwapWithoutBoosters(const Swap& swap) const {
    return IsUsableForHint(*this, swap.tileA.Get()) && IsUsableForHint(*this, swap.tileB.Get());
}

std::vector<Swap> GameBoard::GetPossibleSwapsWithoutBoosters() const {
    std::vector<Swap> result;
    for (const Swap& swap : possibleSwaps) {
        if (IsSwapWithoutBoosters(swap)) {
            result.push_back(swap);
        }
    }
    return result;
}

bool GameBoard::HasPossibleSwapWithoutBoosters() const {
    return std::any_of(possibleSwaps.begin(), possibleSwaps.end(),
                       [this](const Swap& swap) { return IsSwapWithoutBoosters(swap); });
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
