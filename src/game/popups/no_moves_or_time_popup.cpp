/*
 * Offers to continue a game that has run out of moves or time. The game scene passes itself in
 * through SetGameScene, which sets title and price by limit type, and Start then adds balances and
 * goals. Each of the three buttons ends this popup: paying resumes the scene, exiting raises the
 * event and changes scene, and the coins button swaps in the shop. The acted_ flag is shared by
 * all three, so just the first successful choice counts.
 */
#include "game/popups/no_moves_or_time_popup.h"

#include "core/base_scene.h"
#include "core/scene_transition.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/configuration/stored_keys.h"
#include "game/common/level/level.h"
#include "game/popups/buy_coins_popup.h"
#include "game/popups/game_scene_popup_services.h"
#include "game/popups/localized_text.h"
#include "game/popups/popup_support.h"

#include <string>

namespace Lumora::Game::Popups {

namespace {

void Play(Engine::ParticleEffect* particles) {
    if (particles != nullptr) {
        particles->Play();
    }
}

void Show(Engine::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

} // namespace

// Goal elements need the scene, so SetGameScene has to run first; without it only the balances are
// filled in.
void NoMovesOrTimePopup::Start() {
    Popup::Start();
    if (numCoinsText != nullptr) {
        numCoinsText->text = Support::FormatCount(Support::Stored(Common::StoredKeys::NumCoins));
    }
    if (numDiamondsText != nullptr) {
        numDiamondsText->text = Support::FormatCount(Support::Stored(Common::StoredKeys::NumDiamonds));
    }
    if (gameScene == nullptr || goalGroup == nullptr) {
        return;
    }
    const Common::GameState& state = gameScene->PlayedGameState();
    for (const std::unique_ptr<Common::Goal>& goal : gameScene->PlayedLevel().goals) {
        (void)gameScene->CreateGoalElement(*goal, *goalGroup, state);
    }
}

// The scene is stored even when there is no configuration; the title and price then keep what the
// template gave them.
void NoMovesOrTimePopup::SetGameScene(GameScenePopupServices* scene) {
    gameScene = scene;
    const Common::GameConfiguration* config = Support::Configuration();
    if (scene == nullptr || config == nullptr) {
        return;
    }
    const Common::LimitType limitType = scene->PlayedLevel().limitType;
    if (title1Text != nullptr) {
        // Index 1 is the time title and index 0 the moves title, matching the order of the array.
        title1Text->SetKey(localizedTitleForGameType[limitType == Common::LimitType::Time ? 1 : 0]);
    }
    if (limitType == Common::LimitType::Time) {
        if (costText != nullptr) {
            costText->text = std::to_string(config->extraTimeCost);
        }
    } else {
        if (costText != nullptr) {
            costText->text = std::to_string(config->extraMovesCost);
        }
        if (numExtraMovesText != nullptr) {
            numExtraMovesText->SetArguments({std::to_string(config->numExtraMoves)});
        }
    }
}

// Checks the balance before spending, so a refusal changes nothing. A balance equal to the price
// is enough. Missing scene, configuration or coin account gives false without a sound.
bool NoMovesOrTimePopup::Buy() {
    const Common::GameConfiguration* config = Support::Configuration();
    Common::CoinsSystem* coins = Support::Coins();
    if (gameScene == nullptr || config == nullptr || coins == nullptr) {
        return false;
    }
    switch (gameScene->PlayedLevel().limitType) {
    case Common::LimitType::Time:
        if (Support::Stored(Common::StoredKeys::NumCoins) < config->extraTimeCost) {
            Support::PlaySound("Error");
            return false;
        }
        coins->SpendCoins(config->extraTimeCost);
        Play(coinParticles);
        return true;
    case Common::LimitType::Moves: {
        // The currency setting applies to moves only; time is paid in coins.
        const bool premium = config->extraMovesCostCurrency == PremiumCurrency;
        const std::int32_t balance =
            Support::Stored(premium ? Common::StoredKeys::NumDiamonds : Common::StoredKeys::NumCoins);
        if (balance < config->extraMovesCost) {
            Support::PlaySound("Error");
            return false;
        }
        if (!premium) {
            coins->SpendCoins(config->extraMovesCost);
            Play(coinParticles);
            return true;
        }
        // Unlike SpendCoins here, this call's result is checked: it can still refuse after the
        // stored balance looked sufficient, and then play must not continue.
        if (!coins->SpendDiamonds(config->extraMovesCost)) {
            Support::PlaySound("Error");
            return false;
        }
        // Reported only after the diamonds are spent, and skipped when there is no bridge.
        if (Common::GameSceneInvoker* bridge = Support::Bridge()) {
            bridge->TrackSpentHCForExtraMoves(config->extraMovesCost, config->numExtraMoves);
        }
        Play(diamondParticles);
        return true;
    }
    }
    return false;
}

void NoMovesOrTimePopup::OnPlayButtonPressed() {
    // Buy comes last because it spends: a repeated press is turned away before it can pay twice. A
    // failed purchase leaves acted_ unset, so the player can try again.
    if (acted_ || IsClosing() || !Buy()) {
        return;
    }
    acted_ = true;
    Support::PlaySound("CoinsPopButton");
    // Buy returns true only with a scene set, so the pointer needs no check before Continue.
    GameScenePopupServices* scene = gameScene;
    Close();
    Show(animationTriggerForContinue);
    scene->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed() {
    if (acted_ || IsClosing()) {
        return;
    }
    acted_ = true;
    Close();
    // Raised before the transition, so listeners hear of the exit before the change of scene is
    // asked for.
    ExitEvent.Raise();
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>()) {
        transition->PerformTransition();
    }
    Show(animationTriggerForQuit);
}

void NoMovesOrTimePopup::OnCoinsButtonPressed() {
    // The callbacks below outlive this popup, so they capture the stack and the scene by value and
    // never `this`. Closing the shop opens a new popup of this class, which gets the scene again
    // and reads the new balances in its Start.
    Core::BaseScene* stack = parentScene;
    GameScenePopupServices* scene =
        gameScene != nullptr ? gameScene : dynamic_cast<GameScenePopupServices*>(stack);
    if (acted_ || IsClosing() || stack == nullptr || scene == nullptr) {
        return;
    }
    acted_ = true;
    stack->CloseCurrentPopup();
    stack->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::Path, [stack, scene](BuyCoinsPopup* shop) {
        shop->onClose.Subscribe([stack, scene] {
            stack->OpenPopup<NoMovesOrTimePopup>(
                Path, [scene](NoMovesOrTimePopup* popup) { popup->SetGameScene(scene); });
        });
    });
}

} // namespace Lumora::Game::Popups
