#pragma once

namespace engine {

// The built-in meshes, each about one unit across, centred on its origin
// (Plane: 10 by 10 units in x-z, facing +y; Quad: 1 by 1 in x-y, facing -z).
enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Quad, Plane, Cone };

} // namespace engine
