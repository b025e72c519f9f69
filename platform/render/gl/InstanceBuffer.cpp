#include "InstanceBuffer.h"

#include "render/Material.h"
#include "render/RenderQueue.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace lj {

void InstanceBuffer::Init() {
    gl.GenBuffers(1, &m_buffer);
    m_capacity = 0;
    m_instances.reserve(1024);
}

void InstanceBuffer::Release() {
    if (m_buffer != 0 && gl.IsLoaded()) gl.DeleteBuffers(1, &m_buffer);
    Forget();
}

void InstanceBuffer::Forget() {
    m_buffer = 0;
    // Zero capacity makes the next non-empty Upload() allocate storage, which a fresh buffer name
    // does not have.
    m_capacity = 0;
}

void InstanceBuffer::Upload(const RenderQueue& inQueue) {
    const auto& items = inQueue.Items();
    m_instances.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        MeshInstance& instance = m_instances[i];
        std::memcpy(instance.model, glm::value_ptr(item.world), sizeof(instance.model));
        std::memcpy(instance.color, glm::value_ptr(item.material->BaseColor()), sizeof(instance.color));
        instance.params[0] = item.material->Tiling().x;
        instance.params[1] = item.material->Tiling().y;
        instance.params[2] = item.material->Glossiness();
        // Glowing: the lit programs draw it unlit (see LitPass::Features).
        instance.params[3] = item.material->Emissive() ? 1.0f : 0.0f;
    }
    if (items.empty()) return;
    gl.BindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const size_t bytes = items.size() * sizeof(MeshInstance);
    if (bytes > m_capacity) {
        // Grow with room to spare, so a level that adds a few objects does not regrow every frame.
        m_capacity = bytes * 3 / 2;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());
}

} // namespace lj
