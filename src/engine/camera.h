#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <cstdint>
#include <string_view>

namespace Lumora::Engine {

class Scene;

// An orthographic camera looking down -z at the plane of its object's position. Screen points are
// pixels with the origin at the bottom-left and y up; their z is the distance in front of the camera.
// The camera does not rotate.
class Camera : public Component {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    float orthographicSize = 5.0f; // half the visible world height
    Color backgroundColor = Color::Black();

    Camera();
    ~Camera() override;

    // Screen width over height.
    float aspect() const;
    // The world rectangle seen: half extents.
    float halfWidth() const { return orthographicSize * aspect(); }
    float halfHeight() const { return orthographicSize; }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The earliest-created enabled camera tagged MainCameraTag on an object active in the hierarchy,
    // in the current Runtime's active scene (or the given scene); nullptr when there is none.
    static Camera* main();
    static Camera* main(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SceneChanged(Scene* from) override;
    // Into its scene's list of enabled cameras, in creation order; out of the list it is in.
    void Enroll();
    void Withdraw();
    std::uint64_t creationSerial_;
    Scene* enrolledIn_ = nullptr;
};

} // namespace Lumora::Engine
