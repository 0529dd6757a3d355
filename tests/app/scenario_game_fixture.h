#pragma once

// A scenario runner for tests of a whole game through the real game scene: commands in, answers out,
// and every answer's events kept so that a test can ask what happened over several commands.

#include "app/scenario/scenario_runner.h"
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace Lumora::Testing {

class ScenarioGameTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        RegisterBuiltInResources();
        runner = std::make_unique<App::ScenarioRunner>();
    }

    Json Send(const Json& command) {
        Json answer = Json::parse(runner->HandleLine(command.dump()));
        if (answer.contains("state")) {
            for (const Json& event : answer["state"]["events"]) {
                events.push_back(event);
            }
        }
        return answer;
    }
    Json Ok(const Json& command) {
        Json answer = Send(command);
        EXPECT_TRUE(answer["ok"].get<bool>()) << command.dump() << " -> " << answer.dump().substr(0, 1500);
        return answer;
    }
    Json State() { return Ok({{"cmd", "state"}})["state"]; }
    Json Settings() { return Ok({{"cmd", "settings"}})["settings"]; }

    std::unique_ptr<App::ScenarioRunner> runner;
    Json events = Json::array();
};

} // namespace Lumora::Testing
