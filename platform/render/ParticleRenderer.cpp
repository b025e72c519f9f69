#include "ParticleRenderer.h"

#include "RenderList.h"
#include "animation/ParticleEffect.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace lj {

ParticleRenderer::~ParticleRenderer() { RenderList<ParticleRenderer>::Remove(this); }

const ParticleEffect* ParticleRenderer::Effect() const {
    // Found on first use, so the effect may be added after the renderer.
    if (m_effect == nullptr) m_effect = GetComponent<ParticleEffect>();
    if (m_effect == nullptr && !m_warned) {
        m_warned = true;
        Log::Warning("ParticleRenderer on '{}' has no ParticleEffect beside it; it draws nothing", Owner().Name());
    }
    return m_effect;
}

void ParticleRenderer::OnShow() {
    // A template copy must find its own effect, not the original's.
    m_effect = nullptr;
    RenderList<ParticleRenderer>::Of(GetScene()).Add(this);
}

void ParticleRenderer::OnHide() { RenderList<ParticleRenderer>::Remove(this); }

} // namespace lj
