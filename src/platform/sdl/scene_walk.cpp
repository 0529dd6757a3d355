/*
 * Collects what a frame draws by walking the object trees of the loaded scenes recursively.
 * GatherScene empties the lists and visits each scene; Walk then sorts what it meets into sprites,
 * effects and root canvases. The lists hold bare pointers into the scenes, so they are good only
 * while those objects live and should be gathered anew each frame.
 */
#include "platform/sdl/scene_walk.h"

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Lumora::Platform::Sdl {

namespace {

// An inactive or destroyed object ends the walk for its whole subtree, not just for itself.
void Walk(const Engine::GameObject& object, SceneContents& contents) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // Checked before the components and children, so nothing below a root canvas lands in the
    // world lists. A disabled root canvas is left out together with its subtree.
    if (auto* canvas = object.GetComponent<Engine::Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
        if (canvas->enabled()) {
            contents.canvases.push_back(canvas);
        }
        return;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Engine::Component& component = object.GetComponentAt(i);
        if (!component.enabled()) {
            continue;
        }
        if (const auto* sprite = dynamic_cast<const Engine::Sprite*>(&component)) {
            // A sprite without a picture name or with zero alpha would show nothing, so it is not
            // listed. The index is the list's size before the push, giving 0, 1, 2 and so on
            // across all scenes.
            if (!sprite->sprite.empty() && sprite->color.a > 0.0f) {
                contents.sprites.push_back({sprite, static_cast<std::uint32_t>(contents.sprites.size())});
            }
        } else if (const auto* effect = dynamic_cast<const Engine::ParticleEffect*>(&component)) {
            if (effect->isPlaying()) {
                contents.effects.push_back(effect);
            }
        }
    }
    const Engine::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        Walk(transform.GetChild(i).gameObject(), contents);
    }
}

void WalkScene(const Engine::Scene& scene, SceneContents& contents) {
    if (!scene.isLoaded()) {
        return;
    }
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        Walk(scene.GetRoot(i), contents);
    }
}

} // namespace

void SceneContents::Clear() {
    sprites.clear();
    effects.clear();
    canvases.clear();
}

void GatherScene(Engine::Runtime& run, SceneContents& contents) {
    contents.Clear();
    Engine::SceneManager& scenes = run.sceneManager();
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        WalkScene(scenes.GetSceneAt(i), contents);
    }
    WalkScene(scenes.dontDestroyOnLoadScene(), contents);
}

} // namespace Lumora::Platform::Sdl
