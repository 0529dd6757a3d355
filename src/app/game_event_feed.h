#pragma once

#include "engine/event.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Lumora::Engine {
struct LogLine;
}

namespace Lumora::Core {
class AudioBackend;
}

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::App {

class ReportingAudioBackend;

// The scenario protocol's events of one game as they happen: "sound" (only when a sound really plays),
// "event" (the board's and the game flow's static events), "popup", "compliment", "log", and whatever
// a front end reports itself ("host"). Each is stamped with the game's simulated time ("t") and handed
// to the sink at once: the scenario runner gathers them into its answers, `lumora play --trace` writes
// them to a file as they come. One feed serves one game at a time.
class GameEventFeed {
public:
    using Json = nlohmann::json;
    using Sink = std::function<void(Json)>;

    explicit GameEventFeed(Sink sink);
    ~GameEventFeed();
    GameEventFeed(const GameEventFeed&) = delete;
    GameEventFeed& operator=(const GameEventFeed&) = delete;

    // The audio backend to give the game's run: it reports each sound the sound manager hands it while
    // the feed is attached, then passes it to `inner` (null: nobody hears it).
    std::shared_ptr<Core::AudioBackend> ReportingAudio(std::shared_ptr<Core::AudioBackend> inner = nullptr);

    // Starts listening to `game`'s run and scene, in place of any game before; call it before the game
    // scene's start so that nothing is missed.
    void Attach(Game::Scenes::BoardSession& game);
    // Stops listening, sounds included; the game's run must still be alive. Nothing is reported
    // afterwards.
    void Detach();
    bool Attached() const { return game_ != nullptr; }

    // Stamps the event with the game's time (0 without a game) and hands it to the sink.
    void Report(Json event);
    void ReportLog(const Engine::LogLine& line);

private:
    template <class Face> void Listen(const Face& event, const char* name);
    void StopListening();
    void ListenToGameScene();

    Sink sink_;
    Game::Scenes::BoardSession* game_ = nullptr;
    std::shared_ptr<ReportingAudioBackend> audio_;
    std::vector<std::function<void()>> unsubscribe_;
};

} // namespace Lumora::App
