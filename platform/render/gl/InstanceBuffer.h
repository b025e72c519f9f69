#pragma once

#include "GpuMesh.h"

#include <vector>

namespace lj {

class RenderQueue;

// The per-instance data of a render queue on the GPU, in queue order: item i is instance i.
class InstanceBuffer {
public:
    void Init();
    void Release();
    void Forget();

    // Copies every item's placement and material values up, in one upload.
    void Upload(const RenderQueue& inQueue);
    GLuint Name() const { return m_buffer; }

private:
    GLuint m_buffer = 0;
    size_t m_capacity = 0;
    std::vector<MeshInstance> m_instances;
};

} // namespace lj
