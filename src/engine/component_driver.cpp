#include "engine/component_driver.h"

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"

#include <algorithm>

namespace Lumora::Engine {

namespace {

bool Updatable(const Component& component) {
    const GameObject& object = component.gameObject();
    return component.isActiveAndEnabled() && !object.IsDestroyed() && object.scene() != nullptr &&
           object.scene()->isLoaded();
}

// Hooks run while a sweep or an unload is under way may create more to destroy; the bound only
// guards against components that recreate themselves forever.
constexpr int MaxDestroyRounds = 64;

bool HasMarkedAncestor(const GameObject& object) {
    const GameObject* parent = object.parent();
    return parent != nullptr && parent->IsDestroyed();
}

} // namespace

void ComponentDriver::PrepareCandidates(Scene& scene) {
    // The other phase of the frame often asks again with nothing changed in between.
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    if (scene.liveSorted_ && scene.compactedWalkVersion_ == scene.walkVersion_ &&
        scene.compactedHierarchyVersion_ == hierarchy) {
        return;
    }
    auto& live = scene.live_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < live.size(); ++i) {
        Component* component = live[i];
        if (component == nullptr) {
            continue;
        }
        if (component->enabled_ && !component->dying_ && component->gameObject_->activeInHierarchy_ &&
            component->NeedsFrameLoop()) {
            live[kept++] = component;
        } else {
            component->liveSlot_ = Component::NoSlot;
        }
    }
    live.resize(kept);
    if (!scene.liveSorted_ && live.size() > 1) {
        // Keys first, so that each comparison is a plain walk over two short arrays.
        auto& keys = scene.liveKeys_;
        auto& paths = scene.liveKeyPath_;
        keys.clear();
        paths.clear();
        for (Component* component : live) {
            const auto start = static_cast<std::uint32_t>(paths.size());
            for (const GameObject* object = component->gameObject_; object != nullptr;
                 object = object->parent()) {
                paths.push_back(object->siblingIndex_);
            }
            std::reverse(paths.begin() + start, paths.end());
            keys.push_back({component, start, static_cast<std::uint32_t>(paths.size()) - start});
        }
        const std::uint32_t* path = paths.data();
        const auto before = [path](const Scene::LiveKey& a, const Scene::LiveKey& b) {
            const std::uint32_t common = std::min(a.pathLength, b.pathLength);
            for (std::uint32_t i = 0; i < common; ++i) {
                const std::uint32_t left = path[a.pathStart + i];
                const std::uint32_t right = path[b.pathStart + i];
                if (left != right) {
                    return left < right;
                }
            }
            if (a.pathLength != b.pathLength) {
                return a.pathLength < b.pathLength; // an object's components come before its children's
            }
            return a.component->index_ < b.component->index_;
        };
        // Usually a few joined at the end or moved in the hierarchy and the others kept their order: those
        // that keep it stay, the rest are sorted on their own and merged in. Keys are unique, so this
        // gives the one hierarchy order whatever changed.
        auto& rest = scene.liveKeysRest_;
        rest.clear();
        std::size_t inOrder = 0;
        for (const Scene::LiveKey& key : keys) {
            if (inOrder == 0 || before(keys[inOrder - 1], key)) {
                keys[inOrder++] = key;
            } else {
                rest.push_back(key);
            }
        }
        keys.resize(inOrder);
        std::sort(rest.begin(), rest.end(), before);
        auto& merged = scene.liveKeysMerged_;
        merged.resize(keys.size() + rest.size());
        std::merge(keys.begin(), keys.end(), rest.begin(), rest.end(), merged.begin(), before);
        for (std::size_t i = 0; i < merged.size(); ++i) {
            live[i] = merged[i].component;
        }
    }
    scene.liveSorted_ = true;
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i]->liveSlot_ = static_cast<std::uint32_t>(i);
    }
    scene.compactedWalkVersion_ = scene.walkVersion_;
    scene.compactedHierarchyVersion_ = hierarchy;
}

void ComponentDriver::Collect(Scene& scene, std::uint64_t frame, bool late, std::vector<Component*>& out) {
    // Most frames change nothing the walk is made from, so the last one of the phase is handed out
    // again; any change makes it afresh, so the walk is always the one the candidate list gives.
    Scene::CachedWalk& cached = scene.cachedWalks_[late ? 1 : 0];
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    if (cached.walkVersion == scene.walkVersion_ && cached.hierarchyVersion == hierarchy &&
        frame <= cached.lastFrame) {
        out.insert(out.end(), cached.components.begin(), cached.components.end());
        return;
    }
    PrepareCandidates(scene);
    std::uint64_t lastFrame = Clock::Never;
    cached.components.clear();
    for (Component* component : scene.live_) {
        // What the candidate list does not already guarantee; the rest is re-checked before each call.
        if (component->gameObject_->destroyedInHierarchy_) {
            continue;
        }
        if (component->bornFrame_ >= frame) {
            lastFrame = std::min(lastFrame, component->bornFrame_);
            continue;
        }
        if (late ? component->started_ && component->overridesLateUpdate_
                 : !component->started_ || component->overridesUpdate_) {
            cached.components.push_back(component);
        }
    }
    out.insert(out.end(), cached.components.begin(), cached.components.end());
    cached.walkVersion = scene.walkVersion_;
    cached.hierarchyVersion = hierarchy;
    cached.lastFrame = lastFrame;
}

void ComponentDriver::RunUpdate(const std::vector<Component*>& walk, std::uint64_t frame) {
    // Every pending Start of the walk runs before the first Update, as in a seasoned engine; what a
    // Start disables or destroys is skipped below.
    for (Component* component : walk) {
        if (!component->started_ && Updatable(*component)) {
            component->started_ = true;
            component->WalkChanged();
            component->Start();
        }
    }
    for (Component* component : walk) {
        if (component->started_ && component->lastUpdateFrame_ != frame && Updatable(*component)) {
            component->lastUpdateFrame_ = frame;
            component->Update();
        }
    }
}

void ComponentDriver::RunLateUpdate(const std::vector<Component*>& walk, std::uint64_t frame) {
    for (Component* component : walk) {
        if (component->started_ && component->lastLateUpdateFrame_ != frame && Updatable(*component)) {
            component->lastLateUpdateFrame_ = frame;
            component->LateUpdate();
        }
    }
}

std::uint64_t ComponentDriver::NextFrameDue(const Scene& scene, std::uint64_t lastFrame) {
    if (scene.sweepNeeded_) {
        return lastFrame + 1;
    }
    std::uint64_t due = Clock::Never;
    for (const Component* component : scene.live_) {
        if (component == nullptr || !component->enabled_ || component->dying_ ||
            !component->gameObject_->activeInHierarchy_ || component->gameObject_->destroyedInHierarchy_) {
            continue;
        }
        if (!component->started_) {
            return lastFrame + 1;
        }
        if (component->overridesUpdate_ || component->overridesLateUpdate_) {
            due = std::min(due, std::max(component->NextFrameDue(lastFrame), lastFrame + 1));
            if (due == lastFrame + 1) {
                return due;
            }
        }
    }
    return due;
}

void ComponentDriver::RunDestroyHooks(GameObject& object) {
    struct Walk {
        static void Disable(GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& component = *o.components_[i];
                if (!component.dying_) {
                    component.dying_ = true;
                    component.RefreshState();
                }
            }
            for (std::size_t i = 0; i < o.children_.size(); ++i) {
                Disable(*o.children_[i]);
            }
        }
        static void NotifyDestroy(GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& component = *o.components_[i];
                if (component.awoken_ && !component.destroyCalled_) {
                    component.destroyCalled_ = true;
                    component.OnDestroy();
                }
            }
            for (std::size_t i = 0; i < o.children_.size(); ++i) {
                NotifyDestroy(*o.children_[i]);
            }
        }
    };
    Walk::Disable(object);
    Walk::NotifyDestroy(object);
}

void ComponentDriver::Sweep(Scene& scene) {
    // Nearly every frame nothing was marked.
    if (!scene.sweepNeeded_) {
        return;
    }
    // Borrowed, not referenced: a destroy hook that sweeps again must not clear the list under way.
    std::vector<GameObject*> marked = std::move(scene.marked_);
    for (int round = 0; scene.sweepNeeded_ && round < MaxDestroyRounds; ++round) {
        scene.sweepNeeded_ = false;
        marked.clear();
        struct Walk {
            static void CollectMarked(GameObject& object, std::vector<GameObject*>& out) {
                if (object.destroyPending_) {
                    out.push_back(&object); // its subtree goes with it
                    return;
                }
                for (const auto& child : object.children_) {
                    CollectMarked(*child, out);
                }
            }
        };
        for (const auto& root : scene.roots_) {
            Walk::CollectMarked(*root, marked);
        }
        for (GameObject* object : marked) {
            RunDestroyHooks(*object);
        }
        // Decide everything before freeing anything: a hook may have moved one marked object below
        // another, and freeing the upper one frees both.
        std::erase_if(marked, [](const GameObject* object) { return HasMarkedAncestor(*object); });
        for (GameObject* object : marked) {
            std::unique_ptr<GameObject> owned = object->DetachFromOwner();
        }
    }
    marked.clear();
    scene.marked_ = std::move(marked);
}

void ComponentDriver::DestroyAll(Scene& scene) {
    for (int round = 0; !scene.roots_.empty() && round < MaxDestroyRounds; ++round) {
        for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
            RunDestroyHooks(*scene.roots_[i]);
        }
        // Roots created by those hooks get their own round.
        std::vector<std::unique_ptr<GameObject>> roots = std::move(scene.roots_);
        scene.roots_.clear();
        roots.clear();
    }
    scene.roots_.clear();
    scene.sweepNeeded_ = false;
}

} // namespace Lumora::Engine
