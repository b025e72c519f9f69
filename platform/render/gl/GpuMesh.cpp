/*
 * Puts one primitive into static GL buffers and records its layout in a vertex array, with slots 0
 * to 2 read per vertex and 3 to 8 per instance. Upload() comes first; then, for each batch,
 * PointInstances() selects the instance range and DrawInstanced() draws it. The draw relies on the
 * vertex array that PointInstances() left bound.
 */
#include "GpuMesh.h"

#include <cstddef>

namespace lj {

GpuMesh::~GpuMesh() { Release(); }

void GpuMesh::Upload(const PrimitiveGeometry& inGeometry) {
    Release();
    gl.GenVertexArrays(1, &m_vao);
    gl.GenBuffers(1, &m_vertices);
    gl.GenBuffers(1, &m_indices);
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inGeometry.vertices.size() * sizeof(MeshVertex)),
                  inGeometry.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so binding it again later brings the indices back
    // too. It must be bound before this line.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(inGeometry.indices.size() * sizeof(uint16_t)),
                  inGeometry.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // A divisor of 1 advances these slots once per instance instead of once per vertex. Their
    // pointers are not set here, so PointInstances() must run before the first draw.
    for (GLuint slot = 3; slot <= 8; ++slot) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribDivisor(slot, 1);
    }
    gl.BindVertexArray(0);
    m_indexCount = static_cast<GLsizei>(inGeometry.indices.size());
}

void GpuMesh::PointInstances(GLuint inBuffer, size_t inFirst) const {
    gl.BindVertexArray(m_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, inBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // The start is moved by byte offset because GLES 3.0 has no draw call that takes a first
    // instance. A MeshInstance is 24 floats, 96 bytes: for inFirst 10 the base is 960, and matrix
    // column 2 starts at 960 + 32 = 992.
    const size_t base = inFirst * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        gl.VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
    gl.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    gl.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(MeshInstance, params)));
}

void GpuMesh::DrawInstanced(int inCount) const {
    // The null pointer is an offset of 0 into the bound index buffer. Indices are 16-bit, matching
    // the uint16_t sizes in Upload().
    gl.DrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr, inCount);
}

void GpuMesh::Release() {
    if (m_vao != 0 && gl.IsLoaded()) {
        gl.DeleteVertexArrays(1, &m_vao);
        gl.DeleteBuffers(1, &m_vertices);
        gl.DeleteBuffers(1, &m_indices);
    }
    Forget();
}

void GpuMesh::Forget() {
    m_vao = m_vertices = m_indices = 0;
    m_indexCount = 0;
}

} // namespace lj
