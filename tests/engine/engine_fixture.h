#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {

// A runtime with one open scene, and a shared journal that recording components write to.
class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // first: the runtime's shutdown hooks still write to it
    Runtime runtime;
    Scene& scene = runtime.sceneManager().CreateScene("Test");

    std::uint64_t frame() const { return runtime.clock().Frame(); }
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

// Writes "<label>.<Hook>" for every hook it receives.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    int updates = 0;

protected:
    void Awake() override { Write("Awake"); }
    void Start() override { Write("Start"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Update() override {
        ++updates;
        Write("Update");
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDestroy() override { Write("OnDestroy"); }

    void Write(const char* hook) { journal_.push_back(label_ + "." + hook); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

// Runs an action from its Update; overrides nothing else.
class Scripted : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
};

// Journal of the Update phase only, so that expectations name the walk order and nothing else.
inline std::vector<std::string> Updates(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.ends_with(".Update")) {
            out.push_back(line);
        }
    }
    return out;
}

} // namespace Lumora::Engine::Testing
