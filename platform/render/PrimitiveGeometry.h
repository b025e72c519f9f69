#pragma once

#include "PrimitiveMesh.h"
#include "core/Math.h"

#include <cstdint>
#include <vector>

namespace lj {

struct MeshVertex {
    Vec3 position;
    Vec3 normal; // unit, outward
    Vec2 uv;     // v = 0 at the top of a face (image row 0)
};

// The triangles of a primitive, in object units (see PrimitiveMesh for the sizes). Every triangle
// winds counter-clockwise as seen from outside (in the world's left-handed axes), so back faces
// can be culled.
struct PrimitiveGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    static PrimitiveGeometry Build(PrimitiveMesh inMesh);
};

} // namespace lj
