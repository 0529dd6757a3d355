#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/screen.h"
#include "engine/transform.h"

#include <algorithm>

namespace Lumora::Engine {

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

std::vector<Camera*>& Camera::Enabled() {
    // Creation order. Never destroyed: a camera disabled during static destruction still finds it.
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}

Camera::Camera() : creationSerial_(NextSerial()) {}

Camera::~Camera() {
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    std::vector<Camera*>& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) != cameras.end()) {
        return;
    }
    auto at =
        std::upper_bound(cameras.begin(), cameras.end(), creationSerial_,
                         [](std::uint64_t serial, const Camera* c) { return serial < c->creationSerial_; });
    cameras.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    return {eye.x + (screen.x / width * 2.0f - 1.0f) * halfWidth(),
            eye.y + (screen.y / height * 2.0f - 1.0f) * halfHeight(), eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    return {((world.x - eye.x) / halfWidth() + 1.0f) * 0.5f * width,
            ((world.y - eye.y) / halfHeight() + 1.0f) * 0.5f * height, world.z - eye.z};
}

Camera* Camera::main(const Scene& scene) {
    for (Camera* camera : Enabled()) {
        if (camera->gameObject().scene() == &scene && camera->gameObject().CompareTag(MainCameraTag) &&
            !camera->gameObject().IsDestroyed()) {
            return camera;
        }
    }
    return nullptr;
}

Camera* Camera::main() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return nullptr;
    }
    const Scene* active = runtime->sceneManager().ActiveScene();
    return active != nullptr ? main(*active) : nullptr;
}

} // namespace Lumora::Engine
