#pragma once

#include "GlApi.h"
#include "render/PrimitiveGeometry.h"

namespace lj {

// Per-instance data of the lit pass, as the vertex shader reads it (attributes 3..8).
struct MeshInstance {
    float model[16]; // object to world, column-major
    float color[4];  // the material's base colour
    float params[4]; // tiling u, tiling v, glossiness, unused
};

// A primitive's vertices and indices on the GPU, in a vertex array whose instance attributes
// (3..8) read from whatever buffer PointInstances() names.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const PrimitiveGeometry& inGeometry);
    // Binds the vertex array and points the instance attributes at inBuffer from instance inFirst on.
    void PointInstances(GLuint inBuffer, size_t inFirst) const;
    void DrawInstanced(int inCount) const;
    GLsizei IndexCount() const { return m_indexCount; }

    void Release();
    void Forget();

private:
    GLuint m_vao = 0;
    GLuint m_vertices = 0;
    GLuint m_indices = 0;
    GLsizei m_indexCount = 0;
};

} // namespace lj
