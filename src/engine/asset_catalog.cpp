/*
 * Builds objects and hands out atlases from registered entries, within the request or in a later
 * frame. InstantiateAsync and LoadAtlasAsync each wrap their work in a closure, ask the optional
 * gate for a ready flag and pass both to CompleteOrSchedule. That runs the closure at once or
 * queues it in pending_, which the Drive routine works through each frame until it is empty. The
 * closure and the returned operation share one state object, through which the result and the
 * callbacks travel.
 */
#include "engine/asset_catalog.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/wait.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Lumora::Engine {

bool SpriteAtlas::Contains(std::string_view spriteName) const {
    return std::find(spriteNames.begin(), spriteNames.end(), spriteName) != spriteNames.end();
}

GameObject* AssetOperation::Result() const {
    // Null can mean an empty handle, a load still pending, a failed load or an object that has
    // since gone, so null alone does not tell a caller that the load failed.
    return state_ != nullptr ? state_->result.Get() : nullptr;
}

void AssetOperation::OnCompleted(std::function<void(GameObject*)> callback) {
    if (state_ == nullptr || !callback) {
        return;
    }
    // After completion a callback runs immediately and is not stored; before it, the callback
    // waits for the closure.
    if (state_->done) {
        callback(state_->result.Get());
    } else {
        state_->callbacks.push_back(std::move(callback));
    }
}

void AtlasOperation::OnCompleted(std::function<void(AtlasHandle)> callback) {
    if (state_ == nullptr || !callback) {
        return;
    }
    if (state_->done) {
        callback(state_->result);
    } else {
        state_->callbacks.push_back(std::move(callback));
    }
}

AssetCatalog& AssetCatalog::Current() {
    return Runtime::Get("AssetCatalog").assets();
}

void AssetCatalog::Register(std::string entryId, ObjectTemplate objectTemplate) {
    if (entryId.empty()) {
        throw std::invalid_argument("AssetCatalog::Register: the entry id is empty");
    }
    // Refused here because the completion calls build without testing it.
    if (!objectTemplate.build) {
        throw std::invalid_argument("AssetCatalog::Register: entry \"" + entryId +
                                    "\" has no build function");
    }
    entries_.insert_or_assign(std::move(entryId),
                              std::make_shared<const ObjectTemplate>(std::move(objectTemplate)));
}

bool AssetCatalog::IsRegistered(std::string_view entryId) const {
    return entries_.find(entryId) != entries_.end();
}

std::vector<std::string> AssetCatalog::EntryIds() const {
    std::vector<std::string> ids;
    ids.reserve(entries_.size());
    for (const auto& entry : entries_) {
        ids.push_back(entry.first);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void AssetCatalog::RegisterAtlas(std::string atlasId, SpriteAtlas atlas) {
    if (atlasId.empty()) {
        throw std::invalid_argument("AssetCatalog::RegisterAtlas: the atlas id is empty");
    }
    // heldAtlases_ is keyed by address, so after a replacement under the same id, references to
    // the old atlas stay counted apart from those to the new one.
    atlases_.insert_or_assign(std::move(atlasId), std::make_shared<const SpriteAtlas>(std::move(atlas)));
}

void AssetCatalog::SetLoadDelayFrames(int frames) {
    if (frames < 0 || frames > MaxLoadDelayFrames) {
        throw std::invalid_argument("AssetCatalog: a load delay of " + std::to_string(frames) +
                                    " frames is not 0 to " + std::to_string(MaxLoadDelayFrames));
    }
    loadDelayFrames_ = frames;
}

std::uint64_t AssetCatalog::DueFrame() const {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        throw std::logic_error("AssetCatalog: a load that completes in a later frame needs a Runtime");
    }
    // With a delay of 3, a request in frame 10 is due in frame 13. A delay of 0 gives the current
    // frame, which is used when only the gate holds the load back.
    return runtime->clock().Frame() + static_cast<std::uint64_t>(loadDelayFrames_);
}

void AssetCatalog::Schedule(std::uint64_t dueFrame, std::function<void()> complete,
                            std::shared_ptr<bool> ready) {
    pending_.push_back({dueFrame, std::move(complete), std::move(ready)});
    if (!driverRunning_) {
        // Set before the routine starts, so one driver serves the queue however many loads are
        // added.
        driverRunning_ = true;
        // The driver belongs to the catalog, not to the handle: it ends on its own when idle.
        Runtime::Get("AssetCatalog").Start(Drive(this)).Detach();
    }
}

Routine AssetCatalog::Drive(AssetCatalog* catalog) {
    // Runs when the routine ends or its frame is destroyed with the Runtime (which owns the catalog and
    // stops its routines before it lets the catalog go).
    struct Running {
        AssetCatalog* catalog;
        ~Running() { catalog->driverRunning_ = false; }
    } running{catalog};
    while (true) {
        co_await NextFrame{};
        catalog->CompleteDue(Runtime::Get("AssetCatalog").clock().Frame());
        // Tested after the completions have run, so loads they queued keep the driver going.
        if (catalog->pending_.empty()) {
            co_return;
        }
    }
}

void AssetCatalog::CompleteDue(std::uint64_t frame) {
    // Completions may request more loads; those land at the end with a later due frame (or complete
    // inside the request when the delay is 0), so walking by index over the current count is safe.
    const std::size_t count = pending_.size();
    std::size_t finished = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A null flag means there was no gate to wait for. Otherwise both conditions have to hold:
        // a load due in frame 13 whose gate answers in frame 20 completes no earlier than frame
        // 20.
        const bool released = pending_[i].ready == nullptr || *pending_[i].ready;
        if (pending_[i].dueFrame <= frame && pending_[i].complete && released) {
            // Moved to a local before the call, because a completion that queues another load can
            // reallocate pending_. The entry is then cleared explicitly: a moved-from
            // std::function is not guaranteed to be empty, and the sweep below recognises finished
            // entries by that.
            std::function<void()> complete = std::move(pending_[i].complete);
            pending_[i].complete = nullptr;
            ++finished;
            complete();
        }
    }
    if (finished > 0) {
        std::erase_if(pending_, [](const PendingOperation& op) { return !op.complete; });
    }
}

std::shared_ptr<bool> AssetCatalog::AskGate(AssetRequest request) {
    if (gate_ == nullptr) {
        return nullptr;
    }
    auto ready = std::make_shared<bool>(false);
    // The gate may answer after the operation (or the catalog) is gone: it holds no claim on either.
    gate_->Prepare(request, [weak = std::weak_ptr<bool>(ready)] {
        if (const std::shared_ptr<bool> flag = weak.lock()) {
            *flag = true;
        }
    });
    // The gate may already have answered inside Prepare; the flag is then true here and a load
    // without delay still completes within the request.
    return ready;
}

void AssetCatalog::CompleteOrSchedule(std::function<void()> complete, std::shared_ptr<bool> ready) {
    if (loadDelayFrames_ == 0 && (ready == nullptr || *ready)) {
        complete();
    } else {
        // A load held back only by the gate also comes through here, so it needs a current Runtime
        // even with a delay of 0; DueFrame throws without one.
        Schedule(DueFrame(), std::move(complete), std::move(ready));
    }
}

AssetOperation AssetCatalog::InstantiateAsync(std::string_view entryId, GameObject& parent) {
    auto state = std::make_shared<AssetOperation::State>();
    AssetOperation operation(state);
    auto complete = [this, state, id = std::string(entryId), parentRef = parent.Ref()] {
        GameObject* owner = parentRef.Get();
        ObjectRef created;
        auto entry = entries_.find(id);
        // The entry is looked up at completion, so an id registered after the request still works.
        // A missing entry is logged; a parent that is gone gives a null result without a message.
        if (entry == entries_.end()) {
            Log::Error("Asset catalog has no entry \"{}\"", id);
        } else if (owner != nullptr && !owner->IsDestroyed()) {
            // Held by value: the build may register or replace entries.
            const std::shared_ptr<const ObjectTemplate> objectTemplate = entry->second;
            GameObject& instance =
                owner->CreateChild(objectTemplate->name.empty() ? id : objectTemplate->name);
            created = instance.Ref();
            // Listed before build runs, so Release can find the instance even from inside its own
            // build function.
            instances_.push_back(created);
            objectTemplate->build(instance);
            // created tests false once the object is gone, so the gate hears only of an instance
            // that outlived its build.
            if (gate_ != nullptr && created) {
                gate_->Built(id, instance);
            }
        }
        // Callbacks belong to the parent; a parent already freed has nobody left to tell.
        std::vector<std::function<void(GameObject*)>> callbacks = std::move(state->callbacks);
        state->callbacks.clear();
        state->result = created;
        // Set, with the callbacks already taken out, before the first one runs: a callback that
        // registers another on the same operation has it run at once instead of changing the list
        // being walked.
        state->done = true;
        // A parent marked destroyed but not yet freed still passes, and its callbacks get null.
        if (owner != nullptr) {
            for (auto& callback : callbacks) {
                callback(state->result.Get());
            }
        }
    };
    std::shared_ptr<bool> ready = AskGate({AssetRequest::Kind::Instance, std::string(entryId), {}});
    CompleteOrSchedule(std::move(complete), std::move(ready));
    return operation;
}

bool AssetCatalog::Release(GameObject* instance) {
    if (instance == nullptr) {
        Log::Warn("Asset catalog: release of no object");
        return false;
    }
    // Drops references to objects that went by other means than Release, so they do not pile up.
    std::erase_if(instances_, [](const ObjectRef& ref) { return !ref; });
    auto it = std::find_if(instances_.begin(), instances_.end(),
                           [instance](const ObjectRef& ref) { return ref.Get() == instance; });
    if (it == instances_.end()) {
        Log::Warn("Asset catalog: \"{}\" was not created by the catalog; not released", instance->name);
        return false;
    }
    *it = instances_.back();
    // The last entry was copied over the released one, so nothing is shifted; the list keeps no
    // order.
    instances_.pop_back();
    GameObject::Destroy(instance);
    return true;
}

std::size_t AssetCatalog::liveInstanceCount() const {
    return static_cast<std::size_t>(
        std::count_if(instances_.begin(), instances_.end(),
                      [](const ObjectRef& ref) { return ref && !ref.Get()->IsDestroyed(); }));
}

AtlasOperation AssetCatalog::LoadAtlasAsync(std::string_view atlasId) {
    auto state = std::make_shared<AtlasOperation::State>();
    AtlasOperation operation(state);
    auto complete = [this, state, id = std::string(atlasId)] {
        AtlasHandle loaded;
        if (auto entry = atlases_.find(id); entry == atlases_.end()) {
            Log::Error("Asset catalog has no atlas \"{}\"", id);
        } else {
            loaded = entry->second;
            // The record holds the atlas as well as the count, which keeps the address used as key
            // from being reused. Two loads of one atlas give 2 and need two calls of ReleaseAtlas.
            HeldAtlas& held = heldAtlases_[loaded.get()];
            held.atlas = loaded;
            ++held.references;
        }
        std::vector<std::function<void(AtlasHandle)>> callbacks = std::move(state->callbacks);
        state->callbacks.clear();
        state->result = loaded;
        state->done = true;
        // There is no parent to check here, so callbacks run after a failed load too, with a null
        // handle.
        for (auto& callback : callbacks) {
            callback(loaded);
        }
    };
    AssetRequest request{AssetRequest::Kind::Atlas, std::string(atlasId), {}};
    // The gate gets the sprite names registered at request time. For an unknown id the list stays
    // empty and the request goes on; the closure looks the id up again.
    if (auto entry = atlases_.find(atlasId); entry != atlases_.end()) {
        request.pictures = entry->second->spriteNames;
    }
    std::shared_ptr<bool> ready = AskGate(std::move(request));
    CompleteOrSchedule(std::move(complete), std::move(ready));
    return operation;
}

void AssetCatalog::ReleaseAtlas(const AtlasHandle& atlas) {
    if (atlas == nullptr) {
        return;
    }
    auto held = heldAtlases_.find(atlas.get());
    if (held == heldAtlases_.end()) {
        Log::Warn("Asset catalog: atlas \"{}\" was released more often than it was loaded", atlas->name);
        return;
    }
    // Erasing gives up this record's claim only; the atlas lives on while its registration or
    // another handle holds it.
    if (--held->second.references == 0) {
        heldAtlases_.erase(held);
    }
}

int AssetCatalog::LoadedAtlasReferences(std::string_view atlasId) const {
    auto entry = atlases_.find(atlasId);
    if (entry == atlases_.end()) {
        return 0;
    }
    auto held = heldAtlases_.find(entry->second.get());
    return held != heldAtlases_.end() ? held->second.references : 0;
}

void AssetCatalog::RequestAtlas(std::string_view atlasName, const AtlasCallback& callback) {
    // Nothing is loaded here: the name and the callback go to the listeners of atlasRequested, and
    // answering is up to them.
    atlasRequested.Raise(atlasName, callback);
}

} // namespace Lumora::Engine
