#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"
#include "engine/run_static.h"
#include "game/common/board/board_services.h"
#include "game/common/board/busy_counter.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/level/level.h"
#include "game/common/matching/combo.h"
#include "game/common/matching/match.h"
#include "game/common/matching/match_detectors.h"
#include "game/common/moves/possible_swap_list.h"
#include "game/common/state/game_state.h"
#include "game/common/vocabulary/enums.h"
#include "game/common/vocabulary/swap_direction.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumora::Core {
class ObjectPool;
}

namespace Lumora::Engine {
class Camera;
class Collider2D;
class GameObject;
class ParticleEffect;
class RectTransform;
class Transform;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {

class BoosterCandidateSequence;
class Candy;
class ComboDetector;
class IHighlightable;
class FxPool;
struct MatchPass;
class RandomTileSequence;
class Tile;
class TileFactory;
class TilePool;

// The one object of the game scene that holds a running level: the grid with the tile object of
// each cell, backgrounds, elements, cell positions, the limit and the flags of a move in progress.
// Declared here once; the operations live in source files named for their concern, in the folder of
// their subsystem; each section below names its file.
//
// `tiles` is read freely but written only through SetTile/PutTile, which keep the tile-component
// mirror in step: hot paths (the move search, matching) read components from the mirror instead of
// looking them up on the object.
class GameBoard : public Engine::Component {
public:
    using GameObject = Engine::GameObject;
    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;
    using TileCondition = std::function<bool(GameObject*)>;
    using SwapDirection = Common::SwapDirection;
    using Swap = Common::Swap;
    using ProcessedMatch = Common::ProcessedMatch;
    using MyIntEvent = Engine::Event<int>;

    static constexpr float horizontalSpacing = 0.0f;
    static constexpr float verticalSpacing = 0.0f;

    // Shared by all boards of a run (see Engine::RunEvent); the host bridge listens.
    struct CascadeMatchEventSlot {
        static constexpr const char* Name = "GameBoard::CascadeMatchEvent";
        MyIntEvent event;
    };
    struct MoveSpentEventSlot {
        static constexpr const char* Name = "GameBoard::MoveSpentEvent";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<CascadeMatchEventSlot> CascadeMatchEvent;
    static inline Engine::RunEvent<MoveSpentEventSlot> MoveSpentEvent;

    GameBoard();
    ~GameBoard() override;

    // ---- scene links (set up with the scene, never assigned by the rules) ----
    BoardServices services;
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    Engine::Transform* boardCenter = nullptr;
    Engine::RectTransform* boardLimits = nullptr;
    std::vector<std::string> gameSounds;
    Engine::Camera* camera = nullptr;

    // ---- level and grid ----
    std::unique_ptr<Level> level;
    GameState gameState;
    int currentLimit = 0;
    float tileW = 1.3f;
    float tileH = 1.3f;
    std::string levelContentsToLoad;
    // A configuration document to read instead of the built-in one (level designers, scenarios).
    std::optional<std::string> configurationDocument;
    Vector3 currentCenter;
    std::vector<GameObject*> tiles;
    std::vector<GameObject*> bgTiles;
    std::array<std::unique_ptr<std::unordered_map<int, GameObject*>>, 5> _elementsTilesByIndex;
    std::vector<Vector3> tilePositions;

    // ---- input and swapping ----
    bool drag = false;
    Tile* selectedTileComponent = nullptr;
    GameObject* selectedTile = nullptr;
    PossibleSwapList possibleSwaps;
    // Room a combo lists the tiles it takes off in, kept with the board: one combo resolves at a time.
    std::vector<GameObject*>& ComboTiles() { return comboTiles_; }
    std::vector<TileHandle>& ComboHandles() { return comboHandles_; }
    TileHandle lastSelectedTile;
    int lastSelectedTileX = 0;
    int lastSelectedTileY = 0;
    CandyColor lastSelectedCandyColor = CandyColor::Blue;
    TileHandle lastOtherSelectedTile;
    int lastOtherSelectedTileX = 0;
    int lastOtherSelectedTileY = 0;
    CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;

    // ---- configuration, detectors and routines ----
    GameConfiguration gameConfig;
    std::unique_ptr<ComboDetector> comboDetector;
    std::vector<GameObject*> suggestedMatch;
    Engine::RoutineHandle highlightBestMatchRoutine;
    Engine::RoutineHandle regenerateLevelRoutine;
    Engine::RoutineHandle countdownRoutine;

    // ---- flags and counters of play ----
    bool currentlyAwarding = false;
    bool inputLocked = false;
    Engine::Event<> OnInputUnlocked;
    bool explodedSand = false;
    int specialCandiesOnBoardOnGameFinish = 0;
    // Special candies the matches of this board have made since it was built; nothing of play reads it,
    // the tools count with it.
    int specialCandiesMadeByMatches = 0;
    std::vector<GameObject*> potFlowers;
    // The one source of every shuffle of the board (the random order of sand growth), apart from the
    // game's own source so that shuffling never moves the colours a seeded game draws. Seeded from the
    // game's seed at every load and restart.
    Engine::Random shuffleRandom{Engine::Random::DefaultGameSeed};
    SwapDirection swapDirection = SwapDirection::Horizontal;
    bool currentlySwapping = false;
    HorizontalMatchDetector horizontalMatchDetector;
    VerticalMatchDetector verticalMatchDetector;
    TshapedMatchDetector tShapedMatchDetector;
    LshapedMatchDetector lShapedMatchDetector;
    int consecutiveCascades = 0;
    bool continueWasTapped = false;
    int flyingBoostersCount = 0;
    bool consumedLife = false;
    bool consumedBoosters = false;
    std::unique_ptr<TileFactory> tileFactory;
    Vector2 tilesOffset;
    int updatedPositionsIn = 1;

    bool CurrentlyAwarding() const { return currentlyAwarding; }
    float TileW() const { return tileW; }
    float TileH() const { return tileH; }
    int Width() const { return level ? level->width : 0; }
    int Height() const { return level ? level->height : 0; }

    // ---- grid and index: board/game_board.cpp ----
    GameObject* GetTile(int x, int y, const TileCondition& condition = nullptr) const;
    void SetTile(GameObject* tile, int x, int y);
    // Every write into `tiles` goes through here so that the component mirror stays right.
    void PutTile(int index, GameObject* tile);
    // The tile component of the cell's object, or null; reads the mirror, no look-up.
    Tile* TileComponentAt(int x, int y) const {
        if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) {
            return nullptr;
        }
        return TileComponentAtIndex(x + y * level->width);
    }
    Tile* TileComponentAtIndex(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < tileComponents_.size()
                   ? tileComponents_[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int GetIndexForTile(const Tile* tile) const;
    int GetIndexForTile(const GameObject* tile) const;
    std::vector<GameObject*> GetNeighbourTiles(GameObject* tile,
                                               const TileCondition& condition = nullptr) const;
    bool TileHasElement(GameObject* tile, ElementType elementType) const;
    bool IsElementInTileOfType(GameObject* tile, ElementType type) const;
    bool IsElementTile(GameObject* tile) const;
    GameObject* GetElementAt(ElementType type, int index) const;
    void HighlightAt(int x, int y);
    void UnhighlightAt(int x, int y);
    void RunForHighlightableAt(int x, int y, const std::function<void(IHighlightable&)>& toRun);

    // ---- positions and zoom: board/game_board_layout.cpp ----
    Vector2 GetInitTilePosition(int i, int j) const;
    Vector3 GetTilePosition(int x, int y);
    void UpdateTilePosition();
    void CalculateTilesOffset();
    void AdjustBoardScaling();

    // ---- loading: board/game_board_loading.cpp ----
    void InitializeObjectPools();
    // Throws DocumentError when the level or the configuration cannot be read; nothing is then built.
    void LoadLevel(std::string levelContentsToLoad);
    void ResetLevelData();
    void ResetBoardStateForCurrentLevel();
    // False when the cell already holds an element of that kind: the new object is then given back
    // to its pool and the refusal logged.
    bool AddElementToDictionary(ElementType elementType, int idx, GameObject* element);
    static void SetDrawingOrderAfterLoading(GameObject* object, int order);
    int AmountOfBoostersInBoard() const { return specialCandiesOnBoardOnGameFinish; }

    // ---- initial fill and tile creation: board/game_board_fill.cpp ----
    void InitializeTiles();
    GameObject* InitializeTileAt(int i, int j, LevelTile* levelTile, Vector2 pos);
    GameObject* CreateTileFromLevel(LevelTile* levelTile, int x, int y);
    CandyColor GetRandomColorTile(int x, int y);
    void InitializeElementBackgroundForTile(LevelTile* levelTile, Vector2 pos, int idx);
    GameObject* CreateTile(int x, int y, bool runtime);
    GameObject* CreateHorizontalStripedTile(int x, int y, CandyColor color,
                                            const std::function<void(GameObject*)>& flyAnimation = nullptr);
    GameObject* CreateVerticalStripedTile(int x, int y, CandyColor color);
    GameObject* CreateWrappedTile(int x, int y, CandyColor color);
    GameObject* CreateColorBomb(int x, int y);
    GameObject* CreateSand(int x, int y);
    GameObject* CreatePotFlower(int x, int y);
    GameObject* CreateWater(int idx, Vector2 position);
    GameObject* InitializeSpawnedTileAt(GameObject* tile, int x, int y);
    void CreateSpawnParticles(Vector2 position);
    void SetTileValues(Tile* tile, int x, int y);
    void SetTileValues(Tile* tile, const LevelTile& levelTile, int x, int y);

    // ---- move search: moves/game_board_move_search.cpp (effect preloading:
    // game_board_effect_preloading.cpp) ----
    GameObject* GetTileWhenSimulatingSwap(int x, int y, const Swap* swap) const;
    bool HasMatch(int x, int y, const Swap* swap) const;
    bool HasHorizontalMatch(int x, int y, const Swap* swap) const;
    bool HasVerticalMatch(int x, int y, const Swap* swap) const;
    int CalculateHorizontalMatchLength(int x, int y, const Swap* swap) const;
    int CalculateVerticalMatchLength(int x, int y, const Swap* swap) const;
    std::vector<Swap> GetCurrentPossibleSwaps() const;
    // Allocation-free form for hot callers: `out` is cleared and refilled.
    void GetCurrentPossibleSwaps(std::vector<Swap>& out) const;
    void RecalculatePossibleSwaps();
    void PreloadParticleEffectsFor(const std::vector<Swap>& swaps);
    // The possible swaps of the board as it stands, searched again only when the board has changed since
    // the last search (the answer would be the same).
    const std::vector<Swap>& SearchPossibleSwaps();
    // PreloadParticleEffectsFor(SearchPossibleSwaps()), skipped when the board and the preloaded copies
    // are as the last preload left them: it would put back and take again the very same copies.
    void PreloadParticleEffectsForCurrentBoard();
    // Goes up whenever a cell's tile, a tile's layer or an element changes.
    std::uint64_t BoardVersion() const { return boardVersion_; }
    void MarkBoardChanged() { ++boardVersion_; }
    std::vector<GameObject*> GetTilesThatWouldMatch(const Swap& swap, ConsiderMatchMode toConsider) const;
    // The same tiles appended to `out`, for callers that keep a buffer.
    void AppendTilesThatWouldMatch(const Swap& swap, ConsiderMatchMode toConsider,
                                   std::vector<GameObject*>& out) const;
    // Their tile components, in the same order, read from the component mirror.
    void AppendTileComponentsThatWouldMatch(const Swap& swap, ConsiderMatchMode toConsider,
                                            std::vector<Tile*>& out) const;
    std::vector<GameObject*> GetTilesThatAreMatching(GameObject* tileToConsider, const Swap& swap, int x,
                                                     int y) const;
    void AddHorizontalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                    CandyColor color) const;
    void AddVerticalTilesMatching(std::vector<GameObject*>& list, int x, int y, const Swap& swap,
                                  CandyColor color) const;
    int CalculateMatchScore(const Swap& swap) const;
    std::vector<Swap> GetPossibleSwapsWithoutBoosters() const;
    // What GetPossibleSwapsWithoutBoosters holds, asked without making the list: the checks that run
    // after every move and every idle hint take nothing from the heap.
    bool IsSwapWithoutBoosters(const Swap& swap) const;
    bool HasPossibleSwapWithoutBoosters() const;
    bool IsColorBombSwapPossible() const;
    bool IsColorBombSwapPossible(GameObject*& playableColorBomb, GameObject*& playableNeighbour) const;

    // ---- hints: moves/game_board_hints.cpp ----
    void HighlightBestMatch();
    void HighlightSwap(const Swap& swap);
    bool TryHighlightingAColorBombSwap();
    void ClearSuggestedMatch();
    Engine::Routine HighlightBestMatchAsync();
    void StopHighlightBestMatchRoutine();
    void RestartHighlightBestMatchRoutine();
    // `trigger` must outlive the tile's picture load: pass a string literal. Holding only a pointer keeps
    // the deferred call free of allocation.
    void SetAnimationTriggerForTile(GameObject* tile, const char* trigger);
    // The same for a tile whose component is at hand.
    void SetAnimationTriggerForTile(Tile& tile, const char* trigger);

    // ---- regeneration of a board without a usable move: moves/game_board_regeneration.cpp ----
    Engine::Routine RegenerateLevelIfNeededAsync();
    void RegenerateLevelIfNeeded();
    Engine::Routine RegenerateLevel();
    void StopRegenerateLevelRoutine();
    void RestartRegenerateLevelRoutine();

    // ---- input: moves/game_board_input.cpp ----
    void HandleInput();
    void SetSelectedTileAnimationAsPressed();
    void SetSelectedTileAnimationAsUnpressed();
    bool HandleSwapWithTileUsingCollider(const Engine::Collider2D* collider);
    // The collider under the pointer, picked through the board's camera; null when none.
    const Engine::Collider2D* PickUnderPointer() const;
    // The first entry of `tiles` whose tile owns the collider, with its index; null when none does.
    GameObject* FindTileUsingCollider(const Engine::Collider2D* collider, int& index) const;
    bool AreTileIndicesNextToEachOther(int indexA, int indexB) const;
    bool SwappingInvolvesIce(GameObject* tileObj) const;

    // ---- swapping: moves/game_board_swapping.cpp ----
    bool SolveWithComboIfPossible(GameObject* tileObj, std::function<void()> afterSolvingCombo);
    bool SolveSwappingIfPossible(GameObject* tileObj, std::function<void()> afterSwapping);
    bool IsSwappingPossible(GameObject* tileObj) const;
    void SolveSwapping(GameObject* tileObj, std::function<void()> afterSwapping);
    void SetSwapDirection(GameObject* tileA, GameObject* tileB);
    void VisuallySwapTiles(GameObject* tileAbove, GameObject* tileBelow, std::function<void()> afterSwapping);
    void VisuallySwapTilesBackAndForth(GameObject* tileAbove, GameObject* tileBelow);
    void LogicallySwapTiles(GameObject* tileA, GameObject* tileB);

    // ---- power-ups: moves/game_board_power_ups.cpp ----
    // Called every frame in power-up mode; `button` armed it and must outlive any use it starts.
    void HandlePowerUpInput(PowerUpButton& button);
    void HandleSwitchPowerUpInput(PowerUpButton& button);
    bool HandleSwitchWithTileUsingCollider(const Engine::Collider2D* collider, PowerUpButton& button);
    void ConsumePowerUp(PowerUpButton& button);
    void OnPowerUpModeEnabled();
    void OnPowerUpModeDisabled();

    // ---- boosters placed at the start: resolution/game_board_boosters.cpp ----
    using SpecialTileGetter = std::function<GameObject*(CandyColor color)>;
    void SpawnBoosters();
    void SpawnBooster(const SpecialTileGetter& getSpecialLevelTile, GameObject* candidateTile);
    BoosterCandidateSequence GetRandomBoosterCandidate();
    void SendBoosterToReplaceTile(GameObject* boosterTile, GameObject* tileToReplace);

    // ---- end-of-level award: resolution/game_board_award.cpp ----
    void AwardSpecialCandies();
    Engine::Routine AwardSpecialCandiesAsync();
    Engine::Routine GenerateSpecialCandiesAsync(RandomTileSequence replaceableCanyTiles);
    Engine::Routine ExplodeSpecialCandiesAsync();
    Engine::Routine OpenTapToContinueAsync();
    void OnContinueTapped();
    int AmountOfRewardedSpecialCandies(const RandomTileSequence& replaceableCandies) const;
    bool IsTileHoldingANormalCandy(GameObject* tile) const;
    bool IsTileHoldingASpecialCandy(GameObject* tile) const;
    CandyColor GetRandomCandyColor() const;

    // ---- booking a move: moves/game_board_move_booking.cpp ----
    void PerformMove();
    void OnPlayerInput();
    void ConsumeSelectedBoostersIfPossible();
    void ConsumeLifeIfPossible();

    // ---- match detection: matching/game_board_matching.cpp ----
    std::vector<Match> GetMatchesToSolve() const;
    // The same matches into the lists of `pass` (pass.chosen points into them), reusing their storage.
    void FindMatchesToSolve(MatchPass& pass) const;
    static void AddMatchesWithNoTilesInCommon(std::vector<Match>& matches, const std::vector<Match>& input,
                                              const std::vector<Match>& except);
    std::vector<GameObject*> GetSpecialCandiesFromMatches(const std::vector<Match>& matches) const;
    // The striped and wrapped candies of one match, appended in its order.
    void AppendSpecialCandiesOf(const Match& match, std::vector<GameObject*>& out) const;
    bool IsTileACandyOfColor(GameObject* tile, CandyColor color) const;
    // Colour of the candy in the cell, or nullopt; the detectors' and move search's hot test, read from
    // a byte per cell that PutTile keeps.
    std::optional<CandyColor> CandyColorAt(int x, int y) const {
        if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) {
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(x + y * level->width);
        if (index >= candyColors_.size() || candyColors_[index] == NoCandy) {
            return std::nullopt;
        }
        return static_cast<CandyColor>(candyColors_[index]);
    }

    // The byte per cell behind CandyColorAt, row by row: a CandyColor, or -1 where no candy stands.
    const std::vector<std::int8_t>& CandyColorMirror() const { return candyColors_; }
    // The same cells as colour bits: 1 << colour where a candy stands, else 0 (the move search's form).
    const std::vector<std::uint8_t>& CandyColorBitMirror() const { return candyColorBits_; }

    // ---- special candies from matches: matching/game_board_special_candies.cpp ----
    bool CreateSpecialCandyForMatchIfPossible(const Match& match, bool isPlayerMatch);
    using CreationOperation = std::function<GameObject*(int x, int y, CandyColor color)>;
    GameObject* ExecuteForRelevantTileInMatch(const Match& match, bool isPlayerMatch,
                                              const CreationOperation& fn);

    // ---- match handling and cascades: resolution/game_board_match_handling.cpp ----
    bool HandleMatches(HandleStrategy strategy);
    bool HandleMatchesAndCollectables(HandleStrategy strategy);
    void HandleMatchCascading(bool isPlayerMatch);

    // ---- explosions: resolution/game_board_explosions.cpp (scores: game_board_score.cpp) ----
    void SolveTileExplosion(GameObject* tile, bool didAnySpecialCandyExplode);
    void SolveSingleTileExplosion(GameObject* tile, bool destroySpecialBlockNeihgbours);
    void SolveTilesExplosionViaPowerUp(const std::vector<GameObject*>& tiles);
    void SolveTileExplosionViaPowerUp(GameObject* tile);
    int ExplodeTileAndReturnScore(GameObject* explodedTile, const std::function<void()>& beforeDestroying,
                                  const std::function<void()>& afterDestroying);
    void UpdateListWithAllTilesExplodedBy(GameObject* tile, std::vector<GameObject*>& explodedTiles);
    void ExplodeGeneratedTiles(const std::vector<GameObject*>& genTiles);
    // Explodes the tiles of delayed-explosion list `list` after the wait, and hands the list back.
    Engine::Routine ExplodeGeneratedTilesAsync(std::size_t list);
    CandyColor GetColorWithMostCandies() const;
    std::vector<GameObject*> GetTilesWithCandyOfColor(CandyColor color) const;
    void AppendTilesWithCandyOfColor(CandyColor color, std::vector<GameObject*>& result) const;
    void UpdateScore(int score);
    void RefreshGoals();

    // ---- elements and special blocks: resolution/game_board_elements.cpp ----
    void CheckElementsToDestroy(GameObject* explodedTile);
    void DestroyElements(LevelTile& tileData, int idx);
    void UpdateElementLayer(ElementType elementType, int idx, int layer);
    void DestroyElementByIndex(ElementType elementType, int idx);
    void OnElementDestroyed(int idx, GameObject* element, ElementType type, int layer);
    void DestroySpecialBlocks(GameObject* tile, bool didAnySpecialCandyExplode);
    void DestroySpecialBlocksNeighbour(GameObject* tile);
    void DestroySpecialBlocksInternal(GameObject* tile);

    // ---- spreading sand, water and pot flowers: resolution/game_board_spreading.cpp ----
    // One sand growth after a settled move that destroyed no sand: the first sand block, in random
    // order, with a free neighbour (left, right, below, above) takes it over.
    void ExpandSand();
    // The board's tiles in a shuffled order, filtered while the sequence is read.
    RandomTileSequence RandomTilesThatFit(TileCondition filter);
    // Called with each match's tiles before they explode.
    void CheckTilesToExpandWater(const std::vector<GameObject*>& explodedTiles);
    bool CanExpandWater(const std::vector<GameObject*>& explodedTiles) const;
    void FindAllTilesInvolvedInMatch(GameObject* tile, std::vector<GameObject*>& tilesToExpandWater);
    void IncludePotSproutNeighbours(GameObject* tile, std::vector<GameObject*>& tilesToExpandWater);
    void ExpandWaterOverTiles(const std::vector<GameObject*>& tilesToExpandWater);
    // Water over everything involved with `tile` (combos).
    void SetTilesToExpandWaterInCombo(GameObject* tile);
    // Water over `tile` alone; nothing for null.
    void ExpandWaterInCombo(GameObject* tile);
    void AddPotFlower(GameObject* potFlower);
    // Collects every pot flower water has made, the latest first; false when there was none.
    bool CollectPotFlowers();

    // ---- gravity and refill: resolution/game_board_gravity.cpp ----
    void ApplyGravity(bool canExpandSand);
    Engine::Routine ApplyGravityAsync(float delay, bool canExpandSand);
    void StartGravity(float delay, bool canExpandSand);
    void ApplyGravityInternal();
    void HaveTilesFallToEmptySpot();
    void SpawnNewTiles();
    void SpawnTileAndHaveItFall(int x, int y, int tilesToFallFrom);
    int CalculateEmptyTilesToFallFrom(int x, int y) const;
    int CalculateEmptyTilesToFill(int col) const;
    std::vector<int> EnumerateRowsOfEmptyTilesBelowAndUntilSpecialBlock(int x, int y) const;
    Engine::Routine PlayTileFallingSoundAfter(float delay);

    // ---- collectables: resolution/game_board_collecting.cpp ----
    bool CollectCollectables();
    std::vector<GameObject*> GetAllCollectablesAtTheBottom();
    GameObject* GetBottomTileForRow(int x) const;
    bool AutoCollectWhenReachingBottom(GameObject* tile) const;
    void Collect(GameObject* tile);

    // ---- limit: state/game_board_limit.cpp ----
    void StartGame();
    Engine::Routine StartCountdown();
    void EndGame();
    void Continue();
    void UpdateLimitText();
    void QASetMoves(int moves);
    void SpendMove();

    // ---- timers of a saved game going on: board/game_board_resume.cpp ----
    // Each starts its timer so that it is next due in frame `dueFrame`, in place of any running one.
    void ResumeCountdownAt(std::uint64_t dueFrame);
    void ResumeHighlightBestMatchAt(std::uint64_t dueFrame);
    void ResumeRegenerateLevelCheckAt(std::uint64_t dueFrame);
    Engine::Routine CountdownFrom(std::uint64_t dueFrame);
    Engine::Routine HighlightBestMatchFrom(std::uint64_t dueFrame);
    Engine::Routine RegenerateLevelIfNeededFrom(std::uint64_t dueFrame);
    // A saved game's count of started swaps.
    void RestoreStartedSwapCount(int count) { startedSwaps_ = count; }

    // ---- resolution bookkeeping for the headless runner and bots ----
    // Nothing under way that will change the board without input: no swap animation, pass, delayed
    // explosion, regeneration, booster flight or award, and input unlocked. Timers waiting for the
    // player (hint, no-move check, countdown) do not count.
    // The award leaves input locked for the rest of the level on purpose, so once it is over the lock
    // no longer says that something is under way.
    bool IsAtRest() const {
        return !currentlySwapping && !IsResolving() && (!inputLocked || currentlyAwarding) &&
               flyingBoostersCount == 0 && !awardsUnderWay_.IsBusy();
    }
    // Swaps and combos started since the level was loaded: the moves booked and the gloves' swaps, not
    // the refused swaps that go out and back.
    int StartedSwapCount() const { return startedSwaps_; }
    // True while a gravity pass, a delayed explosion or a regeneration is under way.
    bool IsResolving() const {
        return activeGravityPasses_.IsBusy() || pendingDelayedExplosions_.IsBusy() ||
               pendingRegenerations_.IsBusy();
    }

    // Due only while the first placement of the tiles counts down.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ReturnAllPoolObjects();
    // The pools under the tile pool and the effect pool, found once: the pools are made with the scene,
    // and walking every copy to find them again would cost a restart what the pools hold.
    const std::vector<Core::ObjectPool*>& BoardPoolsList();
    // Power-up presses wait while something the press could break is under way.
    bool PowerUpInputHeld() const;
    // Ends a booster's flight into the cell `cell`.
    void LandBooster(GameObject* booster, int cell);
    // Puts a level that has been read in place and builds its board.
    void StartLevel(std::unique_ptr<Level> next);
    // The level a load or restart plays: the given document, else the built-in level the player is at.
    // Throws DocumentError when it cannot be read.
    std::unique_ptr<Level> ReadLevelToLoad(const std::string& contents);
    // A fresh copy of the level the text gives, read once while the same text comes back (a restart,
    // the same level loaded again).
    std::unique_ptr<Level> ReadLevelOnce(const std::string& text);
    GameConfiguration ReadConfigurationOnce();
    // Sizes the lists a move fills for the level's board, so that moves do not grow them.
    void ReserveForMoves();

    static constexpr std::int8_t NoCandy = -1;
    std::vector<Tile*> tileComponents_;
    std::vector<std::int8_t> candyColors_;
    std::vector<std::uint8_t> candyColorBits_;
    // Cells of the mirror that hold sand, kept by PutTile.
    int sandCells_ = 0;
    // Held by the routines themselves; declared before the routine handles below, which stop (and so
    // release) their routines when the board goes.
    BusyCounter activeGravityPasses_;
    BusyCounter pendingDelayedExplosions_;
    // The tiles each delayed explosion under way waits to explode, a list per routine; a finished
    // routine's list is kept for the next, so that delayed explosions take nothing from the heap.
    std::vector<std::vector<TileHandle>> delayedExplosionLists_;
    std::vector<std::size_t> freeDelayedExplosionLists_;
    BusyCounter pendingRegenerations_;
    // The award's chain and its tap prompt.
    BusyCounter awardsUnderWay_;
    int startedSwaps_ = 0;
    // The lists of a pass of match handling, kept from pass to pass.
    std::unique_ptr<MatchPass> matchPass_;
    std::vector<const GameObject*> preloadSeen_;
    std::vector<Tile*> preloadTiles_;
    std::uint64_t boardVersion_ = 0;
    static constexpr std::uint64_t NoVersion = UINT64_MAX;
    std::vector<Swap> searchedSwaps_;
    std::uint64_t searchedVersion_ = NoVersion;
    std::uint64_t preloadedVersion_ = NoVersion;
    std::uint64_t preloadedPoolChanges_ = 0;
    Engine::RoutineHandle regenerationRoutine_;
    std::vector<Engine::RoutineHandle> delayedExplosionRoutines_;
    std::vector<Engine::RoutineHandle> gravityRoutines_;
    Engine::RoutineHandle awardRoutine_;
    Engine::RoutineHandle tapToContinueRoutine_;
    // The swaps whose animation is under way, each with what is to happen when it lands.
    struct SwapLanding {
        TileHandle above;
        TileHandle below;
        std::function<void()> after;
        // The combo the swap resolves when it lands, before `after`; handed back to the detector then.
        std::unique_ptr<Combo> combo;
        bool expandWater = false;
        std::uint32_t use = 0;
        bool pending = false;
    };
    std::vector<SwapLanding> swapLandings_;
    std::vector<Engine::ParticleEffect*> spawnParticles_;
    std::vector<GameObject*> comboTiles_;
    std::vector<TileHandle> comboHandles_;
    // The end of a swap animation started by VisuallySwapTiles in landing slot `slot`, on its use `use`.
    void LandSwap(std::uint32_t slot, std::uint32_t use);
    // VisuallySwapTiles with the combo the landing resolves (null: none).
    void StartSwapAnimation(GameObject* tileAbove, GameObject* tileBelow, std::function<void()> afterSwapping,
                            std::unique_ptr<Combo> combo, bool expandWater);
    // Boosters on their way to the board: not in `tiles` yet, so a level load must stop them itself.
    std::vector<TileHandle> flyingBoosters_;
    bool soundsRegistered_ = false;
    // The last documents read, as read: the board changes its level in place as it plays.
    std::string readLevelText_;
    std::unique_ptr<const Level> readLevel_;
    std::string readConfigurationText_;
    std::unique_ptr<const GameConfiguration> readConfiguration_;
    std::vector<Core::ObjectPool*> boardPools_;
    const TilePool* boardPoolsTilePool_ = nullptr;
    const FxPool* boardPoolsFxPool_ = nullptr;
    bool boardPoolsFound_ = false;
};

} // namespace Lumora::Game::Common
