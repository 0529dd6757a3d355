#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumora::Engine {
class GameObject;
class Scene;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {
class CoinsSystem;
class GameConfiguration;
class GameSceneInvoker;
} // namespace Lumora::Game::Common

// What the in-game popups reach besides their own fields: the manager's configuration and accounts,
// the current bridge, the sound manager, numbers as the locale writes them and objects by name.
namespace Lumora::Game::Popups::Support {

// The name of the scene the end popups change to.
inline constexpr std::string_view PostGameSceneName = "PostGameScene";

// The manager's configuration and coin account; null (logged) when the run has no manager.
Common::GameConfiguration* Configuration();
Common::CoinsSystem* Coins();
// The current bridge; null when the run has none and cannot make one.
Common::GameSceneInvoker* Bridge();
// The host bridge keeps the player's books: coins granted here would be spent through a host that
// never sold them.
bool HostKeepsTheBooks();

std::int32_t Stored(std::string_view key);
void PlaySound(std::string_view clipName);
// "n0": group separators of the selected locale, no decimals.
std::string FormatCount(std::int64_t value);

// Makes every button of the popup's tree refuse presses (a popup that is leaving the scene).
void StopTakingPresses(Engine::GameObject& popup);

// The first object called `name` that is active in `scene`, depth-first from the roots; null if none.
Engine::GameObject* FindActiveObject(const Engine::Scene& scene, std::string_view name);

} // namespace Lumora::Game::Popups::Support
