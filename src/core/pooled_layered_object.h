#pragma once

#include "core/pooled_object.h"

#include <cstdint>

namespace Lumora::Core {

// A copy made by a LayeredObjectPool, which remembers the layer it shows.
class PooledLayeredObject : public PooledObject {
public:
    std::int32_t Layer = 0;
};

} // namespace Lumora::Core
