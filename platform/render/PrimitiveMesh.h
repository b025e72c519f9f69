#pragma once

#include <cstdint>

namespace lj {

// The built-in shapes, all centred on their object's origin, in object units before scaling:
//   Cube      1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 1, axis along y (a coin is a cylinder scaled flat)
//   Capsule   diameter 1, height 2 overall, axis along y (the size of a standing character)
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
//   Plane     1 x 1 in the xz plane, facing +y (floors, shadows)
//   Quad      1 x 1 in the xy plane, facing -z (toward a camera that looks along +z)
enum class PrimitiveMesh : uint8_t { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

inline constexpr int kPrimitiveMeshCount = 7;

} // namespace lj
