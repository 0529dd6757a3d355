#pragma once

#include "engine/asset_gate.h"
#include "engine/event.h"
#include "engine/object_ref.h"
#include "engine/object_template.h"
#include "engine/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Engine {

class AssetCatalog;
class GameObject;

// A sprite atlas as the catalog hands it out: a named set of picture names.
struct SpriteAtlas {
    std::string name;
    std::vector<std::string> spriteNames;

    bool Contains(std::string_view spriteName) const;
};

namespace detail {
template <typename Result, typename Argument = Result> struct OperationState {
    std::vector<std::function<void(Argument)>> callbacks;
    Result result{};
    bool done = false;
};
} // namespace detail

// Handle of one asynchronous creation. Copies share the operation; the default handle names none.
class AssetOperation {
public:
    AssetOperation() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ != nullptr && state_->done; }
    // The created object once done; nullptr while loading, when the load failed, or once the instance
    // is gone.
    GameObject* Result() const;
    // Runs on the main thread, in a frame, when the operation completes; at once if it already has.
    // Completing runs the callbacks in registration order. Callbacks belong to the parent: when the
    // parent object is freed before completion they are dropped without being called.
    void OnCompleted(std::function<void(GameObject*)> callback);

    bool operator==(const AssetOperation&) const = default;
    // Names the operation without keeping it alive: a callback stored in the operation that held a
    // copy of its own handle would never be freed if the operation never completes.
    const void* id() const { return state_.get(); }

private:
    friend class AssetCatalog;
    using State = detail::OperationState<ObjectRef, GameObject*>;
    explicit AssetOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

using AtlasHandle = std::shared_ptr<const SpriteAtlas>;

// Handle of one asynchronous atlas load.
class AtlasOperation {
public:
    AtlasOperation() = default;

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ != nullptr && state_->done; }
    // The atlas once done; nullptr while loading or when the load failed. Every successful load
    // holds one reference of the atlas, handed back with AssetCatalog::ReleaseAtlas.
    AtlasHandle Result() const { return state_ != nullptr ? state_->result : nullptr; }
    // As AssetOperation::OnCompleted; atlas callbacks are always called.
    void OnCompleted(std::function<void(AtlasHandle)> callback);

    bool operator==(const AtlasOperation&) const = default;
    const void* id() const { return state_.get(); }

private:
    friend class AssetCatalog;
    using State = detail::OperationState<AtlasHandle>;
    explicit AtlasOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Where visual objects and sprite atlases come from, asynchronously. Headless, an operation requested
// while frame F is the clock's current frame completes in the routine pass of frame F + delay, driven
// by a routine the catalog starts on the current Runtime when it has work; with a delay of 0 it
// completes inside the request. Operations complete in request order. A window front end decodes
// pictures on a worker thread and holds completions back through an AssetGate until they are decoded;
// completion still happens on the main thread, in a frame, and operations whose gate has let them go
// complete in request order.
//
// Each run has one (Runtime::assets()), reached through Current(); it is used on the thread of its run.
class AssetCatalog {
public:
    using AtlasCallback = std::function<void(AtlasHandle)>;

    static constexpr int DefaultLoadDelayFrames = 1;

    // The catalog of the calling thread's current run; std::logic_error when the thread has none.
    static AssetCatalog& Current();

    // Replaces an entry of the same id. Throws std::invalid_argument for an empty id or a template
    // without a build function.
    void Register(std::string entryId, ObjectTemplate objectTemplate);
    bool IsRegistered(std::string_view entryId) const;
    // Every registered id, sorted: what the catalog can make, for tools and tests that walk all of it.
    std::vector<std::string> EntryIds() const;
    // Throws std::invalid_argument for an empty id.
    void RegisterAtlas(std::string atlasId, SpriteAtlas atlas);

    // Operations requested from now on also wait for the gate (see AssetGate); null, the default, waits
    // for the delay alone. Operations already requested keep what they were requested with.
    void SetGate(std::shared_ptr<AssetGate> gate) { gate_ = std::move(gate); }
    const std::shared_ptr<AssetGate>& gate() const { return gate_; }

    // Throws std::invalid_argument for a negative value or one above MaxLoadDelayFrames.
    void SetLoadDelayFrames(int frames);
    int loadDelayFrames() const { return loadDelayFrames_; }
    static constexpr int MaxLoadDelayFrames = 60 * 60;

    // Creates the entry's object as the last child of `parent`, at its local origin, and builds it
    // with the entry's template. An id that is not registered logs an error; its operation completes
    // (after the same delay) with no result. With a delay above 0, or a gate that is not ready at once,
    // this needs a current Runtime (std::logic_error otherwise).
    AssetOperation InstantiateAsync(std::string_view entryId, GameObject& parent);
    // Destroys an instance this catalog created; false (with a warning) for nullptr or anything else,
    // which is left alone.
    bool Release(GameObject* instance);
    // Instances created and not yet released or destroyed.
    std::size_t liveInstanceCount() const;

    AtlasOperation LoadAtlasAsync(std::string_view atlasId);
    // Hands back one reference taken by a load. A handle holding no reference is ignored with a warning.
    void ReleaseAtlas(const AtlasHandle& atlas);
    // References held by loads of this atlas and not yet released.
    int LoadedAtlasReferences(std::string_view atlasId) const;

    // The platform's late binding of atlases: a picture whose atlas is not loaded asks for it by name
    // and receives it through the callback. Whoever subscribes (the game's AtlasLoader) answers.
    void RequestAtlas(std::string_view atlasName, const AtlasCallback& callback);
    Event<std::string_view, const AtlasCallback&> atlasRequested;

    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
    };
    template <typename T> using Table = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

    struct PendingOperation {
        std::uint64_t dueFrame = 0;
        std::function<void()> complete;
        std::shared_ptr<bool> ready; // set by the gate; null when requested without one
    };
    struct HeldAtlas {
        AtlasHandle atlas; // keeps the key alive
        int references = 0;
    };

    friend class Runtime;
    AssetCatalog() = default;
    std::uint64_t DueFrame() const;
    void Schedule(std::uint64_t dueFrame, std::function<void()> complete, std::shared_ptr<bool> ready);
    // Asks the gate, if there is one, to prepare `request`; the flag it will set, or null without a gate.
    std::shared_ptr<bool> AskGate(AssetRequest request);
    // Completes now when nothing holds the operation back, else schedules it.
    void CompleteOrSchedule(std::function<void()> complete, std::shared_ptr<bool> ready);
    void CompleteDue(std::uint64_t frame);
    static Routine Drive(AssetCatalog* catalog);

    Table<std::shared_ptr<const ObjectTemplate>> entries_;
    Table<AtlasHandle> atlases_;
    std::unordered_map<const SpriteAtlas*, HeldAtlas> heldAtlases_;
    std::vector<ObjectRef> instances_;
    std::vector<PendingOperation> pending_;
    std::shared_ptr<AssetGate> gate_;
    int loadDelayFrames_ = DefaultLoadDelayFrames;
    bool driverRunning_ = false;
    bool completing_ = false;
};

} // namespace Lumora::Engine
