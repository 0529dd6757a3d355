/*
 * Carries the game's questions, purchases and results to a host application as synchronous calls
 * by method name. The typed helpers (CallInt, CallBool and the like) go through AndroidCall, which
 * turns a failure into a log line and default values, so the operations above them seldom handle
 * errors themselves. Cascade and move events and ConsumePowerUp feed three counters, which OnWin
 * and OnLoss report to the host. OnGameFinished closes the cycle: it stops the subscriptions,
 * sends the host its return call and gives up the current instance.
 */
#include "game/invokers/city_builder.h"

#include "engine/crash_metadata.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"
#include "game/invokers/city_builder_pref_locale_selector.h"
#include "game/scenes/expose_event_name_and_level.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Lumora::Game::Invokers {

using Common::PowerUpType;
namespace StoredKeys = Common::StoredKeys;

namespace {

// What a power-up type is called in the host's method names, for the three the host knows.
const char* HostPowerUpName(PowerUpType type, const char* shovel, const char* rake, const char* gloves) {
    // ColorBomb falls to the default. The null tells the caller that there is no host method for
    // the type, so it answers on its own without a call.
    switch (type) {
    case PowerUpType::OneTile:
        return shovel;
    case PowerUpType::Cross:
        return rake;
    case PowerUpType::Switch:
        return gloves;
    default:
        return nullptr;
    }
}

// Never-reached price of a power-up the host does not sell.
constexpr std::int32_t UnsoldPowerUpCost = 9999999;

} // namespace

// Runs the whole exchange before it returns, so the channel must be usable when it is passed in. A
// missing manager skips only the writes to it: the host is still asked the same questions in the
// same order.
CityBuilder::CityBuilder(std::unique_ptr<HostChannel> channel) : channel_(std::move(channel)) {
    ListenToGameEnd();
    maxConsecutiveCascades = 0;
    movesMade = 0;
    powerupsConsumed = 0;

    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    const std::int32_t level = CallCount("getLevel");
    if (manager != nullptr) {
        manager->lastSelectedLevel = level;
    }
    auto& settings = Engine::Settings();
    // The host's balances replace the stored ones. CallCount keeps them at 0 or more, and a failed
    // call stores 0.
    settings.SetInt(StoredKeys::NumCoins, CallCount("getSoftCurrency"));
    settings.SetInt(StoredKeys::NumDiamonds, CallCount("getHardCurrency"));

    const std::int32_t extraMovesCost = CallCount("getOutOfMovesPrice");
    const std::string extraMovesCurrency = CallString("getOutOfMovesCurrency").value_or(std::string());
    // Price and currency are set together, so the price is not read against a currency left from
    // before. A null currency answer becomes empty text.
    if (manager != nullptr) {
        manager->gameConfig.extraMovesCost = extraMovesCost;
        manager->gameConfig.extraMovesCostCurrency = extraMovesCurrency;
    }

    // The handlers capture this object, so the four subscriptions must end before it is destroyed;
    // StopListening, which the destructor also calls, does that.
    winSubscription_ = Common::GameSceneBase::WinEvent.Subscribe([this] { OnWin(); });
    giveUpSubscription_ = Common::NoMovesOrTimePopupBase::ExitEvent.Subscribe([this] { OnLoss(); });
    cascadeSubscription_ =
        Common::GameBoard::CascadeMatchEvent.Subscribe([this](int cascades) { OnCascadeMatch(cascades); });
    moveSubscription_ = Common::GameBoard::MoveSpentEvent.Subscribe([this] { OnMoveSpent(); });

    // A null language is no code at all: the localisation keeps its own choice.
    CityBuilderPrefLocaleSelector::ForRun();
    if (const auto language = CallString("getLanguage")) {
        CityBuilderPrefLocaleSelector::SetLocaleCode(*language);
    }
    // Unlike the language, the event name is written even when the host gives none: the static is
    // then emptied and keeps no name from an earlier bridge.
    Scenes::ExposeEventNameAndLevel::localizedEventName =
        CallString("getLocalizedEventName").value_or(std::string());

    Engine::CrashMetadata& crash = Engine::CrashMetadata::Current();
    crash.Set("citybuilder", "1");
    // These values are asked for anew, not reused from above, so the host receives getLevel,
    // getSoftCurrency and getHardCurrency twice for each bridge.
    crash.Set("level", std::to_string(CallCount("getLevel")));
    crash.Set("starting_coins", std::to_string(CallCount("getSoftCurrency")));
    crash.Set("starting_diamonds", std::to_string(CallCount("getHardCurrency")));

    // The host's shovel, rake and gloves are the game's OneTile, Cross and Switch. The stored
    // count of ColorBomb is not touched here.
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), CallCount("getShovelPowerUpCount"));
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), CallCount("getRakePowerUpCount"));
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Switch), CallCount("getGlovesPowerUpCount"));
}

CityBuilder::~CityBuilder() {
    CityBuilder::StopListening();
}

HostAnswer CityBuilder::AndroidCall(std::string_view method, std::initializer_list<HostArgument> arguments,
                                    HostResultType result) {
    HostAnswer answer;
    // A null channel becomes a failed answer instead of an early return, so it passes through the
    // same logging and reset as a call that failed.
    if (channel_ == nullptr) {
        answer.error = "no host channel";
    } else {
        try {
            answer = channel_->Call(
                method, std::span<const HostArgument>(arguments.begin(), arguments.size()), result);
        } catch (const std::exception& error) {
            answer = HostAnswer{};
            answer.error = error.what();
        }
    }
    if (!answer.ok) {
        Engine::Log::Error("Exception with calling {0} on Android: {1}", method, answer.error);
        // The text is taken out before the reset and put back after it. The reset drops whatever
        // the channel filled in beside the failure: an answer with ok false and intValue 7 reaches
        // the caller as 0.
        const std::string error = std::move(answer.error);
        answer = HostAnswer{};
        answer.error = error;
    }
    return answer;
}

std::int32_t CityBuilder::CallInt(std::string_view method, std::initializer_list<HostArgument> arguments) {
    return AndroidCall(method, arguments, HostResultType::Int).intValue;
}

// An answer of -3 is logged and becomes 0. A failed call arrives here as 0 already, so it causes
// only AndroidCall's log line.
std::int32_t CityBuilder::CallCount(std::string_view method) {
    const std::int32_t value = CallInt(method);
    if (value < 0) {
        Engine::Log::Warn("The host answered {} to {}, which cannot be a count; 0 is used", value, method);
        return 0;
    }
    return value;
}

bool CityBuilder::CallBool(std::string_view method, std::initializer_list<HostArgument> arguments) {
    return AndroidCall(method, arguments, HostResultType::Boolean).boolValue;
}

std::optional<std::string> CityBuilder::CallString(std::string_view method,
                                                   std::initializer_list<HostArgument> arguments) {
    return AndroidCall(method, arguments, HostResultType::String).stringValue;
}

void CityBuilder::CallVoid(std::string_view method, std::initializer_list<HostArgument> arguments) {
    (void)AndroidCall(method, arguments, HostResultType::Void);
}

// Only a null answer or a failed call leads to the warning; an empty string from the host is
// returned as it is. The warning names the level when it is above 0, such as 12, and otherwise
// speaks of the stored progress.
std::string CityBuilder::GetLevelContentsToLoad() {
    if (auto contents = CallString("getLevelFileContents")) {
        return std::move(*contents);
    }
    const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    Engine::Log::Warn("The host gave no level contents; the built-in level {} is loaded",
                      manager != nullptr && manager->lastSelectedLevel > 0
                          ? std::to_string(manager->lastSelectedLevel)
                          : std::string("of the stored progress"));
    return {};
}

std::int32_t CityBuilder::SpendSoftCurrency(int amount) {
    return CallInt("spendSoftCurrency", {amount});
}

std::int32_t CityBuilder::SpendHardCurrency(int amount) {
    // A failed call is no answer: taken as 0 it would let the purchase through without the host.
    const HostAnswer answer = AndroidCall("spendHardCurrency", {amount}, HostResultType::Int);
    return answer.ok ? answer.intValue : -1;
}

bool CityBuilder::CanUseQAMenu() {
    return CallBool("canUseQAMenu");
}

bool CityBuilder::ConsumeLife() {
    // The host counts from its own start; the run's clock is what this side has.
    const auto seconds = static_cast<float>(Engine::Runtime::Get().clock().Time());
    return CallBool("consumeLife", {seconds});
}

bool CityBuilder::ConsumeSelectedBoosters() {
    return CallBool("consumeSelectedBoosters");
}

// The host receives the numbers by position, without names, so their order is part of the
// agreement with it.
void CityBuilder::OnWin() {
    CallVoid("win", {movesMade, maxConsecutiveCascades, powerupsConsumed});
}

// Runs when the out-of-moves popup's ExitEvent fires. The list has one number fewer than for a
// win: the moves made are left out.
void CityBuilder::OnLoss() {
    CallVoid("loss", {maxConsecutiveCascades, powerupsConsumed});
}

// Keeps the peak, not the sum: announcements of 2, 5 and 3 leave 5.
void CityBuilder::OnCascadeMatch(int consecutiveCascades) {
    maxConsecutiveCascades = std::max(maxConsecutiveCascades, consecutiveCascades);
}

void CityBuilder::OnMoveSpent() {
    ++movesMade;
}

void CityBuilder::BackToCityBuilder() {
    CallVoid("backToGame");
}

// Listening ends first, so events raised while the host takes over are no longer reported to it.
// ForgetInstance stays last because the steps before it still use this bridge.
void CityBuilder::OnGameFinished() {
    StopListening();
    BackToCityBuilder();
    ForgetInstance();
}

// May run more than once, as when OnGameFinished is followed by the destructor. Each exchange
// leaves an empty subscription behind, so a later pass does not hand the same one in again.
// Without a current run the event steps are skipped.
void CityBuilder::StopListening() {
    GameSceneInvoker::StopListening();
    if (Engine::Runtime::Current() == nullptr) {
        return;
    }
    Common::GameSceneBase::WinEvent.Unsubscribe(std::exchange(winSubscription_, {}));
    Common::NoMovesOrTimePopupBase::ExitEvent.Unsubscribe(std::exchange(giveUpSubscription_, {}));
    Common::GameBoard::CascadeMatchEvent.Unsubscribe(std::exchange(cascadeSubscription_, {}));
    Common::GameBoard::MoveSpentEvent.Unsubscribe(std::exchange(moveSubscription_, {}));
}

bool CityBuilder::FireworkBoosterSelected() {
    return CallBool("isFireworkBoosterSelected");
}

bool CityBuilder::BombBoosterSelected() {
    return CallBool("isBombBoosterSelected");
}

bool CityBuilder::CrystalBallBoosterSelected() {
    return CallBool("isCrystalBallBoosterSelected");
}

// A type without a host method is refused before the counter moves, so ColorBomb does not add to
// the total reported at the end of the game.
bool CityBuilder::ConsumePowerUp(PowerUpType type) {
    const char* method =
        HostPowerUpName(type, "consumeShovelPowerUp", "consumeRakePowerUp", "consumeGlovesPowerUp");
    if (method == nullptr) {
        return false;
    }
    ++powerupsConsumed;
    return CallBool(method);
}

std::int32_t CityBuilder::GetPowerUpCost(PowerUpType type) {
    const char* method = HostPowerUpName(type, "getShovelCost", "getRakeCost", "getGlovesCost");
    return method == nullptr ? UnsoldPowerUpCost : CallInt(method);
}

// For a type the host does not sell the answer is 0, given without a call.
std::int32_t CityBuilder::GetPowerUpSaleQty(PowerUpType type) {
    const char* method = HostPowerUpName(type, "getShovelSaleQty", "getRakeSaleQty", "getGlovesSaleQty");
    return method == nullptr ? 0 : CallInt(method);
}

bool CityBuilder::AddPowerUps(PowerUpType type, int amount) {
    const char* method = HostPowerUpName(type, "addShovels", "addRakes", "addGloves");
    return method == nullptr ? false : CallBool(method, {amount});
}

bool CityBuilder::ShowConfirmations() {
    return CallBool("showConfirmations");
}

// Sends the type as its enum number, Cross as 1 for example, and not as part of the method name.
// ColorBomb is therefore asked about too, as 3.
std::string CityBuilder::GetPowerUpName(PowerUpType type) {
    return CallString("getPowerUpName", {static_cast<std::int32_t>(type)}).value_or(std::string());
}

std::string CityBuilder::GetPowerUpDescription(PowerUpType type) {
    return CallString("getPowerUpDescription", {static_cast<std::int32_t>(type)}).value_or(std::string());
}

void CityBuilder::TrackSpentHCForPowerUps(int spentAmount, PowerUpType type) {
    CallVoid("trackSpentHCForPowerUps", {spentAmount, static_cast<std::int32_t>(type)});
}

void CityBuilder::TrackSpentHCForExtraMoves(int spentAmount, int movesBought) {
    CallVoid("trackSpentHCForExtraMoves", {spentAmount, movesBought});
}

} // namespace Lumora::Game::Invokers
