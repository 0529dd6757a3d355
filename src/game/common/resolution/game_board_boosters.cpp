/*
 * Sends the selected pre-game boosters onto the board. Each takes a tile from a shared candidate
 * sequence, is fetched from the tile factory, and flies along a curve from below the screen to
 * that tile's cell, where it explodes what stands there and takes its place. flyingBoostersCount
 * goes up before a flight and down at its landing; the landing that brings it to zero recalculates
 * the swaps and handles matches.
 */
#include "engine/camera.h"
#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/resolution/booster_candidate_sequence.h"
#include "game/common/resolution/random_tile_sequence.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <utility>

namespace Lumora::Game::Common {

namespace {

constexpr float BoosterFlightTime = 2.0f;
constexpr Engine::Ease BoosterFlightEase = Engine::Ease::EaseOutInQuad;

} // namespace

void GameBoard::SpawnBoosters() {
    // The host hears the three questions in this order whatever it answers.
    GameSceneInvoker* bridge = GameSceneInvoker::lastInstance();
    const bool firework = bridge != nullptr && bridge->FireworkBoosterSelected();
    const bool bomb = bridge != nullptr && bridge->BombBoosterSelected();
    const bool crystalBall = bridge != nullptr && bridge->CrystalBallBoosterSelected();
    // Without a booster the candidates are never read, so the board's shuffle source is left as a game
    // without boosters always had it.
    if (!firework && !bomb && !crystalBall) {
        return;
    }
    BoosterCandidateSequence candidates = GetRandomBoosterCandidate();
    GameObject* candidate = candidates.Next();
    if (candidate == nullptr) {
        return;
    }
    // A firework uses two candidates, one for each stripe direction. With all three boosters
    // chosen, candidates 1 and 2 become striped candies, 3 the wrapped candy and 4 the colour
    // bomb; if just 3 exist, the colour bomb is left out.
    if (firework) {
        SpawnBooster(
            [this](CandyColor color) {
                return tileFactory->GetStripedCandyTile(StripeDirection::Vertical, color);
            },
            candidate);
        if (GameObject* second = candidates.Next()) {
            SpawnBooster(
                [this](CandyColor color) {
                    return tileFactory->GetStripedCandyTile(StripeDirection::Horizontal, color);
                },
                second);
        }
        candidate = candidates.Next();
        if (candidate == nullptr) {
            return;
        }
    }
    if (bomb) {
        SpawnBooster([this](CandyColor color) { return tileFactory->GetWrappedCandyTile(color); }, candidate);
        candidate = candidates.Next();
        if (candidate == nullptr) {
            return;
        }
    }
    if (crystalBall) {
        SpawnBooster([this](CandyColor) { return tileFactory->GetColorBombTile(); }, candidate);
    }
}

BoosterCandidateSequence GameBoard::GetRandomBoosterCandidate() {
    return BoosterCandidateSequence(*this, RandomTilesThatFit(nullptr).Order());
}

void GameBoard::SpawnBooster(const SpecialTileGetter& getSpecialLevelTile, GameObject* candidateTile) {
    if (!level || level->availableColors.empty() || tileFactory == nullptr) {
        return;
    }
    // Drawn even for the colour bomb, whose getter ignores it.
    const int pick = Engine::Random::Game().Range(0, static_cast<int>(level->availableColors.size()));
    GameObject* booster = getSpecialLevelTile(level->availableColors[static_cast<std::size_t>(pick)]);
    if (booster == nullptr) {
        return;
    }
    // Counted only once an object exists: a count for a booster that never flies would keep the
    // landings from reaching zero.
    ++flyingBoostersCount;
    SendBoosterToReplaceTile(booster, candidateTile);
}

void GameBoard::SendBoosterToReplaceTile(GameObject* boosterTile, GameObject* tileToReplace) {
    const int cell = GetIndexForTile(tileToReplace);
    if (cell < 0 || static_cast<std::size_t>(cell) >= tilePositions.size()) {
        --flyingBoostersCount;
        return;
    }
    const float halfHeight = camera != nullptr ? camera->halfHeight() : 0.0f;
    // Half a tile below the lower edge: with a half height of 5 and tiles 1 high, y = -5.5.
    const Vector3 start{0.0f, -(halfHeight + tileH * 0.5f), 0.0f};
    const Vector3 target = tilePositions[static_cast<std::size_t>(cell)];
    const Vector3 nearStart{0.0f, 0.0f, 0.0f};
    // Two tiles above the target, so the booster comes down onto it, but no higher than the top
    // edge: for a target at y = 4 with the numbers above, min(6, 5) = 5.
    const Vector3 nearTarget{target.x, std::min(target.y + 2.0f * tileH, halfHeight), 0.0f};
    boosterTile->transform().SetPosition(start);
    std::erase_if(flyingBoosters_, [](const TileHandle& flying) { return flying.Get() == nullptr; });
    flyingBoosters_.emplace_back(boosterTile);
    Engine::Runtime::Get()
        .tweens()
        .MoveAlongBezier(boosterTile->transform(), start, nearStart, nearTarget, target, BoosterFlightTime,
                         BoosterFlightEase)
        .OnComplete([this, booster = TileHandle(boosterTile), cell] {
            // The callback holds the cell and a handle, not the raw object: a booster given back
            // during the flight yields null here and does not land.
            if (GameObject* object = booster.Get()) {
                LandBooster(object, cell);
            }
        });
    SetAnimationTriggerForTile(boosterTile, "Flying");
}

void GameBoard::LandBooster(GameObject* booster, int cell) {
    --flyingBoostersCount;
    std::erase_if(flyingBoosters_, [booster](const TileHandle& flying) { return flying.Get() == booster; });
    // The candidate normally still stands in its cell; whatever stands there now makes way.
    if (GameObject* candidate = tiles[static_cast<std::size_t>(cell)]) {
        // The returned score is dropped, and without actions neither the cell's element nor
        // neighbouring blocks are hit. The removal can still update the game state, hence the goal
        // refresh.
        ExplodeTileAndReturnScore(candidate, nullptr, nullptr);
        RefreshGoals();
    }
    const int width = Width();
    InitializeSpawnedTileAt(booster, cell % width, cell / width);
    // Earlier landings skip this, since cells still awaiting a booster are about to change.
    if (flyingBoostersCount == 0) {
        RecalculatePossibleSwaps();
        HandleMatches(HandleStrategy::IsPlayerMatch);
    }
}

} // namespace Lumora::Game::Common
