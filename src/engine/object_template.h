#pragma once

#include <functional>
#include <string>

namespace Lumora::Engine {

class GameObject;

// What a prefab is in an editor-driven engine: a C++ factory that configures a fresh, empty object
// (adds components and children). The object it receives is already named and placed; `build` may
// rename it. `loadsAsynchronously` tells pools that the template carries an asset slot, so its
// picture arrives after the object exists and may be preloaded while the copy is inactive.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject&)> build;
    bool loadsAsynchronously = false;

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace Lumora::Engine
