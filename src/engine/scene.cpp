/*
 * Holds the root objects of one scene, finds objects by name or path, and hands each frame phase
 * to ComponentDriver. An update phase collects the components to run into walk_ and then runs that
 * snapshot.
 */
#include "engine/scene.h"

#include "engine/component_driver.h"
#include "engine/game_object.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumora::Engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    DestroyAllObjects();
}

GameObject& Scene::CreateObject(std::string objectName) {
    GameObject::AppendTo(roots_, std::unique_ptr<GameObject>(new GameObject(std::move(objectName), this)));
    return *roots_.back();
}

GameObject& Scene::GetRoot(std::size_t index) const {
    if (index >= roots_.size()) {
        throw std::out_of_range(
            fmt::format("scene '{}' has {} roots, no root {}", name_, roots_.size(), index));
    }
    return *roots_[index];
}

// The first root with a matching name decides: for "A/B/C" it is asked for "B/C", and its answer
// is returned even if a later root is also called "A".
GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name == rootName) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::RunUpdate(std::uint64_t frame) {
    // Cleared here too, since an exception out of the run would skip the clear at the end.
    walk_.clear();
    ComponentDriver::Collect(*this, frame, false, walk_);
    ComponentDriver::RunUpdate(walk_, frame);
    walk_.clear();
}

void Scene::RunLateUpdate(std::uint64_t frame) {
    walk_.clear();
    ComponentDriver::Collect(*this, frame, true, walk_);
    ComponentDriver::RunLateUpdate(walk_, frame);
    walk_.clear();
}

void Scene::SweepDestroyed() {
    ComponentDriver::Sweep(*this);
}

void Scene::DestroyAllObjects() {
    ComponentDriver::DestroyAll(*this);
}

} // namespace Lumora::Engine
