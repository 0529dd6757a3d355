#pragma once

#include "game/invokers/host_channel.h"

#include <functional>
#include <memory>
#include <string>

namespace Lumora::Game::Invokers {

using HostChannelFactory = std::function<std::unique_ptr<HostChannel>()>;

// Chooses the current run's way to the host: from now on, whenever GameSceneInvoker::lastInstance finds
// no current bridge, it builds a CityBuilder over a channel made by `makeChannel` (one channel per
// bridge, so a fresh bridge after a finished game asks the host everything again). Also adds the host's
// locale hand-off to the run's localisation, before anything asks for the startup locale. A run that
// never calls this has no host bridge: lastInstance stays null until a bridge is installed.
// Per run (the registration goes with the run); the JNI embedding and the scenario runner call it.
void UseHostChannel(HostChannelFactory makeChannel);

// Starts the current run's game under the host as the game's start goes: chooses the host channel
// (UseHostChannel), reads lastInstance as the loading scene first does, which builds the CityBuilder and
// so asks the host its construction questions, then asks the bridge for the level as the game scene's
// start will ("getLevelFileContents"). Answers the level text to load; empty (the built-in level of
// "getLevel") also when the host answers null or the call fails, which the bridge logs.
std::string StartHostGame(HostChannelFactory makeChannel);

// Makes the standalone bridge, playing built-in level `level` (or the given level document), the
// current run's bridge.
void PlayStandalone(int level, std::string levelContents = {});

} // namespace Lumora::Game::Invokers
