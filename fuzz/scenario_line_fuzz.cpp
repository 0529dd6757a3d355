// Any lines given to the scenario runner are answered, one JSON object with "ok" per line; nothing
// escapes, crashes or hangs. Each input is one scenario from a fresh runner, so a finding replays from
// its own file alone.

#include "app/scenario/scenario_runner.h"
#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Lumora::RegisterBuiltInResources();
        return true;
    }();
    (void)registered;
    const auto runner = std::make_unique<Lumora::App::ScenarioRunner>();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const nlohmann::json answer = nlohmann::json::parse(runner->HandleLine(line));
        if (!answer.is_object() || !answer.contains("ok")) {
            std::abort();
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return 0;
}
