/*
 * Captures the running game as JSON and rebuilds a game from such an object. A game under a host
 * also needs the host's record, stored as "host" beside what TakeSnapshot writes, since the game's
 * own data does not say what the host would answer next. Restore follows the order of a load:
 * check everything, unload, build, then watch.
 */
#include "app/scenario/command_error.h"
#include "app/scenario/in_process_host.h"
#include "app/scenario/scenario_session.h"
#include "engine/runtime.h"
#include "game/scenes/board_session.h"
#include "game/scenes/snapshot/snapshot.h"

namespace Lumora::App {

using Json = nlohmann::json;

// These words are part of the protocol, so renaming an enumerator must not change them. A value
// outside the listed cases falls through to "refused".
const char* RefusalName(Game::Scenes::SnapshotRefusal reason) {
    switch (reason) {
    case Game::Scenes::SnapshotRefusal::NotAtRest:
        return "notAtRest";
    case Game::Scenes::SnapshotRefusal::PopupOpen:
        return "popupOpen";
    case Game::Scenes::SnapshotRefusal::GameOver:
        return "gameOver";
    case Game::Scenes::SnapshotRefusal::NotStarted:
        return "notStarted";
    case Game::Scenes::SnapshotRefusal::PowerUpArmed:
        return "powerUpArmed";
    }
    return "refused";
}

Json ScenarioSession::Snapshot(const Json&) {
    Json snapshot = Game::Scenes::TakeSnapshot(*game_);
    if (host_) {
        // The host's answers go on where they were, so the restored game hears what this one would.
        snapshot["host"] = host_->Record();
    }
    return {{"snapshot", std::move(snapshot)}};
}

Json ScenarioSession::Restore(const Json& command) {
    const auto field = command.find("snapshot");
    if (field == command.end() || !field->is_object()) {
        throw CommandError("restore needs \"snapshot\", the object a \"snapshot\" command answered");
    }
    const Json& snapshot = *field;
    // Everything is checked before the previous game goes, so that a bad snapshot leaves it playing.
    Game::Scenes::CheckSnapshot(snapshot);
    // The at() lookups lean on CheckSnapshot having passed; "host" is not covered by them and is
    // looked up separately below.
    const bool underHost = snapshot.at("bridge").at("kind") == "host";
    std::unique_ptr<InProcessHost> host;
    if (underHost) {
        const auto record = snapshot.find("host");
        if (record == snapshot.end()) {
            throw CommandError("the snapshot is of a game under a host but holds no \"host\" to answer it");
        }
        const Json& level = snapshot.at("run").at("level");
        // A level that is not stored as a string becomes an empty text for the host.
        host = InProcessHost::FromRecord(
            *record, level.is_string() ? level.get<std::string>() : std::string(), [this](Json event) {
                DrainLog();
                Report(std::move(event));
            });
    }

    // The old game goes here. If RestoreSnapshot then throws, loaded_ is still false and the error
    // answer carries no state.
    Unload();
    events_ = Json::array();
    Game::Scenes::BoardRunSetup setup;
    setup.settings = settings_;
    setup.audio = feed_.ReportingAudio();
    Game::Scenes::RestoreBridge bridge;
    if (host) {
        // Ownership moves to host_ before the restore, because the bridge opens its channel while
        // the game is being rebuilt.
        host_ = std::move(host);
        bridge.hostChannel = [host = host_.get()] { return host->OpenChannel(); };
    }
    game_ = Game::Scenes::RestoreSnapshot(snapshot, std::move(setup), std::move(bridge));
    seeded_ = true;
    if (host_) {
        // The restored bridge asked its construction questions again; the answers go on from the record.
        host_->RewindTo(snapshot.at("host"));
    }
    // Comes after the rewind, so the level counts as loaded only once game and host are both back
    // in place.
    WatchGame();
    DrainLog();
    return Json::object();
}

} // namespace Lumora::App
