#include "TrailRenderer.h"

#include "RenderList.h"
#include "animation/Trail.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace lj {

TrailRenderer::~TrailRenderer() { RenderList<TrailRenderer>::Remove(this); }

const Trail* TrailRenderer::GetTrail() const {
    // Found on first use, so the trail may be added after the renderer.
    if (m_trail == nullptr) m_trail = GetComponent<Trail>();
    if (m_trail == nullptr && !m_warned) {
        m_warned = true;
        Log::Warning("TrailRenderer on '{}' has no Trail beside it; it draws nothing", Owner().Name());
    }
    return m_trail;
}

void TrailRenderer::OnShow() {
    // A template copy must find its own trail, not the original's.
    m_trail = nullptr;
    RenderList<TrailRenderer>::Of(GetScene()).Add(this);
}

void TrailRenderer::OnHide() { RenderList<TrailRenderer>::Remove(this); }

} // namespace lj
