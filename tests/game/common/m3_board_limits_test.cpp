/*
 * Checks the frame drawn round a board: which piece the four cells meeting at a corner call for,
 * and how pieces are taken from a pool, placed and given their picture and drawing order. A level
 * of w x h cells has (w + 1) x (h + 1) corners, held in outlineSprites by column, then row. The
 * fixture's Draw puts the level and the pool in place before calling Populate. Most drawing tests
 * use tracing pieces, whose picture tells the direction they were given; others use the built-in
 * pieces and their real picture names.
 */
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/common/board/game_board.h"
#include "game/common/frame/board_frame_templates.h"
#include "game/common/frame/m3_board_limit_sprite.h"
#include "game/common/frame/m3_board_limits.h"
#include "game/common/grid_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Game::Common {
namespace {

using Testing::MakeGridLevel;
using SpriteDirection = M3BoardLimits::SpriteDirection;
using Flags = M3BoardLimits::CornerFlags;

// The tracing pieces get one picture per entry and DirectionAt searches the same list, so a
// direction left out here would end in its failure message.
constexpr SpriteDirection AllDirections[] = {
    SpriteDirection::None,        SpriteDirection::Top,        SpriteDirection::Bot,
    SpriteDirection::Left,        SpriteDirection::Right,      SpriteDirection::TopLeft,
    SpriteDirection::TopRight,    SpriteDirection::BotLeft,    SpriteDirection::BotRight,
    SpriteDirection::IntBotRight, SpriteDirection::IntBotLeft, SpriteDirection::IntTopRight,
    SpriteDirection::IntTopLeft,  SpriteDirection::Mid,
};

// Pictures named by the direction's number, also for None and Mid, so that a test can read back which
// direction every piece was given.
std::string PictureOf(SpriteDirection direction) {
    return "dir" + std::to_string(static_cast<int>(direction));
}

// Gives None and Mid pictures of their own; the built-in piece shows an empty picture for both,
// which would leave them indistinguishable.
void BuildTracingPiece(Engine::GameObject& object) {
    auto& sprite = object.AddComponent<Engine::Sprite>();
    auto& piece = object.AddComponent<M3BoardLimitSprite>();
    piece.pieceSprite = &sprite;
    for (const auto direction : AllDirections) {
        piece.sprites.push_back({direction, PictureOf(direction)});
    }
}

class BoardFrameTest : public testing::Test {
protected:
    Core::ObjectPool& TracingPool(int size) {
        auto& object = scene.CreateObject("TracingPool");
        object.SetActive(false);
        auto& pool = object.AddComponent<Core::ObjectPool>();
        pool.objectTemplate = Engine::ObjectTemplate{"TracingPiece", &BuildTracingPiece, false};
        pool.initialSize = size;
        object.SetActive(true);
        pool.Initialize();
        return pool;
    }

    // The board with the level and a known cell (0, 0) position, and its frame over `pool`.
    M3BoardLimits& Draw(Level level, Core::ObjectPool& pool) {
        board.level = std::make_unique<Level>(std::move(level));
        // Must be set before Populate, which places the pieces from it; the position test repeats
        // these numbers.
        board.tilesOffset = {-2.0f, 3.0f};
        limits.outlinePool = &pool;
        limits.Populate(board, *board.level);
        return limits;
    }

    SpriteDirection DirectionAt(int c, int r) const {
        const M3BoardLimitSprite* piece = limits.outlineSprites.at(c).at(r);
        // An ASSERT cannot be used in a function that returns a value, so the null is reported
        // here and handled by hand. The None given back may satisfy the caller, but the test has
        // failed already.
        EXPECT_NE(piece, nullptr) << "no piece at corner " << c << "," << r;
        if (piece == nullptr) {
            return SpriteDirection::None;
        }
        for (const auto direction : AllDirections) {
            if (piece->pieceSprite->sprite == PictureOf(direction)) {
                return direction;
            }
        }
        ADD_FAILURE() << "corner " << c << "," << r << " shows " << piece->pieceSprite->sprite;
        return SpriteDirection::None;
    }

    static int ActiveCopies(const Core::ObjectPool& pool) {
        int active = 0;
        const auto& transform = pool.gameObject().transform();
        for (std::size_t i = 0; i < transform.childCount(); ++i) {
            active += transform.GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return active;
    }

    // These members are built from one another in this order: the runtime makes the scene, the
    // scene the object, the object its two components.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
    Engine::GameObject& boardObject = scene.CreateObject("Board");
    GameBoard& board = boardObject.AddComponent<GameBoard>();
    M3BoardLimits& limits = boardObject.AddComponent<M3BoardLimits>();
};

TEST(M3BoardLimitsPatterns, EveryCornerPatternHasItsDirection) {
    // A corner is named as the board sees it: a lone cell below-right of the point has its own
    // top-left corner there, hence TopLeft. With three cells filled, the inner corner is named
    // after the empty quarter, so a gap below-right gives IntBotRight. Four filled cells and the
    // two diagonal pairs give None, four empty ones Mid.
    struct Case {
        Flags flags;
        SpriteDirection direction;
    };
    // All sixteen patterns of [above-left, above-right, below-right, below-left].
    const Case cases[] = {
        {{false, false, false, false}, SpriteDirection::Mid},
        {{false, false, true, false}, SpriteDirection::TopLeft},
        {{false, false, false, true}, SpriteDirection::TopRight},
        {{false, false, true, true}, SpriteDirection::Top},
        {{false, true, false, false}, SpriteDirection::BotLeft},
        {{true, false, false, false}, SpriteDirection::BotRight},
        {{true, true, false, false}, SpriteDirection::Bot},
        {{false, true, true, false}, SpriteDirection::Left},
        {{true, false, false, true}, SpriteDirection::Right},
        {{true, true, false, true}, SpriteDirection::IntBotRight},
        {{true, true, true, false}, SpriteDirection::IntBotLeft},
        {{true, false, true, true}, SpriteDirection::IntTopRight},
        {{false, true, true, true}, SpriteDirection::IntTopLeft},
        {{true, true, true, true}, SpriteDirection::None},
        {{true, false, true, false}, SpriteDirection::None},
        {{false, true, false, true}, SpriteDirection::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags[0] << c.flags[1] << c.flags[2] << c.flags[3]);
        EXPECT_EQ(M3BoardLimits::FindSpriteDirection(c.flags), c.direction);
    }
    // Runs the lookup over the class's own table; an entry hidden behind an earlier one with the
    // same flags but another direction would fail here.
    for (const auto& pattern : M3BoardLimits::relation) {
        EXPECT_EQ(M3BoardLimits::FindSpriteDirection(pattern.flags), pattern.direction);
    }
}

TEST(M3BoardLimitsPatterns, PlayableCellsAreThoseOnTheGridThatAreNoHole) {
    // In this picture # and 0 come out as unplayable, while c, _, S and B are playable. Positions
    // off each of the four sides are tried too.
    const Level level = MakeGridLevel({"c#_", "0SB"});
    struct Case {
        int i;
        int j;
        bool available;
    };
    const Case cases[] = {
        {0, 0, true}, {1, 0, false},  {2, 0, true},  {0, 1, false},  {1, 1, true},
        {2, 1, true}, {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M3BoardLimits::IsTileAvailable(level, c.i, c.j), c.available) << c.i << "," << c.j;
    }

    Level shortLevel = MakeGridLevel({"cc"});
    // The height now promises four cells but only two tiles exist, so cell (0, 1) has index 1 * 2
    // + 0 = 2, past the end of the list, and must count as unplayable.
    shortLevel.height = 2;
    EXPECT_FALSE(M3BoardLimits::IsTileAvailable(shortLevel, 0, 1));
}

TEST_F(BoardFrameTest, TwoByTwoBoardGetsNinePieces) {
    auto& pool = TracingPool(9);
    Draw(MakeGridLevel({"cc", "cc"}), pool);

    ASSERT_EQ(limits.outlineSprites.size(), 3u);
    ASSERT_EQ(limits.outlineSprites[0].size(), 3u);
    // Written row by row to look like the board, so it is read as [r][c] while outlineSprites is
    // [c][r].
    const SpriteDirection expected[3][3] = {
        {SpriteDirection::TopLeft, SpriteDirection::Top, SpriteDirection::TopRight},
        {SpriteDirection::Left, SpriteDirection::None, SpriteDirection::Right},
        {SpriteDirection::BotLeft, SpriteDirection::Bot, SpriteDirection::BotRight},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(DirectionAt(c, r), expected[r][c]) << "corner " << c << "," << r;
        }
    }
    EXPECT_EQ(pool.CreatedCopies(), 9);
}

TEST_F(BoardFrameTest, PiecesSitOnTheTopLeftCornerOfTheirCell) {
    auto& pool = TracingPool(9);
    Draw(MakeGridLevel({"cc", "cc"}), pool);

    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const auto position = limits.outlineSprites[c][r]->transform().position();
            // Cells are 1.3 apart and a piece sits half of that, 0.65, left of and above its
            // cell's position. Corner (0, 0) is thus at (-2.65, 3.65), and y falls as the row
            // grows. Column and row 2 lie past the last cell and follow the same sum.
            EXPECT_NEAR(position.x, -2.0f + 1.3f * static_cast<float>(c) - 0.65f, 1e-5f) << c << "," << r;
            EXPECT_NEAR(position.y, 3.0f - 1.3f * static_cast<float>(r) + 0.65f, 1e-5f) << c << "," << r;
        }
    }
}

TEST_F(BoardFrameTest, HoleInTheMiddleGetsFourInnerCorners) {
    auto& pool = TracingPool(16);
    Draw(MakeGridLevel({"ccc", "c#c", "ccc"}), pool);

    // The hole lies below-right of corner (1, 1), and the other three cells there are filled; the
    // remaining corners of the hole follow in the same way.
    EXPECT_EQ(DirectionAt(1, 1), SpriteDirection::IntBotRight);
    EXPECT_EQ(DirectionAt(2, 1), SpriteDirection::IntBotLeft);
    EXPECT_EQ(DirectionAt(1, 2), SpriteDirection::IntTopRight);
    EXPECT_EQ(DirectionAt(2, 2), SpriteDirection::IntTopLeft);
    EXPECT_EQ(DirectionAt(0, 0), SpriteDirection::TopLeft);
    EXPECT_EQ(DirectionAt(3, 3), SpriteDirection::BotRight);
}

TEST_F(BoardFrameTest, CellsTouchingOnlyAtACornerGiveNone) {
    auto& pool = TracingPool(9);
    Draw(MakeGridLevel({"c#", "#c"}), pool);
    EXPECT_EQ(DirectionAt(1, 1), SpriteDirection::None);

    Draw(MakeGridLevel({"#c", "c#"}), pool);
    EXPECT_EQ(DirectionAt(1, 1), SpriteDirection::None);
}

TEST_F(BoardFrameTest, PointsAwayFromTheBoardGetMid) {
    auto& pool = TracingPool(16);
    // The only playable cell is (2, 0), whose corners run from (2, 0) to (3, 1); the points (0, 0)
    // and (1, 2) touch no playable cell.
    Draw(MakeGridLevel({"##c", "###", "###"}), pool);
    EXPECT_EQ(DirectionAt(0, 0), SpriteDirection::Mid);
    EXPECT_EQ(DirectionAt(1, 2), SpriteDirection::Mid);
    EXPECT_EQ(DirectionAt(2, 0), SpriteDirection::TopLeft);
    EXPECT_EQ(DirectionAt(3, 1), SpriteDirection::BotRight);
}

TEST_F(BoardFrameTest, DrawingAgainReusesThePieces) {
    auto& pool = TracingPool(9);
    Draw(MakeGridLevel({"cc", "cc"}), pool);
    // The first nine pieces have to go back to the pool before nine are taken again; otherwise it
    // would have to create 18.
    Draw(MakeGridLevel({"cc", "cc"}), pool);

    EXPECT_EQ(pool.CreatedCopies(), 9);
    EXPECT_EQ(ActiveCopies(pool), 9);
    EXPECT_EQ(DirectionAt(1, 2), SpriteDirection::Bot);
}

TEST_F(BoardFrameTest, BuiltInPoolDrawsTheLargestBoardWithoutCreatingPieces) {
    auto& pool = MakeOutlinePool(boardObject);
    const int made = pool.CreatedCopies();
    // One piece for each of the 13 x 13 corners of a 12 x 12 board.
    EXPECT_EQ(made, 169);

    const std::string row(12, 'c');
    // The views all point into row, which therefore has to live until the level is made.
    std::vector<std::string_view> rows(12, row);
    Draw(MakeGridLevel(rows), pool);

    EXPECT_EQ(pool.CreatedCopies(), made);
    EXPECT_EQ(ActiveCopies(pool), 169);
    const auto& top = *limits.outlineSprites[5][0];
    EXPECT_EQ(top.pieceSprite->sprite, "Frame/top");
    EXPECT_EQ(top.pieceSprite->sortingOrder, -4);
    const auto& bottom = *limits.outlineSprites[5][12];
    EXPECT_EQ(bottom.pieceSprite->sprite, "Frame/bot");
    EXPECT_EQ(bottom.pieceSprite->sortingOrder, 1);
    EXPECT_EQ(limits.outlineSprites[5][5]->pieceSprite->sprite, "");
    EXPECT_EQ(limits.outlineSprites[4][11]->gameObject().name, "FramePiece");
}

TEST_F(BoardFrameTest, WithoutAPoolNothingIsDrawnAndTheFaultIsLogged) {
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
    board.level = std::make_unique<Level>(MakeGridLevel({"cc"}));
    // Called directly, because Draw would set a pool. The grid of corners still gets its size, 2 +
    // 1 columns, but holds nulls.
    limits.Populate(board, *board.level);

    ASSERT_EQ(limits.outlineSprites.size(), 3u);
    EXPECT_EQ(limits.outlineSprites[1][1], nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no pool of frame pieces"));
}

TEST(M3BoardLimitSprite, BottomPiecesAreDrawnOverTheBoardAndTheRestUnder) {
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
    auto& object = scene.CreateObject("Piece");
    MakeFramePieceTemplate().build(object);
    auto& piece = *object.GetComponent<M3BoardLimitSprite>();
    ASSERT_NE(piece.pieceSprite, nullptr);
    EXPECT_EQ(piece.overBoardSpriteOrder, 1);
    EXPECT_EQ(piece.underBoardSpriteOrder, -4);

    struct Case {
        SpriteDirection direction;
        const char* picture;
        int order;
    };
    // The five directions with Bot in their name, inner ones included, go over the board at 1; the
    // rest stay under it at -4.
    const Case cases[] = {
        {SpriteDirection::None, "", -4},
        {SpriteDirection::Top, "Frame/top", -4},
        {SpriteDirection::Bot, "Frame/bot", 1},
        {SpriteDirection::Left, "Frame/left", -4},
        {SpriteDirection::Right, "Frame/right", -4},
        {SpriteDirection::TopLeft, "Frame/top_left", -4},
        {SpriteDirection::TopRight, "Frame/top_right", -4},
        {SpriteDirection::BotLeft, "Frame/bot_left", 1},
        {SpriteDirection::BotRight, "Frame/bot_right", 1},
        {SpriteDirection::IntBotRight, "Frame/int_bot_right", 1},
        {SpriteDirection::IntBotLeft, "Frame/int_bot_left", 1},
        {SpriteDirection::IntTopRight, "Frame/int_top_right", -4},
        {SpriteDirection::IntTopLeft, "Frame/int_top_left", -4},
        {SpriteDirection::Mid, "", -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // The same piece is set up again and again, so the empty picture for Mid also shows that
        // the one before it is cleared.
        piece.SetupSprite(c.direction);
        EXPECT_EQ(piece.pieceSprite->sprite, c.picture);
        EXPECT_EQ(piece.pieceSprite->sortingOrder, c.order);
        EXPECT_EQ(M3BoardLimitSprite::IsUnderBoardSprite(c.direction), c.order == -4);
    }
}

TEST(M3BoardLimitSprite, FirstEntryOfADirectionWinsAndOrdersAreEditorValues) {
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Test");
    auto& object = scene.CreateObject("Piece");
    auto& sprite = object.AddComponent<Engine::Sprite>();
    auto& piece = object.AddComponent<M3BoardLimitSprite>();
    piece.pieceSprite = &sprite;
    piece.sprites = {{SpriteDirection::Left, "first"}, {SpriteDirection::Left, "second"}};
    piece.overBoardSpriteOrder = 7;
    piece.underBoardSpriteOrder = -9;

    EXPECT_EQ(piece.FindSprite(SpriteDirection::Left), "first");
    EXPECT_EQ(piece.FindSprite(SpriteDirection::Right), "");
    piece.SetupSprite(SpriteDirection::Left);
    EXPECT_EQ(sprite.sortingOrder, -9);
    // No entry exists for BotRight: the picture becomes empty, replacing the one shown before, but
    // the order is still chosen by direction.
    piece.SetupSprite(SpriteDirection::BotRight);
    EXPECT_EQ(sprite.sortingOrder, 7);
    EXPECT_EQ(sprite.sprite, "");
}

} // namespace
} // namespace Lumora::Game::Common
