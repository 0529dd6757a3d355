/*
 * Decides which bridge the game talks to: one built on demand over a host channel, or a standalone
 * one installed at once. StartHostGame must register the factory before reading lastInstance,
 * because that read builds the bridge.
 */
#include "game/invokers/host_bridge.h"

#include "game/common/bridge/game_scene_invoker.h"
#include "game/invokers/city_builder.h"
#include "game/invokers/city_builder_pref_locale_selector.h"
#include "game/invokers/standalone.h"

namespace Lumora::Game::Invokers {

void UseHostChannel(HostChannelFactory makeChannel) {
    CityBuilderPrefLocaleSelector::ForRun();
    Common::GameSceneInvoker::RegisterFactory(
        [makeChannel = std::move(makeChannel)]() -> std::unique_ptr<Common::GameSceneInvoker> {
            // An empty factory gives a null channel, so the bridge still exists but its calls
            // fail.
            return std::make_unique<CityBuilder>(makeChannel ? makeChannel() : nullptr);
        });
}

std::string StartHostGame(HostChannelFactory makeChannel) {
    UseHostChannel(std::move(makeChannel));
    Common::GameSceneInvoker* bridge = Common::GameSceneInvoker::lastInstance();
    return bridge != nullptr ? bridge->GetLevelContentsToLoad() : std::string();
}

void PlayStandalone(int level, std::string levelContents) {
    Common::GameSceneInvoker::Install(std::make_unique<Standalone>(level, std::move(levelContents)));
}

} // namespace Lumora::Game::Invokers
