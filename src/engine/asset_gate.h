#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

class GameObject;

// What one catalog operation is about to show, so that a front end can have its pictures ready first.
struct AssetRequest {
    enum class Kind { Instance, Atlas };
    Kind kind = Kind::Instance;
    std::string id;                    // the entry's or the atlas's id
    std::vector<std::string> pictures; // the pictures the catalog itself knows of: an atlas's sprites
};

// A front end's hold on the catalog's completions. Without one (headless) an operation completes after
// the catalog's frame delay alone; with one it also waits until the gate has called `ready` for it, so
// that a window which decodes pictures on a worker thread keeps asset slots and atlas loaders loading
// until their pictures exist.
//
// Prepare is called on the run's thread, inside the request. `ready` must be called on that thread as
// well (a worker hands its results to the main thread first), at most once, and may be called inside
// Prepare; calling it after the catalog has gone is harmless. The operation then completes in the
// catalog's next routine pass that is at or after its due frame, never inside `ready`.
class AssetGate {
public:
    virtual ~AssetGate() = default;
    virtual void Prepare(const AssetRequest& request, std::function<void()> ready) = 0;
    // After an instance has been built and before its completion callbacks run, so that the gate can
    // learn which pictures an entry shows and have them ready for its next request.
    virtual void Built(std::string_view /*entryId*/, GameObject& /*instance*/) {}
};

} // namespace Lumora::Engine
