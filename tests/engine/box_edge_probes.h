#pragma once

#include "engine/collider2d.h"
#include "engine/transform.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Lumora::Engine::Testing {

// The x and y of every edge and of the centre of each box as it now stands in the world, each followed
// by the floats just below and just above it: where a pick that rules boxes out early would go wrong.
inline void AppendBoxEdgeProbes(const std::vector<BoxCollider2D*>& boxes, std::vector<float>& xs,
                                std::vector<float>& ys) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    for (const BoxCollider2D* box : boxes) {
        const Transform& t = box->transform();
        const Vector3 scale = t.lossyScale();
        const Vector3 at = t.TransformPoint({box->offset().x, box->offset().y, 0.0f});
        const float halfX = std::abs(box->size().x * scale.x) * 0.5f;
        const float halfY = std::abs(box->size().y * scale.y) * 0.5f;
        for (const float x : {at.x - halfX, at.x + halfX, at.x}) {
            xs.insert(xs.end(), {x, std::nextafter(x, -Infinity), std::nextafter(x, Infinity)});
        }
        for (const float y : {at.y - halfY, at.y + halfY, at.y}) {
            ys.insert(ys.end(), {y, std::nextafter(y, -Infinity), std::nextafter(y, Infinity)});
        }
    }
}

} // namespace Lumora::Engine::Testing
