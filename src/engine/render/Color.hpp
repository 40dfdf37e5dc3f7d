#pragma once

#include <glm/vec4.hpp>

namespace engine {

// A colour as red, green, blue and alpha in 0..1 (x, y, z, w of the vector),
// so colours blend and tween like any other vector.
using Color = glm::vec4;

} // namespace engine
