/*
 * Runs the award at the end of a game as a chain of coroutines. The remaining limit is spent
 * turning plain candies into special ones, one per unit; then the specials are exploded in turn
 * with gravity in between, and the win popup opens last. A tap prompt runs beside this as its own
 * routine; a tap merely sets continueWasTapped, which the explosion loop reads to shorten its
 * pauses. The award and prompt routines each hold awardsUnderWay_ while they live.
 */
#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/resolution/random_tile_sequence.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/gameplay_constants.h"

#include <algorithm>
#include <utility>

namespace Lumora::Game::Common {

namespace {

// Listens to the tap prompt for as long as the explosion phase lives, however it ends.
class ContinueTappedListening {
public:
    // The callback keeps a reference to the board, so the listener must end before the board does.
    explicit ContinueTappedListening(GameBoard& board)
        : subscription_(
              TapToContinuePopupBase::ContinueTapped.Subscribe([&board] { board.OnContinueTapped(); })) {}
    ~ContinueTappedListening() {
        // In the run's own teardown its events are already gone.
        if (Engine::Runtime::Current() != nullptr) {
            TapToContinuePopupBase::ContinueTapped.Unsubscribe(subscription_);
        }
    }
    ContinueTappedListening(const ContinueTappedListening&) = delete;
    ContinueTappedListening& operator=(const ContinueTappedListening&) = delete;

private:
    Engine::Subscription subscription_;
};

void OpenPopup(const GameBoard& board, std::string_view path) {
    if (board.services.gameScene != nullptr) {
        board.services.gameScene->OpenPopup(path);
    }
}

} // namespace

void GameBoard::AwardSpecialCandies() {
    awardRoutine_ = Engine::Runtime::Get().Start(AwardSpecialCandiesAsync());
}

Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    // Lives in the coroutine's frame, so the award stays counted across the waits below, until the
    // routine ends or its frame is destroyed.
    const BusyCounter::Scope awarding = awardsUnderWay_.Hold();
    currentlyAwarding = true;
    const auto normalCandies = [this](GameObject* tile) { return IsTileHoldingANormalCandy(tile); };
    // The replaceable candies are shuffled anew at each reading: once to count them here, once more
    // when they are replaced.
    specialCandiesOnBoardOnGameFinish = AmountOfRewardedSpecialCandies(RandomTilesThatFit(normalCandies));
    co_await Engine::WaitSeconds(GameplayConstants::PreCandyAwardPopupDelay);

    OpenPopup(*this, "Popups/SpecialCandiesAwardPopup");
    co_await Engine::WaitSeconds(GameplayConstants::PostCandyAwardPopupDelay);

    // Started, not awaited: its delay runs while the candies are being made, and the handle is
    // kept so that it can be stopped below.
    tapToContinueRoutine_ = Engine::Runtime::Get().Start(OpenTapToContinueAsync());
    co_await GenerateSpecialCandiesAsync(RandomTilesThatFit(normalCandies));
    co_await ExplodeSpecialCandiesAsync();

    // With few specials the explosions end before the prompt's 2 s; it would then open over the win
    // popup (it closes itself only on a win popup opened after it) and wait there for a tap.
    tapToContinueRoutine_.Stop();
    if (services.gameScene != nullptr) {
        services.gameScene->OpenWinPopup();
    }
}

// Specials already standing plus those the limit can still pay for: with 3 specials and a limit of
// 5, 40 replaceable candies give 3 + 5 = 8, but 2 give 3 + 2 = 5.
int GameBoard::AmountOfRewardedSpecialCandies(const RandomTileSequence& replaceableCandies) const {
    const auto specials = std::count_if(
        tiles.begin(), tiles.end(), [this](GameObject* tile) { return IsTileHoldingASpecialCandy(tile); });
    const auto replaceable = std::distance(replaceableCandies.begin(), replaceableCandies.end());
    return static_cast<int>(specials) + std::min(currentLimit, static_cast<int>(replaceable));
}

Engine::Routine GameBoard::OpenTapToContinueAsync() {
    const BusyCounter::Scope awarding = awardsUnderWay_.Hold();
    co_await Engine::WaitSeconds(GameplayConstants::TimeBeforeTapToContinueDisplay);
    OpenPopup(*this, "Popups/TapToContinue");
}

// Takes the sequence by value because the routine suspends between candies and its iterators must
// stay valid. It ends when the limit is spent or the candidates run out; a limit left over stays
// as it is.
Engine::Routine GameBoard::GenerateSpecialCandiesAsync(RandomTileSequence replaceableCanyTiles) {
    auto next = replaceableCanyTiles.begin();
    while (currentLimit > 0 && next != replaceableCanyTiles.end()) {
        GameObject* tile = *next;
        // Read while the tile still stands in its cell, since both the cell and the object are
        // given up next.
        const int cell = GetIndexForTile(tile);
        const int width = Width();
        // Replaced, not exploded: it counts for no goal and scores nothing.
        PutTile(cell, nullptr);
        if (auto* pooled = tile->GetComponent<Core::PooledObject>();
            pooled != nullptr && pooled->pool != nullptr) {
            pooled->pool->ReturnObject(tile, 0);
        }
        // Cells are numbered row by row: with a width of 9, cell 21 is x = 3, y = 2.
        const int x = cell % width;
        const int y = cell / width;
        if (level->awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped) {
            CreateWrappedTile(x, y, GetRandomCandyColor());
        } else if (Engine::Random::Game().Range(0, 2) == 0) {
            CreateVerticalStripedTile(x, y, GetRandomCandyColor());
        } else {
            CreateHorizontalStripedTile(x, y, GetRandomCandyColor());
        }
        Core::SoundManager::Instance().Play("PowerUpAward");
        --currentLimit;
        UpdateLimitText();
        co_await Engine::WaitSeconds(GameplayConstants::TimeBetweenRewardedCandiesCreation);
        ++next;
    }
}

// Searches the board afresh each turn, because an explosion may set off other specials and gravity
// moves what is left. With no special on the board it ends without waiting.
Engine::Routine GameBoard::ExplodeSpecialCandiesAsync() {
    const ContinueTappedListening listening(*this);
    float interval = GameplayConstants::TimeBetweenRewardedCandiesExplosion;
    while (true) {
        const auto first = std::find_if(tiles.begin(), tiles.end(), [this](GameObject* tile) {
            return IsTileHoldingASpecialCandy(tile);
        });
        if (first == tiles.end()) {
            co_return;
        }
        // A tap is used up here once, and the pauses stay shortened from then on. With 4 specials
        // left each pause is at most a quarter of the finishing time; min keeps a tap from
        // lengthening them. The divisor is at least 1, as `first` was found.
        if (continueWasTapped) {
            continueWasTapped = false;
            const auto left = std::count_if(tiles.begin(), tiles.end(), [this](GameObject* tile) {
                return IsTileHoldingASpecialCandy(tile);
            });
            interval = std::min(interval, GameplayConstants::TimeToFinishExplosionsAfterTappingContinue /
                                              static_cast<float>(left));
        }
        SolveTileExplosion(*first, false);
        ApplyGravity(false);
        co_await Engine::WaitSeconds(interval);
    }
}

void GameBoard::OnContinueTapped() {
    continueWasTapped = true;
}

bool GameBoard::IsTileHoldingANormalCandy(GameObject* tile) const {
    const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
    return component != nullptr && component->IsPlainCandy();
}

bool GameBoard::IsTileHoldingASpecialCandy(GameObject* tile) const {
    const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
    return component != nullptr && component->IsSpecialCandy();
}

CandyColor GameBoard::GetRandomCandyColor() const {
    // Levels are refused with fewer than three colours, so the list is never empty here.
    const auto& colors = level->availableColors;
    // Range leaves out its upper bound, so the pick is a valid index.
    return colors[static_cast<std::size_t>(Engine::Random::Game().Range(0, static_cast<int>(colors.size())))];
}

} // namespace Lumora::Game::Common
