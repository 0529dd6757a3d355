/*
 * Keeps enabled cameras in their scene's list and maps points between pixels and the world.
 * Enabling enrolls a camera, disabling or destroying withdraws it, and a scene change moves it
 * across. The list is ordered by creation serial, so main can take the first match.
 */
#include "engine/camera.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/transform.h"

#include <algorithm>

namespace Lumora::Engine {

Camera::Camera() : creationSerial_(Runtime::Get("Camera").NextCreationSerial()) {}

// The scene holds raw pointers, so the camera must leave the list before it dies. Withdraw does
// nothing if that already happened.
Camera::~Camera() {
    Withdraw();
}

void Camera::Enroll() {
    Scene* scene = gameObject().scene();
    if (enrolledIn_ != nullptr || scene == nullptr) {
        return;
    }
    std::vector<Camera*>& cameras = scene->cameras_;
    // Sorted insertion keeps creation order even when an older camera is enabled after a newer
    // one.
    auto at =
        std::upper_bound(cameras.begin(), cameras.end(), creationSerial_,
                         [](std::uint64_t serial, const Camera* c) { return serial < c->creationSerial_; });
    cameras.insert(at, this);
    enrolledIn_ = scene;
}

void Camera::Withdraw() {
    // Uses the remembered scene, since the object may already belong to another one.
    if (enrolledIn_ != nullptr) {
        std::erase(enrolledIn_->cameras_, this);
        enrolledIn_ = nullptr;
    }
}

void Camera::OnEnable() {
    Enroll();
}

void Camera::OnDisable() {
    Withdraw();
}

void Camera::SceneChanged(Scene* /*from*/) {
    // A camera that is not enrolled stays out of the new scene's list until it is enabled.
    if (enrolledIn_ != nullptr) {
        Withdraw();
        Enroll();
    }
}

float Camera::aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Pixels become -1 to 1 across the screen, then scale by the half extents. On a 1000 by 500
    // screen with size 5, halfWidth is 10, so x = 750 gives 0.5 and lands 5 units right of the
    // eye.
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
    for (Camera* camera : scene.cameras_) {
        if (camera->gameObject().CompareTag(MainCameraTag) && !camera->gameObject().IsDestroyed()) {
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
