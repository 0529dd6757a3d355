#pragma once

// Internal to the engine: the walks that call component hooks over hierarchies. Not for other layers.

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumora::Engine {

class Component;
class GameObject;
class Scene;

struct ComponentDriver {
    // Appends, in hierarchy order, the components of the scene that may get Update (or LateUpdate) in
    // `frame`.
    static void Collect(Scene& scene, std::uint64_t frame, bool late, std::vector<Component*>& out);
    // Drops the scene's candidates that no longer need the frame loop and restores hierarchy order.
    static void PrepareCandidates(Scene& scene);
    // Start for those not started yet, then Update; each re-checked just before its call.
    static void RunUpdate(const std::vector<Component*>& walk, std::uint64_t frame);
    static void RunLateUpdate(const std::vector<Component*>& walk, std::uint64_t frame);
    // The first frame after `lastFrame` in which a component of the scene has a Start, Update or
    // LateUpdate to run that may change something (Component::NextFrameDue); Clock::Never for none.
    static std::uint64_t NextFrameDue(const Scene& scene, std::uint64_t lastFrame);

    // OnDisable over the subtree, then OnDestroy over it; each hook at most once per component.
    static void RunDestroyHooks(GameObject& object);
    // Frees the objects of the scene marked by GameObject::Destroy.
    static void Sweep(Scene& scene);
    // Runs the destroy hooks of everything in the scene and frees it all.
    static void DestroyAll(Scene& scene);
};

} // namespace Lumora::Engine
